// The results window in the application: the Results menu through runs, New file and Open; the
// table and the diagram of its selection; the files it saves.
#include "report/results_columns.h"
#include "results/results_model.h"
#include <QAreaSeries>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineSeries>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableView>

#include "app/connect_results_window.h"
#include "app/main_form.h"
#include "report/results_columns.h"
#include "results/results_model.h"
#include "results/results_sort_proxy.h"
#include "results/results_window.h"
#include "results_test_support.h"
#include "support/fake_prompts.h"
#include "textw/textw.h"

using zelk::TPrompts;
using zelk::TSeriesKind;

namespace {

// The object names of the menu's actions. Their order is tied to the letters "TSD" in
// ItemsEnabled, which uses one index for both: table, save table, save diagram.
const char* const ResultsItems[] = {"MainMenuResultsTable", "MainMenuResultsSaveTable",
                                    "MainMenuResultsSaveDiagram"};

// The application's three windows wired as start-up wires them, and a folder of data files.
struct TBench {
    // Prompts comes first because the three windows are built with a reference to it, and it is
    // then destroyed after them. Dir likewise has to stand above Several, whose initializer copies
    // the data file into it.
    TFakePrompts Prompts;
    zelk::TZelkMainForm Main{Prompts};
    zelk::TTextWForm Text{Prompts};
    zelk::TResultsWindow Results{Prompts};
    QTemporaryDir Dir;
    QString Several = CopyOfSeveral(Dir);

    TBench() {
        // TextWForm is a single global, so two benches must not be alive together: the second
        // would take it over, and whichever is destroyed first would clear it for both.
        zelk::TextWForm = &Text;
        zelk::ConnectResultsWindow(Results, Main, Text);
    }
    // The body runs before the members are destroyed, so the global is cleared while Text still
    // exists and is not left pointing at a dead window.
    ~TBench() { zelk::TextWForm = nullptr; }

