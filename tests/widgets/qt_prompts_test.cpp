// The Qt dialogs and boxes as set up before they run: filters, names, captions, icons, buttons.
#include <algorithm>

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "core/zelk_error.h"
#include "support/fake_prompts.h"
#include "widgets/qt_prompts.h"

using zelk::TPrompts;
using zelk::TQtPrompts;

// Checks the Qt dialogs as they are built, reading their properties without running them, so no
// test waits for a user. The static Make functions of TQtPrompts return a dialog ready to run, and
// helpers such as QtNameFilters and AddDefaultExtension work on strings alone. ShowErrorBox is
// tried through a fake that logs what it is asked to show. The column chooser goes both ways: a
// question fills the combo boxes, and ChosenColumns writes the selection back into it.
class QtPromptsTest : public QObject {
    Q_OBJECT

private slots:
    void nameFilters_data();
    void nameFilters();
    void defaultExtension_data();
    void defaultExtension();
    void fileDialogs();
    void messageBox_data();
    void messageBox();
    void errorBox();
    void errorBoxOfAnError();
    void columnChooser();
};

void QtPromptsTest::nameFilters_data() {
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("qt");
    // The input alternates label and patterns, split by "|", while Qt wants one string for each
    // filter with its patterns in parentheses. "*.*" has to become "*", since as a wildcard it
    // asks for a dot in the name.
    QTest::newRow("text window's open dialog")
        << "Text Files (*.txt)|*.txt|Data Files (*.dat)|*.dat|Out Files (*.out)|*.out|"
           "All Files (*.*)|*.*"
        << QStringList(
               {"Text Files (*.txt)", "Data Files (*.dat)", "Out Files (*.out)", "All Files (*)"});
    QTest::newRow("label without patterns") << "Reports|*.out" << QStringList({"Reports (*.out)"});
    // Semicolons between patterns become blanks, and the label's own parentheses are replaced, not
    // followed by a second pair.
    QTest::newRow("several patterns")
        << "Data (*.dat;*.txt)|*.dat;*.txt" << QStringList({"Data (*.dat *.txt)"});
    QTest::newRow("Run File's open dialog")
        << "Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|"
           "Spreadsheet Files (*.csv;*.tsv;*.xlsx;*.xlsm)|*.csv;*.tsv;*.xlsx;*.xlsm"
        << QStringList({"Data Files (*.dat)", "Text Files (*.txt)",
                        "Spreadsheet Files (*.csv *.tsv *.xlsx *.xlsm)"});
    // No filters at all must give an empty list, not a list holding one blank filter.
    QTest::newRow("empty") << "" << QStringList();
}

void QtPromptsTest::nameFilters() {
    QFETCH(QString, filters);
    QFETCH(QStringList, qt);
    QCOMPARE(TQtPrompts::QtNameFilters(filters), qt);
}

void QtPromptsTest::defaultExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("typed without extension") << "/home/u/data"
                                             << "/home/u/data.TXT";
    QTest::newRow("with extension") << "/home/u/data.dat"
                                    << "/home/u/data.dat";
    // Only a dot after the last slash counts as an extension; the one in "u.v" must not stop
    // ".TXT" from being added.
    QTest::newRow("dot only in a directory") << "/home/u.v/data"
                                             << "/home/u.v/data.TXT";
    // An empty name means that the dialog was cancelled and has to stay empty; with an extension
    // added it would pass for a file called ".TXT".
    QTest::newRow("cancelled") << ""
                               << "";
}

void QtPromptsTest::defaultExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // The extension is handed over without its dot and added in the case given.
    QCOMPARE(TQtPrompts::AddDefaultExtension(chosen, "TXT"), written);
}

