// Takes the pictures of the analytical errors in docs/: the main window during a long run that
// draws (its progress and Cancel), the errors' dialog, and the results window with the draws'
// columns beside the diagram's ±2σ bands, its P-T points' ellipses and then their clouds. Needs a
// display, for instance
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1;
//       build/tests/app/draws_screenshots docs ../shared/realdata/hbl_plag_LEPR_experiments.dat'
// The data file is copied to a scratch folder first, so that its report lands there.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/connect_results_window.h"
#include "app/main_form.h"
#include "results/results_sort_proxy.h"
#include "results/results_window.h"
#include "support/fake_prompts.h"
#include "support/screenshot_steps.h"
#include "textw/textw.h"
#include "widgets/draw_choices_dialog.h"

namespace {

std::string PathIn(const char* dir, const char* name) {
    return QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)).toStdString();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR DATAFILE\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    NameTheApplication();
    const zelk::TDrawChoices choices{"oxides=1% XAb=0.02", 1000, 1};

    zelk::TDrawChoicesDialog dialog(choices);
    dialog.move(60, 60);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    QTest::qWait(400);
    if (!SaveScreenArea(dialog, dialog.frameGeometry().adjusted(-12, -12, 12, 12),
                        PathIn(argv[1], "draw-choices-dialog.png").c_str()))
        return 1;
    dialog.hide();

    TFakePrompts prompts;
    zelk::TZelkMainForm mainForm(prompts);
    zelk::TTextWForm textWindow(prompts);
    zelk::TextWForm = &textWindow;
    zelk::TResultsWindow results(prompts);
    zelk::ConnectResultsWindow(results, mainForm, textWindow);
    mainForm.show();
    if (!QTest::qWaitForWindowExposed(&mainForm))
        return 1;

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/data-XXXXXX"));
    const QString source = QString::fromLocal8Bit(argv[2]);
    const QString data = dir.filePath(QFileInfo(source).fileName());
    if (!QFile::copy(source, data)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[2]);
        return 1;
    }

    // A long run, on one thread: its progress is photographed, then it is cancelled.
    mainForm.SetDrawChoices({choices.Sigmas, 200000, 1});
    mainForm.ProgressDelayMs = 300;
    bool shot = false;
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shot || !mainForm.Running() || !mainForm.ButtonCancelRun->isVisible())
            return;
        QTest::qWait(600);
        shot = SaveScreenArea(mainForm, mainForm.frameGeometry().adjusted(-12, -12, 12, 12),
                              PathIn(argv[1], "main-window-run.png").c_str());
        mainForm.ButtonCancelRun->click();
    });
    watch.start();
    prompts.FileAnswers << data;
    mainForm.ButtonRunFileClick();
    watch.stop();
    if (!shot)
        return 1;

    // The run that the results window shows.
    mainForm.SetDrawChoices(choices);
    prompts.FileAnswers << data;
    mainForm.ButtonRunFileClick();
    if (prompts.Kinds().count(QStringLiteral("error")) != 1) {
        std::fprintf(stderr, "the run failed: %s\n", qPrintable(prompts.Log.last().Text));
        return 1;
    }
    textWindow.CloseTextWindow();
    mainForm.hide();
    results.ShowResultsWindow();
    results.move(40, 40);
    results.resize(1400, 760);
    results.Splitter->setSizes({760, 640});
    if (!QTest::qWaitForWindowExposed(&results))
        return 1;
    QItemSelectionModel* selection = results.Table->selectionModel();
    for (const int row : {66, 76})
        selection->select(results.Proxy->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    results.Table->scrollTo(results.Proxy->index(60, 0), QAbstractItemView::PositionAtTop);
    // The draws' group, after every other column.
    results.Table->horizontalScrollBar()->setValue(results.Table->horizontalScrollBar()->maximum());
    results.DrawSelection();
    QTest::qWait(500);
    if (!SaveScreenArea(results, results.frameGeometry().adjusted(-12, -12, 12, 12),
                        PathIn(argv[1], "results-window-draws.png").c_str()))
        return 1;
    // The same with each P-T point's draws as a cloud, the choice put back as it was.
    const bool clouds = results.ActionDrawClouds->isChecked();
    results.ActionDrawClouds->setChecked(true);
    results.DrawSelection();
    QTest::qWait(500);
    const bool cloudShot =
        SaveScreenArea(results, results.frameGeometry().adjusted(-12, -12, 12, 12),
                       PathIn(argv[1], "results-window-cloud.png").c_str());
    results.ActionDrawClouds->setChecked(clouds);
    if (!cloudShot)
        return 1;
    zelk::TextWForm = nullptr;
    return 0;
}
