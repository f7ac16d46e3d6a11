// The text window: a small editor that shows reports and holds data files.
#pragma once

#include <string_view>

#include <string>

#include <QMainWindow>
#include <QString>

#include "textw/find_dialog.h"

class QAction;
class QMenu;
class QPlainTextEdit;

namespace zelk {

class TPrompts;
class TReplaceDialog;

/// The editor window. It is created hidden, never becomes the main window, and closing it only
/// hides it. Its text is held as 8-bit characters (one per byte, through Latin-1); as the rest
/// of the system sees it, its lines are separated by CR LF.
class TTextWForm : public QMainWindow {
    Q_OBJECT

public:
    /// `prompts` answers every dialog and message box; it must outlive the window.
    explicit TTextWForm(TPrompts& prompts, QWidget* parent = nullptr);

    void SetPrompts(TPrompts& prompts) { Prompts = &prompts; }

    // The operations through which the rest of the application fills and shows the window.
    // Filling the window (SetAllText, ClearText, AppendLine) empties the current file name and
    // offers the caption to the save dialog, so that a later Save asks where to write instead
    // of overwriting the file last opened here.

    /// The caption becomes `title` exactly.
    void SetTitle(const QString& title);
    /// The whole text becomes `text` (CR, LF and CR LF each end a line); not modified.
    void SetAllText(const QString& text);
    /// The whole text becomes empty; not modified.
    void ClearText();
    /// Adds `line` as the last line: after a text that is empty or ends with a line break,
    /// the line and a line break; otherwise a line break and the line. Leaves the modified state
    /// as it was. Throws ZelkError "Unable to insert a line" when the text would grow beyond
    /// Capacity(); the text is then unchanged.
    void AppendLine(const QString& line);
    /// The same for a line of bytes (a report's): shown as UTF-8 when the bytes are valid UTF-8,
    /// else as Latin-1 (each byte its own character); saved again as the same bytes.
    void AppendLineBytes(std::string_view bytes);
    void SetHelpItemVisible(bool visible);
    /// The Results menu's items stand for the results of the run whose report the window
    /// shows: whoever shows that report enables them; replacing the text as a whole (Open,
    /// New, Clear, SetAllText, ClearText) disables them again.
    void SetResultsItemsEnabled(bool enabled);
    /// Shows the window, not modal, and brings it to the front.
    void ShowTextWindow();
    /// The same as the Close command: hides the window, keeping all its state.
    void CloseTextWindow();

    // What the application's Exit needs.

    /// Whether the text was edited since it was last loaded, replaced as a whole or saved.
    bool IsModified() const;
    /// The file that Save writes to, a full path; empty when the text has no file.
    QString FileName() const { return CurrentFileName; }
    /// Asks "File %s has been modified. Save file?" when the text is modified (%s the current
    /// file name, or the caption when there is none). Returns whether closing may go on: with
    /// No, with an unmodified text, and with Yes when the save succeeded.
    bool FormCloseQuery();

    /// The text as the system sees it: the lines joined by CR LF.
    QString Text() const;

    /// The size of the text, counted as Text() counts it, beyond which AppendLine fails.
    qsizetype Capacity() const { return TextCapacity; }
    void SetCapacity(qsizetype capacity) { TextCapacity = capacity; }
    static constexpr qsizetype DefaultCapacity = qsizetype(64) * 1024 * 1024;
    /// The largest file that Open loads, in bytes.
    static constexpr qsizetype LoadLimit = 32758;

    QPlainTextEdit* Memo1 = nullptr;
    /// The Search menu's modeless dialogs; each keeps its texts and options while the window
    /// lives.
    TFindDialog* FindDialog1 = nullptr;
    TReplaceDialog* ReplaceDialog1 = nullptr;

public slots:
    void New1Click();
    void FileOpenClick();
    /// Save and Save As report whether the text was written.
    bool Save1Click();
    bool SaveAs1Click();
    void FileExitClick();
    void MainMenuEditCutClick();
    void MainMenuEditCopyClick();
    void MainMenuEditPasteClick();
    void MainMenuEditClearClick();
    void MainMenuHelpClick();
    void Find1Click();
    void FindNext1Click();
    void Replace1Click();
    /// Find Next of either dialog: searches with the sender's text and options, and says so
    /// when nothing is found.
    void Find(zelk::TSearchDialog* Sender);
    /// Replace and Replace All of the replace dialog.
    void Replace(zelk::TSearchDialog::TButton Button);

signals:
    // The Results menu's commands; the results window carries them out.
    void ResultsTableClicked();
    void SaveTableClicked();
    void SaveDiagramClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMemo();
    void CreateMenus();
    void CreateDialogs();
    void PlaceWindow();
    void ReplaceWholeText(const QString& text);
    void TakeOverText();
    void WriteTextTo(const QString& path);
    void FlushAppendedLines() const;
    /// Selects the next match of `P` from the selection; false when there is none, or when `P`
    /// is empty or holds a character that no 8-bit byte stands for.
    bool FindInMemo(const QString& P, const TSearchOptions& Options);
    void ReplaceMatchAndAllAfterIt(const std::string& P, const QString& ReplaceText,
                                   const TSearchOptions& Options);
    void ShowNotFound(const QString& FindText);

    TPrompts* Prompts;
    QString CurrentFileName;
    QString SaveDialogName;
    qsizetype TextCapacity = DefaultCapacity;
    QAction* MainMenuHelp = nullptr;
    QMenu* MainMenuResults = nullptr;
    // AppendLine, with the line marked to be saved as UTF-8 when `utf8`.
    void Append(const QString& line, bool utf8);
    // Lines appended but not yet in Memo1, separated by LF, and their length as Text() counts.
    mutable QString Pending;
    mutable qsizetype PendingLength = 0;
    // The lines of Pending that were UTF-8, counted from its first, and the block it goes to.
    mutable QList<qsizetype> PendingUtf8Lines;
    mutable int PendingFirstBlock = 0;
    mutable qsizetype PendingLines = 0;
    bool FlushPosted = false;
};

/// The one text window of the application, set when the application creates it.
extern TTextWForm* TextWForm;

} // namespace zelk
