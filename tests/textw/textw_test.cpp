// The text window driven through its operations and menu actions, with every prompt answered.
#include <csignal>

#include <sys/resource.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "core/zelk_error.h"
#include "support/fake_prompts.h"
#include "textw/textw.h"

using zelk::TPrompts;
using zelk::TTextWForm;

namespace {

// The exact filter list the Open command must hand to its prompt, as description and pattern pairs
// split by '|'. Order counts in the comparison: text files come first here, data files come first
// for saving.
const QString OpenFilters = "Text Files (*.txt)|*.txt|Data Files (*.dat)|*.dat|"
                            "Out Files (*.out)|*.out|All Files (*.*)|*.*";
const QString SaveFilters = "Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|"
                            "All Files (*.*)|*.*";

// The file is opened without text mode, so CR and LF reach the disk as given. A failed check
// returns from this helper alone; the calling test runs on, already marked as failed.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The marker keeps a file that cannot be opened apart from an empty one: a test that expects empty
// bytes, such as the "empty file" row of lineBreaksAreNormalised, still fails when nothing was
// written.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Looks the action up by its object name and gives null when the window has none, so a caller that
// has not checked the name must test the result.
QAction* Item(TTextWForm& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

void Trigger(TTextWForm& window, const char* name) {
    QAction* action = Item(window, name);
    // Stops before the null pointer is used and prints the name that was not found.
    QVERIFY2(action, name);
    action->trigger();
}

// While it lives, no file of this process can grow beyond `bytes`: a write past the limit fails
// as on a full disk (the signal that would end the process is ignored).
class TFileSizeLimit {
public:
    // The old limit and handler are stored before anything changes, and the signal is ignored
    // before the limit drops, so there is no moment when a long write could end the process.
    explicit TFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Old;
        // Only the soft limit goes down. The hard limit stays as it was, because an ordinary
        // process may raise its soft limit again up to the hard one, which the destructor needs.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse order: the limit is lifted while the signal is still
    // ignored, then the handler comes back.
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    // A copy would restore the limit in its own destructor, ending the restriction while the first
    // object still lives.
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
};

// A window, its prompts and a directory for its files.
struct Bench {
    // Must stay declared before Window, which is constructed from a reference to it; members are
    // destroyed in reverse order, so the prompts also outlive the window.
    TFakePrompts Prompts;
    TTextWForm Window{Prompts};
    QTemporaryDir Dir;

    QString Path(const QString& name) const { return Dir.filePath(name); }

    // Opens a new file holding `bytes` through the Open command.
    void OpenFile(const QString& name, const QByteArray& bytes) {
        // The answer has to be queued before the command runs, because the prompt takes it at the
        // moment it is asked. A file prompt that finds no answer queued counts as cancelled, which
        // many tests use on purpose. Each call also leaves an "open" entry in Prompts.Log, so
        // expected lists of kinds start with it.
        WriteBytes(Path(name), bytes);
        Prompts.FileAnswers << Path(name);
        Window.FileOpenClick();
    }
};

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills a table and
// its namesake then runs once per row. Every test body builds its own Bench, so windows, files and
// answers do not carry over. The clipboard is shared by the whole process, so tests that look at
// it first put something known there.
class TextWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startsHiddenAndUntitled();
    void menuItems_data();
    void menuItems();
    void menuBarOrder();
    void resultsItems();
    void resultsItemsAfterTheTextIsReplaced_data();
    void resultsItemsAfterTheTextIsReplaced();
    void fixedPitchFont();

    void newEmptiesWithoutAQuestion();
    void openSetsCaptionAndFileName();
    void openCancelledChangesNothing();
    void openFailures_data();
    void openFailures();
    void openedUtf8LinesShownAsUtf8AndSavedAsTheyWere();
    void lineBreaksAreNormalised_data();
    void lineBreaksAreNormalised();
    void everyByteComesBack();

    void saveWithoutFileNameRunsSaveAs();
    void saveAs_data();
    void saveAs();
    void saveFailures_data();
    void saveFailures();
    void failedSaveLeavesTheOldFileWhole_data();
    void failedSaveLeavesTheOldFileWhole();

    void cutAndCopyWithEmptySelection_data();
    void cutAndCopyWithEmptySelection();
    void cutCopyAndPaste();
    void shortcutsRunTheMenuCommands();
    void clear_data();
    void clear();
    void helpItem();

    void appendLine_data();
    void appendLine();
    void appendLineBeyondCapacity();
    void appendedLinesReachTheControl();
    void fillingByOtherPartsForgetsTheFile_data();
    void fillingByOtherPartsForgetsTheFile();
    void closingAndShowingKeepsState();
    void modifiedState();
    void formCloseQuery_data();
    void formCloseQuery();
};

void TextWindowTest::startsHiddenAndUntitled() {
    Bench b;
    // The first caption differs from the plain "Untitled" that the New command sets later.
    QCOMPARE(b.Window.windowTitle(), QString("QV - Untitled"));
    QVERIFY(!b.Window.isVisible());
    QCOMPARE(b.Window.Text(), QString());
    QCOMPARE(b.Window.FileName(), QString());
    QVERIFY(!b.Window.IsModified());
    QVERIFY(!Item(b.Window, "MainMenuHelp")->isVisible());
    // The public pointer and the widget found by object name must be the same control; tests reach
    // it through the pointer.
    QCOMPARE(b.Window.Memo1, b.Window.findChild<QPlainTextEdit*>("Memo1"));
    QCOMPARE(b.Window.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(b.Window.pos(), QPoint(238, 122));

    b.Window.ShowTextWindow();
    // The control's size is compared only after the window is exposed, since a layout need not
    // have been applied to a window that was never shown.
    QVERIFY(QTest::qWaitForWindowExposed(&b.Window));
    QCOMPARE(b.Window.Memo1->size(), QSize(436, 241));
}

// The row name does two jobs: it labels the row in the output and is the object name by which the
// test finds the action.
void TextWindowTest::menuItems_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    // An empty sequence stands for an item without a shortcut and equals what such an action
    // returns.
    const QKeySequence none;
    QTest::newRow("New1") << "MainMenuFile"
                          << "&New" << none;
    QTest::newRow("Open1") << "MainMenuFile"
                           << "&Open ..." << none;
    QTest::newRow("Save1") << "MainMenuFile"
                           << "&Save" << none;
    QTest::newRow("SaveAs1") << "MainMenuFile"
                             << "Save &As ..." << none;
    QTest::newRow("Exit1") << "MainMenuFile"
                           << "&Close" << none;
    QTest::newRow("MainMenuEditCut") << "MainMenuEdit"
                                     << "Cu&t" << QKeySequence("Ctrl+X");
    QTest::newRow("MainMenuEditCopy") << "MainMenuEdit"
                                      << "&Copy" << QKeySequence("Ctrl+C");
    QTest::newRow("MainMenuEditPaste") << "MainMenuEdit"
                                       << "&Paste" << QKeySequence("Ctrl+V");
    QTest::newRow("MainMenuEditClear") << "MainMenuEdit"
                                       << "C&lear" << none;
    QTest::newRow("Find1") << "MainMenuSearch"
                           << "&Find ..." << none;
    QTest::newRow("FindNext1") << "MainMenuSearch"
                               << "Find &Next" << QKeySequence(Qt::Key_F3);
    QTest::newRow("Replace1") << "MainMenuSearch"
                              << "&Replace ..." << none;
}

void TextWindowTest::menuItems() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    Bench b;
    QMenu* parent = b.Window.findChild<QMenu*>(menu);
    QVERIFY(parent);
    QAction* action = b.Window.findChild<QAction*>(QTest::currentDataTag());
    QVERIFY(action);
    // The search above covers the whole window, so it would also find an action placed in the
    // wrong menu; this ties it to the expected one.
    QVERIFY(parent->actions().contains(action));
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    QVERIFY(action->isEnabled());
    QVERIFY(!action->isCheckable());
}

