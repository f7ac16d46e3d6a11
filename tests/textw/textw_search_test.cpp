// The text window's Search menu: its handlers driven through the menu and the dialogs' buttons.
//
// The texts below are written with LF between lines, so a position in them is the control's
// position; the search counts CR LF, so a wrong mapping would miss by one per line.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextCursor>

#include "support/fake_prompts.h"
#include "textw/replace_dialog.h"
#include "textw/textw.h"

using zelk::TPrompts;
using zelk::TSearchDialog;
using zelk::TSearchDirection;
using zelk::TSearchOptions;
using zelk::TTextWForm;

namespace {

// The selection as the control holds it, start and end; a caret has both equal.
using Selection = QList<int>;

// A window and its prompts.
struct Bench {
    // Declared before the window, which is built with it: members are made in this order and
    // destroyed in reverse, so the prompts outlive the window that uses them.
    TFakePrompts Prompts;
    TTextWForm Window{Prompts};

    // The text goes in before the selection, because a cursor cannot be set to a position the
    // document does not have yet. Without positions the caret stands at the top.
    Bench(const QString& text, int start = 0, int end = 0) {
        Window.SetAllText(text);
        Select(start, end);
    }

    // The anchor stays at start and the caret goes to end, as if the user had dragged forwards.
    // Equal values leave a bare caret.
    void Select(int start, int end) {
        QTextCursor cursor(Window.Memo1->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        Window.Memo1->setTextCursor(cursor);
    }

    Selection Selected() const {
        const QTextCursor cursor = Window.Memo1->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }

    QString Text() const { return Window.Memo1->toPlainText(); }

    // Triggers a menu action by its object name, as a click or its shortcut would. A failed
    // QVERIFY2 leaves this helper but not the test that called it: the test is marked as failed
    // and runs on, so later failures in it may just be consequences.
    void Trigger(const char* name) {
        QAction* action = Window.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(action, name);
        action->trigger();
    }

    // Works on a dialog that was never shown, since click() needs no visible button. It does
    // nothing on a disabled one, though, so that is checked first; otherwise a test would fail
    // later on a selection that did not move, far from the cause.
    static void Press(TSearchDialog* dialog, const char* button) {
        auto* pushButton = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY2(pushButton && pushButton->isEnabled(), button);
        pushButton->click();
    }

    // The not-found messages shown so far, each checked to be a plain box with OK.
    QStringList NotFound() const {
        // The message box is titled with the running program's file name, so the expected title is
        // worked out here and not written down.
        const QString title = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QStringList texts;
        for (const TFakePrompts::Asked& asked : Prompts.Log) {
            const bool plainOk = asked.Kind == "message" &&
                                 asked.MessageIcon == TPrompts::Icon::Plain &&
                                 asked.MessageButtons == TPrompts::Ok && asked.Title == title;
            // A box of the wrong kind, icon, buttons or title turns into a text that no test
            // expects, so one comparison of the list checks the number, the order and the form of
            // the messages.
            texts << (plainOk ? asked.Text : "<not a plain OK box titled " + title + ">");
        }
        return texts;
    }
};

} // namespace

// Each test, or each row of a table, builds its own Bench, acts through the menu or a dialog's
// button, and then reads the outcome from the selection, the text and the log of prompts. The
// dialogs share no search text; what links one search to the next is the selection in the control.
class TextWindowSearchTest : public QObject {
    Q_OBJECT

private slots:
    void menuItemsShowTheDialogs();
    void findNextBeforeTheDialogWasUsed();
    void findNextSteps_data();
    void findNextSteps();
    void eachDialogSearchesWithItsOwnText();
    void appendedLinesAreSearched();
    void replace_data();
    void replace();
    void matchStaysHighlightedWhileTheDialogHasTheFocus();
};

void TextWindowSearchTest::menuItemsShowTheDialogs() {
    Bench b("text");
    // Both dialogs exist, hidden, from the moment the window is made. The other tests rely on this
    // when they fill them in without opening them.
    QVERIFY(!b.Window.FindDialog1->isVisible() && !b.Window.ReplaceDialog1->isVisible());
    b.Trigger("Find1");
    QVERIFY(b.Window.FindDialog1->isVisible());
    QVERIFY(!b.Window.ReplaceDialog1->isVisible());
    b.Trigger("Replace1");
    QVERIFY(b.Window.ReplaceDialog1->isVisible());
    b.Trigger("Find1"); // already open: still the one dialog
    // Counts the dialogs below the window, as a handler that made a new one at each use would
    // still pass the visibility checks.
    QCOMPARE(b.Window.findChildren<zelk::TFindDialog*>().size(), 1);
    QVERIFY(b.Prompts.Log.isEmpty());
}

void TextWindowSearchTest::findNextBeforeTheDialogWasUsed() {
    Bench b("a text with a in it");
    b.Window.ReplaceDialog1->SetFindText("a"); // F3 never searches with the replace dialog's
    b.Trigger("FindNext1");
    // The find dialog's text is still empty, so the message quotes nothing and the caret stays.
    // Had the replace dialog's "a" been used, the first letter would be selected and no message
    // shown.
    QCOMPARE(b.NotFound(), QStringList{"Cannot find \"\"."});
    QCOMPARE(b.Selected(), (Selection{0, 0}));
}

// Each row gives a start selection and the positions that repeated F3 must select, in order. The
// last F3 of a row must fail, so a row has to list each match up to the end of the text in its
// direction.
void TextWindowSearchTest::findNextSteps_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Selection>("from");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<TSearchOptions>("options");
    QTest::addColumn<QList<int>>("matches"); // where each F3 finds one; the next F3 finds none

