// zelk-run --plot as scripts use it, on a machine without a display: the pictures beside the
// report, read back.
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "results_test_support.h"

namespace {

// What a finished run left behind. Status is the exit code, or -1 when the program crashed, did
// not start or ran out of time, so no test that expects 0, 1 or 2 can mistake those for a result.
struct TResult {
    int Status;
    QString Out, Err;
};

// zelk-run with `args`, with neither a display nor a Qt platform named in its environment.
TResult RunZelk(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these the program itself has to pick a way of drawing that needs no display; a value
    // inherited from the desktop of whoever runs the tests would hide a failure to do so.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(ZELK_RUN), args);
    // One minute at most, so that a hanging program fails its test instead of blocking the suite.
    if (!run.waitForFinished(60000))
        return {-1, {}, "did not finish"};
    // The exit code means something only after a normal exit, so a crash is turned into -1 here.
    return {run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1,
            QString::fromLocal8Bit(run.readAllStandardOutput()),
            QString::fromLocal8Bit(run.readAllStandardError())};
}

bool SvgParses(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    // The reader reports a fault only once it gets there, so the document is read through. atEnd()
    // is also true after an error, which ends the loop on a broken file.
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError() && QSvgRenderer(path).isValid();
}

} // namespace

// Runs the real program in a fresh temporary folder per test and judges it by exit code, output
// and the files it leaves. Status 0 is success, 1 a run that failed on its data or its files, 2 a
// command line refused before any report is written.
class ZelkRunPlotTest : public QObject {
    Q_OBJECT

private slots:
    void picturesBesideTheReport();
    void sizeAsked();
    void manyAnalysesAreCutWithANote();
    void histogramOfEveryAnalysis();
    void pointsOfTheChosenBarometers();
    void failedRunDrawsTheAnalysesBeforeTheFailure();
    void aPictureThatCannotBeWrittenIsRemoved();
    void usageErrors_data();
    void usageErrors();
};

void ZelkRunPlotTest::picturesBesideTheReport() {
    QTemporaryDir dir;
    const QString data = CopyOfSeveral(dir);
    const TResult r = RunZelk({"--plot", "svg", "--plot", "png", data});
    // Compared before the status, so that a failing run shows its message in the test log.
    QCOMPARE(r.Err, QString());
    QCOMPARE(r.Status, 0);
    // The report's line comes first, then one line per picture in the order the formats were asked
    // for.
    QCOMPARE(r.Out, dir.filePath("several.out: 4 analyses\n") + dir.filePath("several.tp.svg") +
                        ": 4 analyses\n" + dir.filePath("several.tp.png") + ": 4 analyses\n");
    QVERIFY(SvgParses(dir.filePath("several.tp.svg")));
    QCOMPARE(QImage(dir.filePath("several.tp.png")).size(), QSize(900, 640));
    // The report is the one a run without pictures writes.
    QFile report(dir.filePath("several.out"));
    // Opened without text mode, so that the CR LF line ends reach the comparison unchanged.
    QVERIFY(report.open(QIODevice::ReadOnly));
    QVERIFY(report.readAll().contains("actinolitic rim\r\n"));
}

void ZelkRunPlotTest::sizeAsked() {
    QTemporaryDir dir;
    const QString data = CopyOfSeveral(dir);
    // The size is given before the formats and must still hold for both pictures.
    QCOMPARE(RunZelk({"--plot-size", "1200x300", "--plot", "png", "--plot", "svg", data}).Status,
             0);
    QCOMPARE(QImage(dir.filePath("several.tp.png")).size(), QSize(1200, 300));
    QCOMPARE(QSvgRenderer(dir.filePath("several.tp.svg")).viewBox(), QRect(0, 0, 1200, 300));
}