// Names and captions are joined into one string per entry, so a single list comparison covers
// order, naming and captions, and a surplus or lacking entry fails as well.
void TextWindowTest::menuBarOrder() {
    Bench b;
    QStringList bar;
    for (QAction* action : b.Window.menuBar()->actions())
        bar << action->objectName() + "=" + action->text();
    QCOMPARE(bar, QStringList({"MainMenuFile=&File", "MainMenuEdit=&Edit", "MainMenuSearch=&Search",
                               "MainMenuResults=&Results", "MainMenuHelp=&Help"}));
    QStringList file;
    for (QAction* action : b.Window.findChild<QMenu*>("MainMenuFile")->actions())
        file << action->objectName() + (action->isSeparator() ? "=-" : "");
    QCOMPARE(file, QStringList({"New1", "Open1", "Save1", "SaveAs1", "N1=-", "Exit1"}));
    // Help has no submenu: it is a plain action on the bar, which helpItem triggers directly.
    QVERIFY(!Item(b.Window, "MainMenuHelp")->menu());
}

// Checks the three items that the window does not handle with a prompt but passes on as signals.
// Each row ties an action to the signal it must emit, first disabled, then enabled and triggered.
void TextWindowTest::resultsItems() {
    Bench b;
    struct Row {
        const char* Name;
        const char* Caption;
        QKeySequence Shortcut;
        void (TTextWForm::*Signal)();
    };
    const Row rows[] = {
        {"MainMenuResultsTable", "&Table and diagram...", QKeySequence("Ctrl+T"),
         &TTextWForm::ResultsTableClicked},
        {"MainMenuResultsSaveTable", "Save ta&ble...", {}, &TTextWForm::SaveTableClicked},
        {"MainMenuResultsSaveDiagram", "Save &diagram...", {}, &TTextWForm::SaveDiagramClicked},
    };
    QStringList items;
    for (QAction* action : b.Window.findChild<QMenu*>("MainMenuResults")->actions())
        items << action->objectName();
    QCOMPARE(items, QStringList({"MainMenuResultsTable", "MainMenuResultsSaveTable",
                                 "MainMenuResultsSaveDiagram"}));
    // Alt and a letter picks one item of an open menu: no two of a menu may share the letter.
    for (QMenu* menu : b.Window.menuBar()->findChildren<QMenu*>()) {
        QStringList letters;
        for (QAction* action : menu->actions()) {
            // Gives -1 for a text without '&', such as a separator's. The second condition below
            // keeps a trailing '&' from being read as a marker with no letter after it.
            const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
            if (amp >= 0 && amp + 1 < action->text().size())
                letters << action->text().mid(amp + 1, 1).toLower();
        }
        // A set drops duplicates, so the sizes agree only when the letters all differ. In the
        // results menu "&Table", "ta&ble" and "&diagram" give t, b and d: three letters, set size
        // 3.
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    }
    for (const Row& row : rows) {
        QAction* action = Item(b.Window, row.Name);
        QCOMPARE(action->text(), QString(row.Caption));
        QCOMPARE(action->shortcut(), row.Shortcut);
        QVERIFY2(!action->isEnabled(), row.Name); // until a run's report is shown
    }
    b.Window.SetResultsItemsEnabled(true);
    for (const Row& row : rows) {
        // The spy has to exist before the trigger, as it counts only emissions that come after its
        // construction. A fresh spy per row also starts from zero.
        QSignalSpy clicked(&b.Window, row.Signal);
        QVERIFY2(Item(b.Window, row.Name)->isEnabled(), row.Name);
        Trigger(b.Window, row.Name);
        QCOMPARE(clicked.count(), 1);
    }
    QVERIFY(b.Prompts.Log.isEmpty());
}

// Whatever replaces the report as a whole takes the results' items away; edits do not.
void TextWindowTest::resultsItemsAfterTheTextIsReplaced_data() {
    // The strings are matched by the chain of branches in the test below. A new row needs a branch
    // there: an unmatched command does nothing and would pass as one that leaves the items
    // enabled.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("typing") << "type" << true;
    QTest::newRow("Open") << "open" << false;
    QTest::newRow("Open cancelled") << "open cancelled" << true;
    QTest::newRow("New") << "new" << false;
    QTest::newRow("Clear") << "clear" << false;
    QTest::newRow("Clear answered No") << "clear no" << true;
    QTest::newRow("SetAllText") << "set all text" << false;
    QTest::newRow("ClearText") << "clear text" << false;
    QTest::newRow("AppendLine") << "append line" << true;
    QTest::newRow("Save As") << "save as" << true;
}