    const TSearchOptions down, up{TSearchDirection::Up, false, false};
    // The x's are at 3, 8 and 11 in the control, but at 3, 9 and 14 once each line break counts as
    // CR LF. A position that is not mapped back would be off by the number of line breaks before
    // it.
    const QString lines = "ab x\ncd x\n\nx";
    QTest::newRow("down through the lines")
        << lines << Selection{0, 0} << "X" << down << QList<int>{3, 8, 11};
    QTest::newRow("down from a caret mid-line")
        << lines << Selection{4, 4} << "x" << down << QList<int>{8, 11};
    QTest::newRow("up from the end")
        << lines << Selection{12, 12} << "x" << up << QList<int>{11, 8, 3};
    // The selection begins on the x at 8, so the search up must look before 8 and find just the
    // one at 3.
    QTest::newRow("up from a selection") << lines << Selection{8, 12} << "x" << up << QList<int>{3};
    QTest::newRow("aaaa: aa at 0 and 2")
        << "aaaa" << Selection{0, 0} << "aa" << down << QList<int>{0, 2};
    // The "SiO2" at 0 is not among the matches: a whole-word search down passes the word the caret
    // stands on. The "SiO" at 7 is a different word, which leaves 11 and 16.
    QTest::newRow("whole word on a later line")
        << "SiO2 x\nSiO SiO2\nSiO2" << Selection{0, 0} << "sio2"
        << TSearchOptions{TSearchDirection::Down, false, true} << QList<int>{11, 16};
    QTest::newRow("match case on a later line")
        << "FeO\nfeo\nFeO" << Selection{0, 3} << "FeO"
        << TSearchOptions{TSearchDirection::Down, true, false} << QList<int>{8};
    // The separator takes one position in the control but is searched as a line break, so "d x"
    // must come back as 4 and not 5.
    QTest::newRow("a line separator is a line break")
        << QStringView(u"ab\u2028cd x").toString() << Selection{0, 0} << "d x" << down
        << QList<int>{4};
    // A plain conversion to Latin-1 may write a question mark for the Greek letter; the search
    // would then also stop at 0 and 3.
    QTest::newRow("a character beyond 8 bits is not a question mark")
        << QStringView(u"\u03b1? \u03b1").toString() << Selection{0, 0} << "?" << down
        << QList<int>{1};
    // With no matches listed, the first F3 must already report failure. If the search text were
    // turned into a question mark, the one at 2 would be found.
    QTest::newRow("a search text beyond 8 bits finds nothing")
        << QStringView(u"\u03b1 ?").toString() << Selection{0, 0}
        << QStringView(u"\u03b1").toString() << down << QList<int>{};
}

