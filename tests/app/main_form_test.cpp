// The main window and its commands, with every dialog answered through its prompts.
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include "app_test_support.h"
#include "batch/batch_run.h"
#include "support/workbook_fixture.h"

using zelk::TPrompts;

// Lets a button travel through the data tables: addColumn and QFETCH carry their values by way of
// Qt's meta-type system.
Q_DECLARE_METATYPE(TPrompts::Button)

namespace {

// Label and patterns alternate, parted by bars, three pairs in all. The string is compared whole,
// so the order of the pairs and of the patterns in them counts too.
const QString RunFileFilters =
    "Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|"
    "Spreadsheet Files (*.csv;*.tsv;*.xlsx;*.xlsm;*.ods)|*.csv;*.tsv;*.xlsx;*.xlsm;*.ods";

QByteArray WithBadNumber() {
    QByteArray bytes = TemplateBytes;
    bytes.replace("41.07", "4l.07");
    return bytes;
}

} // namespace

// Drives the main window the way a user does and then looks in three places: the log of prompts,
// the text window and the files on disk. Each test builds its own TBench, so no window, queued
// answer or file passes from one to the next. Answers are queued before the command that asks,
// because the command has finished by the time its click returns; a prompt with nothing queued
// counts as cancelled or closed. A slot named with _data fills the table for the slot it is named
// after, which then runs once per row.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void windowPlacement();
    void fonts();
    void picture();
    void tabOrderAndDefaultButton();
    void enterKey();

    void firstRunCancelled();
    void successfulRun();
    void cancelledAfterARun();
    void failedRun_data();
    void failedRun();
    void spreadsheetTable();
    void workbook();
    void columnChooser();
    void sheetChooser();
    void reportTooLargeForTheWindow();

    void newFile_data();
    void newFile();
    void newFileOverAReport();

    void exit_data();
    void exit();
    void closingTheMainWindowEndsTheApplication();
};

// The row's name is also the object name that controls() looks up. Places are relative to the
// parent: Label1 at 35, 8 inside Panel1 at 96, 36 lies at 131, 44 in the form. The ampersands mark
// the access keys and are part of the text compared.
void MainFormTest::controls_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Panel1") << "ZelkMainForm" << QRect(96, 36, 209, 85) << "";
    QTest::newRow("Label1") << "Panel1" << QRect(35, 8, 170, 55) << "Zelk 1.2";
    QTest::newRow("Label2") << "Panel1" << QRect(48, 64, 143, 14) << "Hornblende-plag thermometry";
    QTest::newRow("Image1") << "Panel1" << QRect(3, 3, 32, 32) << "";
    QTest::newRow("ButtonRunFile") << "ZelkMainForm" << QRect(33, 176, 89, 33) << "&Run File";
    QTest::newRow("ButtonNew") << "ZelkMainForm" << QRect(161, 176, 89, 33) << "&New file";
    QTest::newRow("ButtonExit") << "ZelkMainForm" << QRect(281, 176, 89, 33) << "E&xit";
}

void MainFormTest::controls() {
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    TBench b;
    // The search goes down through children of children, so the controls inside Panel1 are found
    // from the form as well. The check after it leaves the test on null, before anything is
    // dereferenced.
    auto* control = b.Main.findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), place);
    // A control that is neither a button nor a label has no caption to compare; its empty caption
    // in the table just fills the column.
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), caption);
}

void MainFormTest::windowPlacement() {
    TBench b;
    QCOMPARE(b.Main.windowTitle(), QString("Hornblende-Plagioclase"));
    b.Main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.Main));
    // Drawn offscreen the window has no frame: the outer size is the client area's.
    QCOMPARE(b.Main.frameGeometry(), QRect(155, 84, 410, 251));
    QCOMPARE(b.Main.Panel1->frameShape(), QFrame::Panel);
    QCOMPARE(b.Main.Panel1->frameShadow(), QFrame::Raised);
    QCOMPARE(b.Main.Panel1->lineWidth(), 2);
    // Showing the main window must not bring up the text window with it.
    QVERIFY(!b.Text.isVisible());
}

