// How long the text window takes to take a report of 10,000 analyses line by line.
#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QStringList>

#include "textw/textw.h"
#include "widgets/prompts.h"

namespace {

struct TNoPrompts : zelk::TPrompts {
    QString OpenFileName(const QString&, const QString&, bool) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    Button Message(Icon, const QString&, const QString&, Buttons) override { return NoButton; }
    void ErrorBox(const QString&, const QString&) override {}
    std::optional<zelk::TDrawChoices> DrawChoices(const zelk::TDrawChoices&) override {
        return std::nullopt;
    }
    bool ChooseColumns(zelk::TColumnQuestion&) override { return false; }
};

// One analysis's lines as the report writes them, the driver's empty line first: the worked
// example's report less its two heading lines.
QStringList BlockLines() {
    QFile report(QStringLiteral(ZELK_SOURCE_DIR "/examples/amph5264.out"));
    if (!report.open(QIODevice::ReadOnly))
        qFatal("cannot read the worked example's report");
    QStringList lines = QString::fromLatin1(report.readAll()).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last line end
    return lines.mid(2);
}

double FillSeconds(zelk::TTextWForm& window, const QStringList& block, int analyses, long& lines) {
    const auto start = std::chrono::steady_clock::now();
    window.ClearText();
    window.AppendLine("Hornblende-plagioclase temperatures");
    window.AppendLine("from the equations in Quisteg & Sollat 1994");
    lines = 2;
    for (int i = 0; i < analyses; ++i)
        for (const QString& line : block) {
            window.AppendLine(line);
            ++lines;
        }
    QApplication::processEvents(); // let a shown window lay out and paint what it got
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TNoPrompts prompts;
    zelk::TTextWForm window(prompts);
    const QStringList block = BlockLines();
    long lines = 0;
    for (const bool shown : {false, true}) {
        if (shown)
            window.ShowTextWindow();
        const double seconds = FillSeconds(window, block, 10000, lines);
        std::printf("%-7s window: %ld lines, %lld characters in %.3f s\n",
                    shown ? "shown" : "hidden", lines, static_cast<long long>(window.Text().size()),
                    seconds);
    }
    return 0;
}