    // A file that cannot be written ends the whole program, since no test could mean anything
    // without its data. The QFile is closed as the function returns, so the bytes are on disk when
    // the caller uses the path.
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return file.fileName();
    }
    void RunFile(const QString& path) {
        // The answer is queued before the click, because the click asks for the file and uses the
        // answer before it returns.
        Prompts.FileAnswers << path;
        Main.ButtonRunFileClick();
    }
    QAction* Item(const char* name) { return Text.findChild<QAction*>(name); }
    // "TSD" for the three items enabled, "-" for each disabled one.
    QString ItemsEnabled() {
        QString state;
        for (int i = 0; i < 3; ++i)
            state += Item(ResultsItems[i])->isEnabled() ? QString("TSD")[i] : QChar('-');
        return state;
    }
    // Rows are those of the sorted table, not the run's, and the two agree only until a column is
    // sorted. Each row is added to the selection in the order given, and the Rows flag widens the
    // index in column 0 to the whole row.
    void Select(std::initializer_list<int> rows) {
        QItemSelectionModel* selection = Results.Table->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(Results.Proxy->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The drawn lines and bands as "name analysis-title", in the order they are drawn; the P-T
    // points and the AS95 curve have a test of their own.
    QStringList Drawn() {
        QStringList drawn;
        // The title is the first line of the hover text. Series for which DrawnSeries gives
        // nothing belong to no analysis and are passed over.
        for (QAbstractSeries* series : Results.Diagram->series())
            if (const auto d = Results.Diagram->DrawnSeries(series);
                d && d->Kind != TSeriesKind::Point && d->Kind != TSeriesKind::AS95Curve)
                drawn << series->name() + " / " +
                             Results.Diagram->HoverText(series, {0, 0}).section('\n', 0, 0);
        return drawn;
    }
};

// The points a thermometer's line should have, temperature across and pressure up. Entry k of the
// array belongs to 5(k - 1) kbar, so t[3] is the temperature at 10 kbar; entry 0 is not part of
// the line.
QList<QPointF> Through(const std::array<double, 5>& t) {
    return {{t[1], 0}, {t[2], 5}, {t[3], 10}, {t[4], 15}};
}

// A file that cannot be opened gives "<missing>" rather than nothing, so a comparison that fails
// tells a missing file from an empty one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class ResultsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void menuThroughRuns();
    void menuAfterNewFileAndOpen_data();
    void menuAfterNewFileAndOpen();
    void opensOneWindowOfTheLastRun();
    void selectionIsDrawn();
    void nothingSelectedDrawsTheFirstRow();
    void pressureTemperaturePointsOfTheSelection();
    void largeSelectionIsCut();
    void sizeAndSplitAreKept();
    void saveTable_data();
    void saveTable();
    void saveDiagram_data();
    void saveDiagram();
    void saveFailureShowsTheError();
    void saveCancelledWritesNothing();
    void savesFromItsOwnMenu();
    void histogramOfTheSelection();
    void columnGroupsShownAndHiddenAndRemembered();
    void titleStaysInViewAndHeadersFit();
    void savesRefuseTheDataFileAndAskBeforeReplacing();
};

// The windows remember choices in the settings; the tests keep theirs apart from the user's.
void ResultsWindowTest::initTestCase() {
    // Test mode is switched on before the settings are first opened. The clear runs once, ahead of
    // the first test, so what a test leaves in the settings is still there for the next one and
    // has to be put back if it matters.
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
}

void ResultsWindowTest::menuThroughRuns() {
    TBench b;
    QCOMPARE(b.ItemsEnabled(), QString("---"));
    b.RunFile(b.Write("bad.dat", "SiO2 TiO2\r\n")); // a failed first run: still nothing to show
    // The log keeps the kinds of prompts in the order they were asked: first the question for the
    // file, then the message that the run failed.
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "error"}));
    QCOMPARE(b.ItemsEnabled(), QString("---"));
    QVERIFY(!b.Results.ShownRun());

    b.RunFile(b.Several);
    QCOMPARE(b.ItemsEnabled(), QString("TSD"));
    QVERIFY(b.Results.ShownRun());
    QVERIFY(!b.Results.isVisible()); // until asked for

    // A failed run leaves the report of the last successful run, and its results, in place.
    b.RunFile(b.Dir.filePath("missing.dat"));
    QCOMPARE(b.Prompts.Kinds().last(), QString("error"));
    QCOMPARE(b.ItemsEnabled(), QString("TSD"));
    // Four rows are those of several.dat: the failed run has neither emptied the model nor
    // replaced its records.
    QCOMPARE(b.Results.Model->rowCount(), 4);
}

void ResultsWindowTest::menuAfterNewFileAndOpen_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("New file, OK") << "new ok"
                                  << "---";
    // Cancelling New file leaves the items disabled just as OK does, unlike a cancelled Open,
    // which keeps them enabled.
    QTest::newRow("New file, Cancel") << "new cancel"
                                      << "---";
    QTest::newRow("Open") << "open"
                          << "---";
    QTest::newRow("Open cancelled") << "open cancelled"
                                    << "TSD";
    QTest::newRow("Save As of the report") << "save as"
                                           << "TSD";
    QTest::newRow("another run") << "run"
                                 << "TSD";
}

void ResultsWindowTest::menuAfterNewFileAndOpen() {
    QFETCH(QString, command);
    QFETCH(QString, enabled);
    TBench b;
    b.RunFile(b.Several);
    QCOMPARE(b.ItemsEnabled(), QString("TSD"));
    if (command.startsWith("new")) {
        b.Prompts.ButtonAnswers << (command == "new ok" ? TPrompts::Ok : TPrompts::Cancel);
        b.Main.ButtonNewClick();
    } else if (command.startsWith("open")) {
        // An answer is queued for "open" alone. With "open cancelled" the prompt finds none
        // waiting, which counts as Cancel.
        if (command == "open")
            b.Prompts.FileAnswers << b.Several;
        b.Text.FileOpenClick();
    } else if (command == "save as") {
        b.Prompts.FileAnswers << b.Dir.filePath("copy.txt");
        b.Text.SaveAs1Click();
    } else {
        // New file comes first so that the items are disabled in between. The "TSD" expected at
        // the end then has to come from the second run and cannot be left over from the first.
        b.Prompts.ButtonAnswers << TPrompts::Ok;
        b.Main.ButtonNewClick();
        b.RunFile(b.Several);
    }
    QCOMPARE(b.ItemsEnabled(), enabled);
}

