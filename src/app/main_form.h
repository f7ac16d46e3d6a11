// The main window: the program's name, and the commands Run File, New file and Exit.
#pragma once

#include <memory>
#include <span>
#include <string>

#include <QPixmap>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace zelk {

class TColumnChoiceMemory;
class TPrompts;
class TResultSink;
struct TRunResults;

/// The application's main window. It works on the one text window, TextWForm, which must be
/// set before a command runs; every dialog it shows goes through its TPrompts.
class TZelkMainForm : public QWidget {
    Q_OBJECT

  public:
    /// `prompts` answers every dialog and message box; it must outlive the window.
    explicit TZelkMainForm(TPrompts &prompts, QWidget *parent = nullptr);
    ~TZelkMainForm() override;

    void SetPrompts(TPrompts &prompts) { Prompts = &prompts; }

    /// The file name that the Run File dialog offers next: the one chosen last, a full path.
    QString OpenDialogFileName() const { return OpenDialog1FileName; }

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *ButtonRunFile = nullptr;
    QPushButton *ButtonNew = nullptr;
    QPushButton *ButtonExit = nullptr;

  signals:
    /// Run File succeeded: the records that the run computed, handed over before the report
    /// is shown.
    void RunSucceeded(std::shared_ptr<const zelk::TRunResults> results);

  public slots:
    void ButtonRunFileClick();
    void ButtonNewClick();
    void ButtonExitClick();

  protected:
    /// Exit and the window's frame both close through here: unsaved edits in the text window
    /// are offered for saving first.
    void closeEvent(QCloseEvent *event) override;
    /// Enter on a button clicks it; anywhere else it clicks Exit, the default button.
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

  private:
    void CreateControls();
    void PlaceWindow();
    void FitOuterSize();
    void SetButtonsEnabled(bool enabled);
    /// Runs the file, asking through the column chooser when its header leaves fields
    /// unresolved; false after a failure, shown in the error box once the buttons are enabled.
    bool RunChosenFile(const std::string &path, std::span<TResultSink *const> extraSinks);

    TPrompts *Prompts;
    /// The column chooser's answers, offered again for the same header row.
    std::unique_ptr<TColumnChoiceMemory> ColumnChoices;
    QString OpenDialog1FileName;
    bool OuterSizeFitted = false;
};

/// The program's 32 x 32 picture: Image1, and the application's icon.
QPixmap ZelkPicture();

} // namespace zelk
