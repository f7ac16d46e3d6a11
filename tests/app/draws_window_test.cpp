// The windows' side of the analytical errors: the dialog reached from the main window and the
// results window, its choices remembered, a run that draws, and a long run's progress and
// Cancel while the windows stay responsive.
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include "app/connect_results_window.h"
#include "app/draw_settings.h"
#include "app_test_support.h"
#include "batch/collecting_sink.h"
#include "report/uncertainty_columns.h"
#include "results/results_model.h"
#include "results/results_window.h"

using zelk::TDrawChoices;

Q_DECLARE_METATYPE(std::shared_ptr<const zelk::TRunResults>)

class DrawsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void dialogFromEitherWindow();
    void choicesRemembered();
    void runThatDraws();
    void cloudOfDrawsSwitchedRememberedAndSaved();
    void longRunShowsProgressAndCancels();
};

void DrawsWindowTest::dialogFromEitherWindow() {
    TBench b;
    zelk::TResultsWindow results(b.Prompts);
    zelk::ConnectResultsWindow(results, b.Main, b.Text);
    QSignalSpy changed(&b.Main, &zelk::TZelkMainForm::DrawChoicesChanged);
    const TDrawChoices chosen{"SiO2=0.5 XAb=2%", 300, 7};
    b.Prompts.DrawAnswers << chosen;
    b.Main.ActionDrawChoices->trigger();
    QCOMPARE(b.Main.DrawChoices(), chosen);
    QCOMPARE(changed.count(), 1);
    QVERIFY(b.Main.ActionDrawChoices->shortcut() == QKeySequence(QStringLiteral("Ctrl+E")));
    // Cancelled from the results window: the dialog starts from the choices and keeps them.
    results.ActionDrawChoices->trigger();
    QCOMPARE(b.Prompts.Kinds(), QStringList({"draws", "draws"}));
    QCOMPARE(b.Prompts.DrawOffered[1], chosen);
    QCOMPARE(b.Main.DrawChoices(), chosen);
    QCOMPARE(changed.count(), 1);
}

void DrawsWindowTest::choicesRemembered() {
    QCOMPARE(zelk::LoadDrawChoices(), TDrawChoices{});
    const TDrawChoices chosen{"oxides=1% XAb=0.02", 2500, 12345678901234};
    zelk::SaveDrawChoices(chosen);
    QCOMPARE(zelk::LoadDrawChoices(), chosen);
    zelk::SaveDrawChoices({});
    const zelk::TUncertaintyOptions options = zelk::UncertaintyOf(chosen);
    QVERIFY(options.Active());
    QCOMPARE(options.Draws, 2500L);
    QCOMPARE(options.Seed, quint64(12345678901234));
    QVERIFY(!zelk::UncertaintyOf({}).Active());
}

void DrawsWindowTest::runThatDraws() {
    TBench b;
    zelk::TResultsWindow results(b.Prompts);
    zelk::ConnectResultsWindow(results, b.Main, b.Text);
    b.Main.SetDrawChoices({"oxides=1% XAb=0.02", 100, 1});
    b.RunFile(b.Write("rim12.dat", TemplateBytes));
    QCOMPARE(b.Prompts.Kinds(), QStringList{"open"});
    const zelk::TRunResults* run = results.ShownRun();
    QVERIFY(run);
    QCOMPARE(run->Records.size(), std::size_t(1));
    QVERIFY(run->Records[0].Draws);
    QCOMPARE(run->Records[0].Draws->Draws, 100L);
    // The table saved from the window holds the draws' columns, as the run's own would.
    const QString saved = b.Path("saved.csv");
    b.Prompts.FileAnswers << saved;
    results.SaveTableClick();
    const QByteArray header = ReadBytes(saved).split('\n').first();
    QVERIFY(header.contains(",edtr_valid_fraction,edri_valid_fraction,T_edtr_0kbar_C_mean,"));
    // The window shows the draws' group after its other columns; without draws it has none.
    const int withDraws = results.Model->columnCount();
    b.Main.SetDrawChoices({});
    b.RunFile(b.Path("rim12.dat"));
    QCOMPARE(withDraws - results.Model->columnCount(), int(zelk::UncertaintyColumns().size()));
}

