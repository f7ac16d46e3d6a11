/*
 * Keeps the first column of a table visible by laying a second view over it, with every other
 * column hidden. The two views share model and selection, while signals keep their scroll
 * positions, sort indicators and first column's width alike. Place puts the overlay in position,
 * first from the constructor and then whenever the table or its viewport is resized or laid out
 * again.
 */
#include "results/frozen_title_column.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace zelk {

TFrozenTitleColumn::TFrozenTitleColumn(QTableView* table) : QTableView(table), Table(table) {
    setObjectName(QStringLiteral("FrozenTitleColumn"));
    setModel(table->model());
    // setModel gives the view a selection model of its own, so the shared one has to be set after
    // it.
    setSelectionModel(table->selectionModel());
    setSelectionBehavior(table->selectionBehavior());
    setSelectionMode(table->selectionMode());
    setWordWrap(false);
    // Keyboard focus stays with the table underneath.
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    // Rows line up with the table's because both use the same default height and these cannot be
    // resized here.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
    horizontalHeader()->setDefaultAlignment(table->horizontalHeader()->defaultAlignment());
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(table->horizontalHeader()->sortIndicatorSection(),
                                         table->horizontalHeader()->sortIndicatorOrder());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(table->horizontalScrollMode());
    setVerticalScrollMode(table->verticalScrollMode());
    setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    HideAllButTheTitle();

    QHeaderView* header = table->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (section == 0) {
            setColumnWidth(0, width);
            Place();
        }
    });
    connect(header, &QHeaderView::sortIndicatorChanged, horizontalHeader(),
            &QHeaderView::setSortIndicator);
    // Sorting belongs to the table, whose header says how it is sorted.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [header](int section) {
        // A click sorts ascending unless the title is already sorted so. From column 3 it gives
        // title ascending, a second click descending, a third ascending again. The indicator is
        // set on the table's header, and the connection above copies it back to this one.
        const bool again = header->sortIndicatorSection() == section &&
                           header->sortIndicatorOrder() == Qt::AscendingOrder;
        header->setSortIndicator(section, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    // The scroll bars drive each other without looping, since setValue emits nothing when the
    // value is unchanged.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, table->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    // A reset can bring in more columns, which would show up here until hidden.
    connect(table->model(), &QAbstractItemModel::modelReset, this,
            &TFrozenTitleColumn::HideAllButTheTitle);
    // The viewport is watched as well, since it can change size while the table does not, as when
    // a scroll bar appears.
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    setColumnWidth(0, table->columnWidth(0));
    Place();
    show();
}

void TFrozenTitleColumn::HideAllButTheTitle() {
    for (int column = 1; column < model()->columnCount(); ++column)
        setColumnHidden(column, true);
}

void TFrozenTitleColumn::Place() {
    const int frame = Table->frameWidth();
    // With a frame of 1 and a row header 30 wide, the overlay starts at (31, 1). A viewport of 400
    // under a header of 60 makes it 460 high, which leaves the table's horizontal scroll bar
    // uncovered.
    setGeometry(Table->verticalHeader()->width() + frame, frame, Table->columnWidth(0),
                Table->viewport()->height() + Table->horizontalHeader()->height());
    horizontalHeader()->setFixedHeight(Table->horizontalHeader()->height());
}

bool TFrozenTitleColumn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        Place();
    return QTableView::eventFilter(watched, event);
}

} // namespace zelk
