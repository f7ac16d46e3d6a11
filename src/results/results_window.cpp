#include "results/results_window.h"

#include <algorithm>

#include <QChartView>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "batch/collecting_sink.h"
#include "batch/output_names.h"
#include "batch/results_table_sink.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "report/results_columns.h"
#include "results/diagram_export.h"
#include "results/diagram_file_sink.h"
#include "results/frozen_title_column.h"
#include "results/results_model.h"
#include "results/results_sort_proxy.h"
#include "results/tp_curves.h"
#include "widgets/prompts.h"

namespace zelk {

namespace {

const QString TableFilters =
    QStringLiteral("CSV Files (*.csv)|*.csv|Excel Workbooks (*.xlsx)|*.xlsx|All Files (*.*)|*.*");
const QString DiagramFilters =
    QStringLiteral("PNG Images (*.png)|*.png|SVG Drawings (*.svg)|*.svg|All Files (*.*)|*.*");

constexpr int MaxTitleWidth = 250, ColumnPadding = 14, SampledRows = 100;

// Where the hidden groups of columns are remembered, by their numbers.
const QString HiddenGroupsKey = QStringLiteral("results/hiddenColumnGroups");
// Whether the diagram shows the draws of each P-T point as a cloud rather than their ellipse.
const QString DrawCloudsKey = QStringLiteral("results/drawClouds");
QString GroupKey(TColumnGroup group) {
    return QString::number(int(group));
}

QString FromFileName(const std::string& name) {
    return QFile::decodeName(name.c_str());
}

} // namespace

TResultsWindow::TResultsWindow(TPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), Prompts(&prompts) {
    CreateTable();
    CreateDiagram();
    CreateMenus();
    PlaceWindow();
}

TResultsWindow::~TResultsWindow() {
    Model->SetRecords(nullptr);
}

void TResultsWindow::CreateTable() {
    Model = new TResultsModel(this);
    Proxy = new TResultsSortProxy(this);
    Proxy->setSourceModel(Model);

    Table = new QTableView;
    Table->setObjectName(QStringLiteral("ResultsTable"));
    Table->setModel(Proxy);
    Table->setSortingEnabled(true);
    Table->sortByColumn(-1, Qt::AscendingOrder); // the run's order until a header is clicked
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setWordWrap(false);
    Table->setCornerButtonEnabled(true);
    // Row heights and column widths from the font and the headers: measuring every cell of
    // ten thousand rows would take seconds.
    QHeaderView* rows = Table->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(Table->fontMetrics().height() + 6);
    Table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    FrozenTitle = new TFrozenTitleColumn(Table);
    connect(Table->verticalHeader(), &QHeaderView::geometriesChanged, FrozenTitle,
            &TFrozenTitleColumn::Place);
    connect(Table->horizontalHeader(), &QHeaderView::geometriesChanged, FrozenTitle,
            &TFrozenTitleColumn::Place);
    connect(Table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int section) { FitSortedHeader(section); });

    connect(Table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TResultsWindow::DrawSoon);
    connect(Proxy, &QAbstractItemModel::layoutChanged, this, &TResultsWindow::DrawSoon);
    connect(Proxy, &QAbstractItemModel::modelReset, this, &TResultsWindow::DrawSoon);
}

void TResultsWindow::CreateDiagram() {
    Diagram = new TTpDiagram;
    DiagramView = new QChartView(Diagram);
    DiagramView->setObjectName(QStringLiteral("DiagramView"));
    DiagramView->setRenderHint(QPainter::Antialiasing);
    DiagramView->setMinimumSize(320, 260);

    Histogram = new TTpHistogram;
    HistogramView = new QChartView(Histogram);
    HistogramView->setObjectName(QStringLiteral("HistogramView"));
    HistogramView->setRenderHint(QPainter::Antialiasing);
    PressureBox = new QDoubleSpinBox;
    PressureBox->setObjectName(QStringLiteral("PressureBox"));
    PressureBox->setRange(0, 15);
    PressureBox->setSingleStep(0.5);
    PressureBox->setDecimals(1);
    PressureBox->setSuffix(QStringLiteral(" kbar"));
    connect(PressureBox, &QDoubleSpinBox::valueChanged, this, &TResultsWindow::DrawSoon);
    auto* pressureRow = new QHBoxLayout;
    auto* pressureLabel = new QLabel(QStringLiteral("&Pressure:"));
    pressureLabel->setBuddy(PressureBox);
    pressureRow->addWidget(pressureLabel);
    pressureRow->addWidget(PressureBox);
    pressureRow->addStretch();
    auto* histogramPage = new QWidget;
    auto* histogramLayout = new QVBoxLayout(histogramPage);
    histogramLayout->setContentsMargins(0, 4, 0, 0);
    histogramLayout->addLayout(pressureRow);
    histogramLayout->addWidget(HistogramView);

    Views = new QTabWidget;
    Views->setObjectName(QStringLiteral("ResultsViews"));
    Views->addTab(DiagramView, QStringLiteral("&Lines"));
    Views->addTab(histogramPage, QStringLiteral("&Histogram"));

    Splitter = new QSplitter(Qt::Horizontal);
    Splitter->setObjectName(QStringLiteral("ResultsSplitter"));
    Splitter->addWidget(Table);
    Splitter->addWidget(Views);
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 2);
    Splitter->setChildrenCollapsible(false);
    setCentralWidget(Splitter);
}

