#include "textw/textw.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "core/io_errors.h"
#include "core/utf8_text.h"
#include "core/zelk_error.h"
#include "textw/find_in_text.h"
#include "textw/replace_dialog.h"
#include "widgets/prompts.h"

namespace zelk {

TTextWForm* TextWForm = nullptr;

namespace {

const QString OpenFilters =
    QStringLiteral("Text Files (*.txt)|*.txt|Data Files (*.dat)|*.dat|Out Files (*.out)|*.out|"
                   "All Files (*.*)|*.*");
const QString SaveFilters =
    QStringLiteral("Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
const QString DefaultExtension = QStringLiteral("TXT");

const QString HelpPage = QStringLiteral("Datafile:  (a) Oxide list (Must not be altered)\r\n"
                                        " then pairs of lines:\r\n"
                                        "\r\n"
                                        "..(i) title string for analysis\r\n"
                                        "..(ii) oxide wt% list\r\n"
                                        "\r\n"
                                        "..last term in (ii) is X(ab) in plag\r\n"
                                        "\r\n"
                                        "file must end with  *");

// The state of a block that was UTF-8 when it was shown, and is saved so.
constexpr int Utf8Block = 1;
constexpr char16_t LineSeparator = 0x2028; // Shift+Enter and some pasted text: a line break too

std::string Utf8(const QString& text) {
    return text.toStdString();
}

ZelkError ErrorWithFile(const char* format, const QString& path) {
    return ZelkError(Utf8(QString::fromLatin1(format).arg(path)));
}

QByteArray FileName8(const QString& path) {
    return QFile::encodeName(path);
}

// Whole bytes, never through a text mode: a CR must reach the line-break rules below.
QByteArray ReadTextFile(const QString& path) {
    std::FILE* file = std::fopen(FileName8(path).constData(), "rb");
    if (!file)
        throw ErrorWithFile("Cannot open file %1", path);
    QByteArray bytes(TTextWForm::LoadLimit + 1, Qt::Uninitialized);
    const std::size_t got = std::fread(bytes.data(), 1, std::size_t(bytes.size()), file);
    const bool failed = std::ferror(file) != 0; // a directory opens, but cannot be read
    std::fclose(file);
    if (failed)
        throw ErrorWithFile("Cannot open file %1", path);
    if (qsizetype(got) > TTextWForm::LoadLimit)
        throw ZelkError("Text greater than 32K");
    bytes.truncate(qsizetype(got));
    return bytes;
}

// A device (a link to /dev/full, a terminal) has no contents to keep, and a file put in its
// place would be wrong: it is written to directly.
void WriteToDevice(const QString& path, const QByteArray& bytes) {
    std::FILE* file = std::fopen(FileName8(path).constData(), "wb");
    if (!file)
        throw ErrorWithFile("Cannot create file %1", path);
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file) ==
                         std::size_t(bytes.size());
    int code = written ? 0 : errno;
    if (std::fclose(file) != 0 && code == 0)
        code = errno;
    if (!written || code != 0)
        throw InOutErrorFor(code, Utf8(path));
}

// The text goes to a new file beside the old one, which it replaces only once all of it is
// written: a full disk, or any failure on the way, leaves the old file whole.
void WriteTextFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        WriteToDevice(path, bytes);
        return;
    }
    QSaveFile file(path);
    // Unbuffered, the failing write is the last call before errno is read.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw ErrorWithFile("Cannot create file %1", path);
    errno = 0;
    if (file.write(bytes) == bytes.size() && file.commit())
        return;
    // Going out of scope, the save file removes what it wrote.
    const int code = errno != 0 ? errno : EIO;
    throw InOutErrorFor(code, Utf8(path));
}

// A line of bytes is shown as UTF-8 when it is UTF-8 and not plain ASCII (the same either way),
// and is then saved as UTF-8 again; any other line byte for byte, each byte its own character.
bool IsUtf8Line(std::string_view bytes) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && IsUtf8(bytes);
}