void TextWindowTest::resultsItemsAfterTheTextIsReplaced() {
    QFETCH(QString, command);
    QFETCH(bool, enabled);
    Bench b;
    WriteBytes(b.Path("other.txt"), "other\r\n");
    // The text is set before the items are enabled, because SetAllText itself disables them, as
    // its own row in the table expects.
    b.Window.SetAllText("the report\r\n");
    b.Window.SetResultsItemsEnabled(true);
    if (command == "type") {
        b.Window.Memo1->insertPlainText("edited ");
    } else if (command.startsWith("open")) {
        // For "open cancelled" no answer is queued, so the same menu command runs but its prompt
        // is cancelled.
        if (command == "open")
            b.Prompts.FileAnswers << b.Path("other.txt");
        Trigger(b.Window, "Open1");
    } else if (command == "new") {
        Trigger(b.Window, "New1");
    } else if (command.startsWith("clear ") || command == "clear") {
        // Three rows reach this point: "clear text" calls the method that asks nothing, while
        // "clear" and "clear no" go through the menu item and answer its question.
        if (command == "clear text") {
            b.Window.ClearText();
        } else {
            b.Prompts.ButtonAnswers << (command == "clear" ? TPrompts::Yes : TPrompts::No);
            Trigger(b.Window, "MainMenuEditClear");
        }
    } else if (command == "set all text") {
        b.Window.SetAllText("another text");
    } else if (command == "append line") {
        b.Window.AppendLine("one more line");
    } else if (command == "save as") {
        b.Prompts.FileAnswers << b.Path("copy.txt");
        Trigger(b.Window, "SaveAs1");
    }
    // The three items switch together, so one expected state serves for all of them.
    for (const char* name :
         {"MainMenuResultsTable", "MainMenuResultsSaveTable", "MainMenuResultsSaveDiagram"})
        QCOMPARE(Item(b.Window, name)->isEnabled(), enabled);
}

void TextWindowTest::fixedPitchFont() {
    Bench b;
    // QFontInfo describes the font the system really supplies, which can differ from the one
    // requested; that is why a fallback family is accepted further down.
    const QFontInfo shown(b.Window.Memo1->font());
    QCOMPARE(shown.pixelSize(), 11);
    const QFontMetrics metrics(b.Window.Memo1->font()); // columns line up
    // Narrow, wide, blank, digit and dot runs of four must all be as wide as "0000". A
    // proportional font fails here at once, since its "iiii" is narrower than its "WWWW".
    for (const char* chars : {"iiii", "WWWW", "    ", "1234", "...."})
        QCOMPARE(metrics.horizontalAdvance(chars), metrics.horizontalAdvance("0000"));
    const QString fallback =
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    QVERIFY2(shown.family() == "Courier New" || shown.family() == fallback,
             qPrintable(shown.family()));
}

// New drops unsaved edits without asking: after the edit the log holds just the "open" entry from
// loading the file.
void TextWindowTest::newEmptiesWithoutAQuestion() {
    Bench b;
    b.OpenFile("a.txt", "old text\r\n");
    b.Window.Memo1->insertPlainText("edited ");
    QVERIFY(b.Window.IsModified());
    Trigger(b.Window, "New1");
    QCOMPARE(b.Window.Text(), QString());
    QCOMPARE(b.Window.windowTitle(), QString("Untitled"));
    QCOMPARE(b.Window.FileName(), QString());
    QVERIFY(!b.Window.IsModified());
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open"}));

    Trigger(b.Window, "Open1"); // cancelled: offers the emptied name
    QCOMPARE(b.Prompts.Log.last().Initial, QString());
}

void TextWindowTest::openSetsCaptionAndFileName() {
    Bench b;
    // The file lies in a subdirectory so that the two results can be told apart: the caption shows
    // the bare name, while FileName keeps the full path.
    QVERIFY(QDir(b.Dir.path()).mkdir("sub"));
    b.OpenFile("sub/sample.dat", "SiO2\r\namph\r\n");
    // This refers to an entry inside the log. It is read only before the next command, which adds
    // an entry and may move the stored ones.
    const TFakePrompts::Asked& asked = b.Prompts.Log.first();
    QCOMPARE(asked.Kind, QString("open"));
    QCOMPARE(asked.Filters, OpenFilters);
    QCOMPARE(asked.Initial, QString());
    QVERIFY(asked.MustExist);
    QCOMPARE(b.Window.windowTitle(), QString("sample.dat"));
    QCOMPARE(b.Window.FileName(), b.Path("sub/sample.dat"));
    QCOMPARE(b.Window.Text(), QString("SiO2\r\namph\r\n"));
    QVERIFY(!b.Window.IsModified());

    // No answer is queued, so this second prompt is cancelled; it is run only to see which name
    // the dialog offers.
    Trigger(b.Window, "Open1");
    QCOMPARE(b.Prompts.Log.last().Initial, b.Path("sub/sample.dat"));
}

void TextWindowTest::openCancelledChangesNothing() {
    Bench b;
    b.OpenFile("a.txt", "kept");
    b.Window.Memo1->insertPlainText("+");
    Trigger(b.Window, "Open1");
    // The cursor stands at the start after a file is opened, so the inserted "+" comes before the
    // old text.
    QCOMPARE(b.Window.Text(), QString("+kept"));
    QCOMPARE(b.Window.windowTitle(), QString("a.txt"));
    QCOMPARE(b.Window.FileName(), b.Path("a.txt"));
    QVERIFY(b.Window.IsModified());
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "open"}));
}