void ResultsWindowTest::opensOneWindowOfTheLastRun() {
    TBench b;
    b.RunFile(b.Several);
    b.Item("MainMenuResultsTable")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&b.Results));
    QCOMPARE(b.Results.windowTitle(), QString("Results - several.dat"));
    QCOMPARE(b.Results.Model->rowCount(), 4);
    QCOMPARE(b.Item("MainMenuResultsTable")->shortcut(), QKeySequence("Ctrl+T"));
    QVERIFY(!b.Results.isModal());

    // Another run shows its own results in the same window.
    const QString other = b.Write("RIM12.dat", ManyAnalyses(3));
    // The window is still open here, so the title and the rows have to change in place, without
    // the menu item being chosen again.
    b.RunFile(other);
    QCOMPARE(b.Results.windowTitle(), QString("Results - RIM12.dat"));
    QCOMPARE(b.Results.Model->rowCount(), 3);
    // Closing must only hide the window: it is a member of the bench, and the same object is shown
    // again by the menu item.
    b.Results.close();
    QVERIFY(!b.Results.isVisible());
    b.Item("MainMenuResultsTable")->trigger();
    QVERIFY(b.Results.isVisible());
    QVERIFY(b.Prompts.Kinds().filter("error").isEmpty());
}

void ResultsWindowTest::selectionIsDrawn() {
    TBench b;
    b.RunFile(b.Several);
    // Nothing has been sorted yet, so rows 0 and 2 are also the run's records 0 and 2. The drawing
    // follows the selection through the event loop, hence the QTRY_COMPARE, which keeps processing
    // events until the lists agree or time runs out.
    b.Select({0, 2});
    // Each thermometer valid somewhere in its range has its band, the actinolitic rim's ed-ri
    // too, though it is flagged at the chosen F.
    QTRY_COMPARE(b.Drawn(), QStringList({"ed-tr, over the ferric-iron range / sample 12 rim",
                                         "ed-ri, over the ferric-iron range / sample 12 rim",
                                         "ed-tr, over the ferric-iron range / actinolitic rim",
                                         "ed-ri, over the ferric-iron range / actinolitic rim",
                                         "T (ed-tr) / sample 12 rim", "T (ed-ri) / sample 12 rim",
                                         "T (ed-tr) / actinolitic rim"}));
    const zelk::TAnalysisRecord& rim = b.Results.ShownRun()->Records[0];
    for (QAbstractSeries* series : b.Results.Diagram->series()) {
        const auto d = b.Results.Diagram->DrawnSeries(series);
        // Only the rim's series are compared with its record; the other selected analysis is
        // passed over.
        if (!d || d->Analysis != 0)
            continue;
        if (d->Kind == TSeriesKind::EdTrLine)
            QCOMPARE(qobject_cast<QLineSeries*>(series)->points(), Through(rim.Result.TEdTr));
        if (d->Kind == TSeriesKind::EdTrBand) {
            auto* band = qobject_cast<QAreaSeries*>(series);
            for (int k = 0; k < 4; ++k) { // the envelope's highest above, its lowest below
                // The band's points follow the four pressures of the envelope, so point k of each
                // edge belongs to Envelope[k]. Temperature is the x coordinate, as it is for the
                // lines.
                QCOMPARE(band->upperSeries()->at(k).x(), rim.Envelope[std::size_t(k)]->Highest);
                QCOMPARE(band->lowerSeries()->at(k).x(), rim.Envelope[std::size_t(k)]->Lowest);
            }
        }
    }
    // In the table's order, whichever order the rows were selected in.
    b.Results.Table->sortByColumn(0, Qt::AscendingOrder); // by title
    b.Select({3, 2}); // "sample 12 rim", then "sample 12 core, ..."
    QTRY_COMPARE(b.Drawn().filter("T (ed-tr)"),
                 QStringList({"T (ed-tr) / sample 12 core, plagioclase near albite",
                              "T (ed-tr) / sample 12 rim"}));
    b.Select({1}); // "core with anorthite-rich plagioclase": both flagged, nothing to draw
    QTRY_COMPARE(b.Drawn(), QStringList());
}