void MainFormTest::fonts() {
    TBench b;
    // family() gives back the name that was asked for, not that of the font found for it, so this
    // holds on a machine without Times New Roman too.
    QCOMPARE(b.Main.Label1->font().family(), QString("Times New Roman"));
    QCOMPARE(b.Main.Label2->font().family(), QString("Times New Roman"));
    // The sizes named, or smaller where the font standing in has no room for the text at them
    // (texts_fit_test holds the rule, and runs it with the DejaVu fonts alone too).
    QVERIFY(b.Main.Label1->font().pixelSize() <= 48);
    QVERIFY(b.Main.Label2->font().pixelSize() <= 11);
    // An exact size here, where the labels have upper bounds: the button's font is not made
    // smaller to fit.
    QCOMPARE(b.Main.ButtonRunFile->font().pixelSize(), 13);
    // Whatever font stands in for the named one, the texts fit their labels.
    for (QLabel* label : {b.Main.Label1, b.Main.Label2}) {
        // Metrics measure the font really drawn with, whichever was found. The object name in the
        // message tells which of the two labels overflowed.
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
        QVERIFY2(metrics.height() <= label->height(), qPrintable(label->objectName()));
    }
}

void MainFormTest::picture() {
    TBench b;
    const QPixmap picture = zelk::ZelkPicture();
    QCOMPARE(picture.size(), QSize(32, 32));
    QCOMPARE(b.Main.Image1->pixmap().size(), QSize(32, 32));
    QVERIFY(picture.toImage().colorCount() <= 256);
}

void MainFormTest::tabOrderAndDefaultButton() {
    TBench b;
    // The chain links widgets directly, including those that take no focus, so this also fails if
    // another widget comes between two of the buttons.
    QCOMPARE(b.Main.ButtonRunFile->nextInFocusChain(), b.Main.ButtonNew);
    QCOMPARE(b.Main.ButtonNew->nextInFocusChain(), b.Main.ButtonExit);
    QVERIFY(b.Main.ButtonExit->isDefault());
    QVERIFY(!b.Main.ButtonRunFile->isDefault());
    QVERIFY(!b.Main.ButtonNew->isDefault());
    b.Main.show();
    // No widget of the application has the focus until one of its windows is active, so the focus
    // can't be read any earlier.
    QVERIFY(QTest::qWaitForWindowActive(&b.Main));
    QCOMPARE(QApplication::focusWidget(), b.Main.ButtonRunFile);
}

// Enter clicks the button that has the focus, and Exit when none has it.
void MainFormTest::enterKey() {
    {
        TBench b;
        b.Main.show();
        QVERIFY(QTest::qWaitForWindowActive(&b.Main));
        b.Main.ButtonRunFile->setFocus();
        // No file is queued, so the open dialog is cancelled and the one trace of the command is
        // its entry in the log.
        QTest::keyClick(b.Main.ButtonRunFile, Qt::Key_Return);
        QCOMPARE(b.Prompts.Kinds(), QStringList{"open"});
        QVERIFY(b.Main.isVisible());
        b.Main.ButtonNew->setFocus();
        // New file asks before it keeps the template; Cancel puts it away again. The key is the
        // keypad's Enter this time, the one before was Return.
        b.Prompts.ButtonAnswers << TPrompts::Cancel;
        QTest::keyClick(b.Main.ButtonNew, Qt::Key_Enter);
        QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "message"}));
        QVERIFY(b.Main.isVisible());
    }
    {
        TBench b;
        b.Main.show();
        QVERIFY(QTest::qWaitForWindowActive(&b.Main));
        // With the focus taken off the button, the key goes to the form itself and reaches its
        // default button, Exit. Nothing has been edited, so the form closes without a question.
        b.Main.ButtonRunFile->clearFocus();
        QTest::keyClick(&b.Main, Qt::Key_Return);
        QVERIFY(!b.Main.isVisible());
        QVERIFY(b.Prompts.Log.isEmpty());
    }
}