// The rows sit on both sides of the size limit: 32758 bytes load and 32759 do not.
void TextWindowTest::openFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // written to the file unless empty
    QTest::addColumn<QString>("error");    // empty: the file loads
    QTest::newRow("missing file") << "missing.txt" << QByteArray() << "Cannot open file %1";
    // "." leads to the test directory itself, which exists but cannot be opened as a file, so it
    // gives the same message as a missing one.
    QTest::newRow("directory") << "." << QByteArray() << "Cannot open file %1";
    QTest::newRow("one byte over the limit")
        << "big.txt" << QByteArray(32759, 'x') << "Text greater than 32K";
    QTest::newRow("at the limit") << "limit.txt" << QByteArray(32758, 'x') << "";
    // 16379 letters and 16379 line feeds make 32758 bytes in the file. With each line feed turned
    // into CR LF the text has 49137 characters, yet it loads, because the limit applies to the
    // bytes in the file.
    QTest::newRow("at the limit, line breaks count as bytes")
        << "limit.txt" << QByteArray(16379, 'x') + QByteArray(16379, '\n') << "";
    QTest::newRow("line feeds over the limit, counted before they become pairs")
        << "big.txt" << QByteArray(32759, '\n') << "Text greater than 32K";
}

void TextWindowTest::openFailures() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    Bench b;
    // A good file is loaded first, so there is a text, caption and file name that the failed open
    // must leave alone.
    b.OpenFile("good.txt", "good");
    const QString path = b.Path(name);
    if (!bytes.isEmpty())
        WriteBytes(path, bytes);
    b.Prompts.FileAnswers << path;
    b.Window.FileOpenClick();
    if (error.isEmpty()) {
        QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "open"}));
        QCOMPARE(b.Window.FileName(), path);
        return;
    }
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "open", "error"}));
    // Only some messages carry the path. The placeholder is tested first because QString::arg
    // prints a warning when there is nothing to replace.
    QCOMPARE(b.Prompts.Log.last().Text, error.contains("%1") ? error.arg(path) : error);
    QCOMPARE(b.Window.Text(), QString("good"));
    QCOMPARE(b.Window.windowTitle(), QString("good.txt"));
    QCOMPARE(b.Window.FileName(), b.Path("good.txt")); // a later Save cannot hit the bad file
}

void TextWindowTest::openedUtf8LinesShownAsUtf8AndSavedAsTheyWere() {
    Bench b;
    // The literal is split after \x98 and \xb0 because a hex escape takes in every hex digit that
    // follows: "deg" or "C" in the same literal would become part of the number.
    const QByteArray bytes = "\xc3\x98"
                             "deg\xc3\xa5rden\r\n20\xb0"
                             "C\r\nplain\r\n";
    b.OpenFile("rim.out", bytes);
    // The encoding is chosen line by line. The first line is valid UTF-8 and shows as letters; in
    // the second the byte B0 alone is not valid UTF-8, so it is taken as the Latin-1 degree sign.
    QCOMPARE(b.Window.Text(), QString::fromUtf8("\xc3\x98"
                                                "deg\xc3\xa5rden\r\n") +
                                  QString::fromLatin1("20\xb0"
                                                      "C\r\nplain\r\n"));
    QVERIFY(b.Window.Save1Click());
    // The letters of the first line would also fit into single bytes, so this comparison fails if
    // saving writes them that way instead of the two-byte form they were read in.
    QCOMPARE(ReadBytes(b.Path("rim.out")), bytes);
}

void TextWindowTest::lineBreaksAreNormalised_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("text"); // as the window holds it, and as Save writes it
    QTest::newRow("CR LF stays") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF alone") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR alone") << QByteArray("a\rb") << QByteArray("a\r\nb");
    // Only CR followed by LF forms a pair. In the reverse order each character is a break of its
    // own, which gives an empty line between a and b.
    QTest::newRow("LF then CR") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb");
    // The first CR stands alone and counts as one break, the CR LF after it as another, so two
    // pairs come out.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QByteArray("a\r\n\r\nb");
    // A missing final break stays missing; neither loading nor saving adds one.
    QTest::newRow("no final break") << QByteArray("a") << QByteArray("a");
    QTest::newRow("empty lines") << QByteArray("\n\n") << QByteArray("\r\n\r\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray();
}

void TextWindowTest::lineBreaksAreNormalised() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, text);
    Bench b;
    b.OpenFile("lines.txt", file);
    QCOMPARE(b.Window.Text(), QString::fromLatin1(text));
    QVERIFY(b.Window.Save1Click());
    QCOMPARE(ReadBytes(b.Path("lines.txt")), text);
    // Save had a file name from the open, so it wrote without a prompt.
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open"}));
}

// Two lines, each with the 254 byte values other than CR and LF, go through load, save, cut and
// paste and must come back unchanged. CR and LF are left out because loading would rewrite them as
// pairs.
void TextWindowTest::everyByteComesBack() {
    QByteArray bytes;
    for (int round = 0; round < 2; ++round) {
        // The counter is an int because a char could not reach 256 and the loop would not end.
        for (int c = 0; c < 256; ++c)
            if (c != '\r' && c != '\n')
                bytes += char(c);
        bytes += "\r\n";
    }
    Bench b;
    b.OpenFile("bytes.dat", bytes);
    // Each line holds 254 bytes and its CR LF, so both sides are 512. The lines are not valid
    // UTF-8, so each byte must become exactly one character, zero bytes included.
    QCOMPARE(b.Window.Text().size(), bytes.size());

    b.Prompts.FileAnswers << b.Path("again.dat");
    QVERIFY(b.Window.SaveAs1Click());
    QCOMPARE(ReadBytes(b.Path("again.dat")), bytes);

    // Through the clipboard as well: cut all, paste it back.
    b.Window.Memo1->selectAll();
    Trigger(b.Window, "MainMenuEditCut");
    QCOMPARE(b.Window.Text(), QString());
    Trigger(b.Window, "MainMenuEditPaste");
    // This overwrites again.dat with the pasted text, so a character lost or changed on the
    // clipboard shows up in the file.
    QVERIFY(b.Window.Save1Click());
    QCOMPARE(ReadBytes(b.Path("again.dat")), bytes);
}

