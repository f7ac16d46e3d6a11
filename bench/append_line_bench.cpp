// How long the text window takes to take a report of 10,000 analyses line by line.
#include <chrono>
#include <cstdio>

#include <QApplication>

#include "textw/prompts.h"
#include "textw/textw.h"

namespace {

struct TNoPrompts : zelk::TPrompts {
    QString OpenFileName(const QString&, const QString&, bool) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    Button Message(Icon, const QString&, const QString&, Buttons) override { return NoButton; }
    void ErrorBox(const QString&, const QString&) override {}
};

// One analysis's block as the report writes it, with the empty line before it.
const char* const Block[] = {
    "",
    "amph 5264",
    "",
    "oxide     SiO2  TiO2 Al2O3 Cr2O3 Fe2O3   FeO   MnO   MgO   CaO  Na2O   K2O",
    "wt %     41.07  2.46 12.79  0.00  9.08  3.72  0.29 15.07 11.08  2.29  0.41",
    "cats     5.945 0.268 2.183 0.000 0.990 0.450 0.036 3.251 1.719 0.643 0.076",
    "",
    "         x(ab) in plag: 0.37",
    "warnings:      Si<6.0",
    "",
    "   P             0     5    10    15   kbar",
    "   T (ed-tr)  1134  1052   970   887   degC",
    "   T (ed-ri)   949   959   969   979   degC",
    "",
    "",
};

double FillSeconds(zelk::TTextWForm& window, int analyses, long& lines) {
    const auto start = std::chrono::steady_clock::now();
    window.ClearText();
    window.AppendLine("Hornblende-plagioclase temperatures");
    window.AppendLine("from the equations in Quisteg & Sollat 1994");
    lines = 2;
    for (int i = 0; i < analyses; ++i)
        for (const char* line : Block) {
            window.AppendLine(QString::fromLatin1(line));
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
    long lines = 0;
    for (const bool shown : {false, true}) {
        if (shown)
            window.ShowTextWindow();
        const double seconds = FillSeconds(window, 10000, lines);
        std::printf("%-7s window: %ld lines, %lld characters in %.3f s\n",
                    shown ? "shown" : "hidden", lines, static_cast<long long>(window.Text().size()),
                    seconds);
    }
    return 0;
}