QString TextOfLine(std::string_view bytes, bool utf8) {
    return utf8 ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
                : QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// The text of a file's bytes, each line read as IsUtf8Line says; `utf8Lines` gets the numbers
// of the lines read as UTF-8. Lines end at CR, LF or CR LF, and are joined by LF.
QString TextOfLines(const QByteArray& bytes, QList<qsizetype>& utf8Lines) {
    QString text;
    text.reserve(bytes.size());
    qsizetype line = 0;
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const std::string_view part(bytes.constData() + start, std::size_t(end - start));
        const bool utf8 = IsUtf8Line(part);
        text += TextOfLine(part, utf8);
        if (utf8)
            utf8Lines << line;
        if (end == bytes.size())
            break;
        text += QLatin1Char('\n');
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    return text;
}

// CR, LF and CR LF each end a line.
QString NormaliseLineBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The text control may hold characters that no byte stands for (typed or pasted); refusing to
// save them is better than writing another byte in their place. A line that was UTF-8 when it
// was shown is saved as UTF-8, so that a report saved again keeps its bytes.
QByteArray TextBytes(QPlainTextEdit& memo, const QString& path) {
    const QTextDocument& doc = *memo.document();
    QByteArray bytes;
    bytes.reserve(doc.characterCount() + doc.blockCount());
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block != doc.begin())
            bytes += "\r\n";
        const QString line = block.text();
        if (block.userState() == Utf8Block) {
            bytes += line.toUtf8().replace("\u2028", "\r\n");
            continue;
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char16_t c = line[i].unicode();
            if (c <= 0xFF) {
                bytes += char(c);
            } else if (c == LineSeparator) {
                bytes += "\r\n";
            } else {
                const bool pair = line[i].isHighSurrogate() && i + 1 < line.size() &&
                                  line[i + 1].isLowSurrogate();
                const char32_t code = pair ? QChar::surrogateToUcs4(line[i], line[i + 1]) : c;
                QTextCursor cursor(memo.document());
                cursor.setPosition(block.position() + int(i));
                cursor.setPosition(block.position() + int(i) + (pair ? 2 : 1),
                                   QTextCursor::KeepAnchor);
                memo.setTextCursor(cursor);
                ZelkError error(Utf8(QStringLiteral("Cannot save character U+%1 in file %2")
                                         .arg(QString::number(uint(code), 16)
                                                  .toUpper()
                                                  .rightJustified(4, QLatin1Char('0')),
                                              path)));
                error.Line = block.blockNumber() + 1;
                throw error;
            }
        }
    }
    return bytes;
}

// --- The text as the search sees it ---------------------------------------------------------
//
// The search works on 8-bit bytes with CR LF between lines, while the control counts a line
// break as one character. A character that no byte stands for (typed or pasted) becomes byte 0:
// no search text holds it (SearchText8 refuses one that would), so such a character is never
// taken for another, and as a delimiter it separates words as the bytes above 127 do.

char Byte8(char16_t c) {
    return c <= 0xFF ? char(c) : '\0';
}

bool IsLineBreak(char16_t c) {
    return c == QChar::ParagraphSeparator || c == LineSeparator;
}

// The search's copy of the whole text, made in one pass, and where its line breaks stand.
struct TMemoImage {
    std::string Bytes;
    std::vector<long> Breaks; // the control's position of each line break, ascending

    // The byte position of the control's position d.
    long ByteOf(long d) const {
        return d + long(std::lower_bound(Breaks.begin(), Breaks.end(), d) - Breaks.begin());
    }

    // The control's position of byte position b; between a CR and its LF counts as after both.
    long DocOf(long b) const {
        // Break k stands at bytes Breaks[k] + k and the one after; count those wholly before b.
        std::size_t lo = 0, hi = Breaks.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (Breaks[mid] + long(mid) + 2 <= b)
                lo = mid + 1;
            else
                hi = mid;
        }
        return b - long(lo);
    }
};