void MainFormTest::firstRunCancelled() {
    TBench b;
    b.Main.ButtonRunFile->click();
    QCOMPARE(b.Prompts.Kinds(), QStringList{"open"});
    const auto& asked = b.Prompts.Log[0];
    QCOMPARE(asked.Filters, RunFileFilters);
    QCOMPARE(asked.Initial, QString());
    // The dialog lets through a name that does not exist, so it is the run that reports a missing
    // file, as failedRun shows.
    QVERIFY(!asked.MustExist);
    // A look is the state at the moment of a prompt: a letter for each enabled button (R, N, X) or
    // a dash for a disabled one, then whether the text window is shown or hidden.
    QCOMPARE(b.Prompts.Looks, QStringList{"--- hidden"}); // disabled while the dialog is up
    QVERIFY(b.ButtonsEnabled());
    QVERIFY(!b.Text.isVisible());
    QVERIFY(b.HelpVisible());
    // Cancelling leaves no file behind, not even an empty report.
    QCOMPARE(QDir(b.Dir.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(b.Main.OpenDialogFileName(), QString());
}

void MainFormTest::successfulRun() {
    TBench b;
    const QString data = b.Write("rim12.dat", TemplateBytes);
    b.RunFile(data);
    QCOMPARE(b.Prompts.Kinds(), QStringList{"open"});
    const QString report = b.Path("rim12.out");
    const QByteArray bytes = ReadBytes(report);
    QVERIFY(bytes.startsWith("Hornblende-plagioclase temperatures\r\n"
                             "from the equations in Quisteg & Sollat 1994\r\n\r\n"));
    QVERIFY(bytes.contains("amph 5264\r\n"));
    QCOMPARE(b.Text.windowTitle(), report);
    QCOMPARE(b.Text.Text(), QString::fromLatin1(bytes)); // line for line, each with its break
    QVERIFY(b.Text.isVisible());
    QVERIFY(!b.HelpVisible());
    QVERIFY(b.ButtonsEnabled());
    QVERIFY(!b.Text.IsModified());
    // The window's title names the report, but the report does not count as a file opened there;
    // the text window has no file of its own to save to.
    QCOMPARE(b.Text.FileName(), QString());
    // The data file's name is kept, and the next Run File offers it as the initial name.
    QCOMPARE(b.Main.OpenDialogFileName(), data);
}

void MainFormTest::cancelledAfterARun() {
    TBench b;
    const QString data = b.Write("rim12.dat", TemplateBytes);
    b.RunFile(data);
    const QString shown = b.Text.Text();
    const QString report = b.Path("rim12.out");
    WriteBytes(report, "left alone\r\n"); // a second run would write the report again

    b.Main.ButtonRunFileClick();
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "open"}));
    QCOMPARE(b.Prompts.Log[1].Initial, data);
    QCOMPARE(ReadBytes(report), QByteArray("left alone\r\n"));
    QCOMPARE(b.Text.Text(), shown);
    QCOMPARE(b.Text.windowTitle(), report);
    QVERIFY(b.Text.isVisible());
    // The run before hid the Help item. A cancelled command brings it back, although the report
    // stays on show.
    QVERIFY(b.HelpVisible());
    QVERIFY(b.ButtonsEnabled());
    QCOMPARE(b.Main.OpenDialogFileName(), data);
}

// A table runs as a data file, and a cell that is no number is shown with its column.
void MainFormTest::spreadsheetTable() {
    TBench b;
    // Semicolons part the cells because the comma serves as decimal sign: 41,07 stands for 41.07.
    // The header names thirteen columns, the sample's name and twelve numbers.
    const QByteArray header =
        "Sample;SiO2;TiO2;Al2O3;Cr2O3;Fe2O3;MgO_Amp;MnO;FeO;CaO;Na2O;K2O;XAb\r\n";
    const QString table = b.Write(
        "rim12.csv",
        header + "amph 5264;41,07;2,46;12,79;0;0;15,07;0,29;11,89;11,08;2,29;0,41;0,37\r\n");
    b.RunFile(table);
    QCOMPARE(b.Prompts.Kinds(), QStringList{"open"});
    // Compared byte for byte with the worked example's report, so the form in which the numbers
    // came in must leave no trace in the output.
    QCOMPARE(ReadBytes(b.Path("rim12.out")), ReadBytes(ZELK_SOURCE_DIR "/examples/amph5264.out"));
    QCOMPARE(b.Text.windowTitle(), b.Path("rim12.out"));

    const QString bad = b.Write(
        "bad.csv",
        header + "amph 5264;41,07;2,46;12,79;0;0;4l,07;0,29;11,89;11,08;2,29;0,41;0,37\r\n");
    b.RunFile(bad);
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "open", "error"}));
    QCOMPARE(b.Prompts.Log[2].Text, QString("Invalid numeric input"));
    QCOMPARE(b.Prompts.Log[2].Detail, QString("line 2, read \"4l,07\", column \"MgO_Amp\""));
}