void ResultsWindowTest::nothingSelectedDrawsTheFirstRow() {
    TBench b;
    b.RunFile(b.Several);
    // Called directly, DrawSelection draws before it returns, so a plain QCOMPARE will do. After
    // the sort below nobody calls it, and the test has to wait for the window to redraw.
    b.Results.DrawSelection();
    // "T (" picks out the lines alone, as the bands' names start with the thermometer: "ed-tr,
    // over the ferric-iron range".
    QCOMPARE(b.Drawn().filter("T ("),
             QStringList({"T (ed-tr) / sample 12 rim", "T (ed-ri) / sample 12 rim"}));
    b.Results.Table->sortByColumn(1, Qt::AscendingOrder); // ed-tr at 0 kbar: the coolest first
    QTRY_COMPARE(b.Drawn().filter("T ("), QStringList({"T (ed-tr) / actinolitic rim"}));
}

// A run of the window shows AS95 alone: its columns, its points with each thermometer of the
// selected rows, and the curve of a single selected row.
void ResultsWindowTest::pressureTemperaturePointsOfTheSelection() {
    TBench b;
    b.RunFile(b.Several);
    QStringList shown;
    for (int column = 0; column < b.Results.Model->columnCount(); ++column) {
        const QString name =
            QString::fromUtf8(zelk::ResultColumns[zelk::TResultsModel::TableColumnOf(column)].Name);
        // The model keeps the columns of all barometers and the view hides those the run did not
        // use. P_HZ86_kbar is therefore among the model's columns but must be missing from this
        // list.
        if (name.startsWith("P_") && !b.Results.Table->isColumnHidden(column))
            shown << name;
    }
    QCOMPARE(shown, QStringList({"P_kbar", "P_AS95_edtr_kbar", "P_AS95_edri_kbar"}));

    // Returns the hover text of each point and, as the last entry, whether a curve is drawn.
    // Points and curve are thus compared at one moment, and last() alone answers for the curve.
    const auto points = [&b] {
        QStringList drawn;
        bool curve = false;
        for (QAbstractSeries* series : b.Results.Diagram->series()) {
            const auto d = b.Results.Diagram->DrawnSeries(series);
            curve = curve || (d && d->Kind == TSeriesKind::AS95Curve);
            if (d && d->Kind == TSeriesKind::Point)
                drawn << b.Results.Diagram->HoverText(series, {}).replace('\n', " / ");
        }
        return drawn << (curve ? "curve" : "no curve");
    };
    b.Select({0});
    const zelk::TAnalysisRecord& rim = b.Results.ShownRun()->Records[0];
    const auto& as95 =
        rim.Result.Pressures.Barometers[std::size_t(zelk::BarometerIndex(zelk::TBarometer::AS95))];
    // Both values are dereferenced below to build the expected texts, so the test stops here if
    // either is absent.
    QVERIFY(as95.EdTr && as95.EdRi);
    // Builds the hover text from the record's own numbers, with two decimals for the pressure and
    // none for the temperature: 5.678 kbar and 712.6 degrees would read "5.68 kbar, 713 °C".
    const auto text = [](const QString& with, const zelk::TPressureTemperature& pt) {
        return QStringLiteral("sample 12 rim / AS95 with %1: %2 kbar, %3 \u00b0C")
            .arg(with)
            .arg(pt.P, 0, 'f', 2)
            .arg(pt.T, 0, 'f', 0);
    };
    QTRY_COMPARE(points(),
                 QStringList({text("ed-tr", *as95.EdTr), text("ed-ri", *as95.EdRi), "curve"}));
    b.Select({0, 2});
    QTRY_COMPARE(points().last(), QString("no curve"));
    // The list ends with the word about the curve. The rim alone gives two points and that word,
    // three entries, so more than three means that the second analysis has added points of its
    // own.
    QVERIFY(points().size() > 3);
}