// The raw text is the document's own characters, a paragraph separator at each block boundary
// and no mark at its end, so its indexes are the control's positions; walking it is several
// times faster than walking the blocks.
TMemoImage ImageOf(const QTextDocument& doc) {
    const QString raw = doc.toRawText();
    TMemoImage image;
    std::string& bytes = image.Bytes;
    bytes.reserve(std::size_t(raw.size() + doc.blockCount()));
    bytes.resize(std::size_t(raw.size()));
    std::size_t at = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char16_t c = raw[i].unicode();
        if (IsLineBreak(c)) { // one character, two bytes
            image.Breaks.push_back(long(i));
            bytes.resize(bytes.size() + 1);
            bytes[at++] = '\r';
            bytes[at++] = '\n';
        } else {
            bytes[at++] = Byte8(c);
        }
    }
    return image;
}

// A text to find as bytes; none when it holds a character that no byte stands for (or byte 0,
// which stands for those in the text), since it cannot match anything in 8-bit text then.
std::optional<std::string> SearchText8(const QString& text) {
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == 0 || c > 0xFF)
            return std::nullopt;
        bytes += char(c);
    }
    return bytes;
}

// The selection as a short text: its bytes, line breaks as CR LF, at most the first 255.
std::string ShortText8(const QString& selected) {
    constexpr std::size_t MaxShortText = 255;
    std::string bytes;
    for (qsizetype i = 0; i < selected.size() && bytes.size() < MaxShortText; ++i) {
        const char16_t c = selected[i].unicode();
        if (IsLineBreak(c))
            bytes += "\r\n";
        else
            bytes += Byte8(c);
    }
    if (bytes.size() > MaxShortText)
        bytes.resize(MaxShortText);
    return bytes;
}

// Copy and cut hand over the characters as they stand: Qt's own plain-text conversion would
// turn a no-break space (byte 160) into a blank.
class TMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override {
        QString text = textCursor().selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        auto* data = new QMimeData;
        data->setText(text);
        return data;
    }
};

} // namespace

TTextWForm::TTextWForm(TPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), Prompts(&prompts) {
    CreateMemo();
    CreateMenus();
    CreateDialogs();
    PlaceWindow();
}

void TTextWForm::CreateMemo() {
    Memo1 = new TMemo(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Report columns line up only in a fixed-pitch font.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    if (QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) != 0) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(11);
    }
    Memo1->setFont(font);

    // Black on white, and the selection as visible without the focus as with it, so that a
    // match found from the find dialog stays marked while the dialog has the focus.
    QPalette palette = Memo1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
    }
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    Memo1->setPalette(palette);

    // Ctrl+X, Ctrl+C and Ctrl+V run the Edit menu's commands rather than the control's own.
    Memo1->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);
    setCentralWidget(Memo1);
}

