/*
 * Links signals and slots of windows that need not know each other; Qt drops a link when either
 * end is destroyed, so nothing has to be undone.
 */
#include "app/connect_results_window.h"

#include "app/main_form.h"
#include "results/results_window.h"
#include "textw/textw.h"

namespace zelk {

void ConnectResultsWindow(TResultsWindow& results, TZelkMainForm& main, TTextWForm& text) {
    QObject::connect(&main, &TZelkMainForm::RunSucceeded, &results, &TResultsWindow::SetRun);
    QObject::connect(&text, &TTextWForm::ResultsTableClicked, &results,
                     &TResultsWindow::ShowResultsWindow);
    QObject::connect(&text, &TTextWForm::SaveTableClicked, &results,
                     &TResultsWindow::SaveTableClick);
    QObject::connect(&text, &TTextWForm::SaveDiagramClicked, &results,
                     &TResultsWindow::SaveDiagramClick);
    // The request goes back to the main window, which holds the choices and ignores it during a
    // run.
    QObject::connect(&results, &TResultsWindow::DrawChoicesClicked, &main,
                     &TZelkMainForm::DrawChoicesClick);
}

} // namespace zelk