void ResultsWindowTest::largeSelectionIsCut() {
    TBench b;
    // With the limit at 200 this makes 230 analyses. ManyAnalyses numbers its titles from 1, so
    // the last one drawn is "amph 200" and the note speaks of 200 of 230.
    b.RunFile(b.Write("many.dat", ManyAnalyses(zelk::MaxDrawnAnalyses + 30)));
    b.Results.Table->selectAll();
    b.Results.DrawSelection();
    QCOMPARE(b.Drawn().filter("T (ed-tr)").size(), zelk::MaxDrawnAnalyses);
    QCOMPARE(b.Drawn().filter("T (ed-tr)").last(), QString("T (ed-tr) / amph 200"));
    QCOMPARE(b.Results.Diagram->Note(), QString("The first 200 of 230 analyses are drawn."));
}

void ResultsWindowTest::sizeAndSplitAreKept() {
    TBench b;
    b.RunFile(b.Several);
    b.Results.ShowResultsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&b.Results));
    b.Results.resize(900, 500);
    b.Results.Splitter->setSizes({300, 590});
    // The sizes are read back rather than taken from the call above, because a splitter fits the
    // sizes it is given to the room it has.
    const QList<int> sizes = b.Results.Splitter->sizes();
    b.Results.close();
    // A run between closing and reopening shows that new results do not reset the layout.
    b.RunFile(b.Write("RIM12.dat", ManyAnalyses(2)));
    b.Item("MainMenuResultsTable")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&b.Results));
    QCOMPARE(b.Results.size(), QSize(900, 500));
    QCOMPARE(b.Results.Splitter->sizes(), sizes);
}

void ResultsWindowTest::saveTable_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("begins");
    QTest::newRow("CSV") << "table.csv" << QByteArray("title,SiO2_wt,");
    QTest::newRow("no extension: CSV") << "table" << QByteArray("title,SiO2_wt,");
    // An .xlsx workbook is a ZIP archive, and those begin with the letters PK. The capitals in the
    // name check that the format is chosen whatever the case of the extension.
    QTest::newRow("workbook") << "table.XLSX" << QByteArray("PK");
}

void ResultsWindowTest::saveTable() {
    QFETCH(QString, answer);
    QFETCH(QByteArray, begins);
    TBench b;
    b.RunFile(b.Several);
    b.Prompts.FileAnswers << b.Dir.filePath(answer);
    b.Item("MainMenuResultsSaveTable")->trigger();
    // A reference into the log, taken after the command has finished. Another prompt could move
    // the entries, so nothing may be asked while it is in use.
    const TFakePrompts::Asked& asked = b.Prompts.Log.last();
    QCOMPARE(asked.Kind, QString("save"));
    QCOMPARE(
        asked.Filters,
        QString("CSV Files (*.csv)|*.csv|Excel Workbooks (*.xlsx)|*.xlsx|All Files (*.*)|*.*"));
    QCOMPARE(asked.DefaultExtension, QString("csv"));
    // The proposed name replaces the data file's extension and stays in its folder: several.dat
    // gives several.results.csv.
    QCOMPARE(asked.Initial, b.Dir.filePath("several.results.csv"));

    // The path the file should really have: "table" becomes "table.csv", while a name that has an
    // extension is kept.
    const QString saved = zelk::TQtPrompts::AddDefaultExtension(b.Dir.filePath(answer), "csv");
    const QByteArray bytes = ReadAll(saved);
    QVERIFY2(bytes.startsWith(begins), bytes.left(40).constData());
    if (begins.startsWith("title")) {
        // The same table as zelk-run --table csv writes from the same run.
        QCOMPARE(bytes.count("\r\n"), 5);
        // This title contains a comma, so it must be quoted to remain one field; the other value,
        // 44.8, stands without quotes.
        QVERIFY(bytes.contains("\r\n\"sample 12 core, plagioclase near albite\",44.8,"));
    }
}

void ResultsWindowTest::saveDiagram_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("shown");
    QTest::newRow("PNG of the window's diagram") << "tp.png" << true;
    QTest::newRow("PNG, window never shown") << "tp.png" << false;
    QTest::newRow("no extension: PNG") << "tp" << false;
    QTest::newRow("SVG") << "tp.svg" << true;
}