void TTextWForm::CreateMenus() {
    struct Item {
        const char* Name;
        const char* Caption; // "-" is a separator line
        QKeySequence Shortcut;
        std::function<void()> Click;
    };
    auto addItems = [](QMenu* menu, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            const bool separator = qstrcmp(item.Caption, "-") == 0;
            QAction* action = separator ? menu->addSeparator()
                                        : menu->addAction(QString::fromLatin1(item.Caption));
            action->setObjectName(QString::fromLatin1(item.Name));
            action->setShortcut(item.Shortcut);
            if (item.Click)
                connect(action, &QAction::triggered, menu, item.Click);
        }
    };
    auto addMenu = [this](const char* name, const char* caption) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    addItems(addMenu("MainMenuFile", "&File"),
             {{"New1", "&New", {}, [this] { New1Click(); }},
              {"Open1", "&Open ...", {}, [this] { FileOpenClick(); }},
              {"Save1", "&Save", {}, [this] { Save1Click(); }},
              {"SaveAs1", "Save &As ...", {}, [this] { SaveAs1Click(); }},
              {"N1", "-", {}, {}},
              {"Exit1", "&Close", {}, [this] { FileExitClick(); }}});
    addItems(addMenu("MainMenuEdit", "&Edit"),
             {{"MainMenuEditCut", "Cu&t", QKeySequence(QStringLiteral("Ctrl+X")),
               [this] { MainMenuEditCutClick(); }},
              {"MainMenuEditCopy", "&Copy", QKeySequence(QStringLiteral("Ctrl+C")),
               [this] { MainMenuEditCopyClick(); }},
              {"MainMenuEditPaste", "&Paste", QKeySequence(QStringLiteral("Ctrl+V")),
               [this] { MainMenuEditPasteClick(); }},
              {"MainMenuEditClear", "C&lear", {}, [this] { MainMenuEditClearClick(); }}});
    addItems(addMenu("MainMenuSearch", "&Search"),
             {{"Find1", "&Find ...", {}, [this] { Find1Click(); }},
              {"FindNext1", "Find &Next", QKeySequence(Qt::Key_F3), [this] { FindNext1Click(); }},
              {"Replace1", "&Replace ...", {}, [this] { Replace1Click(); }}});

    MainMenuResults = addMenu("MainMenuResults", "&Results");
    addItems(
        MainMenuResults,
        {{"MainMenuResultsTable", "&Table and diagram...", QKeySequence(QStringLiteral("Ctrl+T")),
          [this] { emit ResultsTableClicked(); }},
         {"MainMenuResultsSaveTable", "Save ta&ble...", {}, [this] { emit SaveTableClicked(); }},
         {"MainMenuResultsSaveDiagram", "Save &diagram...", {}, [this] {
              emit SaveDiagramClicked();
          }}});
    SetResultsItemsEnabled(false);

    MainMenuHelp = menuBar()->addAction(QStringLiteral("&Help"));
    MainMenuHelp->setObjectName(QStringLiteral("MainMenuHelp"));
    MainMenuHelp->setVisible(false);
    connect(MainMenuHelp, &QAction::triggered, this, &TTextWForm::MainMenuHelpClick);
}

void TTextWForm::CreateDialogs() {
    FindDialog1 = new TFindDialog(this);
    ReplaceDialog1 = new TReplaceDialog(this);
    connect(FindDialog1, &TSearchDialog::ButtonPressed, this,
            [this](TSearchDialog::TButton) { Find(FindDialog1); });
    connect(ReplaceDialog1, &TSearchDialog::ButtonPressed, this,
            [this](TSearchDialog::TButton Button) {
                if (Button == TSearchDialog::TButton::FindNext)
                    Find(ReplaceDialog1);
                else
                    Replace(Button);
            });
}

void TTextWForm::PlaceWindow() {
    setWindowTitle(QStringLiteral("QV - Untitled"));
    // Not one of the windows whose closing ends the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(238, 122);
    resize(436, 241 + menuBar()->sizeHint().height()); // the client area below the menu bar
}

// --- Operations for the rest of the application ----------------------------------------------

void TTextWForm::SetTitle(const QString& title) {
    setWindowTitle(title);
}

void TTextWForm::TakeOverText() {
    CurrentFileName.clear();
    SaveDialogName = windowTitle();
}

void TTextWForm::ReplaceWholeText(const QString& text) {
    SetResultsItemsEnabled(false);
    Pending.clear();
    PendingLength = 0;
    PendingLines = 0;
    PendingUtf8Lines.clear();
    Memo1->setPlainText(NormaliseLineBreaks(text));
    Memo1->document()->setModified(false);
}

void TTextWForm::SetAllText(const QString& text) {
    TakeOverText();
    ReplaceWholeText(text);
}

void TTextWForm::ClearText() {
    TakeOverText();
    ReplaceWholeText(QString());
}

// The document takes one insertion per line far too slowly for a report of thousands of
// analyses, so the lines gather in Pending and go in together: when Pending is large, when
// anything reads or edits the text, when Memo1 gets an event, and once control is back in the
// event loop.
void TTextWForm::AppendLine(const QString& line) {
    Append(line, false);
}