// Saving from the window the user is looking at, as from the text window's Results menu.
void TResultsWindow::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("ResultsMenuFile"));
    QAction* saveTable = file->addAction(QStringLiteral("Save &table..."));
    saveTable->setObjectName(QStringLiteral("ResultsSaveTable"));
    connect(saveTable, &QAction::triggered, this, &TResultsWindow::SaveTableClick);
    QAction* saveDiagram = file->addAction(QStringLiteral("Save &diagram..."));
    saveDiagram->setObjectName(QStringLiteral("ResultsSaveDiagram"));
    connect(saveDiagram, &QAction::triggered, this, &TResultsWindow::SaveDiagramClick);

    // The run is the main window's: this window only asks for what its runs draw.
    QMenu* draws = menuBar()->addMenu(QStringLiteral("&Draws"));
    draws->setObjectName(QStringLiteral("ResultsMenuDraws"));
    ActionDrawChoices = draws->addAction(QStringLiteral("Analytical &errors..."));
    ActionDrawChoices->setObjectName(QStringLiteral("ResultsDrawChoices"));
    connect(ActionDrawChoices, &QAction::triggered, this, &TResultsWindow::DrawChoicesClicked);
    ActionDrawClouds = draws->addAction(QStringLiteral("P\u2013T points as a &cloud of draws"));
    ActionDrawClouds->setObjectName(QStringLiteral("ResultsDrawClouds"));
    ActionDrawClouds->setCheckable(true);
    ActionDrawClouds->setChecked(QSettings().value(DrawCloudsKey, false).toBool());
    Diagram->SetDrawsShown(ActionDrawClouds->isChecked() ? TDrawsShown::Clouds
                                                         : TDrawsShown::Ellipses);
    connect(ActionDrawClouds, &QAction::toggled, this, &TResultsWindow::ShowDrawClouds);

    // Each group of columns by the letter of its name that no other group's begins with.
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("ResultsMenuView"));
    static const struct {
        TColumnGroup Group;
        const char* Caption;
    } groups[] = {
        {TColumnGroup::Temperatures, "&Temperatures"},
        {TColumnGroup::Checks, "&Warnings and validity"},
        {TColumnGroup::Plagioclase, "&Plagioclase"},
        {TColumnGroup::FerricIronLimits, "Ferric-iron &limits"},
        {TColumnGroup::FerricIronRange, "Ferric-iron &range"},
        {TColumnGroup::Oxides, "&Oxides (wt%)"},
        {TColumnGroup::Cations, "&Cations (apfu)"},
        {TColumnGroup::Pressures, "Pr&essures"},
        {TColumnGroup::OtherInput, "The table's other col&umns"},
        {TColumnGroup::Draws, "&Draws of the analytical errors"},
    };
    const QStringList hidden = QSettings().value(HiddenGroupsKey).toStringList();
    for (const auto& g : groups) {
        QAction* item = view->addAction(QString::fromUtf8(g.Caption));
        item->setObjectName(QStringLiteral("ResultsShow") +
                            QString::number(int(g.Group))); // ResultsShow1: the oxides
        item->setCheckable(true);
        item->setChecked(!hidden.contains(GroupKey(g.Group)));
        const TColumnGroup group = g.Group;
        connect(item, &QAction::toggled, this,
                [this, group](bool shown) { ShowColumnGroup(group, shown); });
    }
    ApplyHiddenGroups();
}