void ResultsWindowTest::saveDiagram() {
    QFETCH(QString, answer);
    QFETCH(bool, shown);
    TBench b;
    b.RunFile(b.Several);
    // Both cases matter because the size of the picture depends on them: a window on screen gives
    // the size of its diagram view, one never shown has no useful size and SavedDiagramSize is
    // used.
    if (shown) {
        b.Results.ShowResultsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&b.Results));
    }
    b.Prompts.FileAnswers << b.Dir.filePath(answer);
    b.Item("MainMenuResultsSaveDiagram")->trigger();
    const TFakePrompts::Asked& asked = b.Prompts.Log.last();
    QCOMPARE(asked.Kind, QString("save"));
    QCOMPARE(asked.Filters,
             QString("PNG Images (*.png)|*.png|SVG Drawings (*.svg)|*.svg|All Files (*.*)|*.*"));
    QCOMPARE(asked.DefaultExtension, QString("png"));
    QCOMPARE(asked.Initial, b.Dir.filePath("several.tp.png"));

    const QString saved = zelk::TQtPrompts::AddDefaultExtension(b.Dir.filePath(answer), "png");
    const QSize size = shown ? b.Results.DiagramView->viewport()->size() : zelk::SavedDiagramSize;
    if (saved.endsWith(".svg")) {
        QSvgRenderer svg(saved);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox(), QRect(QPoint(0, 0), size));
        // The data file's name can be found in the SVG only if texts are written as texts and not
        // as outlines.
        QVERIFY(ReadAll(saved).contains("several.dat"));
    } else {
        const QImage image(saved);
        QCOMPARE(image.size(), size);
        // A pixel near the corner, outside the plot, shows that the background is painted white
        // and not left transparent.
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
    }
}

void ResultsWindowTest::saveFailureShowsTheError() {
    TBench b;
    b.RunFile(b.Several);
    for (const char* item : {"MainMenuResultsSaveTable", "MainMenuResultsSaveDiagram"}) {
        // The folder does not exist, so the file cannot be created. Both commands must report this
        // with the same words, although they write different formats.
        b.Prompts.FileAnswers << b.Dir.filePath("no such folder/out.csv");
        b.Item(item)->trigger();
        QCOMPARE(b.Prompts.Log.last().Kind, QString("error"));
        QCOMPARE(b.Prompts.Log.last().Text, QString("Invalid filename"));
    }
}

// The results window saves too, through the same prompts, so a picture can be saved from the
// window that shows it.
void ResultsWindowTest::savesFromItsOwnMenu() {
    TBench b;
    b.RunFile(b.Several);
    // Two answers are queued at once and used in the order of the questions: the table's first,
    // then the diagram's. Swapping the triggers below would send each file to the other's name.
    b.Prompts.FileAnswers << b.Dir.filePath("own.csv") << b.Dir.filePath("own.svg");
    b.Results.findChild<QAction*>("ResultsSaveTable")->trigger();
    b.Results.findChild<QAction*>("ResultsSaveDiagram")->trigger();
    QCOMPARE(b.Prompts.Kinds().mid(1), QStringList({"save", "save"})); // after the run's open
    QVERIFY(ReadAll(b.Dir.filePath("own.csv")).startsWith("title,SiO2_wt,"));
    QVERIFY(ReadAll(b.Dir.filePath("own.svg")).contains("<svg"));
    QStringList captions;
    for (QAction* action : b.Results.findChild<QMenu*>("ResultsMenuFile")->actions())
        captions << action->text();
    QCOMPARE(captions, QStringList({"Save &table...", "Save &diagram..."}));
}