void TTextWForm::Append(const QString& line, bool utf8) {
    const QTextDocument* doc = Memo1->document();
    // Text() counts a line break as two characters, the document as one.
    const qsizetype length = doc->characterCount() - 1 + doc->blockCount() - 1 + PendingLength;
    if (length + line.size() + 2 > TextCapacity) {
        FlushAppendedLines();
        throw ZelkError("Unable to insert a line");
    }
    TakeOverText();
    const bool endsWithBreak =
        Pending.isEmpty() ? doc->lastBlock().length() == 1 : Pending.endsWith(QLatin1Char('\n'));
    if (!FlushPosted) {
        FlushPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FlushPosted = false;
                FlushAppendedLines();
            },
            Qt::QueuedConnection);
    }
    if (Pending.isEmpty())
        PendingFirstBlock = doc->blockCount() - (endsWithBreak ? 1 : 0);
    ++PendingLines;
    if (endsWithBreak) {
        Pending += line;
        Pending += QLatin1Char('\n');
    } else {
        Pending += QLatin1Char('\n');
        Pending += line;
    }
    PendingLength += line.size() + 2;
    if (utf8)
        PendingUtf8Lines << PendingLines - 1;
    if (Pending.size() >= 4096)
        FlushAppendedLines();
}

void TTextWForm::FlushAppendedLines() const {
    if (Pending.isEmpty())
        return;
    QTextDocument* doc = Memo1->document();
    const bool modified = doc->isModified(); // the lines of a report are already on disk
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false); // nor are they undone
    // The caret and the selection stay where they were, so that a report is shown from its
    // top and a search after it starts there, not at the end of what was appended.
    const QTextCursor caret = Memo1->textCursor();
    const int anchor = caret.anchor(), position = caret.position();
    // Taken before inserting: the insertion sends the control events (an input method's query
    // when it has the focus), and this filter would insert the same lines again from them.
    const QString lines = NormaliseLineBreaks(Pending);
    const int firstBlock = PendingFirstBlock;
    const QList<qsizetype> utf8Lines = std::exchange(PendingUtf8Lines, {});
    Pending.clear();
    PendingLength = 0;
    PendingLines = 0;
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines);
    for (const qsizetype line : utf8Lines)
        doc->findBlockByNumber(firstBlock + int(line)).setUserState(Utf8Block);
    QTextCursor restored(doc);
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    Memo1->setTextCursor(restored);
    doc->setUndoRedoEnabled(undo);
    doc->setModified(modified);
}

void TTextWForm::AppendLineBytes(std::string_view bytes) {
    const bool utf8 = IsUtf8Line(bytes);
    Append(TextOfLine(bytes, utf8), utf8);
}

void TTextWForm::SetHelpItemVisible(bool visible) {
    MainMenuHelp->setVisible(visible);
}

void TTextWForm::SetResultsItemsEnabled(bool enabled) {
    for (QAction* item : MainMenuResults->actions())
        item->setEnabled(enabled);
}

void TTextWForm::ShowTextWindow() {
    FlushAppendedLines();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TTextWForm::CloseTextWindow() {
    FileExitClick();
}

bool TTextWForm::IsModified() const {
    return Memo1->document()->isModified();
}

bool TTextWForm::FormCloseQuery() {
    FlushAppendedLines();
    if (!IsModified())
        return true;
    const QString name = CurrentFileName.isEmpty() ? windowTitle() : CurrentFileName;
    switch (Prompts->Message(TPrompts::Icon::Warning, QStringLiteral("Warning"),
                             QStringLiteral("File %1 has been modified. Save file?").arg(name),
                             TPrompts::Yes | TPrompts::No | TPrompts::Cancel)) {
    case TPrompts::Yes:
        return Save1Click();
    case TPrompts::No:
        return true;
    default:
        return false;
    }
}

QString TTextWForm::Text() const {
    FlushAppendedLines();
    const QTextDocument& doc = *Memo1->document();
    QString text;
    text.reserve(doc.characterCount() + doc.blockCount());
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block != doc.begin())
            text += QLatin1String("\r\n");
        text += block.text();
    }
    text.replace(QChar(LineSeparator), QLatin1String("\r\n"));
    return text;
}

// --- File commands ---------------------------------------------------------------------------