// A workbook runs as a table, and a cell that is no number is shown with its sheet and cell.
void MainFormTest::workbook() {
    TBench b;
    // Builds a workbook of one sheet, a header row and a sample row, with the magnesium cell left
    // to the caller.
    auto workbook = [](const std::string& magnesium) {
        std::string cells;
        const char* header[] = {"Sample", "SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "MgO_Amp",
                                "MnO",    "FeO",  "CaO",  "Na2O",  "K2O",   "XAb"};
        for (const char* name : header)
            cells += std::string("<c t=\"inlineStr\"><is><t>") + name + "</t></is></c>";
        std::string row = "<c t=\"inlineStr\"><is><t>amph 5264</t></is></c>";
        // The empty string in the list marks the place of the magnesium. That cell is written as
        // text, the others as numbers, so the first run also shows that "15.07" held as text is
        // read as a number.
        for (const char* number : {"41.07", "2.46", "12.79", "0", "0", "", "0.29", "11.89", "11.08",
                                   "2.29", "0.41", "0.37"})
            row += *number ? std::string("<c><v>") + number + "</v></c>"
                           : "<c t=\"inlineStr\"><is><t>" + magnesium + "</t></is></c>";
        const std::string bytes =
            zelk::test::OneSheetWorkbook("<row>" + cells + "</row><row>" + row + "</row>");
        // The bytes are copied with their length given, since a workbook may hold zero bytes and
        // the string they come from ends with the lambda.
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    };
    b.RunFile(b.Write("rim12.xlsx", workbook("15.07")));
    QCOMPARE(b.Prompts.Kinds(), QStringList{"open"});
    QCOMPARE(ReadBytes(b.Path("rim12.out")), ReadBytes(ZELK_SOURCE_DIR "/examples/amph5264.out"));
    QCOMPARE(b.Text.windowTitle(), b.Path("rim12.out"));

    b.RunFile(b.Write("bad.xlsx", workbook("n.a.")));
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "open", "error"}));
    QCOMPARE(b.Prompts.Log[2].Text, QString("Invalid numeric input"));
    // MgO_Amp is the seventh column, hence G, and the sample stands in the row below the header,
    // hence 2.
    QCOMPARE(b.Prompts.Log[2].Detail, QString("cell Sheet1!G2, read \"n.a.\", column \"MgO_Amp\""));
}