void TResultsWindow::ShowDrawClouds(bool clouds) {
    QSettings().setValue(DrawCloudsKey, clouds);
    Diagram->SetDrawsShown(clouds ? TDrawsShown::Clouds : TDrawsShown::Ellipses);
    DrawSoon();
}

void TResultsWindow::ShowColumnGroup(TColumnGroup group, bool shown) {
    if (group == TColumnGroup::Title)
        return;
    QSettings settings;
    QStringList hidden = settings.value(HiddenGroupsKey).toStringList();
    hidden.removeAll(GroupKey(group));
    if (!shown)
        hidden << GroupKey(group);
    settings.setValue(HiddenGroupsKey, hidden);
    ApplyHiddenGroups();
}

void TResultsWindow::ApplyHiddenGroups() {
    const QStringList hidden = QSettings().value(HiddenGroupsKey).toStringList();
    // A barometer the run did not choose has no columns to show, whatever the groups.
    for (int column = 1; column < Model->columnCount(); ++column)
        Table->setColumnHidden(column, !Model->ColumnShown(column) ||
                                           hidden.contains(GroupKey(Model->GroupAt(column))));
}

void TResultsWindow::PlaceWindow() {
    setObjectName(QStringLiteral("ResultsForm"));
    setWindowTitle(QStringLiteral("Results"));
    // Like the text window, not one of the windows whose closing ends the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(1100, 620);
    Splitter->setSizes({620, 480});
}

void TResultsWindow::SetRun(std::shared_ptr<const TRunResults> run) {
    // The model shows the last run's records until it is reset: they live until then, since
    // the views (the title column's among them) may ask for them on the way.
    const std::shared_ptr<const TRunResults> shown = std::move(Run);
    Run = std::move(run);
    Model->SetRecords(Run ? &Run->Records : nullptr,
                      Run ? Run->InputColumns : std::vector<std::string>{});
    Table->clearSelection();
    const QString dataFile =
        Run ? QFileInfo(FromFileName(Run->DataFileName)).fileName() : QString();
    setWindowTitle(QStringLiteral("Results - ") + dataFile);
    Diagram->setTitle(dataFile);
    FitColumnWidths();
    ApplyHiddenGroups();
    DrawSelection();
}

// As wide as the header's longest line or the widest text of the first rows. Qt's own fitting
// keeps room for the sort mark beside every header, which makes a column of four-digit
// temperatures twice as wide as it needs to be, and it measures every row.
void TResultsWindow::FitColumnWidths() {
    FittedWidths.clear();
    const QFontMetrics header = Table->horizontalHeader()->fontMetrics();
    const QFontMetrics cells = Table->fontMetrics();
    const int sampled = std::min(Model->rowCount(), SampledRows);
    for (int column = 0; column < Model->columnCount(); ++column) {
        int width = 0;
        for (const QString& line :
             Model->headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            width = std::max(width, header.horizontalAdvance(line));
        for (int row = 0; row < sampled; ++row)
            width = std::max(width,
                             cells.horizontalAdvance(Model->index(row, column).data().toString()));
        width += ColumnPadding;
        // Titles and the input's texts (a citation) run long; the tooltip shows a whole title.
        const bool text = column == 0 || Model->IsInputColumn(column);
        FittedWidths.push_back(text ? std::min(width, MaxTitleWidth) : width);
        Table->setColumnWidth(column, FittedWidths.back());
    }
    SortedColumn = -1;
    FitSortedHeader(Table->horizontalHeader()->sortIndicatorSection());
}

// The sorted column's header makes room for the sort mark beside its text, so that it is
// never cut; the column sorted before goes back to its own width.
void TResultsWindow::FitSortedHeader(int section) {
    auto fitted = [this](int column) {
        return column >= 0 && std::size_t(column) < FittedWidths.size();
    };
    if (fitted(SortedColumn) && SortedColumn != section)
        Table->setColumnWidth(SortedColumn, FittedWidths[std::size_t(SortedColumn)]);
    SortedColumn = section;
    if (!fitted(section) || section == 0)
        return;
    const QStyle* style = Table->horizontalHeader()->style();
    const int mark = style->pixelMetric(QStyle::PM_HeaderMarkSize) +
                     2 * style->pixelMetric(QStyle::PM_HeaderMargin);
    Table->setColumnWidth(section, FittedWidths[std::size_t(section)] + mark);
}

void TResultsWindow::ShowResultsWindow() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

std::vector<TTpAnalysis> TResultsWindow::SelectedAnalyses(qsizetype& total, qsizetype most) const {
    std::vector<TTpAnalysis> analyses;
    QModelIndexList selected = Table->selectionModel()->selectedRows();
    if (selected.isEmpty() && Proxy->rowCount() > 0)
        selected << Proxy->index(0, 0);
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    total = selected.size();
    const qsizetype drawn = std::min<qsizetype>(total, most);
    analyses.reserve(std::size_t(drawn));
    for (qsizetype i = 0; i < drawn; ++i)
        analyses.push_back(TpAnalysisOf(Model->Record(Proxy->mapToSource(selected[i]).row())));
    return analyses;
}

void TResultsWindow::DrawSelection() {
    DrawPosted = false;
    qsizetype total = 0;
    const std::vector<TTpAnalysis> analyses = SelectedAnalyses(total);
    Diagram->Draw(analyses, total);
    // Every selected analysis counts in the histogram, however many the lines leave out.
    const std::vector<TTpAnalysis> all =
        total > qsizetype(analyses.size()) ? SelectedAnalyses(total, total) : analyses;
    Histogram->Draw(all, PressureBox->value(), Diagram->title());
}

// A drag over the table changes the selection with every row it passes; one drawing when the
// event loop is back covers them all.
void TResultsWindow::DrawSoon() {
    if (DrawPosted)
        return;
    DrawPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (DrawPosted)
                DrawSelection();
        },
        Qt::QueuedConnection);
}

