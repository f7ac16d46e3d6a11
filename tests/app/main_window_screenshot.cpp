// Takes docs/main-window.png: the main window beside the text window, which shows the report
// of the worked example as a Run File command leaves it. Needs a display, for instance
//   xvfb-run -a -s "-screen 0 1280x720x24" sh -c
//       'openbox & sleep 1; build/tests/app/main_window_screenshot docs/main-window.png'
// (a window manager is optional; without one the windows have no frames).
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_form.h"
#include "support/fake_prompts.h"
#include "support/screenshot_steps.h"
#include "textw/textw.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    NameTheApplication();

    TFakePrompts prompts;
    zelk::TZelkMainForm mainForm(prompts);
    zelk::TTextWForm textWindow(prompts);
    zelk::TextWForm = &textWindow;

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/data-XXXXXX"));
    const QString data = dir.filePath(QStringLiteral("amph5264.dat"));
    QFile file(data);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("SiO2  TiO2  Al2O3  Cr2O3  Fe2O3  MgO  MnO  FeO  CaO  Na2O  K2O\r\n"
                   "amph 5264\r\n"
                   "41.07 2.46 12.79  0.00  0.00 15.07 0.29 11.89 11.08 2.29 0.41 0.37\r\n"
                   "*\r\n") < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(data));
        return 1;
    }
    file.close();

    mainForm.show();
    if (!QTest::qWaitForWindowExposed(&mainForm))
        return 1;
    // Beside the main window rather than over it, and wide enough for the report's lines.
    const QFontMetrics metrics(textWindow.Memo1->font());
    const int margins = 2 * int(textWindow.Memo1->document()->documentMargin()) + 4;
    textWindow.resize(metrics.horizontalAdvance(QString(76, QLatin1Char('0'))) + margins +
                          textWindow.Memo1->verticalScrollBar()->sizeHint().width(),
                      textWindow.menuBar()->sizeHint().height() + 20 * metrics.lineSpacing() +
                          margins + textWindow.Memo1->horizontalScrollBar()->sizeHint().height());
    textWindow.move(mainForm.frameGeometry().right() + 13, mainForm.frameGeometry().top());
    prompts.FileAnswers << data;
    mainForm.ButtonRunFileClick();
    if (!prompts.Kinds().filter(QStringLiteral("error")).isEmpty()) {
        std::fprintf(stderr, "the run failed: %s\n", qPrintable(prompts.Log.last().Text));
        return 1;
    }

    if (!QTest::qWaitForWindowExposed(&textWindow))
        return 1;
    QTest::qWait(500); // the window manager places and draws its frames

    const QRect area =
        mainForm.frameGeometry().united(textWindow.frameGeometry()).adjusted(-12, -12, 12, 12);
    if (!SaveScreenArea(mainForm, area, argv[1]))
        return 1;
    zelk::TextWForm = nullptr;
    return 0;
}