void TTextWForm::New1Click() {
    ReplaceWholeText(QString());
    CurrentFileName.clear();
    setWindowTitle(QStringLiteral("Untitled"));
}

void TTextWForm::FileOpenClick() {
    FlushAppendedLines();
    const QString chosen = Prompts->OpenFileName(OpenFilters, CurrentFileName, true);
    if (chosen.isEmpty())
        return;
    try {
        const QByteArray bytes = ReadTextFile(chosen);
        QList<qsizetype> utf8Lines;
        ReplaceWholeText(TextOfLines(bytes, utf8Lines));
        for (const qsizetype line : utf8Lines)
            Memo1->document()->findBlockByNumber(int(line)).setUserState(Utf8Block);
        setWindowTitle(QFileInfo(chosen).fileName());
        CurrentFileName = chosen;
    } catch (const ZelkError& error) {
        ShowErrorBox(*Prompts, error);
    }
}

void TTextWForm::WriteTextTo(const QString& path) {
    WriteTextFile(path, TextBytes(*Memo1, path));
    Memo1->document()->setModified(false);
}

bool TTextWForm::Save1Click() {
    FlushAppendedLines();
    if (CurrentFileName.isEmpty())
        return SaveAs1Click();
    try {
        WriteTextTo(CurrentFileName);
        return true;
    } catch (const ZelkError& error) {
        ShowErrorBox(*Prompts, error);
        return false;
    }
}

bool TTextWForm::SaveAs1Click() {
    FlushAppendedLines();
    const QString chosen = Prompts->SaveFileName(SaveFilters, DefaultExtension, SaveDialogName);
    if (chosen.isEmpty())
        return false;
    SaveDialogName = chosen;
    try {
        WriteTextTo(chosen);
    } catch (const ZelkError& error) {
        ShowErrorBox(*Prompts, error);
        return false;
    }
    setWindowTitle(QFileInfo(chosen).fileName());
    CurrentFileName = chosen;
    return true;
}

void TTextWForm::FileExitClick() {
    close();
}

// --- Edit commands and the Help page ---------------------------------------------------------

void TTextWForm::MainMenuEditCutClick() {
    FlushAppendedLines();
    QGuiApplication::clipboard()->clear();
    Memo1->cut();
}

void TTextWForm::MainMenuEditCopyClick() {
    FlushAppendedLines();
    QGuiApplication::clipboard()->clear();
    Memo1->copy();
}

void TTextWForm::MainMenuEditPasteClick() {
    FlushAppendedLines();
    Memo1->paste();
}

void TTextWForm::MainMenuEditClearClick() {
    FlushAppendedLines();
    if (Prompts->Message(TPrompts::Icon::Warning, QStringLiteral("Warning"),
                         QStringLiteral("Text will be deleted. Continue?"),
                         TPrompts::Yes | TPrompts::No) == TPrompts::Yes)
        ReplaceWholeText(QString());
}

void TTextWForm::MainMenuHelpClick() {
    Prompts->Message(TPrompts::Icon::Information, QStringLiteral("Information"), HelpPage,
                     TPrompts::Ok);
}

// --- Find and replace -----------------------------------------------------------------------

void TTextWForm::Find1Click() {
    FlushAppendedLines();
    FindDialog1->ShowAndRaise();
}

void TTextWForm::FindNext1Click() {
    FlushAppendedLines();
    Find(FindDialog1);
}

void TTextWForm::Replace1Click() {
    FlushAppendedLines();
    ReplaceDialog1->ShowAndRaise();
}

void TTextWForm::Find(TSearchDialog* Sender) {
    FlushAppendedLines();
    if (!FindInMemo(Sender->FindText(), Sender->Options()))
        ShowNotFound(Sender->FindText());
}