// Every save of this window refuses the data file, as the run's own outputs do, and asks
// before it replaces any other file: unlike the text window's Save As, it writes files that a
// run made and a user may have edited since.
bool TResultsWindow::MayWrite(const QString& chosen, const char* wouldReplaceDataFileText) {
    if (OutputWouldReplaceDataFile(QFile::encodeName(chosen).toStdString(), Run->DataFileName)) {
        ShowErrorBox(*Prompts, InOutError(wouldReplaceDataFileText));
        return false;
    }
    if (!QFileInfo::exists(chosen))
        return true;
    return Prompts->Message(TPrompts::Icon::Warning, QStringLiteral("Warning"),
                            QStringLiteral("File %1 already exists. Replace it?").arg(chosen),
                            TPrompts::Yes | TPrompts::No) == TPrompts::Yes;
}

void TResultsWindow::SaveTableClick() {
    if (!Run)
        return;
    const QString chosen =
        Prompts->SaveFileName(TableFilters, QStringLiteral("csv"),
                              FromFileName(MakeTableName(Run->DataFileName, TTableFormat::Csv)));
    if (chosen.isEmpty() || !MayWrite(chosen, TableWouldReplaceDataFileText))
        return;
    const TTableFormat format = chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)
                                    ? TTableFormat::Workbook
                                    : TTableFormat::Csv;
    try {
        WriteResultsTable(Run->Records, QFile::encodeName(chosen).toStdString(), format,
                          Run->DataFileName, Run->InputColumns, Run->DrawsAbout);
    } catch (const ZelkError& error) {
        ShowErrorBox(*Prompts, error);
    }
}

void TResultsWindow::SaveDiagramClick() {
    if (!Run)
        return;
    const QString chosen = Prompts->SaveFileName(
        DiagramFilters, QStringLiteral("png"),
        FromFileName(MakeDiagramName(Run->DataFileName, TDiagramFormat::Png)));
    if (chosen.isEmpty() || !MayWrite(chosen, DiagramWouldReplaceDataFileText))
        return;
    qsizetype total = 0;
    const bool histogram = Views->currentWidget() != DiagramView;
    const std::vector<TTpAnalysis> analyses =
        histogram ? SelectedAnalyses(total, Proxy->rowCount()) : SelectedAnalyses(total);
    const QChartView* view = histogram ? HistogramView : DiagramView;
    const QSize size = view->isVisible() ? view->chart()->size().toSize() : SavedDiagramSize;
    try {
        if (histogram)
            WriteHistogramFile(analyses, PressureBox->value(), Diagram->title(), size, chosen,
                               DiagramFormatOf(chosen));
        else
            WriteDiagramFile(analyses, total, Diagram->title(), size, chosen,
                             DiagramFormatOf(chosen), Diagram->Shown());
    } catch (const ZelkError& error) {
        ShowErrorBox(*Prompts, error);
    }
}

} // namespace zelk
