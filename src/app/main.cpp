// zelk: the windowed application. Start-up creates the main window, then the text window,
// hidden, and runs until the main window is closed.
#include <QApplication>
#include <QIcon>

#include "app/connect_results_window.h"
#include "app/draw_settings.h"
#include "app/main_form.h"
#include "results/results_window.h"
#include "textw/textw.h"
#include "widgets/prompts.h"
#include "widgets/qt_prompts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application's name where the platform shows one (task bars, the minimised window's
    // icon); not the display name, which X11 would append to every window's caption.
    QCoreApplication::setApplicationName(QString::fromLatin1(zelk::ApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelk.Zelk"));
    // Where the windows remember what the user chose (the results window's column groups).
    QCoreApplication::setOrganizationName(QStringLiteral("Zelk"));
    QApplication::setWindowIcon(QIcon(zelk::ZelkPicture()));

    zelk::TQtPrompts prompts; // outlives the windows
    zelk::TZelkMainForm mainForm(prompts);
    zelk::TTextWForm textWindow(prompts);
    zelk::TextWForm = &textWindow;
    // Beside the system's two windows: the results of the last successful run.
    zelk::TResultsWindow resultsWindow(prompts);
    zelk::ConnectResultsWindow(resultsWindow, mainForm, textWindow);
    // The analytical errors chosen in an earlier session, and each new choice kept.
    mainForm.SetDrawChoices(zelk::LoadDrawChoices());
    QObject::connect(&mainForm, &zelk::TZelkMainForm::DrawChoicesChanged, &zelk::SaveDrawChoices);

    // The text window does not count as a window whose closing ends the application, so the
    // event loop ends when the main window closes.
    mainForm.show();
    const int result = QApplication::exec();
    zelk::TextWForm = nullptr;
    return result;
}