// Beside the lines, every selected analysis at the pressure of the box; saved as shown.
void ResultsWindowTest::histogramOfTheSelection() {
    TBench b;
    b.RunFile(b.Several);
    b.Results.Table->selectAll();
    // Tab 1 is the histogram. The tab also decides what the diagram command saves, which the end
    // of this test relies on.
    b.Results.Views->setCurrentIndex(1);
    b.Results.PressureBox->setValue(10);
    b.Results.DrawSelection();
    QCOMPARE(b.Results.Histogram->title(),
             QString("several.dat \u2014 temperatures at 10.0 kbar, 4 analyses"));
    int edTr = 0;
    // Counts the analyses whose edenite-tremolite temperature is not flagged, adding 1 for each.
    // The bars together must hold exactly that many, whatever the width or number of the bins.
    for (const zelk::TAnalysisRecord& record : b.Results.ShownRun()->Records)
        edTr += !record.Result.EdTrInvalid;
    int counted = 0;
    for (int c : b.Results.Histogram->Counts(false))
        counted += c;
    QCOMPARE(counted, edTr);
    b.Prompts.FileAnswers << b.Dir.filePath("hist.svg");
    b.Results.findChild<QAction*>("ResultsSaveDiagram")->trigger();
    QVERIFY(ReadAll(b.Dir.filePath("hist.svg")).contains("temperatures at 10.0 kbar"));
}

void ResultsWindowTest::columnGroupsShownAndHiddenAndRemembered() {
    // Hidden by their group: the columns of barometers the run did not choose are hidden anyway.
    auto hiddenNames = [](const zelk::TResultsWindow& results) {
        QStringList names;
        for (int c = 0; c < results.Model->columnCount(); ++c)
            if (results.Table->isColumnHidden(c) && results.Model->ColumnShown(c))
                names << QString::fromUtf8(
                    zelk::ResultColumns[zelk::TResultsModel::TableColumnOf(c)].Name);
        return names;
    };
    {
        // Each bench has a block of its own, so the first is destroyed before the second is built,
        // as when the application is closed and started again.
        TBench b;
        b.RunFile(b.Several);
        QVERIFY(hiddenNames(b.Results).isEmpty());
        QStringList letters;
        for (QAction* item : b.Results.findChild<QMenu*>("ResultsMenuView")->actions()) {
            QVERIFY(item->isCheckable() && item->isChecked());
            letters << item->text().mid(item->text().indexOf('&') + 1, 1).toLower();
        }
        // The letters after '&' are the menu's access keys. A set drops duplicates, so the two
        // sizes agree only if no two items share a letter.
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        b.Results.findChild<QAction*>("ResultsShow1")->setChecked(false); // the oxides
        b.Results.findChild<QAction*>("ResultsShow7")->setChecked(false); // the envelope
        const QStringList hidden = hiddenNames(b.Results);
        // Eleven oxides, then twelve quantities with a lowest and a highest column each: 11 + 24 =
        // 35, the number expected again in the second block.
        QCOMPARE(hidden.size(), 11 + 2 * (8 + 2 + 2)); // the envelopes of the chosen AS95 too
        QVERIFY(hidden.contains("SiO2_wt") && hidden.contains("T_edri_15kbar_C_highest"));
        QVERIFY(!hidden.contains("Si_apfu") && !hidden.contains("title"));
    }
    {
        // A window of a later session hides them again, through a new run too.
        TBench b;
        // Checked before the run: the choice is read when the window is built, not when results
        // arrive.
        QVERIFY(!b.Results.findChild<QAction*>("ResultsShow1")->isChecked());
        b.RunFile(b.Several);
        QCOMPARE(hiddenNames(b.Results).size(), 35);
        // Showing both groups again also puts the remembered choice back, so the tests that follow
        // start with every group shown.
        b.Results.findChild<QAction*>("ResultsShow1")->setChecked(true);
        b.Results.findChild<QAction*>("ResultsShow7")->setChecked(true);
        QVERIFY(hiddenNames(b.Results).isEmpty());
    }
}

