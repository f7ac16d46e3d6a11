// The main window: the program's name, and the commands Run File, New file and Exit.
#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "widgets/prompts.h"

class QAction;
class QFrame;
class QLabel;
class QPushButton;

namespace zelk {

class TColumnChoiceMemory;
class TPrompts;
class TResultSink;
struct TRunResults;
struct TTableOptions;

/// The application's main window. It works on the one text window, TextWForm, which must be
/// set before a command runs; every dialog it shows goes through its TPrompts.
class TZelkMainForm : public QWidget {
    Q_OBJECT

public:
    /// `prompts` answers every dialog and message box; it must outlive the window.
    explicit TZelkMainForm(TPrompts& prompts, QWidget* parent = nullptr);
    ~TZelkMainForm() override;

    void SetPrompts(TPrompts& prompts) { Prompts = &prompts; }

    /// The file name that the Run File dialog offers next: the one chosen last, a full path.
    QString OpenDialogFileName() const { return OpenDialog1FileName; }

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* ButtonRunFile = nullptr;
    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonExit = nullptr;
    /// Shown while a run that has taken longer than ProgressDelayMs goes on: how many
    /// analyses are done, and a button that cancels the run.
    QLabel* RunProgressLabel = nullptr;
    QPushButton* ButtonCancelRun = nullptr;
    int ProgressDelayMs = 1000;
    /// The analytical errors' dialog (Ctrl+E, and the window's context menu).
    QAction* ActionDrawChoices = nullptr;

    /// The analytical errors that Run File draws; no σ, no draws.
    const TDrawChoices& DrawChoices() const { return Draws; }
    void SetDrawChoices(const TDrawChoices& choices) { Draws = choices; }
    /// Whether a run is going on.
    bool Running() const { return Cancel != nullptr; }

signals:
    /// Run File succeeded: the records that the run computed, handed over before the report
    /// is shown.
    void RunSucceeded(std::shared_ptr<const zelk::TRunResults> results);
    /// The analytical errors' dialog was answered with OK: its choices, to be remembered.
    void DrawChoicesChanged(const zelk::TDrawChoices& choices);

public slots:
    void ButtonRunFileClick();
    void ButtonNewClick();
    void ButtonExitClick();
    /// Asks for the analytical errors of the next runs.
    void DrawChoicesClick();
    /// Stops the run going on; it fails as "Run cancelled".
    void ButtonCancelRunClick();

protected:
    /// Exit and the window's frame both close through here: unsaved edits in the text window
    /// are offered for saving first.
    void closeEvent(QCloseEvent* event) override;
    /// Enter on a button clicks it; anywhere else it clicks Exit, the default button.
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void CreateRunProgress();
    void PlaceWindow();
    void FitOuterSize();
    void SetButtonsEnabled(bool enabled);
    /// Runs `chosen` in a thread of its own, with the analytical errors chosen, while this one
    /// serves the windows; raises the run's failure.
    void RunInThread(const std::string& chosen, std::span<TResultSink* const> sinks,
                     const TTableOptions& table);
    /// Runs the file, asking through the column chooser when its header leaves fields
    /// unresolved; false after a failure, shown in the error box once the buttons are enabled.
    bool RunChosenFile(const std::string& path, std::span<TResultSink* const> extraSinks);

    TPrompts* Prompts;
    /// The column chooser's answers, offered again for the same header row.
    std::unique_ptr<TColumnChoiceMemory> ColumnChoices;
    QString OpenDialog1FileName;
    bool OuterSizeFitted = false;
    TDrawChoices Draws;
    std::atomic<bool>* Cancel = nullptr; // the run's, while one goes on
};

/// The program's 32 x 32 picture: Image1, and the application's icon.
QPixmap ZelkPicture();

} // namespace zelk
