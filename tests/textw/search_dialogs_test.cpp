// The find and replace dialogs alone: what they keep and what each press reports.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "textw/find_dialog.h"
#include "textw/replace_dialog.h"

using zelk::TFindDialog;
using zelk::TReplaceDialog;
using zelk::TSearchDialog;
using zelk::TSearchDirection;
using zelk::TSearchOptions;

// Lets a QVariant hold the options, which the test table's column and QFETCH need. The macro has
// to stand outside any namespace, with the type fully defined.
Q_DECLARE_METATYPE(TSearchOptions)

namespace {

// Looks a child up by its object name, at any depth. A missing child ends the whole test program,
// so callers use the result without a null check; renaming a widget in a dialog breaks these
// lookups at run time and not at compile time.
template <typename T> T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    if (!child)
        qFatal("no child %s", name);
    return child;
}

// The signal's first argument, taken from emission i, counted from zero. Check the spy's count
// before calling, as the callers here do: the index must exist.
TSearchDialog::TButton PressedButton(const QSignalSpy& spy, int i) {
    return spy.at(i).at(0).value<TSearchDialog::TButton>();
}

} // namespace

// Qt Test runs the private slots one by one; a slot ending in _data fills the table for the slot
// of the same name and is not run as a test. Each test makes its own dialog, so no text or option
// carries over to the next.
class SearchDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void FindDialogStartsEmptyAndDown();
    void FindNextReportsTheOptions_data();
    void FindNextReportsTheOptions();
    void ReturnPressesFindNext();
    void CancelKeepsTextsAndOptions();
    void ShowAndRaiseShowsOnce();
    void ReplaceDialogButtons_data();
    void ReplaceDialogButtons();
    void ReplaceDialogSearchesDown();
    void SearchButtonsNeedAFindText();
};

void SearchDialogsTest::FindDialogStartsEmptyAndDown() {
    TFindDialog dialog;
    QCOMPARE(dialog.FindText(), QString());
    // A new dialog must agree with default-made options, so that a search before any click runs
    // down, without match case or whole word.
    QCOMPARE(dialog.Options(), TSearchOptions{});
    QVERIFY(Child<QRadioButton>(dialog, "DirectionDown")->isChecked());
    QVERIFY(Child<QPushButton>(dialog, "FindNextButton")->isDefault());
    QVERIFY(!dialog.isModal());
}

// The columns follow the order of the clicks, not that of the struct: whole word comes first here
// but last in TSearchOptions. The row "match case, up" thus reads false, true, true and expects
// {Up, true, false}.
void SearchDialogsTest::FindNextReportsTheOptions_data() {
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("up");
    QTest::addColumn<TSearchOptions>("expected");
    QTest::newRow("as at start") << false << false << false << TSearchOptions{};
    QTest::newRow("whole word") << true << false << false
                                << TSearchOptions{TSearchDirection::Down, false, true};
    QTest::newRow("match case, up")
        << false << true << true << TSearchOptions{TSearchDirection::Up, true, false};
    QTest::newRow("all three") << true << true << true
                               << TSearchOptions{TSearchDirection::Up, true, true};
}