void TextWindowSearchTest::findNextSteps() {
    QFETCH(QString, text);
    QFETCH(Selection, from);
    QFETCH(QString, findText);
    QFETCH(TSearchOptions, options);
    QFETCH(QList<int>, matches);
    Bench b(text, from[0], from[1]);
    b.Window.FindDialog1->SetFindText(findText);
    b.Window.FindDialog1->SetOptions(options);
    // Each F3 starts from the selection the last one left, so a wrong step also spoils those after
    // it.
    for (int match : matches) {
        b.Trigger("FindNext1");
        QCOMPARE(b.Selected(), (Selection{match, match + int(findText.size())}));
        // The caret must be at the end of the match for both directions; the selection's bounds
        // alone would not show which end it is.
        QCOMPARE(b.Window.Memo1->textCursor().position(), match + int(findText.size()));
    }
    QVERIFY(b.Prompts.Log.isEmpty());
    const Selection last = b.Selected();
    b.Trigger("FindNext1"); // no wrap-around
    QCOMPARE(b.NotFound(), QStringList{"Cannot find \"" + findText + "\"."});
    // A failed search leaves the last match selected.
    QCOMPARE(b.Selected(), last);
    // Searching moves the selection but is no edit, so the window must not ask to be saved because
    // of it.
    QVERIFY(!b.Window.IsModified());
}

// The two dialogs take turns on one selection. Down from 4, "MgO" is found at 8; up from there,
// "cao" is found at 4; down again from its end at 7, "MgO" is back at 8. A shared text or
// direction would break one of these steps.
void TextWindowSearchTest::eachDialogSearchesWithItsOwnText() {
    Bench b("MgO\nCaO\nMgO\nCaO", 4, 4);
    b.Window.FindDialog1->SetFindText("cao");
    b.Window.FindDialog1->SetOptions({TSearchDirection::Up, false, false});
    b.Window.ReplaceDialog1->SetFindText("MgO");
    b.Press(b.Window.ReplaceDialog1, "FindNextButton");
    QCOMPARE(b.Selected(), (Selection{8, 11}));
    b.Press(b.Window.FindDialog1, "FindNextButton"); // up from the MgO just found
    QCOMPARE(b.Selected(), (Selection{4, 7}));
    b.Press(b.Window.ReplaceDialog1, "FindNextButton"); // down, whatever the find dialog says
    QCOMPARE(b.Selected(), (Selection{8, 11}));
    QVERIFY(b.Prompts.Log.isEmpty());
}

// Appended lines reach the control in groups; every search must see them all, and a report
// built by ClearText and AppendLine is searched from its top, where the caret stays.
void TextWindowSearchTest::appendedLinesAreSearched() {
    Bench b("");
    b.Window.ClearText();
    b.Window.AppendLine("SiO2");
    b.Window.Text(); // in the control now
    b.Window.AppendLine("TiO2 Al2O3");
    QCOMPARE(b.Selected(), (Selection{0, 0}));
    b.Window.FindDialog1->SetFindText("tio2");
    b.Trigger("FindNext1");
    // "SiO2" and its line break fill 0 to 4, so the line added after the last call of Text begins
    // at 5. Finding it shows that F3 brings waiting lines into the control first.
    QCOMPARE(b.Selected(), (Selection{5, 9}));
    // This line is still waiting when Replace All is pressed, so that path has to bring it in as
    // well. Replace All begins with the match selected at 5, which is why both "TiO2" are
    // replaced.
    b.Window.AppendLine("TiO2");
    b.Window.ReplaceDialog1->SetFindText("tio2");
    b.Window.ReplaceDialog1->SetReplaceText("x");
    b.Press(b.Window.ReplaceDialog1, "ReplaceAllButton");
    QCOMPARE(b.Text(), QString("SiO2\nx Al2O3\nx\n"));
    QVERIFY(b.Prompts.Log.isEmpty());
}

