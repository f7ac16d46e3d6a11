// Takes docs/results-window.png: the results window after a run of the LEPR experiments (whose
// table gives each pressure), with a few rows selected. Needs a display, for instance
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1;
//       build/tests/results/results_window_screenshot docs/results-window.png
//       ../shared/realdata/hbl_plag_LEPR_experiments_pairs.csv'
// The data file is copied to a scratch folder first, so that its report lands there. A third
// argument, rows from 0 separated by commas, selects other rows than the five of the picture;
// "histogram" selects every row and shows the histogram view at 5 kbar
// (docs/results-histogram.png).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/connect_results_window.h"
#include "app/main_form.h"
#include "results/results_sort_proxy.h"
#include "results/results_window.h"
#include "support/fake_prompts.h"
#include "support/screenshot_steps.h"
#include "textw/textw.h"

int main(int argc, char** argv) {
    const bool histogram = argc == 4 && std::strcmp(argv[3], "histogram") == 0;
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s OUTPUT.png DATAFILE [ROW,...]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    NameTheApplication();

    TFakePrompts prompts;
    zelk::TZelkMainForm mainForm(prompts);
    zelk::TTextWForm textWindow(prompts);
    zelk::TextWForm = &textWindow;
    zelk::TResultsWindow results(prompts);
    zelk::ConnectResultsWindow(results, mainForm, textWindow);

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/data-XXXXXX"));
    const QString source = QString::fromLocal8Bit(argv[2]);
    const QString data = dir.filePath(QFileInfo(source).fileName());
    if (!QFile::copy(source, data)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[2]);
        return 1;
    }
    prompts.FileAnswers << data;
    mainForm.ButtonRunFileClick();
    if (!prompts.Kinds().filter(QStringLiteral("error")).isEmpty()) {
        std::fprintf(stderr, "the run failed: %s\n", qPrintable(prompts.Log.last().Text));
        return 1;
    }
    textWindow.CloseTextWindow();
    textWindow.findChild<QAction*>(QStringLiteral("MainMenuResultsTable"))->trigger();

    results.move(40, 40);
    results.resize(1400, 760);
    results.Splitter->setSizes({740, 660});
    if (!QTest::qWaitForWindowExposed(&results))
        return 1;
    // Five experiments, each in its colour with both thermometers and their bands; one of
    // them, like some rows around it, with a warning.
    QList<int> rows = {66, 69, 72, 75, 76};
    if (argc == 4 && !histogram) {
        rows.clear();
        for (const QString& row : QString::fromLocal8Bit(argv[3]).split(QLatin1Char(',')))
            rows << row.toInt();
    }
    QItemSelectionModel* selection = results.Table->selectionModel();
    for (const int row : rows)
        selection->select(results.Proxy->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Scrolled right to the envelope's columns: the titles stay in view.
    results.Table->scrollTo(results.Proxy->index(std::max(rows.front() - 8, 0), 53),
                            QAbstractItemView::PositionAtTop);
    if (histogram) {
        results.Table->selectAll();
        results.Views->setCurrentIndex(1);
        results.PressureBox->setValue(5);
    }
    results.DrawSelection();
    QTest::qWait(500); // the window manager places and draws its frame

    const QRect area = results.frameGeometry().adjusted(-12, -12, 12, 12);
    if (!SaveScreenArea(results, area, argv[1]))
        return 1;
    zelk::TextWForm = nullptr;
    return 0;
}