// Save without a file name turns into Save As, and the result tells the caller whether the text
// was written: a cancelled dialog gives false and leaves caption, name and modified state alone.
void TextWindowTest::saveWithoutFileNameRunsSaveAs() {
    Bench b;
    Trigger(b.Window, "New1");
    b.Window.Memo1->insertPlainText("unsaved");
    QVERIFY(!b.Window.Save1Click()); // the save dialog is cancelled
    QCOMPARE(b.Prompts.Kinds(), QStringList({"save"}));
    const TFakePrompts::Asked& asked = b.Prompts.Log.first();
    QCOMPARE(asked.Filters, SaveFilters);
    QCOMPARE(asked.DefaultExtension, QString("TXT"));
    QCOMPARE(b.Window.windowTitle(), QString("Untitled"));
    QCOMPARE(b.Window.FileName(), QString());
    QVERIFY(b.Window.IsModified());
    // A cancelled dialog must not leave even an empty file behind.
    QCOMPARE(QDir(b.Dir.path()).entryList(QDir::Files), QStringList());
}

void TextWindowTest::saveAs_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("before"); // the file's bytes before, if it exists
    // The name typed without an extension gets the default one in capitals, so "data" is written
    // as "data.TXT"; a name that has an extension keeps it.
    QTest::newRow("name typed without extension") << "data"
                                                  << "data.TXT" << QByteArray();
    QTest::newRow("name with extension") << "rim.dat"
                                         << "rim.dat" << QByteArray();
    // The old contents are longer than the 14 bytes written, so any part of them left at the end
    // would fail the comparison.
    QTest::newRow("existing file is replaced")
        << "old.txt"
        << "old.txt" << QByteArray("a much longer text than the new one\r\n");
}

void TextWindowTest::saveAs() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, before);
    Bench b;
    if (!before.isEmpty())
        WriteBytes(b.Path(written), before);
    // The text is put straight into the control with bare line feeds; the saved file must have CR
    // LF between the lines all the same.
    b.Window.Memo1->setPlainText("line 1\nline 2");
    b.Prompts.FileAnswers << b.Path(typed);
    Trigger(b.Window, "SaveAs1");
    QCOMPARE(b.Prompts.Kinds(), QStringList({"save"}));
    QCOMPARE(ReadBytes(b.Path(written)), QByteArray("line 1\r\nline 2"));
    QCOMPARE(b.Window.windowTitle(), written);
    QCOMPARE(b.Window.FileName(), b.Path(written));
    QVERIFY(!b.Window.IsModified());

    // Save now writes there without a dialog, and the save dialog remembers the name.
    b.Window.Memo1->insertPlainText(">");
    QVERIFY(b.Window.Save1Click());
    QCOMPARE(ReadBytes(b.Path(written)), QByteArray(">line 1\r\nline 2"));
    Trigger(b.Window, "SaveAs1");
    QCOMPARE(b.Prompts.Log.last().Initial, b.Path(written));
    // Both dialogs share one remembered name: the path chosen for saving is also offered for
    // opening.
    Trigger(b.Window, "Open1");
    QCOMPARE(b.Prompts.Log.last().Kind, QString("open"));
    QCOMPARE(b.Prompts.Log.last().Initial, b.Path(written));
}

void TextWindowTest::saveFailures_data() {
    QTest::addColumn<QString>("target"); // full.dat: a link to /dev/full
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("detail");
    QTest::newRow("directory does not exist") << "nowhere/x.dat"
                                              << "text"
                                              << "Cannot create file %1"
                                              << "";
    // /dev/full can be opened, but writes to it fail as on a full disk. The row is added only
    // where the system has this device.
    if (QFile::exists("/dev/full"))
        QTest::newRow("disk full") << "full.dat"
                                   << "text"
                                   << "Disk full"
                                   << "";
    QTest::newRow("character above 8 bits") << "euro.txt" << QString::fromUtf8("price\n10 \u20ac")
                                            << "Cannot save character U+20AC in file %1"
                                            << "line 2";
    // QString stores this character as two 16-bit halves. The message must name the whole
    // character, not one half.
    QTest::newRow("character beyond 16 bits") << "emoji.txt" << QString::fromUtf8("\U0001F600")
                                              << "Cannot save character U+1F600 in file %1"
                                              << "line 1";
}

// A failed Save As must leave the window tied to the file it had, still modified, and with no new
// file at the target. Only the dialog's remembered name changes.
void TextWindowTest::saveFailures() {
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, detail);
    Bench b;
    b.OpenFile("mine.txt", "on disk");
    b.Window.Memo1->selectAll();
    // Inserting over the full selection replaces the text and marks it as modified.
    // QPlainTextEdit::setPlainText would clear that mark, which is checked further down.
    b.Window.Memo1->insertPlainText(text);
    const QString path = b.Path(target);
    if (target == "full.dat")
        QVERIFY(QFile::link("/dev/full", path));
    b.Prompts.FileAnswers << path;
    QVERIFY(!b.Window.SaveAs1Click());
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "save", "error"}));
    QCOMPARE(b.Prompts.Log.last().Text, error.contains("%1") ? error.arg(path) : error);
    QCOMPARE(b.Prompts.Log.last().Detail, detail);
    QCOMPARE(b.Window.windowTitle(), QString("mine.txt"));
    QCOMPARE(b.Window.FileName(), b.Path("mine.txt"));
    QVERIFY(b.Window.IsModified());
    // The disk-full row is left out because its target is a link the test made itself, and that
    // still leads to an existing device.
    if (target != "full.dat")
        QVERIFY(!QFile::exists(path));

    Trigger(b.Window, "SaveAs1"); // the dialog keeps the chosen name
    QCOMPARE(b.Prompts.Log.last().Initial, path);
    // An empty detail marks the rows where only the target was at fault: there Save to mine.txt
    // works. In the character rows the text itself cannot be written, so Save fails too and the
    // file keeps "on disk".
    QVERIFY(b.Window.Save1Click() == detail.isEmpty()); // the own file takes plain bytes
    QCOMPARE(ReadBytes(b.Path("mine.txt")),
             detail.isEmpty() ? text.toLatin1() : QByteArray("on disk"));
}

void TextWindowTest::failedSaveLeavesTheOldFileWhole_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Save") << false;
    QTest::newRow("Save As over the same file") << true;
}

