// The modeless find dialog of the text window, and what it shares with the replace dialog.
#pragma once

#include <initializer_list>

#include <QDialog>
#include <QList>
#include <QString>

#include "textw/find_in_text.h"

class QCheckBox;
class QLineEdit;
class QLayout;
class QPushButton;
class QRadioButton;

namespace zelk {

/// What the find and the replace dialog have in common: the text to find, the two check boxes,
/// Find Next and Cancel. A dialog only holds its fields and reports each press of a search
/// button; the window does the searching. Cancel, Escape and the close box only hide it, so its
/// texts and options last as long as the dialog.
class TSearchDialog : public QDialog {
    Q_OBJECT

public:
    enum class TButton { FindNext, Replace, ReplaceAll };
    Q_ENUM(TButton)

    /// The longest text the entry fields accept.
    static constexpr int MaxTextLength = 255;

    QString FindText() const;
    void SetFindText(const QString& Text);

    /// The options as they stand now (the replace dialog's direction is always down).
    virtual TSearchOptions Options() const;
    virtual void SetOptions(const TSearchOptions& Options);

    /// Shows the dialog, or brings it to the front when it is open already; returns at once.
    void ShowAndRaise();

signals:
    /// A press of Find Next, Replace or Replace All.
    void ButtonPressed(zelk::TSearchDialog::TButton Button);

protected:
    TSearchDialog(const QString& Caption, QWidget* Parent);

    /// A push button that reports its presses and is enabled only while there is a text to find.
    QPushButton* AddSearchButton(const QString& Caption, const char* Name, TButton Button);
    /// The dialog's layout: `fields` on the left, `buttons` in a column on the right.
    void LayOut(QLayout* fields, std::initializer_list<QPushButton*> buttons);

    QLineEdit* FindWhat;
    QCheckBox* WholeWord;
    QCheckBox* MatchCase;
    QPushButton* FindNextButton;
    QPushButton* CancelButton;

private:
    void UpdateButtons();

    QList<QPushButton*> SearchButtons;
};

/// The find dialog `FindDialog1`: Find what, Match whole word only, Match case, the direction
/// (down at start), Find Next and Cancel.
class TFindDialog : public TSearchDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* Parent = nullptr);

    TSearchOptions Options() const override;
    void SetOptions(const TSearchOptions& Options) override;

private:
    QRadioButton* DirectionUp;
    QRadioButton* DirectionDown;
};

} // namespace zelk
