// How long the results window takes with a run of 10,000 analyses: opening it, sorting a column
// and drawing a selection of 100 analyses. Goals: under 1 s, 0.3 s and 0.5 s.
#include <chrono>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>

#include "batch/batch_run.h"
#include "batch/collecting_sink.h"
#include "generated_analyses.h"
#include "results/results_sort_proxy.h"
#include "results/results_window.h"
#include "widgets/prompts.h"

namespace {

using zelk::bench::Seconds;

// Answers each prompt as a user who cancels would, with an empty name, no button, no choices or
// false, so that the bench runs unattended and no dialog holds up a measured step.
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

// Analyses around the worked example, each a little different, so that a sort has work to do
// and some thermometers are flagged.
QByteArray DataFile(int analyses) {
    QByteArray bytes = "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 MgO MnO FeO CaO Na2O K2O\r\n";
    for (int i = 0; i < analyses; ++i) {
        // 37 shares no factor with 100, nor 53 with 90, so silica takes 100 values from 40.50 to
        // 45.45 and the last number 90 values from 0.05 to 0.94. For i = 1 they are 42.35 and
        // 0.58.
        const double si = 40.5 + (i * 37 % 100) * 0.05, xab = 0.05 + (i * 53 % 90) * 0.01;
        bytes += "amph " + QByteArray::number(i) + "\r\n" + QByteArray::number(si, 'f', 2) +
                 " 2.46 12.79 0.00 0.00 15.07 0.29 11.89 11.08 2.29 0.41 " +
                 QByteArray::number(xab, 'f', 2) + "\r\n";
    }
    return bytes + "*\r\n";
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform while QApplication is constructed, so the variable must be set before
    // that. A platform that the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int Analyses = 10000;

    QTemporaryDir dir;
    QFile data(dir.filePath("bench.dat"));
    if (!data.open(QIODevice::WriteOnly) || data.write(DataFile(Analyses)) < 0)
        qFatal("cannot write the data file");
    // Closing flushes the buffered bytes, which the run below needs, as it opens the file by name.
    data.close();
    zelk::TCollectingSink collected;
    zelk::TResultSink* const sinks[] = {&collected};
    const double run =
        Seconds([&] { zelk::RunFile(QFile::encodeName(data.fileName()).toStdString(), sinks); });
    const auto results = collected.TakeResults();

    TNoPrompts prompts;
    zelk::TResultsWindow window(prompts);
    // The window is constructed before the clock starts, so the time covers handing over the
    // results, showing and painting.
    const double open = Seconds([&] {
        window.SetRun(results);
        window.ShowResultsWindow();
        QApplication::processEvents(); // laid out
        window.repaint();              // and painted, table and diagram
    });
    // repaint() paints before it returns, where update() would only queue the work and leave it
    // outside the measured time.
    const double sortColumn = Seconds([&] {
        window.Table->sortByColumn(1, Qt::DescendingOrder); // ed-tr at 0 kbar
        QApplication::processEvents();
        window.Table->viewport()->repaint();
    });
    const double draw = Seconds([&] {
        QItemSelectionModel* selection = window.Table->selectionModel();
        // Proxy rows count in the sorted order, and both ends belong to the range, so 500 to 599
        // are 100 analyses. The Rows flag widens column 0 to whole rows.
        selection->select(QItemSelection(window.Proxy->index(500, 0), window.Proxy->index(599, 0)),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        window.DrawSelection();
        window.DiagramView->viewport()->repaint();
    });
    const double drawAll = Seconds([&] {
        window.Table->selectAll();
        window.DrawSelection();
        window.DiagramView->viewport()->repaint();
    });

    // The goals are only printed beside the times; a missed one does not change the exit code.
    std::printf("run of %d analyses with the collecting sink: %.3f s\n", Analyses, run);
    std::printf("open the results window:                  %.3f s (goal < 1 s)\n", open);
    std::printf("sort a temperature column:                %.3f s (goal < 0.3 s)\n", sortColumn);
    std::printf("draw a selection of 100 analyses:         %.3f s (goal < 0.5 s)\n", draw);
    std::printf("draw all selected (the first %lld):        %.3f s\n",
                static_cast<long long>(zelk::MaxDrawnAnalyses), drawAll);
    return 0;
}