// A disk that fills up part-way through the save: the file may grow to only a few bytes, less
// than the old contents, so emptying the old file first would lose them.
void TextWindowTest::failedSaveLeavesTheOldFileWhole() {
    QFETCH(bool, saveAs);
    const QByteArray old("the user's data file, as it was");
    Bench b;
    b.OpenFile("mine.dat", old);
    b.Window.Memo1->selectAll();
    // 200 bytes are far more than the 8 allowed below, so the save cannot finish.
    b.Window.Memo1->insertPlainText(QString(200, QLatin1Char('x')));
    if (saveAs)
        b.Prompts.FileAnswers << b.Path("mine.dat");
    bool saved = true;
    {
        // The limit lives only in this block, since it applies to every file the process writes.
        // The test's own output, if sent to a file, would otherwise be cut off as well.
        TFileSizeLimit limit(8);
        saved = saveAs ? b.Window.SaveAs1Click() : b.Window.Save1Click();
    }
    QVERIFY(!saved);
    QCOMPARE(b.Prompts.Log.last().Kind, QString("error"));
    QCOMPARE(b.Prompts.Log.last().Text, QString("Disk full"));
    QCOMPARE(ReadBytes(b.Path("mine.dat")), old);
    // Hidden files are listed too, so a temporary file left over from the failed save would be
    // noticed.
    QCOMPARE(QDir(b.Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"mine.dat"}));
    QVERIFY(b.Window.IsModified());
}

void TextWindowTest::cutAndCopyWithEmptySelection_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("cut") << "MainMenuEditCut";
    QTest::newRow("copy") << "MainMenuEditCopy";
}

// With nothing selected, both commands empty the clipboard and leave the text as it is.
void TextWindowTest::cutAndCopyWithEmptySelection() {
    QFETCH(QString, item);
    Bench b;
    b.Window.SetAllText("abc");
    // Something must be on the clipboard first, or its being empty afterwards would prove nothing.
    QGuiApplication::clipboard()->setText("earlier");
    Trigger(b.Window, qPrintable(item));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(b.Window.Text(), QString("abc"));
}

void TextWindowTest::cutCopyAndPaste() {
    Bench b;
    b.Window.SetAllText("abcd\r\nef");
    QTextCursor cursor = b.Window.Memo1->textCursor();
    // The anchor is at 1 and the position at 3, which selects "bc" out of "abcd".
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    b.Window.Memo1->setTextCursor(cursor);
    Trigger(b.Window, "MainMenuEditCopy");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("bc"));
    QCOMPARE(b.Window.Text(), QString("abcd\r\nef"));
    Trigger(b.Window, "MainMenuEditCut");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("bc"));
    QCOMPARE(b.Window.Text(), QString("ad\r\nef"));
    QVERIFY(b.Window.IsModified());

    b.Window.Memo1->selectAll();
    // The clipboard text has a bare line feed; once pasted over the whole text, it reads back as
    // CR LF.
    QGuiApplication::clipboard()->setText("x\ny");
    Trigger(b.Window, "MainMenuEditPaste");
    QCOMPARE(b.Window.Text(), QString("x\r\ny"));

    QGuiApplication::clipboard()->clear(); // no text: nothing happens
    Trigger(b.Window, "MainMenuEditPaste");
    QCOMPARE(b.Window.Text(), QString("x\r\ny"));
}

void TextWindowTest::shortcutsRunTheMenuCommands() {
    Bench b;
    b.Window.ShowTextWindow();
    // Shortcuts go to the active window, so key events sent before it is active could miss the
    // menu actions.
    QVERIFY(QTest::qWaitForWindowActive(&b.Window));
    b.Window.Memo1->setFocus();
    b.Window.SetAllText("abc");
    QGuiApplication::clipboard()->setText("earlier");
    // The control's own copy would leave the clipboard as it was.
    QTest::keyClick(b.Window.Memo1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QGuiApplication::clipboard()->setText("pasted ");
    QTest::keyClick(b.Window.Memo1, Qt::Key_V, Qt::ControlModifier);
    // The cursor is still at the start after SetAllText, so the pasted text lands in front.
    QCOMPARE(b.Window.Text(), QString("pasted abc"));
}

void TextWindowTest::clear_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("No") << int(TPrompts::No) << "kept\r\n";
    // Closing the box without choosing a button counts as No: the text is deleted only on an
    // explicit Yes.
    QTest::newRow("box closed") << int(TPrompts::NoButton) << "kept\r\n";
    QTest::newRow("Yes") << int(TPrompts::Yes) << "";
}

void TextWindowTest::clear() {
    QFETCH(int, answer);
    QFETCH(QString, text);
    Bench b;
    b.OpenFile("c.txt", "kept\r\n");
    b.Prompts.ButtonAnswers << TPrompts::Button(answer);
    Trigger(b.Window, "MainMenuEditClear");
    const TFakePrompts::Asked& asked = b.Prompts.Log.last();
    QCOMPARE(asked.Kind, QString("message"));
    QCOMPARE(asked.MessageIcon, TPrompts::Icon::Warning);
    QCOMPARE(asked.Title, QString("Warning"));
    QCOMPARE(asked.Text, QString("Text will be deleted. Continue?"));
    QCOMPARE(asked.MessageButtons, TPrompts::Yes | TPrompts::No);
    QCOMPARE(b.Window.Text(), text);
    // Clearing by the menu keeps the caption and the file name, unlike New. The Save that follows
    // therefore writes to c.txt without asking and, after Yes, leaves it empty.
    QCOMPARE(b.Window.windowTitle(), QString("c.txt"));
    QCOMPARE(b.Window.FileName(), b.Path("c.txt"));

    QVERIFY(b.Window.Save1Click());
    QCOMPARE(ReadBytes(b.Path("c.txt")), text.toLatin1());
}