void TTextWForm::Replace(TSearchDialog::TButton Button) {
    FlushAppendedLines();
    const QString findText = ReplaceDialog1->FindText();
    const QString replaceText = ReplaceDialog1->ReplaceText();
    const TSearchOptions options = ReplaceDialog1->Options();
    // Replacing puts the caret right after the new text, where the next search starts.
    auto replaceSelection = [this, &replaceText] {
        QTextCursor cursor = Memo1->textCursor();
        cursor.insertText(replaceText);
        Memo1->setTextCursor(cursor);
    };

    // Whatever was selected is replaced when it is the text to find, in any case and even
    // inside a longer word: it is usually the match that Find Next selected.
    const std::optional<std::string> pattern = SearchText8(findText);
    if (pattern && SameTextIgnoringCase(ShortText8(Memo1->textCursor().selectedText()), *pattern))
        replaceSelection();
    const bool found = FindInMemo(findText, options);
    if (found && Button == TSearchDialog::TButton::ReplaceAll)
        ReplaceMatchAndAllAfterIt(*pattern, replaceText, options);
    if (!found && Button == TSearchDialog::TButton::Replace)
        ShowNotFound(findText);
}

// Replace All, with the selected match as its first: each search starts right after the text
// just inserted, where the text is still as it was, so the matches are those of the unchanged
// text, each searched from the end of the one before. Finding them all in one copy of the text
// keeps Replace All fast on a large report, where a fresh copy per match would take minutes.
void TTextWForm::ReplaceMatchAndAllAfterIt(const std::string& P, const QString& ReplaceText,
                                           const TSearchOptions& Options) {
    QTextDocument* doc = Memo1->document();
    TMemoImage image = ImageOf(*doc);
    const auto* T = reinterpret_cast<const unsigned char*>(image.Bytes.c_str());
    const long L = long(image.Bytes.size());
    const long n = long(P.size());
    std::vector<long> matches{image.ByteOf(Memo1->textCursor().selectionStart())};
    while (const std::optional<long> p = ScanTextBuffer(T, L, matches.back() + n, 0, P, Options))
        matches.push_back(*p);

    // From the last to the first, so that the positions still to be replaced do not move.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        edit.setPosition(int(image.DocOf(*match)));
        edit.setPosition(int(image.DocOf(*match + n)), QTextCursor::KeepAnchor);
        edit.insertText(ReplaceText);
    }
    edit.endEditBlock();
    // The caret stands right after the last text inserted, as after each single replacement.
    const long shift = long(matches.size() - 1) * (long(ReplaceText.size()) - n);
    QTextCursor caret(doc);
    caret.setPosition(int(image.DocOf(matches.back()) + shift + ReplaceText.size()));
    Memo1->setTextCursor(caret);
    Memo1->ensureCursorVisible();
}

bool TTextWForm::FindInMemo(const QString& P, const TSearchOptions& Options) {
    if (P.isEmpty())
        return false; // before the copy of the text is made
    const std::optional<std::string> pattern = SearchText8(P);
    if (!pattern)
        return false;
    TMemoImage image = ImageOf(*Memo1->document());
    QTextCursor cursor = Memo1->textCursor();
    const long S = image.ByteOf(cursor.selectionStart());
    const long N = image.ByteOf(cursor.selectionEnd()) - S;
    const std::optional<long> p = zelk::FindInMemo(std::move(image.Bytes), S, N, *pattern, Options);
    if (!p)
        return false;
    cursor.setPosition(int(image.DocOf(*p)));
    cursor.setPosition(int(image.DocOf(*p + long(pattern->size()))), QTextCursor::KeepAnchor);
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
    return true;
}

void TTextWForm::ShowNotFound(const QString& FindText) {
    Prompts->Message(
        TPrompts::Icon::Plain, QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
        QStringLiteral("Cannot find \"") + FindText + QStringLiteral("\"."), TPrompts::Ok);
}

bool TTextWForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 || watched == Memo1->viewport())
        FlushAppendedLines(); // whatever the control is about to do, it sees every line
    if (watched == Memo1 && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination pressed = key->keyCombination();
        for (const char* shortcut : {"Ctrl+X", "Ctrl+C", "Ctrl+V"})
            if (QKeySequence(QString::fromLatin1(shortcut)) == QKeySequence(pressed)) {
                event->ignore(); // not the control's: the menu's short cut then runs
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zelk