// The Bishop Tuff table names five X(ab) columns: Run File asks which, offers the answer again
// for the same header, and Cancel shows the refusal as before.
void MainFormTest::columnChooser() {
    const QString realTable = ZELK_REALDATA_DIR "/hbl_plag_BishopTuff_JollesLange2019_pairs.csv";
    if (!QFile::exists(realTable))
        QSKIP("no real data beside the project");
    TBench b;
    // Runs on a copy, because the report is written beside the data file and must not land among
    // the real data.
    const QString table = b.Write("bt.csv", ReadBytes(realTable));
    const QStringList candidates = {"XAb_plag_sample_median", "XAb_plag_mean", "XAb_plag_min",
                                    "XAb_plag_max"};
    // A failed QCOMPARE returns from the function around it without a value, which a lambda
    // returning bool does not allow. The checks therefore sit in an inner lambda called on the
    // spot; if one fails, the outer one still gives its answer.
    b.Prompts.ColumnAnswers << [&](zelk::TColumnQuestion& question) {
        [&] {
            QCOMPARE(question.Text, QString("Several columns could be X(ab): "
                                            "XAb_plag_sample_median, XAb_plag_mean, "
                                            "XAb_plag_min, XAb_plag_max"));
            QCOMPARE(question.Fields.size(), 1);
            QCOMPARE(question.Fields[0].Name, QString("X(ab)"));
            // The standard deviation beside them is no candidate.
            QCOMPARE(question.Fields[0].Candidates, candidates);
            QCOMPARE(question.Fields[0].Chosen, 0);
            QVERIFY(question.Sheets.isEmpty());
        }();
        // Chosen is an index into Candidates: 0 was offered, 1 picks XAb_plag_mean. Returning true
        // accepts the question as it now stands.
        question.Fields[0].Chosen = 1;
        return true;
    };
    b.RunFile(table);
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "columns"}));
    QCOMPARE(b.Text.windowTitle(), b.Path("bt.out"));
    // The report of --map XAb=XAb_plag_mean.
    const QString mapped = b.Write("mapped.csv", ReadBytes(realTable));
    zelk::TTableOptions options;
    options.Columns = {{zelk::XAbField, "XAb_plag_mean"}};
    // The same table under another name, run with the column given outright and no question. Its
    // report goes to mapped.out and so leaves bt.out in place for the comparison.
    zelk::RunFile(mapped.toStdString(), {}, options);
    QCOMPARE(ReadBytes(b.Path("bt.out")), ReadBytes(b.Path("mapped.out")));

    // The next time the same header offers the column chosen; Cancel shows the refusal.
    int offered = -1;
    // Records what is offered before refusing. The starting value of -1 is no index, so it would
    // show that the question never came.
    b.Prompts.ColumnAnswers << [&](zelk::TColumnQuestion& question) {
        offered = question.Fields[0].Chosen;
        return false;
    };
    b.RunFile(table);
    QCOMPARE(offered, 1);
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "columns", "open", "columns", "error"}));
    // Entry 3 is the second column question and entry 4 the error after it: the refusal shows the
    // words the question had.
    QCOMPARE(b.Prompts.Log[4].Text, b.Prompts.Log[3].Text);
    QVERIFY(b.ButtonsEnabled());
}

// A workbook whose first sheet holds no header row: Run File offers the other sheets.
void MainFormTest::sheetChooser() {
    TBench b;
    QFile::copy(ZELK_SOURCE_DIR "/tests/ods/fixtures/rim12_sheets.ods", b.Path("rim12.ods"));
    b.Prompts.ColumnAnswers << [&](zelk::TColumnQuestion& question) {
        [&] {
            QCOMPARE(question.Sheets, QStringList({"README", "Data"}));
            // The second sheet, Data, is already chosen when the question comes, so accepting it
            // unchanged is enough. There are no fields to choose, as the question is about the
            // sheet alone.
            QCOMPARE(question.ChosenSheet, 1);
            QVERIFY(question.Fields.isEmpty());
        }();
        return true;
    };
    b.RunFile(b.Path("rim12.ods"));
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "columns"}));
    // The line breaks on both sides make this match a whole line, not "rim" inside a longer one.
    QVERIFY(ReadBytes(b.Path("rim12.out")).contains("\r\nrim\r\n"));
}

void MainFormTest::failedRun_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: no such file
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("reportWritten");
    QTest::newRow("malformed number") << "bad.dat" << WithBadNumber() << "Invalid numeric input"
                                      << "line 3, read \"4l.07\"" << true;
    QTest::newRow("missing file") << "none.dat" << QByteArray() << "File not found"
                                  << "" << false;
    QTest::newRow("missing directory") << "none/x.dat" << QByteArray() << "Invalid filename"
                                       << "" << false;
}