void TextWindowTest::helpItem() {
    Bench b;
    QAction* help = Item(b.Window, "MainMenuHelp");
    QVERIFY(!help->isVisible());
    b.Window.SetHelpItemVisible(true);
    QVERIFY(help->isVisible());
    help->trigger();
    QCOMPARE(b.Prompts.Kinds(), QStringList({"message"}));
    const TFakePrompts::Asked& asked = b.Prompts.Log.first();
    QCOMPARE(asked.MessageIcon, TPrompts::Icon::Information);
    QCOMPARE(asked.Title, QString("Information"));
    QCOMPARE(asked.MessageButtons, TPrompts::Buttons(TPrompts::Ok));
    // The size counts both characters of each line break: the nine lines hold 177 characters and
    // the eight breaks between them 16, which makes 193.
    QCOMPARE(asked.Text.size(), 193);
    QCOMPARE(
        asked.Text.split("\r\n"),
        QStringList({"Datafile:  (a) Oxide list (Must not be altered)", " then pairs of lines:", "",
                     "..(i) title string for analysis", "..(ii) oxide wt% list", "",
                     "..last term in (ii) is X(ab) in plag", "", "file must end with  *"}));
    b.Window.SetHelpItemVisible(false);
    QVERIFY(!help->isVisible());
}

// The break goes in front of a new line when the text does not end in one, and behind it
// otherwise. So "abc" with x and y added ends without a break, while an empty text or "abc\r\n"
// gains lines that end in one.
void TextWindowTest::appendLine_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("from an empty text") << "" << QStringList({"a", "", "b"}) << "a\r\n\r\nb\r\n";
    QTest::newRow("after a text without final break")
        << "abc" << QStringList({"x", "y"}) << "abc\r\nx\r\ny";
    QTest::newRow("after a text with final break") << "abc\r\n"
                                                   << QStringList({"x"}) << "abc\r\nx\r\n";
    // The empty line adds just the separating break, so the result looks like "abc" with a final
    // break.
    QTest::newRow("an empty line after a text without final break")
        << "abc" << QStringList({""}) << "abc\r\n";
}

void TextWindowTest::appendLine() {
    QFETCH(QString, start);
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    Bench b;
    b.Window.SetAllText(start);
    for (const QString& line : lines)
        b.Window.AppendLine(line);
    QCOMPARE(b.Window.Text(), text);
    // Appending by the program is not an edit by the user and must not set the modified state.
    QVERIFY(!b.Window.IsModified());
}

// Two lines of 8 characters take 10 each with their CR LF and fill the capacity of 20 exactly. The
// next line is refused with an exception, and the text stays as it was, with no part of the line
// added.
void TextWindowTest::appendLineBeyondCapacity() {
    Bench b;
    b.Window.SetCapacity(20); // as Text() counts: each line and its CR LF
    b.Window.ClearText();
    b.Window.AppendLine("12345678");
    b.Window.AppendLine("abcdefgh");
    // Stays empty if nothing is thrown, so the comparison below also catches a missing exception.
    QString error;
    try {
        b.Window.AppendLine("x");
    } catch (const zelk::ZelkError& e) {
        error = QString::fromStdString(e.Text());
    }
    QCOMPARE(error, QString("Unable to insert a line"));
    QCOMPARE(b.Window.Text(), QString("12345678\r\nabcdefgh\r\n"));
    QCOMPARE(b.Window.Text().size(), 20);
}

void TextWindowTest::appendedLinesReachTheControl() {
    Bench b;
    b.Window.SetAllText("typed");
    // The insertion goes directly into the control and sets the modified state, so the check at
    // the end can tell that appending leaves that state alone.
    b.Window.Memo1->insertPlainText(">");
    QStringList lines;
    for (int i = 0; i < 5000; ++i) {
        lines << QString("line %1").arg(i);
        b.Window.AppendLine(lines.last());
    }
    // Without a word to the window: the control holds every line once events are processed.
    QTRY_COMPARE(b.Window.Memo1->document()->blockCount(), 5001);
    QCOMPARE(b.Window.Memo1->document()->lastBlock().text(), QString("line 4999"));
    // The text began without a final break, so it ends without one after 5000 lines. That also
    // explains the 5001 blocks above: one for ">typed" and one per line, with no empty block at
    // the end.
    QCOMPARE(b.Window.Text(), ">typed\r\n" + lines.join("\r\n"));
    QVERIFY(b.Window.IsModified()); // as it was before the lines came
}

void TextWindowTest::fillingByOtherPartsForgetsTheFile_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("report"); // ClearText and AppendLine, else SetAllText
    QTest::newRow("template") << "NewFile.dat" << false;
    QTest::newRow("report") << "/data/rim12.out" << true;
}

// When the program fills the window, the link to the opened file must go, or Save would write a
// report over the user's file. The caption set beforehand remains.
void TextWindowTest::fillingByOtherPartsForgetsTheFile() {
    QFETCH(QString, title);
    QFETCH(bool, report);
    Bench b;
    b.OpenFile("opened.txt", "opened\r\n");
    b.Window.Memo1->insertPlainText("edit ");
    b.Window.SetTitle(title);
    QCOMPARE(b.Window.windowTitle(), title);
    if (report) {
        b.Window.ClearText();
        b.Window.AppendLine("Hornblende-plagioclase temperatures");
        b.Window.AppendLine("");
    } else {
        b.Window.SetAllText("SiO2\r\n*\r\n");
    }
    QCOMPARE(b.Window.FileName(), QString());
    QVERIFY(!b.Window.IsModified());
    // The file name is gone, so Save becomes Save As, and its dialog offers the window title as
    // the name to begin with.
    QVERIFY(!b.Window.Save1Click()); // asks where to write; cancelled
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "save"}));
    QCOMPARE(b.Prompts.Log.last().Initial, title);
    QCOMPARE(ReadBytes(b.Path("opened.txt")), QByteArray("opened\r\n"));
}

void TextWindowTest::closingAndShowingKeepsState() {
    Bench b;
    b.OpenFile("kept.txt", "line 1\r\nline 2");
    b.Window.SetHelpItemVisible(true);
    b.Window.ShowTextWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&b.Window));
    QTextCursor cursor = b.Window.Memo1->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    b.Window.Memo1->setTextCursor(cursor);

    // The window can be closed from the menu, by a call, or as the frame's button does it. Each
    // way must only hide it, so that showing it again brings back the same text, caption, file
    // name and selection.
    for (const char* how : {"Close", "CloseTextWindow", "frame"}) {
        if (qstrcmp(how, "Close") == 0)
            Trigger(b.Window, "Exit1");
        else if (qstrcmp(how, "CloseTextWindow") == 0)
            b.Window.CloseTextWindow();
        else
            QVERIFY(b.Window.close());
        QVERIFY2(!b.Window.isVisible(), how);
        b.Window.ShowTextWindow();
        QVERIFY2(b.Window.isVisible(), how);
        QCOMPARE(b.Window.Text(), QString("line 1\r\nline 2"));
        QCOMPARE(b.Window.windowTitle(), QString("kept.txt"));
        QCOMPARE(b.Window.FileName(), b.Path("kept.txt"));
        QCOMPARE(b.Window.Memo1->textCursor().selectedText(), QString("ne"));
        QVERIFY(Item(b.Window, "MainMenuHelp")->isVisible());
    }
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open"})); // closing asks nothing
}