// Draws > P-T points as a cloud of draws: the AS95 points' draws in place of their ellipses,
// the choice remembered for the next window, and Save diagram saving what is shown.
void DrawsWindowTest::cloudOfDrawsSwitchedRememberedAndSaved() {
    // The dots of the clouds, and the ellipses' outlines, as the diagram holds them.
    const auto drawn = [](const zelk::TResultsWindow& results) {
        int clouds = 0, outlines = 0;
        for (QAbstractSeries* series : results.Diagram->series()) {
            if (!series->name().isEmpty())
                continue;
            if (auto* dots = qobject_cast<QScatterSeries*>(series))
                clouds += dots->count() > 1 ? 1 : 0;
            else if (auto* line = qobject_cast<QLineSeries*>(series))
                outlines += line->count() > 40 ? 1 : 0;
        }
        return QPair<int, int>(clouds, outlines);
    };
    TBench b;
    {
        zelk::TResultsWindow results(b.Prompts);
        zelk::ConnectResultsWindow(results, b.Main, b.Text);
        QVERIFY(!results.ActionDrawClouds->isChecked());
        b.Main.SetDrawChoices({"oxides=1% XAb=0.02", 200, 1});
        b.RunFile(b.Write("rim12.dat", TemplateBytes));
        // The window's records keep the clouds: the AS95 pair of each thermometer.
        const zelk::TDrawSummary& draws = *results.ShownRun()->Records[0].Draws;
        QCOMPARE(draws.Clouds.size(), draws.Pairs.size());
        results.DrawSelection();
        const int points = drawn(results).second;
        QVERIFY(points >= 1);
        QCOMPARE(drawn(results).first, 0);
        results.ActionDrawClouds->setChecked(true);
        results.DrawSelection();
        QCOMPARE(drawn(results), (QPair<int, int>(points, 0)));
        // Saved as shown: the SVG of the clouds holds their dots, that of the ellipses not.
        const QString clouds = b.Path("clouds.svg"), ellipses = b.Path("ellipses.svg");
        b.Prompts.FileAnswers << clouds;
        results.SaveDiagramClick();
        results.ActionDrawClouds->setChecked(false);
        results.DrawSelection();
        b.Prompts.FileAnswers << ellipses;
        results.SaveDiagramClick();
        QVERIFY(ReadBytes(clouds).size() > ReadBytes(ellipses).size() + 200 * 50);
        results.ActionDrawClouds->setChecked(true);
    }
    zelk::TResultsWindow again(b.Prompts);
    QVERIFY(again.ActionDrawClouds->isChecked());
    QCOMPARE(again.Diagram->Shown(), zelk::TDrawsShown::Clouds);
    again.ActionDrawClouds->setChecked(false);
    QCOMPARE(zelk::TResultsWindow(b.Prompts).Diagram->Shown(), zelk::TDrawsShown::Ellipses);
}

void DrawsWindowTest::longRunShowsProgressAndCancels() {
    // Forty analyses of 300,000 draws each: seconds of work, cancelled after the first tenth
    // of a second in which the window showed its progress.
    TBench b;
    QByteArray data = QByteArray::fromStdString(zelk::test::TemplateHeaderLine);
    for (int i = 0; i < 40; ++i)
        data += QByteArray::fromStdString(zelk::test::TemplateAnalysis);
    data += "*\r\n";
    const QString path = b.Write("long.dat", data);
    b.Main.SetDrawChoices({"oxides=1%", 300000, 1});
    b.Main.ProgressDelayMs = 0;
    bool progressShown = false;
    int ticks = 0;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
        ++ticks; // the window's thread serves events while the run goes on
        // The main window is not shown here: its controls are shown, not visible.
        if (!b.Main.Running() || b.Main.ButtonCancelRun->isHidden())
            return;
        progressShown = !b.Main.RunProgressLabel->isHidden() &&
                        b.Main.RunProgressLabel->text().endsWith(QStringLiteral(" done"));
        if (ticks >= 5)
            b.Main.ButtonCancelRun->click();
    });
    watch.start();
    QSignalSpy succeeded(&b.Main, &zelk::TZelkMainForm::RunSucceeded);
    b.RunFile(path);
    watch.stop();
    QVERIFY(progressShown);
    QVERIFY(ticks >= 5);
    QCOMPARE(succeeded.count(), 0);
    // What a failed run leaves: the error box, and the report with the headings and what came
    // before the failure; the buttons enabled, the progress hidden.
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "error"}));
    QCOMPARE(b.Prompts.Log[1].Text, QStringLiteral("Run cancelled"));
    QVERIFY(ReadBytes(b.Path("long.out")).startsWith("Hornblende-plagioclase temperatures\r\n"));
    QVERIFY(b.ButtonsEnabled());
    QVERIFY(b.Main.ButtonCancelRun->isHidden());
    QVERIFY(!b.Main.Running());
}

QTEST_MAIN(DrawsWindowTest)
#include "draws_window_test.moc"
