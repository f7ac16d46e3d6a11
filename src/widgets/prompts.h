// Every modal question the windows ask goes through TPrompts, so that a test can answer it.
#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace zelk {

class ZelkError;

/// The application's title: the caption of every error box.
inline constexpr const char* ApplicationTitle = "Zelk.EXE";

/// What a run draws of the analytical errors, as the windows choose it (zelk-run --sigma,
/// --draws and --seed).
struct TDrawChoices {
    /// Blank-separated FIELD=VALUE or FIELD=VALUE%, as zelk-run's --sigma takes them; empty for
    /// a run without draws.
    QString Sigmas;
    long Draws = 1000;
    quint64 Seed = 1;

    bool operator==(const TDrawChoices&) const = default;
};

/// What the column chooser asks: for each field of a table that the rules leave unresolved the
/// columns it may be, and for a workbook its sheets; the answers are written back into it.
struct TColumnQuestion {
    struct TField {
        /// The field's name as messages write it: "SiO2", "X(ab)".
        QString Name;
        /// The header's names it may be; the one chosen by index, -1 for none.
        QStringList Candidates;
        int Chosen = -1;
    };
    /// The refusal that asks, as the error box would show it.
    QString Text;
    QList<TField> Fields;
    /// The workbook's sheets, empty for a text table; the one chosen by index.
    QStringList Sheets;
    int ChosenSheet = -1;
};

/// The modal dialogs and message boxes of the windows. Filter lists are written as the system
/// writes them, label and pattern separated by "|": "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
/// the first entry is the one selected when the dialog opens.
class TPrompts {
public:
    enum class Icon { Warning, Information, Plain };
    enum Button { NoButton = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
    using Buttons = int; // a combination of Button values

    virtual ~TPrompts() = default;

    /// The open dialog: the chosen file's full path, or an empty text when it was cancelled.
    /// With `mustExist` false a name that does not exist can be typed and confirmed.
    virtual QString OpenFileName(const QString& filters, const QString& initialName,
                                 bool mustExist) = 0;

    /// The save dialog: the chosen full path, or an empty text when it was cancelled.
    /// `defaultExtension` (without a dot, e.g. "TXT") is added to a name typed without one,
    /// whichever filter is selected. An existing file is replaced without a question.
    virtual QString SaveFileName(const QString& filters, const QString& defaultExtension,
                                 const QString& initialName) = 0;

    /// A message box with the given buttons; the answer, or NoButton when the box was closed
    /// without one. Lines of `text` may be separated by CR LF.
    virtual Button Message(Icon icon, const QString& title, const QString& text,
                           Buttons buttons) = 0;

    /// The column chooser: a list of candidates for each field of `question` and one of its
    /// sheets, each opening at its Chosen entry (the first when none). True for OK, with the
    /// entries chosen written into `question`; false for Cancel or a closed dialog.
    virtual bool ChooseColumns(TColumnQuestion& question) = 0;

    /// The error box: caption ApplicationTitle, `text` followed by ".", stop icon, OK; a
    /// non-empty `detail` is shown below it as a second, smaller paragraph.
    virtual void ErrorBox(const QString& text, const QString& detail) = 0;

    /// The dialog of the analytical errors: a σ for each field, the draws and the seed, starting
    /// from `current`; the choices made, or nothing when it was cancelled.
    virtual std::optional<TDrawChoices> DrawChoices(const TDrawChoices& current) = 0;
};

/// Shows `error` in the error box of `prompts`: its text, and its place as the detail.
void ShowErrorBox(TPrompts& prompts, const ZelkError& error);

} // namespace zelk