void ZelkRunPlotTest::manyAnalysesAreCutWithANote() {
    QTemporaryDir dir;
    QFile data(dir.filePath("many.dat"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write(ManyAnalyses(250));
    // Closing flushes the bytes to disk; the program would otherwise read a short file.
    data.close();
    QCOMPARE(RunZelk({"--plot", "svg", data.fileName()}).Status, 0);
    QFile svg(dir.filePath("many.tp.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    // Searching the bytes works because the picture keeps its words as text rather than as
    // outlines.
    QVERIFY(svg.readAll().contains("The first 200 of 250 analyses are drawn."));
}

// The histogram counts every analysis, beyond the 200 the lines draw.
void ZelkRunPlotTest::histogramOfEveryAnalysis() {
    QTemporaryDir dir;
    QFile data(dir.filePath("many.dat"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write(ManyAnalyses(250));
    data.close();
    // The pressure is what asks for the histogram, written as a further picture under the name
    // .hist.
    const TResult r = RunZelk({"--plot", "svg", "--plot-pressure", "7.5", data.fileName()});
    QCOMPARE(r.Status, 0);
    QVERIFY2(r.Out.endsWith(dir.filePath("many.hist.svg") + ": 250 analyses\n"), qPrintable(r.Out));
    QVERIFY(SvgParses(dir.filePath("many.hist.svg")));
    QFile svg(dir.filePath("many.hist.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray bytes = svg.readAll();
    QVERIFY(bytes.contains("temperatures at 7.5 kbar, 250 analyses"));
    QVERIFY(bytes.contains("ed-tr (250)"));
}

void ZelkRunPlotTest::pointsOfTheChosenBarometers() {
    QTemporaryDir dir;
    const QString data = CopyOfSeveral(dir);
    // Names are taken in either case: jr89 as typed appears as JR89 in the picture.
    QCOMPARE(RunZelk({"--plot", "svg", "--barometer", "S92", "--barometer", "jr89", data}).Status,
             0);
    QFile svg(dir.filePath("several.tp.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    QVERIFY(text.contains(QStringLiteral("S92 P\u2013T")));
    QVERIFY(text.contains(QStringLiteral("JR89 P\u2013T")));
    // A barometer that was not chosen must leave no trace, not even in the legend.
    QVERIFY(!text.contains(QStringLiteral("AS95")));
}

void ZelkRunPlotTest::failedRunDrawsTheAnalysesBeforeTheFailure() {
    QTemporaryDir dir;
    QFile data(dir.filePath("bad.dat"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    QByteArray bytes = ManyAnalyses(3);
    // The third analysis gets a letter l for the digit 1, so two good ones precede the failure.
    // Were the pattern not found, nothing would be replaced and the status check below would fail.
    bytes.replace("amph 3\r\n41.07", "amph 3\r\n4l.07");
    data.write(bytes);
    data.close();
    const TResult r = RunZelk({"--plot", "png", data.fileName()});
    QCOMPARE(r.Status, 1);
    QVERIFY2(r.Err.contains("Invalid numeric input"), qPrintable(r.Err));
    QCOMPARE(QImage(dir.filePath("bad.tp.png")).size(), QSize(900, 640));
}

// A full disk, as a link to /dev/full: no empty picture is left under the picture's name.
void ZelkRunPlotTest::aPictureThatCannotBeWrittenIsRemoved() {
    QTemporaryDir dir;
    const QString data = CopyOfSeveral(dir);
    const QString picture = dir.filePath("several.tp.svg");
    // The link has to stand before the run: the program then opens the picture without trouble and
    // fails only when its bytes are written.
    QVERIFY(QFile::link("/dev/full", picture));
    const TResult r = RunZelk({"--plot", "svg", data});
    QCOMPARE(r.Status, 1);
    QCOMPARE(r.Err, data + ": Disk full (file \"" + picture + "\")\n");
    // exists() follows a link and is false for one whose target is gone, so the link itself is
    // asked for too.
    QVERIFY(!QFileInfo::exists(picture) && !QFileInfo(picture).isSymLink());
    // The failed picture must not take the report with it.
    QVERIFY(QFile::exists(dir.filePath("several.out")));
}

void ZelkRunPlotTest::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown format") << QStringList({"--plot", "gif"}) << "--plot takes svg or png";
    // usageErrors() appends the data file, so the program sees that path in the format's place and
    // has to refuse it.
    QTest::newRow("no format") << QStringList({"--plot"}) << "--plot takes svg or png";
    QTest::newRow("size without x") << QStringList({"--plot-size", "1200"}) << "--plot-size takes";
    // 199 and 10001 lie just outside the limits, each paired with an acceptable other side so that
    // only one number can be at fault.
    QTest::newRow("size too small")
        << QStringList({"--plot-size", "199x800"}) << "--plot-size takes";
    QTest::newRow("size too large")
        << QStringList({"--plot-size", "800x10001"}) << "--plot-size takes";
    // Common number parsers accept a leading plus, so this needs a stricter check.
    QTest::newRow("size with a sign")
        << QStringList({"--plot-size", "+800x600"}) << "--plot-size takes";
    QTest::newRow("size with more")
        << QStringList({"--plot-size", "800x600x2"}) << "--plot-size takes";
    // 15 kbar is the last pressure that the temperature rows hold.
    QTest::newRow("pressure above 15")
        << QStringList({"--plot", "svg", "--plot-pressure", "15.5"}) << "--plot-pressure takes";
    QTest::newRow("pressure no number")
        << QStringList({"--plot", "svg", "--plot-pressure", "5kb"}) << "--plot-pressure takes";
    QTest::newRow("pressure without a plot")
        << QStringList({"--plot-pressure", "5"}) << "--plot-pressure needs --plot";
}

void ZelkRunPlotTest::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The data file is a good one, which leaves the options as the only reason to refuse.
    const TResult r = RunZelk(args << CopyOfSeveral(dir));
    QCOMPARE(r.Status, 2);
    QVERIFY2(r.Err.startsWith("zelk-run: " + message), qPrintable(r.Err));
    // No report shows that the options were checked before any work began.
    QVERIFY(!QFile::exists(dir.filePath("several.out")));
}

QTEST_MAIN(ZelkRunPlotTest)
#include "zelk_run_plot_test.moc"
