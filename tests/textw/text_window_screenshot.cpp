// Draws the text window holding the worked-example report into a PNG file, headless:
//   text_window_screenshot OUTPUT.png
// The report is loaded line by line, as a finished run loads it.
#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "support/fake_prompts.h"
#include "textw/textw.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QFile report(QStringLiteral(ZELK_SOURCE_DIR "/examples/amph5264.out"));
    if (!report.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(report.fileName()));
        return 1;
    }
    QByteArray bytes = report.readAll();
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);

    TFakePrompts prompts;
    zelk::TTextWForm window(prompts);
    window.SetTitle(QStringLiteral("/home/user/data/NewFile.out"));
    window.ClearText();
    for (const QByteArray& line : bytes.split('\n'))
        window.AppendLine(QString::fromLatin1(line.endsWith('\r') ? line.chopped(1) : line));
    window.SetHelpItemVisible(false);

    // Wide and tall enough for the report's 74-column lines, so that none wraps.
    const QFontMetrics metrics(window.Memo1->font());
    const int margins = 2 * int(window.Memo1->document()->documentMargin()) + 4;
    window.resize(metrics.horizontalAdvance(QString(76, QLatin1Char('0'))) + margins +
                      window.Memo1->verticalScrollBar()->sizeHint().width(),
                  window.menuBar()->sizeHint().height() + 20 * metrics.lineSpacing() + margins +
                      window.Memo1->horizontalScrollBar()->sizeHint().height());
    window.ShowTextWindow();
    QApplication::processEvents();

    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