void MainFormTest::failedRun() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, detail);
    QFETCH(bool, reportWritten);
    TBench b;
    const QString data = bytes.isEmpty() ? b.Path(name) : b.Write(name, bytes);
    b.RunFile(data);
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "error"}));
    QCOMPARE(b.Prompts.Log[1].Text, text);
    QCOMPARE(b.Prompts.Log[1].Detail, detail);
    QCOMPARE(b.Prompts.Looks[1], QString("RNX hidden")); // enabled before the box comes
    QVERIFY(b.ButtonsEnabled());
    QVERIFY(!b.Text.isVisible());
    QVERIFY(b.HelpVisible());
    // The title the window had from the start: a run that fails does not put the report's name
    // there.
    QCOMPARE(b.Text.windowTitle(), QString("QV - Untitled"));
    // Drops the four characters of ".dat", so bad.dat gives bad.out. Every name in the table needs
    // an extension of that length.
    const QString report = data.chopped(4) + ".out";
    QCOMPARE(QFile::exists(report), reportWritten);

    // Mended at once: the next Run File runs it.
    QVERIFY(QDir().mkpath(QFileInfo(data).path()));
    // Replaces the bad file, or makes the missing one in the directory just created, with bytes
    // that run without error.
    WriteBytes(data, TemplateBytes);
    b.RunFile(data);
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "error", "open"}));
    // The name stays on offer after a failure, so a user who has mended the file need not look for
    // it again.
    QCOMPARE(b.Prompts.Log[2].Initial, data);
    QCOMPARE(b.Text.windowTitle(), report);
    QVERIFY(b.Text.Text().contains("amph 5264\r\n"));
    QVERIFY(!b.HelpVisible());
}

// The report is complete on disk; the window shows what it could take, and stays where it was.
void MainFormTest::reportTooLargeForTheWindow() {
    TBench b;
    // Far less than the report needs, so the window fills up partway through. The size on disk,
    // checked at the end, proves that the limit was really met.
    b.Text.SetCapacity(200);
    b.RunFile(b.Write("rim12.dat", TemplateBytes));
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "error"}));
    QCOMPARE(b.Prompts.Log[1].Text, QString("Unable to insert a line"));
    QCOMPARE(b.Prompts.Looks[1], QString("RNX hidden"));
    QVERIFY(b.Text.Text().startsWith("Hornblende-plagioclase temperatures\r\n"));
    QVERIFY(b.Text.Text().size() <= 200);
    // The title is already the report's, unlike after a failed run: here the run succeeded and it
    // was the showing that failed.
    QCOMPARE(b.Text.windowTitle(), b.Path("rim12.out"));
    QVERIFY(b.HelpVisible());
    QVERIFY(!b.Text.isVisible());
    QVERIFY(ReadBytes(b.Path("rim12.out")).size() > 200);
}

void MainFormTest::newFile_data() {
    QTest::addColumn<TPrompts::Button>("answer");
    QTest::addColumn<bool>("kept");
    QTest::newRow("OK") << TPrompts::Ok << true;
    QTest::newRow("Cancel") << TPrompts::Cancel << false;
    // Closing the box without a button gives NoButton, which has to act as Cancel does.
    QTest::newRow("box closed") << TPrompts::NoButton << false;
}

void MainFormTest::newFile() {
    QFETCH(TPrompts::Button, answer);
    QFETCH(bool, kept);
    TBench b;
    b.Prompts.ButtonAnswers << answer;
    b.Main.ButtonNew->click();
    QCOMPARE(b.Prompts.Kinds(), QStringList{"message"});
    const auto& asked = b.Prompts.Log[0];
    QCOMPARE(asked.MessageIcon, TPrompts::Icon::Information);
    QCOMPARE(asked.Text, QString("Edit this file and save it to disk before running"));
    QCOMPARE(asked.MessageButtons, TPrompts::Ok | TPrompts::Cancel);
    QCOMPARE(b.Prompts.Looks, QStringList{"RNX shown"}); // the template is up while it asks
    QCOMPARE(b.Text.windowTitle(), QString("NewFile.dat"));
    // The template was put in before the question, so Cancel has to empty the text and hide the
    // window again. The title stays NewFile.dat either way.
    QCOMPARE(b.Text.Text(), kept ? QString::fromLatin1(TemplateBytes) : QString());
    QCOMPARE(b.Text.isVisible(), kept);
    QVERIFY(b.HelpVisible());
    QVERIFY(!b.Text.IsModified());
    QCOMPARE(b.Text.FileName(), QString());
    // Showing the window later, even after Cancel, must change neither the title nor the Help
    // item.
    b.Text.ShowTextWindow();
    QVERIFY(b.HelpVisible());
    QCOMPARE(b.Text.windowTitle(), QString("NewFile.dat"));
}

