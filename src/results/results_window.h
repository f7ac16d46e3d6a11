// The results window: the analyses of the last successful run as a table beside their T-P
// diagram.
#pragma once

#include <memory>
#include <vector>

#include <QMainWindow>
#include <QSize>

#include "report/results_columns.h"
#include "results/tp_diagram.h"
#include "results/tp_histogram.h"

class QAction;
class QChartView;
class QDoubleSpinBox;
class QSplitter;
class QTabWidget;
class QTableView;

namespace zelk {

class TFrozenTitleColumn;
class TPrompts;
class TResultsModel;
class TResultsSortProxy;
struct TRunResults;

/// One instance for the application, created hidden; closing it only hides it, so its size and
/// split stay as the user left them while the program runs. Not modal.
class TResultsWindow : public QMainWindow {
    Q_OBJECT

public:
    /// `prompts` answers the save dialogs and error boxes; it must outlive the window.
    explicit TResultsWindow(TPrompts& prompts, QWidget* parent = nullptr);
    /// Empties the model before the run's records go, since the views ask it on their way out.
    ~TResultsWindow() override;

    /// Shows `run` in place of the run before; the selection starts empty, so the diagram
    /// shows the first row.
    void SetRun(std::shared_ptr<const TRunResults> run);
    /// The run shown; none before the first successful run.
    const TRunResults* ShownRun() const { return Run.get(); }

    /// Draws the diagram of the selection now rather than once the event loop is back.
    void DrawSelection();
    /// The analyses that the diagram draws: the selected rows in the table's order, or the
    /// first row when none is selected; at most `most` of them.
    std::vector<TTpAnalysis> SelectedAnalyses(qsizetype& total,
                                              qsizetype most = MaxDrawnAnalyses) const;

    QSplitter* Splitter = nullptr;
    QTableView* Table = nullptr;
    QChartView* DiagramView = nullptr;
    TTpDiagram* Diagram = nullptr;
    /// The second view, for many analyses: the histogram of every selected one at the pressure
    /// of PressureBox, on a tab beside the lines.
    QTabWidget* Views = nullptr;
    QChartView* HistogramView = nullptr;
    TTpHistogram* Histogram = nullptr;
    QDoubleSpinBox* PressureBox = nullptr;
    /// The title column, kept in view when the table scrolls right.
    TFrozenTitleColumn* FrozenTitle = nullptr;
    TResultsModel* Model = nullptr;
    TResultsSortProxy* Proxy = nullptr;
    /// Draws > Analytical errors...: the dialog of the errors that the next runs draw.
    QAction* ActionDrawChoices = nullptr;
    /// Draws > P-T points as a cloud of draws: checked, the diagram shows each P-T point's
    /// draws themselves in place of their ellipse.
    QAction* ActionDrawClouds = nullptr;

signals:
    void DrawChoicesClicked();

public slots:
    /// Shows the window, not modal, and brings it to the front.
    void ShowResultsWindow();
    /// Save table: CSV or workbook, as the chosen name's extension says. Like Save diagram, it
    /// refuses the data file and asks before it replaces another file.
    void SaveTableClick();
    /// Shows or hides the columns of `group` (never the title), and remembers the choice for
    /// the next time the program runs.
    void ShowColumnGroup(TColumnGroup group, bool shown);
    /// Shows each P-T point's draws as a cloud, or as their ellipse, and remembers the choice
    /// for the next time the program runs.
    void ShowDrawClouds(bool clouds);
    /// Save diagram: PNG or SVG of the view shown (the lines or the histogram), at its size on
    /// the screen.
    void SaveDiagramClick();

private:
    bool MayWrite(const QString& chosen, const char* wouldReplaceDataFileText);

    void CreateTable();
    void CreateDiagram();
    void CreateMenus();
    void ApplyHiddenGroups();
    void FitSortedHeader(int section);
    void PlaceWindow();
    void FitColumnWidths();
    void DrawSoon();

    TPrompts* Prompts;
    std::shared_ptr<const TRunResults> Run;
    bool DrawPosted = false;
    std::vector<int> FittedWidths; // by column, before any room for the sort mark
    int SortedColumn = -1;
};

/// The size of a saved diagram when the window has never been shown.
inline constexpr QSize SavedDiagramSize(900, 640);

} // namespace zelk
