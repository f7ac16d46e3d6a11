// Every label and button of the windows shows its whole text, whatever font stands in for the
// one it names. Run as it is, the test uses the machine's fonts; with --dejavu-only it first
// makes a font configuration that holds only the DejaVu fonts, as a fresh Debian machine has.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_form.h"
#include "support/fake_prompts.h"
#include "textw/replace_dialog.h"
#include "textw/textw.h"

namespace {

const char DejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";

// The machine's rules (which family stands in for which) over the DejaVu fonts alone. The
// rules come first: some of them add folders, which the reset takes away again.
bool UseOnlyDejaVuFonts(const QTemporaryDir& dir) {
    QFile config(dir.filePath(QStringLiteral("fonts.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text =
        QStringLiteral("<?xml version=\"1.0\"?>\n"
                       "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n"
                       "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                       "  <reset-dirs/>\n"
                       "  <dir>%1</dir>\n"
                       "  <cachedir>%2</cachedir>\n"
                       "</fontconfig>\n")
            .arg(QLatin1String(DejaVuFolder), dir.filePath(QStringLiteral("cache")))
            .toUtf8();
    if (config.write(text) != text.size())
        return false;
    config.close();
    return qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));
}

// The room a control leaves its text: a label's contents, a button's as its style draws them.
QRect TextRoom(const QWidget& control) {
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    if (!button)
        return control.contentsRect();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (const auto* push = qobject_cast<const QPushButton*>(button);
             push && push->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return control.style()->subElementRect(contents, &option, &control);
}

QString TextOf(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    return {};
}

QSize TextSize(const QWidget& control, const QFont& font) {
    return QFontMetrics(font).size(Qt::TextShowMnemonic, TextOf(control));
}

bool TextWholeIn(const QWidget& control, const QFont& font) {
    const QSize text = TextSize(control, font);
    const QRect room = TextRoom(control);
    return text.width() <= room.width() && text.height() <= room.height();
}

QString NoRoom(const QWidget& control) {
    const QSize text = TextSize(control, control.font());
    const QRect room = TextRoom(control);
    return QStringLiteral("\"%1\" needs %2 x %3 px, has %4 x %5")
        .arg(TextOf(control))
        .arg(text.width())
        .arg(text.height())
        .arg(room.width())
        .arg(room.height());
}

// Every label and button of `window` that shows a text.
QList<QWidget*> TextControls(QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* control : window.findChildren<QWidget*>())
        if ((qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control)) &&
            control->isVisible() && !TextOf(*control).isEmpty())
            controls << control;
    return controls;
}

void VerifyTextsWhole(QWidget& window) {
    const QList<QWidget*> controls = TextControls(window);
    QVERIFY(!controls.isEmpty());
    for (QWidget* control : controls)
        QVERIFY2(TextWholeIn(*control, control->font()),
                 qPrintable(window.objectName() + ": " + NoRoom(*control)));
}

QString StandIn(const QFont& font) {
    const QFontInfo info(font);
    return QStringLiteral("%1 at %2 px").arg(info.family()).arg(info.pixelSize());
}

} // namespace

class TextsFitTest : public QObject {
    Q_OBJECT

public:
    explicit TextsFitTest(bool dejaVuOnly) : DejaVuOnly(dejaVuOnly) {}

private slots:
    void initTestCase();
    void mainWindow_data();
    void mainWindow();
    void menuBarOfTheTextWindow();
    void searchDialogs();

private:
    bool DejaVuOnly;
};

void TextsFitTest::initTestCase() {
    const QString serif = QFontInfo(QFont(QStringLiteral("Times New Roman"))).family();
    qInfo("Times New Roman is drawn in %s", qPrintable(serif));
    if (DejaVuOnly)
        QVERIFY2(serif.startsWith(QLatin1String("DejaVu")),
                 "the DejaVu-only font configuration is not in use");
}

void TextsFitTest::mainWindow_data() {
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize"); // the one named
    QTest::newRow("Label1") << QRect(35, 8, 170, 55) << "Times New Roman" << 48;
    QTest::newRow("Label2") << QRect(48, 64, 143, 14) << "Times New Roman" << 11;
    QTest::newRow("ButtonRunFile") << QRect(33, 176, 89, 33) << "System" << 13;
    QTest::newRow("ButtonNew") << QRect(161, 176, 89, 33) << "System" << 13;
    QTest::newRow("ButtonExit") << QRect(281, 176, 89, 33) << "System" << 13;
}

// The control keeps its place, its font keeps the family named, and the size is the one named
// unless the text is whole only at a smaller one; then it is the largest of those.
void TextsFitTest::mainWindow() {
    QFETCH(QRect, place);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    TFakePrompts prompts;
    zelk::TZelkMainForm main(prompts);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto* control = main.findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(control);
    const QFont font = control->font();
    qInfo("%s drawn in %s", QTest::currentDataTag(), qPrintable(StandIn(font)));
    QCOMPARE(control->geometry(), place);
    QCOMPARE(font.family(), family);
    QVERIFY(font.pixelSize() <= pixelSize);
    QVERIFY2(TextWholeIn(*control, font), qPrintable(NoRoom(*control)));
    if (font.pixelSize() < pixelSize) {
        QFont larger = font;
        larger.setPixelSize(font.pixelSize() + 1);
        QVERIFY(!TextWholeIn(*control, larger));
    }
}

// The text window holds no label or button of its own; its menu bar shows every title whole.
void TextsFitTest::menuBarOfTheTextWindow() {
    TFakePrompts prompts;
    zelk::TTextWForm text(prompts);
    text.SetHelpItemVisible(true);
    text.ShowTextWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    QMenuBar* bar = text.menuBar();
    for (QAction* action : bar->actions()) {
        const QRect place = bar->actionGeometry(action);
        const int width =
            QFontMetrics(bar->font()).size(Qt::TextShowMnemonic, action->text()).width();
        QVERIFY2(bar->rect().contains(place) && place.width() >= width, qPrintable(action->text()));
    }
}

void TextsFitTest::searchDialogs() {
    TFakePrompts prompts;
    zelk::TTextWForm text(prompts);
    text.ShowTextWindow();
    for (zelk::TSearchDialog* dialog :
         QList<zelk::TSearchDialog*>{text.FindDialog1, text.ReplaceDialog1}) {
        dialog->ShowAndRaise();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        VerifyTextsWhole(*dialog);
        if (QTest::currentTestFailed())
            return;
        // The layout gives each control the room its text needs: none is drawn smaller.
        for (QWidget* control : TextControls(*dialog))
            QVERIFY2(!control->testAttribute(Qt::WA_SetFont), qPrintable(TextOf(*control)));
    }
}

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    const auto flag = std::find_if(args.begin(), args.end(), [](const char* arg) {
        return std::strcmp(arg, "--dejavu-only") == 0;
    });
    const bool dejaVuOnly = flag != args.end();
    if (dejaVuOnly)
        args.erase(flag);
    QTemporaryDir fontConfiguration; // read while the application lives
    if (dejaVuOnly && !UseOnlyDejaVuFonts(fontConfiguration)) {
        std::fprintf(stderr, "cannot write a font configuration in %s\n",
                     qPrintable(fontConfiguration.path()));
        return 1;
    }
    int count = int(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TextsFitTest test(dejaVuOnly);
    return QTest::qExec(&test, count, args.data());
}

#include "texts_fit_test.moc"
