#include "results/results_window.h"

#include <algorithm>

#include <QChartView>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QSplitter>
#include <QTableView>

#include "batch/collecting_sink.h"
#include "batch/results_table_sink.h"
#include "batch/output_names.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "report/results_columns.h"
#include "results/diagram_export.h"
#include "results/diagram_file_sink.h"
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

QString FromFileName(const std::string& name) {
    return QFile::decodeName(name.c_str());
}

} // namespace

TResultsWindow::TResultsWindow(TPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), Prompts(&prompts) {
    CreateTable();
    CreateDiagram();
    CreateMenu();
    PlaceWindow();
}

// The run is the main window's: the window only asks for what its runs draw.
void TResultsWindow::CreateMenu() {
    QMenu* draws = menuBar()->addMenu(QStringLiteral("&Draws"));
    ActionDrawChoices = draws->addAction(QStringLiteral("Analytical &errors..."));
    ActionDrawChoices->setObjectName(QStringLiteral("ResultsDrawChoices"));
    connect(ActionDrawChoices, &QAction::triggered, this, &TResultsWindow::DrawChoicesClicked);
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

    Splitter = new QSplitter(Qt::Horizontal);
    Splitter->setObjectName(QStringLiteral("ResultsSplitter"));
    Splitter->addWidget(Table);
    Splitter->addWidget(DiagramView);
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 2);
    Splitter->setChildrenCollapsible(false);
    setCentralWidget(Splitter);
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
    Run = std::move(run);
    Model->SetRecords(Run ? &Run->Records : nullptr,
                      Run ? Run->InputColumns : std::vector<std::string>{});
    for (int column = 0; column < Model->columnCount(); ++column)
        Table->setColumnHidden(column, !Model->ColumnShown(column));
    Table->clearSelection();
    const QString dataFile =
        Run ? QFileInfo(FromFileName(Run->DataFileName)).fileName() : QString();
    setWindowTitle(QStringLiteral("Results - ") + dataFile);
    Diagram->setTitle(dataFile);
    FitColumnWidths();
    DrawSelection();
}

// As wide as the header's longest line or the widest text of the first rows. Qt's own fitting
// keeps room for the sort mark beside every header, which makes a column of four-digit
// temperatures twice as wide as it needs to be, and it measures every row.
void TResultsWindow::FitColumnWidths() {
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
        Table->setColumnWidth(column, text ? std::min(width, MaxTitleWidth) : width);
    }
}

void TResultsWindow::ShowResultsWindow() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

std::vector<TTpAnalysis> TResultsWindow::SelectedAnalyses(qsizetype& total) const {
    std::vector<TTpAnalysis> analyses;
    QModelIndexList selected = Table->selectionModel()->selectedRows();
    if (selected.isEmpty() && Proxy->rowCount() > 0)
        selected << Proxy->index(0, 0);
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    total = selected.size();
    const qsizetype drawn = std::min<qsizetype>(total, MaxDrawnAnalyses);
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
    const std::vector<TTpAnalysis> analyses = SelectedAnalyses(total);
    const QSize size = DiagramView->isVisible() ? Diagram->size().toSize() : SavedDiagramSize;
    try {
        WriteDiagramFile(analyses, total, Diagram->title(), size, chosen, DiagramFormatOf(chosen));
    } catch (const ZelkError& error) {
        ShowErrorBox(*Prompts, error);
    }
}

} // namespace zelk
