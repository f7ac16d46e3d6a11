// ShowReport: the report file read back into the text window line by line.
#include <QDir>
#include <QPlainTextEdit>

#include "app/show_report.h"
#include "app_test_support.h"
#include "batch/run_files.h"
#include "core/zelk_error.h"

namespace {

void SetOutName(const QString& path) {
    zelk::OutName = QFile::encodeName(path).toStdString();
}

// The error that ShowReport raises, as "text" or "none".
QString ShowReportError() {
    try {
        zelk::ShowReport();
    } catch (const zelk::ZelkError& error) {
        return QString::fromStdString(error.Text());
    }
    return "none";
}

} // namespace

class ShowReportTest : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void replacesEditedText();
    void utf8LinesShownAsUtf8AndSavedAsTheyWere();
    void failures_data();
    void failures();
    void textWindowFull();
};

void ShowReportTest::lines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("shown"); // the text window's text, lines joined by CR LF
    const QByteArray x255(255, 'x');
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("no break after the last line")
        << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR alone") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF alone") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("empty lines") << QByteArray("\r\na\r\n\r\n\r\n")
                                 << QByteArray("\r\na\r\n\r\n\r\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray();
    QTest::newRow("255 characters") << x255 + "\r\nb\r\n" << x255 + "\r\nb\r\n";
    QTest::newRow("256 characters") << x255 + "y\r\nb\r\n" << x255 + "\r\nb\r\n";
    QTest::newRow("line end beyond the first read")
        << QByteArray(65535, 'x') + "\r\nb" << x255 + "\r\nb\r\n";
    QTest::newRow("byte 26 ends the data") << QByteArray("a\r\n\x1a"
                                                         "b\r\n")
                                           << QByteArray("a\r\n");
    QTest::newRow("8-bit characters") << QByteArray("20\xb0"
                                                    "C\r\n")
                                      << QByteArray("20\xb0"
                                                    "C\r\n");
}

void ShowReportTest::lines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, shown);
    TBench b;
    const QString report = b.Write("rim12.out", bytes);
    SetOutName(report);
    b.Text.SetHelpItemVisible(true);
    QCOMPARE(ShowReportError(), QString("none"));
    QCOMPARE(b.Text.Text(), QString::fromLatin1(shown));
    QCOMPARE(b.Text.windowTitle(), report);
    QVERIFY(b.Text.isVisible());
    QVERIFY(!b.HelpVisible());
    QVERIFY(!b.Text.IsModified());
}

// What the window held, edited and with a file of its own, goes without a question; Save then
// asks where to write, offering the report's name.
void ShowReportTest::replacesEditedText() {
    TBench b;
    b.Prompts.FileAnswers << b.Write("a.dat", "opened\r\n");
    b.Text.FileOpenClick();
    b.Text.Memo1->insertPlainText("edited ");
    const QString report = b.Write("rim12.out", "report\r\n");
    SetOutName(report);
    QCOMPARE(ShowReportError(), QString("none"));
    QCOMPARE(b.Text.Text(), QString("report\r\n"));
    QVERIFY(!b.Text.IsModified());
    QCOMPARE(b.Text.FileName(), QString());
    QCOMPARE(b.Prompts.Kinds(), QStringList{"open"});
    QVERIFY(!b.Text.Save1Click()); // the save dialog, cancelled
    QCOMPARE(b.Prompts.Log.last().Kind, QString("save"));
    QCOMPARE(b.Prompts.Log.last().Initial, report);
    QCOMPARE(ReadBytes(b.Path("a.dat")), QByteArray("opened\r\n"));
}

// A title typed in UTF-8 (a workbook's always is) is shown as its characters; a line that is no
// UTF-8 is shown byte for byte as before; saved again, every line has its bytes.
void ShowReportTest::utf8LinesShownAsUtf8AndSavedAsTheyWere() {
    TBench b;
    const QByteArray bytes = "AB \xd0\xa0\xd0\xbe\xd0\xb3\r\n"
                             "\xc3\x98"
                             "deg\xc3\xa5rden\r\n"
                             "20\xb0"
                             "C, \xc3\r\n"
                             "plain\r\n";
    SetOutName(b.Write("rim12.out", bytes));
    QCOMPARE(ShowReportError(), QString("none"));
    QCOMPARE(b.Text.Text(), QString::fromUtf8("AB \xd0\xa0\xd0\xbe\xd0\xb3\r\n"
                                              "\xc3\x98"
                                              "deg\xc3\xa5rden\r\n") +
                                QString::fromLatin1("20\xb0"
                                                    "C, \xc3\r\nplain\r\n"));
    b.Prompts.FileAnswers << b.Path("saved.out");
    QVERIFY(b.Text.SaveAs1Click());
    QCOMPARE(ReadBytes(b.Path("saved.out")), bytes);
}

void ShowReportTest::failures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("removed") << "rim12.out"
                             << "File not found";
    QTest::newRow("a directory") << "folder.out"
                                 << "File access denied";
}

// The caption already names the report; the text is as it was, and the window stays hidden.
void ShowReportTest::failures() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    TBench b;
    QVERIFY(QDir(b.Dir.path()).mkdir("folder.out"));
    b.Text.SetAllText("before\r\n");
    b.Text.SetHelpItemVisible(true);
    SetOutName(b.Path(name));
    QCOMPARE(ShowReportError(), text);
    QCOMPARE(b.Text.windowTitle(), b.Path(name));
    QCOMPARE(b.Text.Text(), QString("before\r\n"));
    QVERIFY(!b.Text.isVisible());
    QVERIFY(b.HelpVisible());
}

void ShowReportTest::textWindowFull() {
    TBench b;
    b.Text.SetCapacity(12);
    b.Text.SetHelpItemVisible(true);
    SetOutName(b.Write("rim12.out", "line1\r\nline2\r\nline3\r\n"));
    QCOMPARE(ShowReportError(), QString("Unable to insert a line"));
    QCOMPARE(b.Text.Text(), QString("line1\r\n"));
    QVERIFY(!b.Text.isVisible());
    QVERIFY(b.HelpVisible());
}

QTEST_MAIN(ShowReportTest)
#include "show_report_test.moc"