// The rows cover two rules. Replace changes the selection if it equals the find text, then
// searches on from there. Replace All works from the selection's start to the end of the text and
// leaves what lies before it.
void TextWindowSearchTest::replace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Selection>("from");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<QString>("replaceText");
    QTest::addColumn<TSearchOptions>("options");
    QTest::addColumn<QStringList>("presses"); // the replace dialog's buttons, in order
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<Selection>("expectedSelection");
    QTest::addColumn<QStringList>("notFound");

    const TSearchOptions none, matchCase{TSearchDirection::Down, true, false},
        wholeWord{TSearchDirection::Down, false, true};
    const QStringList replace{"ReplaceButton"}, replaceAll{"ReplaceAllButton"};
    // Find Next selects the "a" at 2 and Replace puts "bb" there. The text grows by one, so the
    // next "a" moves from 6 to 7 and the expected selection is 7 to 8.
    QTest::newRow("Replace after Find Next")
        << "x a\nx a" << Selection{0, 0} << "A"
        << "bb" << none << QStringList{"FindNextButton", "ReplaceButton"} << "x bb\nx a"
        << Selection{7, 8} << QStringList{};
    QTest::newRow("a selection that is no match is only passed")
        << "a b a" << Selection{2, 3} << "a"
        << "c" << none << replace << "a b a" << Selection{4, 5} << QStringList{};
    // Whether the selection is a match is judged without regard to case, even under match case:
    // "SiO2" is replaced for "sio2". The option governs the search that follows, which stops at
    // the exact "sio2", now at 2.
    QTest::newRow("match case, selection differing in case")
        << "SiO2 sio2 SIO2" << Selection{0, 4} << "sio2"
        << "X" << matchCase << replace << "X sio2 SIO2" << Selection{2, 6} << QStringList{};
    // Whole word does not hold back the replacement of a selected "SiO" inside "SiO2" either; it
    // applies to the next search, which finds the single word at 3.
    QTest::newRow("whole word, selection inside a word")
        << "SiO2 SiO" << Selection{0, 3} << "SiO"
        << "X" << wholeWord << replace << "X2 SiO" << Selection{3, 6} << QStringList{};
    // The replacement stands even though the search after it fails. The caret is left behind the
    // inserted "ddd", at 3.
    QTest::newRow("Replace with no further match")
        << "a b\nc" << Selection{0, 1} << "a"
        << "ddd" << none << replace << "ddd b\nc" << Selection{3, 3}
        << QStringList{"Cannot find \"a\"."};
    QTest::newRow("Replace with no match at all")
        << "a b\nc" << Selection{0, 0} << "x"
        << "y" << none << replace << "a b\nc" << Selection{0, 0}
        << QStringList{"Cannot find \"x\"."};
    // The "a" at 0 lies before the caret and stays, as there is no wrap-around. The caret ends
    // behind the last replacement, the one at 9.
    QTest::newRow("Replace All from the middle")
        << "a1 a2\na3 a4" << Selection{3, 3} << "a"
        << "b" << none << replaceAll << "a1 b2\nb3 b4" << Selection{10, 10} << QStringList{};
    // The selected match itself is replaced, so the pass begins at the selection's start, 3, and
    // not at its end as Find Next does.
    QTest::newRow("Replace All of a selected match")
        << "a1 a2\na3" << Selection{3, 4} << "A"
        << "b" << none << replaceAll << "a1 b2\nb3" << Selection{7, 7} << QStringList{};
    // Inserted text must not be searched again: each "a" becomes "aa" once, and a search that went
    // back into it would never finish.
    QTest::newRow("Replace All of a by aa")
        << "a a\naa a" << Selection{2, 2} << "a"
        << "aa" << none << replaceAll << "a aa\naaaa aa" << Selection{12, 12} << QStringList{};
    // Unlike Replace, Replace All shows no message when it finds nothing, and the caret stays
    // where it was.
    QTest::newRow("Replace All with nothing to replace")
        << "a b" << Selection{1, 1} << "x"
        << "y" << none << replaceAll << "a b" << Selection{1, 1} << QStringList{};
}