void MainFormTest::newFileOverAReport() {
    TBench b;
    b.RunFile(b.Write("rim12.dat", TemplateBytes));
    b.Text.Memo1->insertPlainText("edited ");
    QVERIFY(b.Text.IsModified());
    b.Prompts.ButtonAnswers << TPrompts::Ok;
    b.Main.ButtonNewClick();
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "message"})); // no question about edits
    QCOMPARE(b.Text.Text(), QString::fromLatin1(TemplateBytes));
    QCOMPARE(b.Text.windowTitle(), QString("NewFile.dat"));
    QVERIFY(!b.Text.IsModified());
    // The run had hidden the Help item; the new file shows it again.
    QVERIFY(b.HelpVisible());
}

namespace {
// What the text window holds when the main window is closed. SavedEdits goes through the same
// steps as EditedFile and then saves, so there is nothing left to ask about.
enum class TextState { Untouched, Report, Template, EditedFile, EditedTemplate, SavedEdits };
enum class ClosedBy { ExitButton, Frame };
} // namespace
// Outside the unnamed namespace, because the macro specializes a template of Qt's, which must be
// done at global scope.
Q_DECLARE_METATYPE(TextState)
Q_DECLARE_METATYPE(ClosedBy)

void MainFormTest::exit_data() {
    QTest::addColumn<ClosedBy>("by");
    QTest::addColumn<TextState>("state");
    QTest::addColumn<QList<TPrompts::Button>>("answers");
    QTest::addColumn<QStringList>("asked"); // what Exit asks
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QByteArray>("fileAfter"); // a.dat, the file opened in the text window
    using B = TPrompts::Button;
    using L = QList<B>;
    const QByteArray opened = "opened\r\n";
    const QByteArray edited = "edited opened\r\n";
    // Both ways of closing get the same nine rows, eighteen in all: the frame must ask and refuse
    // just as the button does.
    for (ClosedBy by : {ClosedBy::ExitButton, ClosedBy::Frame}) {
        const char* how = by == ClosedBy::ExitButton ? "Exit: " : "frame: ";
        // Puts the way of closing before the name, as in "Exit: edits, Yes", to keep the row names
        // distinct. It returns the row by reference so that the values can be streamed into it.
        auto row = [how](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QString::fromLatin1(how) + name));
        };
        row("nothing shown") << by << TextState::Untouched << L{} << QStringList{} << true
                             << opened;
        row("report shown") << by << TextState::Report << L{} << QStringList{} << true << opened;
        row("template untouched") << by << TextState::Template << L{} << QStringList{} << true
                                  << opened;
        row("edits saved") << by << TextState::SavedEdits << L{} << QStringList{} << true << edited;
        row("edits, Yes") << by << TextState::EditedFile << L{B::Yes} << QStringList{"message"}
                          << true << edited;
        row("edits, No") << by << TextState::EditedFile << L{B::No} << QStringList{"message"}
                         << true << opened;
        row("edits, Cancel") << by << TextState::EditedFile << L{B::Cancel}
                             << QStringList{"message"} << false << opened;
        // No answer is queued, so the question counts as closed without a button. The main window
        // stays open, as after Cancel.
        row("edits, box closed") << by << TextState::EditedFile << L{} << QStringList{"message"}
                                 << false << opened;
        // The template has no file of its own, so Yes leads on to the save dialog. That one is
        // left unanswered, and a save that did not happen must keep the main window open.
        row("edited template, Yes, save cancelled")
            << by << TextState::EditedTemplate << L{B::Yes} << QStringList({"message", "save"})
            << false << opened;
    }
}