void SearchDialogsTest::FindNextReportsTheOptions() {
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(bool, up);
    QFETCH(TSearchOptions, expected);
    TFindDialog dialog;
    dialog.ShowAndRaise();
    QTest::keyClicks(Child<QLineEdit>(dialog, "FindWhat"), "SiO2");
    // The boxes start unticked, so one click sets an option; a second would clear it again.
    if (wholeWord)
        QTest::mouseClick(Child<QCheckBox>(dialog, "WholeWord"), Qt::LeftButton);
    if (matchCase)
        QTest::mouseClick(Child<QCheckBox>(dialog, "MatchCase"), Qt::LeftButton);
    if (up)
        QTest::mouseClick(Child<QRadioButton>(dialog, "DirectionUp"), Qt::LeftButton);

    TSearchOptions atPress;
    QString textAtPress;
    // The signal names just the button, so a listener has to read the texts and options from the
    // dialog. Reading them inside the handler proves that they are up to date while the signal is
    // being sent, not merely after the click.
    connect(&dialog, &TSearchDialog::ButtonPressed, &dialog, [&] {
        atPress = dialog.Options();
        textAtPress = dialog.FindText();
    });
    QSignalSpy spy(&dialog, &TSearchDialog::ButtonPressed);
    QTest::mouseClick(Child<QPushButton>(dialog, "FindNextButton"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(PressedButton(spy, 0), TSearchDialog::TButton::FindNext);
    QCOMPARE(atPress, expected);
    QCOMPARE(textAtPress, QString("SiO2"));
    // A press of Find Next leaves the dialog open for the next search.
    QVERIFY(dialog.isVisible());
}

void SearchDialogsTest::ReturnPressesFindNext() {
    TFindDialog dialog;
    dialog.ShowAndRaise();
    auto* field = Child<QLineEdit>(dialog, "FindWhat");
    QTest::keyClicks(field, "FeO");
    QSignalSpy spy(&dialog, &TSearchDialog::ButtonPressed);
    // The key goes to the text field, not to the button: Return reaches Find Next because that is
    // the dialog's default button.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(PressedButton(spy, 0), TSearchDialog::TButton::FindNext);
}

void SearchDialogsTest::CancelKeepsTextsAndOptions() {
    TReplaceDialog dialog;
    dialog.SetFindText("SiO2");
    dialog.SetReplaceText("TiO2");
    dialog.SetOptions({TSearchDirection::Down, true, true});
    dialog.ShowAndRaise();
    QSignalSpy spy(&dialog, &TSearchDialog::ButtonPressed);
    QTest::mouseClick(Child<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // Cancel hides the dialog without sending ButtonPressed, so a listener needs no case for it.
    QCOMPARE(spy.count(), 0);

    dialog.ShowAndRaise();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.FindText(), QString("SiO2"));
    QCOMPARE(dialog.ReplaceText(), QString("TiO2"));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(dialog.Options(), (TSearchOptions{TSearchDirection::Down, true, true}));

    // Escape has to act as Cancel does: hide the dialog and keep its text.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.FindText(), QString("SiO2"));
}

// The first show selects the whole find text, so that typing replaces it. A call on an open dialog
// must leave the field alone: selecting again would move the cursor from 1 to 3, the end of "MgO",
// and the user's next key would wipe the text.
void SearchDialogsTest::ShowAndRaiseShowsOnce() {
    TFindDialog dialog;
    dialog.SetFindText("MgO");
    dialog.ShowAndRaise();
    auto* field = Child<QLineEdit>(dialog, "FindWhat");
    QVERIFY(dialog.isVisible());
    QCOMPARE(field->selectedText(), QString("MgO"));
    field->setCursorPosition(1);
    dialog.ShowAndRaise(); // already open: only brought to the front
    QVERIFY(dialog.isVisible());
    QCOMPARE(field->cursorPosition(), 1);
}

// The first column holds object names for the lookup, not the captions on the buttons.
void SearchDialogsTest::ReplaceDialogButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<TSearchDialog::TButton>("expected");
    QTest::newRow("Find Next") << "FindNextButton" << TSearchDialog::TButton::FindNext;
    QTest::newRow("Replace") << "ReplaceButton" << TSearchDialog::TButton::Replace;
    QTest::newRow("Replace All") << "ReplaceAllButton" << TSearchDialog::TButton::ReplaceAll;
}

void SearchDialogsTest::ReplaceDialogButtons() {
    QFETCH(QString, button);
    QFETCH(TSearchDialog::TButton, expected);
    TReplaceDialog dialog;
    dialog.ShowAndRaise();
    // The find text has to come first: while it is empty the buttons are disabled, and a click
    // would report nothing.
    QTest::keyClicks(Child<QLineEdit>(dialog, "FindWhat"), "a");
    QTest::keyClicks(Child<QLineEdit>(dialog, "ReplaceWith"), "aa");
    QSignalSpy spy(&dialog, &TSearchDialog::ButtonPressed);
    QTest::mouseClick(Child<QPushButton>(dialog, button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(PressedButton(spy, 0), expected);
    QCOMPARE(dialog.FindText(), QString("a"));
    QCOMPARE(dialog.ReplaceText(), QString("aa"));
    QVERIFY(dialog.isVisible());
}

// The dialog offers no choice of direction, so SetOptions drops Up and puts Down in its place,
// while whole word is kept. A caller that hands over the find dialog's options cannot turn a
// replacement upwards.
void SearchDialogsTest::ReplaceDialogSearchesDown() {
    TReplaceDialog dialog;
    QVERIFY(!dialog.findChild<QRadioButton*>());
    dialog.SetOptions({TSearchDirection::Up, false, true});
    QCOMPARE(dialog.Options(), (TSearchOptions{TSearchDirection::Down, false, true}));
}

void SearchDialogsTest::SearchButtonsNeedAFindText() {
    TReplaceDialog dialog;
    const char* names[] = {"FindNextButton", "ReplaceButton", "ReplaceAllButton"};
    for (const char* name : names)
        QVERIFY2(!Child<QPushButton>(dialog, name)->isEnabled(), name);
    // The text is set by code here, so the buttons must follow each change of the field and not
    // just typing.
    dialog.SetFindText("x");
    for (const char* name : names)
        QVERIFY2(Child<QPushButton>(dialog, name)->isEnabled(), name);
    // Emptying the field has to disable the buttons again; a check made once, when text first
    // arrives, would fail here.
    dialog.SetFindText("");
    for (const char* name : names)
        QVERIFY2(!Child<QPushButton>(dialog, name)->isEnabled(), name);
    QVERIFY(Child<QPushButton>(dialog, "CancelButton")->isEnabled());
}

// Supplies main with a QApplication, which widgets need before the first one is made.
QTEST_MAIN(SearchDialogsTest)
#include "search_dialogs_test.moc"