// Typing sets the modified state and a successful Save clears it, twice in a row, so the second
// round also shows that editing after a save counts again.
void TextWindowTest::modifiedState() {
    Bench b;
    b.OpenFile("m.txt", "abc");
    QVERIFY(!b.Window.IsModified());
    b.Window.ShowTextWindow();
    QVERIFY(QTest::qWaitForWindowActive(&b.Window));
    QTest::keyClicks(b.Window.Memo1, "typed");
    QVERIFY(b.Window.IsModified());
    QVERIFY(b.Window.Save1Click());
    QVERIFY(!b.Window.IsModified());
    QCOMPARE(ReadBytes(b.Path("m.txt")), QByteArray("typedabc"));
    // The cursor stands behind "typed", so Return splits the line there and the file gets CR LF
    // between the two parts.
    QTest::keyClick(b.Window.Memo1, Qt::Key_Return);
    QVERIFY(b.Window.IsModified());
    QVERIFY(b.Window.Save1Click());
    QCOMPARE(ReadBytes(b.Path("m.txt")), QByteArray("typed\r\nabc"));
}

void TextWindowTest::formCloseQuery_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QList<int>>("answers"); // to the question, then the file for Save As
    QTest::addColumn<QString>("saveAsTo");
    QTest::addColumn<bool>("mayClose");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QByteArray>("onDisk"); // the file's bytes afterwards
    const QByteArray old("old"), edited("*old");
    QTest::newRow("unmodified") << false << true << QList<int>() << "" << true << QStringList()
                                << old;
    QTest::newRow("No") << true << true << QList<int>{TPrompts::No} << "" << true
                        << QStringList({"message"}) << old;
    // Cancel and a box closed without a choice both keep the window from closing; No lets it close
    // and gives up the edits.
    QTest::newRow("Cancel") << true << true << QList<int>{TPrompts::Cancel} << "" << false
                            << QStringList({"message"}) << old;
    QTest::newRow("box closed") << true << true << QList<int>{TPrompts::NoButton} << "" << false
                                << QStringList({"message"}) << old;
    QTest::newRow("Yes saves") << true << true << QList<int>{TPrompts::Yes} << "" << true
                               << QStringList({"message"}) << edited;
    // Yes permits closing only if the text was really written, so a Save As that is cancelled or
    // fails holds the window open.
    QTest::newRow("Yes, Save As cancelled") << true << false << QList<int>{TPrompts::Yes} << ""
                                            << false << QStringList({"message", "save"}) << old;
    QTest::newRow("Yes, Save As fails")
        << true << false << QList<int>{TPrompts::Yes} << "nowhere/q.txt" << false
        << QStringList({"message", "save", "error"}) << old;
    // The edited text goes to q.txt, so f.txt, whose bytes the last column describes, still holds
    // the old text.
    QTest::newRow("Yes, Save As succeeds") << true << false << QList<int>{TPrompts::Yes} << "q.txt"
                                           << true << QStringList({"message", "save"}) << old;
}

void TextWindowTest::formCloseQuery() {
    QFETCH(bool, edited);
    QFETCH(bool, hasFile);
    QFETCH(QList<int>, answers);
    QFETCH(QString, saveAsTo);
    QFETCH(bool, mayClose);
    QFETCH(QStringList, asked);
    QFETCH(QByteArray, onDisk);
    Bench b;
    b.OpenFile("f.txt", "old");
    if (!hasFile)
        b.Window.SetAllText("old"); // the file name is emptied
    // The title is set after the text is loaded, since opening a file sets its own caption. The
    // question must show it when there is no file name.
    b.Window.SetTitle("Caption");
    // The edit comes last among the preparations because SetAllText resets the modified state.
    if (edited)
        b.Window.Memo1->insertPlainText("*");
    // Drops the entry left by opening the file, so the log holds only what the query itself asks.
    b.Prompts.Log.clear();
    for (int answer : answers)
        b.Prompts.ButtonAnswers << TPrompts::Button(answer);
    if (!saveAsTo.isEmpty())
        b.Prompts.FileAnswers << b.Path(saveAsTo);

    QCOMPARE(b.Window.FormCloseQuery(), mayClose);
    QCOMPARE(b.Prompts.Kinds(), asked);
    if (!asked.isEmpty()) {
        const TFakePrompts::Asked& question = b.Prompts.Log.first();
        QCOMPARE(question.MessageIcon, TPrompts::Icon::Warning);
        QCOMPARE(question.MessageButtons, TPrompts::Yes | TPrompts::No | TPrompts::Cancel);
        // The question names the full path when the window has a file and falls back to the
        // caption otherwise.
        QCOMPARE(question.Text, QString("File %1 has been modified. Save file?")
                                    .arg(hasFile ? b.Path("f.txt") : QString("Caption")));
    }
    QCOMPARE(ReadBytes(b.Path("f.txt")), onDisk);
    // The first condition also guards first(), since the unmodified row has no answers. Answering
    // No lets the window close but saves nothing, so the text still counts as modified.
    const bool saved = asked.size() > 0 && answers.first() == TPrompts::Yes && mayClose;
    QCOMPARE(b.Window.IsModified(), edited && !saved);
    QVERIFY(!b.Window.isVisible()); // the query itself neither shows nor hides the window
}

// Supplies main() with the application object that widgets need and runs the slots above. The
// include after it brings in the generated meta-object code, which is needed here because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TextWindowTest)
#include "textw_test.moc"