void QtPromptsTest::fileDialogs() {
    const QString filters = "Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
    auto save = TQtPrompts::MakeSaveDialog(filters, "/tmp/NewFile.dat", nullptr);
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    // With this option Qt accepts the name of an existing file without a question, so asking about
    // an overwrite is up to the caller.
    QVERIFY(save->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(save->nameFilters(),
             QStringList({"Data Files (*.dat)", "Text Files (*.txt)", "All Files (*)"}));
    QCOMPARE(save->selectedNameFilter(), QString("Data Files (*.dat)"));
    // The directory comes from the suggested path, "/tmp/NewFile.dat" without its file name.
    QCOMPARE(save->directory().absolutePath(), QString("/tmp"));

    // The third argument says whether the file must exist: true gives ExistingFile, false lets the
    // user type a new name.
    auto open = TQtPrompts::MakeOpenDialog(filters, "", true, nullptr);
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(TQtPrompts::MakeOpenDialog(filters, "", false, nullptr)->fileMode(),
             QFileDialog::AnyFile);
}

void QtPromptsTest::messageBox_data() {
    // Enumerations travel as int, so that the data columns need no metatype declared for them.
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("qtIcon");
    QTest::addColumn<int>("qtButtons");
    // The buttons of TPrompts are flags joined with |, and each has to be translated into Qt's own
    // flag.
    QTest::newRow("warning, Yes No")
        << int(TPrompts::Icon::Warning) << (TPrompts::Yes | TPrompts::No)
        << int(QMessageBox::Warning) << int(QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("information, OK Cancel")
        << int(TPrompts::Icon::Information) << (TPrompts::Ok | TPrompts::Cancel)
        << int(QMessageBox::Information) << int(QMessageBox::Ok | QMessageBox::Cancel);
    QTest::newRow("plain, OK") << int(TPrompts::Icon::Plain) << int(TPrompts::Ok)
                               << int(QMessageBox::NoIcon) << int(QMessageBox::Ok);
}

void QtPromptsTest::messageBox() {
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, qtIcon);
    QFETCH(int, qtButtons);
    // The text carries a carriage return and markup on purpose, for the two checks on text and
    // format below.
    auto box = TQtPrompts::MakeMessageBox(TPrompts::Icon(icon), "Title", "one\r\n<b>two</b>",
                                          buttons, nullptr);
    QCOMPARE(box->windowTitle(), QString("Title"));
    QCOMPARE(box->text(), QString("one\n<b>two</b>"));
    // Qt's default format guesses from the content and would show "two" in bold; as plain text the
    // tags stay readable, which matters for messages that quote file content.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(int(box->icon()), qtIcon);
    QCOMPARE(int(box->standardButtons()), qtButtons);
}

void QtPromptsTest::errorBox() {
    auto box = TQtPrompts::MakeErrorBox("Cannot open file /x/y.txt", "line 3", nullptr);
    QCOMPARE(box->windowTitle(), QString("Zelk.EXE"));
    // The box adds the full stop itself; the detail is shown as given.
    QCOMPARE(box->text(), QString("Cannot open file /x/y.txt."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    QCOMPARE(box->informativeText(), QString("line 3"));
    // These are the object names that Qt gives the labels inside a QMessageBox. The informative
    // label exists only while there is informative text, so this part needs a box with a detail.
    auto* main = box->findChild<QLabel*>("qt_msgbox_label");
    auto* detail = box->findChild<QLabel*>("qt_msgbox_informativelabel");
    QVERIFY(main && detail);
    // QFontInfo gives the size really in use; QFont::pixelSize is -1 for a font set in points.
    QVERIFY(QFontInfo(detail->font()).pixelSize() < QFontInfo(main->font()).pixelSize());

    QCOMPARE(TQtPrompts::MakeErrorBox("Disk full", "", nullptr)->informativeText(), QString());
}

void QtPromptsTest::errorBoxOfAnError() {
    TFakePrompts prompts;
    zelk::ZelkError error("Invalid numeric input");
    error.Line = 3;
    error.HasOffending = true;
    // A lone B5 byte cannot be decoded as UTF-8. The text is expected to fall back to one
    // character for each byte, which makes it U+00B5, the micro sign.
    error.Offending = "41,07\xB5"; // a byte of the data file that is not UTF-8
    zelk::ShowErrorBox(prompts, error);
    QCOMPARE(prompts.Log.size(), 1);
    // No full stop here: the fake receives the bare message, and the stop is added where the real
    // box is made.
    QCOMPARE(prompts.Log[0].Text, QString("Invalid numeric input"));
    QCOMPARE(prompts.Log[0].Detail, QString::fromUtf8("line 3, read \"41,07\u00b5\""));
}

void QtPromptsTest::columnChooser() {
    zelk::TColumnQuestion question;
    question.Text = "Several columns could be X(ab): XAb_mean, XAb_median";
    // Each field has its label, the candidate columns and the index of the chosen one. X(ab)
    // starts at 1, its second candidate; -1 means that none is chosen yet, and the combo box then
    // shows the first.
    question.Fields = {{"X(ab)", {"XAb_mean", "XAb_median"}, 1}, {"MgO", {"MgO", "MgO_Amp"}, -1}};
    question.Sheets = {"Notes", "Data"};
    question.ChosenSheet = 1;
    const auto dialog = zelk::TQtPrompts::MakeColumnDialog(question, nullptr);
    QCOMPARE(dialog->windowTitle(), QString("Zelk.EXE"));
    auto* xab = dialog->findChild<QComboBox*>("ColumnForX(ab)");
    auto* mgo = dialog->findChild<QComboBox*>("ColumnForMgO");
    auto* sheet = dialog->findChild<QComboBox*>("Sheet");
    QVERIFY(xab && mgo && sheet);
    QCOMPARE(xab->count(), 2);
    QCOMPARE(xab->currentText(), QString("XAb_median"));
    QCOMPARE(mgo->currentText(), QString("MgO"));
    QCOMPARE(sheet->currentText(), QString("Data"));
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    // The label is looked up by its text, which again gains a full stop.
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == "Several columns could be X(ab): XAb_mean, XAb_median.";
    }));
    // Every new index differs from the one in the question (1 to 0, -1 to 1, 1 to 0), so a
    // ChosenColumns that left a field alone would be noticed.
    xab->setCurrentIndex(0);
    mgo->setCurrentIndex(1);
    sheet->setCurrentIndex(0);
    zelk::TQtPrompts::ChosenColumns(*dialog, question);
    QCOMPARE(question.Fields[0].Chosen, 0);
    QCOMPARE(question.Fields[1].Chosen, 1);
    QCOMPARE(question.ChosenSheet, 0);
    // A text table has no sheets to choose.
    question.Sheets.clear();
    QVERIFY(!zelk::TQtPrompts::MakeColumnDialog(question, nullptr)->findChild<QComboBox*>("Sheet"));
}

// Provides main with the application object that widgets need before they can be created. The moc
// file is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(QtPromptsTest)
#include "qt_prompts_test.moc"