void ResultsWindowTest::titleStaysInViewAndHeadersFit() {
    TBench b;
    b.RunFile(b.Several);
    // Narrow enough that the columns do not fit, since the frozen title can only be tested when
    // the table scrolls. The check that the scroll bar's value is above 0 confirms it.
    b.Results.resize(700, 400);
    b.Results.ShowResultsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&b.Results));
    QTableView* table = b.Results.Table;
    // The title is kept in view by a second table view with the same contents, so its width and
    // its cells have to be compared with those of the main table.
    auto* frozen = b.Results.findChild<QTableView*>("FrozenTitleColumn");
    QVERIFY(frozen && frozen->isVisible());
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    QVERIFY(table->horizontalScrollBar()->value() > 0);
    QCOMPARE(frozen->width(), table->columnWidth(0));
    QCOMPARE(frozen->model()->index(0, 0).data().toString(),
             table->model()->index(0, 0).data().toString());
    // Sorting by a temperature keeps its header whole beside the sort mark.
    const int column = 1;
    // The width is noted before any sort. Sorting widens the column to make room for the mark, and
    // sorting by its neighbour must bring back exactly this width, or columns would grow with
    // every click.
    const int before = table->columnWidth(column);
    table->sortByColumn(column, Qt::AscendingOrder);
    QVERIFY(table->columnWidth(column) > before);
    table->sortByColumn(column + 1, Qt::AscendingOrder);
    QCOMPARE(table->columnWidth(column), before);
}

void ResultsWindowTest::saveCancelledWritesNothing() {
    TBench b;
    b.RunFile(b.Several);
    // Listed after the run, so that files the run itself may write are not taken for something the
    // cancelled commands left behind.
    const QStringList before = QDir(b.Dir.path()).entryList(QDir::Files);
    // No answers are queued, so both prompts are asked and both are cancelled.
    b.Item("MainMenuResultsSaveTable")->trigger();
    b.Item("MainMenuResultsSaveDiagram")->trigger();
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "save", "save"}));
    QCOMPARE(QDir(b.Dir.path()).entryList(QDir::Files), before);
}

void ResultsWindowTest::savesRefuseTheDataFileAndAskBeforeReplacing() {
    TBench b;
    b.RunFile(b.Several);
    // Read before any command, as the reference for the data file's contents after each refusal.
    const QByteArray data = ReadAll(b.Several);
    struct {
        const char* item;
        const char* other;
        QString refusal;
    } const saves[] = {
        {"MainMenuResultsSaveTable", "kept.csv", "Results table would replace the data file"},
        {"MainMenuResultsSaveDiagram", "kept.png", "Diagram would replace the data file"},
    };
    for (const auto& save : saves) {
        // The data file, even under another case of its name: refused without a question.
        for (const QString& name :
             {b.Several, b.Several.toUpper().replace(b.Dir.path().toUpper(), b.Dir.path())}) {
            // The second name is the whole path in capitals with the folder put back as it was, so
            // only the file name differs: several.dat becomes SEVERAL.DAT in the same folder.
            b.Prompts.FileAnswers << name;
            b.Item(save.item)->trigger();
            QCOMPARE(b.Prompts.Log.last().Kind, QString("error"));
            QCOMPARE(b.Prompts.Log.last().Text, save.refusal);
            QCOMPARE(ReadAll(b.Several), data);
        }
        // Another file is replaced only when the answer is Yes.
        const QString other = b.Dir.filePath(save.other);
        // Written and closed before the commands run, so the file exists on disk with known
        // contents when they look for it.
        QFile earlier(other);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        // No has to come before Yes: the first answer must leave "earlier" in the file, and the
        // second destroys it.
        for (const auto answer : {zelk::TPrompts::No, zelk::TPrompts::Yes}) {
            b.Prompts.FileAnswers << other;
            b.Prompts.ButtonAnswers << answer;
            b.Item(save.item)->trigger();
            const TFakePrompts::Asked& asked = b.Prompts.Log.last();
            QCOMPARE(asked.Kind, QString("message"));
            QCOMPARE(asked.Text, QString("File %1 already exists. Replace it?").arg(other));
            QCOMPARE(asked.MessageButtons, zelk::TPrompts::Yes | zelk::TPrompts::No);
            // One comparison covers both answers: after No the bytes must still be "earlier",
            // after Yes they must not be.
            QCOMPARE(ReadAll(other) == "earlier", answer == zelk::TPrompts::No);
        }
    }
}

// The windows are widgets and need the QApplication that this macro creates before it runs the
// tests.
QTEST_MAIN(ResultsWindowTest)
#include "results_window_test.moc"