void MainFormTest::exit() {
    QFETCH(ClosedBy, by);
    QFETCH(TextState, state);
    QFETCH(QList<TPrompts::Button>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, ends);
    QFETCH(QByteArray, fileAfter);
    TBench b;
    // Written for every row, including those that never open it, so that the check of its content
    // at the end holds for all of them.
    const QString file = b.Write("a.dat", "opened\r\n");
    b.Main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.Main));

    switch (state) {
    case TextState::Untouched:
        break;
    case TextState::Report:
        b.RunFile(b.Write("rim12.dat", TemplateBytes));
        break;
    case TextState::Template:
    case TextState::EditedTemplate:
        b.Prompts.ButtonAnswers << TPrompts::Ok;
        b.Main.ButtonNewClick();
        break;
    case TextState::EditedFile:
    case TextState::SavedEdits:
        // The open command of the text window asks for a file, so the name must be waiting before
        // the call.
        b.Prompts.FileAnswers << file;
        b.Text.FileOpenClick();
        b.Text.ShowTextWindow();
        break;
    }
    if (state == TextState::EditedFile || state == TextState::EditedTemplate ||
        state == TextState::SavedEdits) {
        // A new cursor on the document stands at its start, wherever the window's own cursor is,
        // which makes "opened" into "edited opened" as the table expects.
        QTextCursor start(b.Text.Memo1->document());
        start.insertText("edited ");
    }
    if (state == TextState::SavedEdits)
        QVERIFY(b.Text.Save1Click());
    // Setting up the state may already have asked something. The length of the log at this point
    // separates those prompts from the ones that closing brings.
    const qsizetype before = b.Prompts.Log.size();

    // Assigned, not appended: the queue then holds this row's answers and nothing left over from
    // the set-up.
    b.Prompts.ButtonAnswers = answers;
    if (by == ClosedBy::ExitButton)
        b.Main.ButtonExit->click();
    else
        b.Main.close();

    QCOMPARE(b.Prompts.Kinds().mid(before), asked);
    if (!asked.isEmpty()) {
        const auto& question = b.Prompts.Log[before];
        QCOMPARE(question.MessageIcon, TPrompts::Icon::Warning);
        // The question names the open file by its full path. The template has no path, so there it
        // is the title.
        const QString name = state == TextState::EditedTemplate ? "NewFile.dat" : file;
        QCOMPARE(question.Text, QString("File %1 has been modified. Save file?").arg(name));
        QCOMPARE(question.MessageButtons, TPrompts::Yes | TPrompts::No | TPrompts::Cancel);
    }
    QCOMPARE(!b.Main.isVisible(), ends);
    QCOMPARE(ReadBytes(file), fileAfter);
}

// Start-up runs the event loop until the last window that counts is closed: the main window,
// whatever the text window shows. Closing the text window alone only hides it. Unsaved edits
// are asked about once, when the main window closes.
void MainFormTest::closingTheMainWindowEndsTheApplication() {
    TBench b;
    b.Main.show();
    b.RunFile(b.Write("rim12.dat", TemplateBytes));
    QVERIFY(QTest::qWaitForWindowExposed(&b.Text));
    // With the main window still open, closing the text window must not end the application, and
    // it can be shown again.
    b.Text.CloseTextWindow();
    b.Text.ShowTextWindow();
    QVERIFY(b.Main.isVisible());
    b.Text.Memo1->insertPlainText("edited ");
    b.Prompts.ButtonAnswers << TPrompts::No;

    // The event loop, as start-up runs it; a guard ends it if closing does not.
    bool ended = true;
    // Fires once the event loop is running. Clicking Exit before exec() would close the window
    // with no loop there to end.
    QTimer::singleShot(0, &b.Main, [&b] { b.Main.ButtonExit->click(); });
    // Exit code 1 and the flag tell this way out from a normal end, so a loop that will not stop
    // becomes a failure after 30 seconds, not a hang. The timer is tied to the form and goes with
    // it, so it can't write to the flag after the test has returned.
    QTimer::singleShot(30000, &b.Main, [&ended] {
        ended = false;
        QCoreApplication::exit(1);
    });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(ended);
    QCOMPARE(b.Prompts.Kinds(), QStringList({"open", "message"}));
}

// Supplies a main() with a QApplication, which widgets need before they are made. The moc file is
// included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
