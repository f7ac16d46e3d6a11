// The analytical errors' dialog: its lines from the choices, its refusals, what it gives back.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "widgets/draw_choices_dialog.h"

using zelk::TDrawChoices;
using zelk::TDrawChoicesDialog;

// Checks the dialog without running it, by filling its line edits and reading back its state. The
// choices given at construction, a σ text with the number of draws and the seed, are spread over
// the widgets, and Choices puts them together again. Each edit must bring Valid, the OK button and
// the problem label into step. Qt Test runs the private slots, and a slot ending in _data supplies
// the rows for the slot of the same name.
class DrawChoicesDialogTest : public QObject {
    Q_OBJECT

private slots:
    void linesFromTheChoices();
    void refusesWhatIsNoSigma_data();
    void refusesWhatIsNoSigma();
};

void DrawChoicesDialogTest::linesFromTheChoices() {
    // The later SiO2=0.3 overrides the 1 % that "oxides" gives it, while K2O keeps the 1 %.
    TDrawChoicesDialog dialog({"oxides=1% SiO2=0.3 XAb=0.02 P=0.5", 500, 9});
    auto line = [&](const char* field) {
        return dialog.findChild<QLineEdit*>(QStringLiteral("Sigma") + field)->text();
    };
    QCOMPARE(line("SiO2"), QStringLiteral("0.3"));
    QCOMPARE(line("K2O"), QStringLiteral("1%"));
    QCOMPARE(line("XAb"), QStringLiteral("0.02"));
    QCOMPARE(line("P"), QStringLiteral("0.5"));
    QCOMPARE(dialog.DrawsBox->value(), 500);
    QCOMPARE(dialog.SeedEdit->text(), QStringLiteral("9"));
    // Lines emptied give no σ; the rest comes back in the runner's words.
    for (QLineEdit* edit : dialog.SigmaEdits)
        edit->clear();
    // Blanks around the number must not reach the text given back. The edits count from 0, so 0 is
    // SiO2 and 11 is XAb, unlike the oxide table, whose slots start at 1.
    dialog.SigmaEdits[0]->setText(" 0.4 ");
    dialog.SigmaEdits[11]->setText("3%");
    QVERIFY(dialog.Valid());
    QCOMPARE(dialog.Choices(), (TDrawChoices{"SiO2=0.4 XAb=3%", 500, 9}));
}

void DrawChoicesDialogTest::refusesWhatIsNoSigma_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("a number") << 0 << "0.5" << true;
    QTest::newRow("per cent") << 5 << "2%" << true;
    QTest::newRow("zero") << 12 << "0" << true;
    QTest::newRow("negative") << 0 << "-1" << false;
    QTest::newRow("a word") << 3 << "abc" << false;
    // The decimal point is required whatever the user's locale.
    QTest::newRow("a decimal comma") << 3 << "0,5" << false;
    QTest::newRow("per cent twice") << 11 << "2%%" << false;
}

void DrawChoicesDialogTest::refusesWhatIsNoSigma() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    TDrawChoicesDialog dialog({});
    dialog.SigmaEdits[std::size_t(field)]->setText(text);
    QCOMPARE(dialog.Valid(), valid);
    QCOMPARE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled(), valid);
    QCOMPARE(dialog.Problem->text().isEmpty(), valid);
    // With the σ line empty again, only the unreadable seed can be what disables OK.
    dialog.SigmaEdits[std::size_t(field)]->clear();
    dialog.SeedEdit->setText("x");
    QVERIFY(!dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

QTEST_MAIN(DrawChoicesDialogTest)
#include "draw_choices_dialog_test.moc"