void TextWindowSearchTest::replace() {
    QFETCH(QString, text);
    QFETCH(Selection, from);
    QFETCH(QString, findText);
    QFETCH(QString, replaceText);
    QFETCH(TSearchOptions, options);
    QFETCH(QStringList, presses);
    QFETCH(QString, expectedText);
    QFETCH(Selection, expectedSelection);
    QFETCH(QStringList, notFound);
    Bench b(text, from[0], from[1]);
    zelk::TReplaceDialog& dialog = *b.Window.ReplaceDialog1;
    dialog.SetFindText(findText);
    dialog.SetReplaceText(replaceText);
    // The options go through the replace dialog, which keeps the direction down; the rows
    // therefore set just match case or whole word.
    dialog.SetOptions(options);
    for (const QString& button : presses)
        b.Press(&dialog, button.toLatin1().constData());
    QCOMPARE(b.Text(), expectedText);
    QCOMPARE(b.Selected(), expectedSelection);
    QCOMPARE(b.NotFound(), notFound);
    QCOMPARE(b.Window.IsModified(), expectedText != text); // as if typed
    // A press must leave the find text in the dialog, ready for the next one.
    QCOMPARE(dialog.FindText(), findText);
}

// What the user sees: the match drawn in the highlight colour while the find dialog is active,
// also where the platform would draw an unfocused selection in another colour.
void TextWindowSearchTest::matchStaysHighlightedWhileTheDialogHasTheFocus() {
    const QPalette platform = QApplication::palette();
    QPalette pale = platform;
    // Makes the inactive highlight differ from the active one. Where a platform uses one colour
    // for both, the test would pass whatever the window did.
    pale.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xF0, 0xF0, 0xF0));
    QApplication::setPalette(pale);
    // Restores the palette when the test is left early by a failed check, too; it belongs to the
    // application and would otherwise reach later tests.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(platform); });
    Bench b("no match here\nXXXXXXXXXXXXXXXXXXXX");
    b.Window.ShowTextWindow();
    // The window has to be active before the dialog opens, so that the dialog really takes the
    // focus from it.
    QVERIFY(QTest::qWaitForWindowActive(&b.Window));
    b.Trigger("Find1");
    zelk::TFindDialog& dialog = *b.Window.FindDialog1;
    // Waiting for the dialog to be active is not enough: its parent counts as active too.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(QApplication::activeWindow() == &dialog);
    dialog.SetFindText("XXXXXXXXXXXXXXXXXXXX");
    b.Press(&dialog, "FindNextButton");
    // The first line has 13 characters and a line break, so the 20 X's cover 14 to 34.
    QCOMPARE(b.Selected(), (Selection{14, 34}));
    // Finding a match must not hand the focus back to the window; if it did, the pixels below
    // would prove nothing about an inactive one.
    QVERIFY(dialog.isActiveWindow());
    QVERIFY(!b.Window.isActiveWindow());

    // Asks for the active group on purpose: this is the colour the match must have although the
    // window is inactive.
    const QColor highlight = b.Window.Memo1->palette().color(QPalette::Active, QPalette::Highlight);
    const QImage shot = b.Window.Memo1->viewport()->grab().toImage();
    int highlighted = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            highlighted += shot.pixelColor(x, y) == highlight;
    // A loose lower bound, since the number of pixels depends on the font. Pixels covered by the
    // letters do not count, as just the exact highlight colour is matched.
    QVERIFY2(highlighted > 100, qPrintable(QString::number(highlighted)));
}

QTEST_MAIN(TextWindowSearchTest)
#include "textw_search_test.moc"
