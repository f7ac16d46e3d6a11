#include "app/main_form.h"

#include <exception>
#include <thread>

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "app/column_choices.h"
#include "app/draw_settings.h"
#include "app/show_report.h"
#include "batch/batch_run.h"
#include "batch/collecting_sink.h"
#include "core/zelk_error.h"
#include "textw/textw.h"
#include "uncertainty/draws_about.h"
#include "widgets/fit_texts.h"
#include "widgets/prompts.h"

// The resource lives in a static library: nothing would pull it in without a reference.
static void LoadPictureResource() {
    Q_INIT_RESOURCE(zelk);
}

namespace zelk {

namespace {

const QString Caption = QStringLiteral("Hornblende-Plagioclase");
const QString RunFileFilters = QStringLiteral(
    "Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|"
    "Spreadsheet Files (*.csv;*.tsv;*.xlsx;*.xlsm;*.ods)|*.csv;*.tsv;*.xlsx;*.xlsm;*.ods");
const QString NewFileTitle = QStringLiteral("NewFile.dat");
const QString NewFileTemplate =
    QStringLiteral("SiO2  TiO2  Al2O3  Cr2O3  Fe2O3  MgO  MnO  FeO  CaO  Na2O  K2O\r\n"
                   "amph 5264\r\n"
                   "41.07 2.46 12.79  0.00  0.00 15.07 0.29 11.89 11.08 2.29 0.41 0.37\r\n"
                   "*\r\n");
const QString NewFileMessage = QStringLiteral("Edit this file and save it to disk before running");

// The window's placement and outer size, in pixels at 96 pixels per inch.
constexpr QPoint WindowPosition(155, 84);
constexpr QSize WindowOuterSize(410, 251);

QFont SizedFont(const char* family, int pixelHeight, QFont::StyleHint hint) {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(hint);
    font.setPixelSize(pixelHeight);
    return font;
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                 const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

QPixmap ZelkPicture() {
    LoadPictureResource();
    return QPixmap(QStringLiteral(":/zelk/zelk.png"));
}

TZelkMainForm::TZelkMainForm(TPrompts& prompts, QWidget* parent)
    : QWidget(parent), Prompts(&prompts), ColumnChoices(std::make_unique<TColumnChoiceMemory>()) {
    CreateControls();
    PlaceWindow();
}

void TZelkMainForm::CreateControls() {
    setFont(SizedFont("System", 13, QFont::SansSerif));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(96, 36, 209, 85);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    QPalette face = Panel1->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    Panel1->setPalette(face);
    Panel1->setAutoFillBackground(true);

    Label1 = AddLabel(Panel1, "Label1", QStringLiteral("Zelk 1.2"), QRect(35, 8, 170, 55),
                      SizedFont("Times New Roman", 48, QFont::Serif));
    Label2 = AddLabel(Panel1, "Label2", QStringLiteral("Hornblende-plag thermometry"),
                      QRect(48, 64, 143, 14), SizedFont("Times New Roman", 11, QFont::Serif));

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture = ZelkPicture();
    Image1->setPixmap(picture);
    Image1->setGeometry(QRect(QPoint(3, 3), picture.size()));

    struct Button {
        QPushButton*& Control;
        const char* Name;
        const char* Caption;
        int Left;
        void (TZelkMainForm::*Click)();
    };
    const Button buttons[] = {
        {ButtonRunFile, "ButtonRunFile", "&Run File", 33, &TZelkMainForm::ButtonRunFileClick},
        {ButtonNew, "ButtonNew", "&New file", 161, &TZelkMainForm::ButtonNewClick},
        {ButtonExit, "ButtonExit", "E&xit", 281, &TZelkMainForm::ButtonExitClick},
    };
    for (const Button& button : buttons) {
        button.Control = new QPushButton(QString::fromLatin1(button.Caption), this);
        button.Control->setObjectName(QString::fromLatin1(button.Name));
        button.Control->setGeometry(button.Left, 176, 89, 33);
        button.Control->setAutoDefault(false); // Enter is handled in keyPressEvent
        connect(button.Control, &QPushButton::clicked, this, button.Click);
    }
    ButtonExit->setDefault(true);
    CreateRunProgress();
    setTabOrder(ButtonRunFile, ButtonNew);
    setTabOrder(ButtonNew, ButtonExit);
    // The fonts named are seldom installed, and a font standing in for one may be wider.
    FitTextsToControls(*this);
}

// Beside the window's own controls, between the panel and the buttons, and hidden but for a
// long run: its progress and its Cancel. The analytical errors' dialog has no control of its
// own on this window: Ctrl+E and the context menu reach it.
void TZelkMainForm::CreateRunProgress() {
    RunProgressLabel = new QLabel(this);
    RunProgressLabel->setObjectName(QStringLiteral("RunProgressLabel"));
    RunProgressLabel->setGeometry(33, 138, 240, 20);
    RunProgressLabel->hide();
    ButtonCancelRun = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancelRun->setObjectName(QStringLiteral("ButtonCancelRun"));
    ButtonCancelRun->setGeometry(281, 132, 89, 30);
    ButtonCancelRun->setAutoDefault(false);
    ButtonCancelRun->hide();
    connect(ButtonCancelRun, &QPushButton::clicked, this, &TZelkMainForm::ButtonCancelRunClick);
    ActionDrawChoices = new QAction(QStringLiteral("Analytical &errors..."), this);
    ActionDrawChoices->setObjectName(QStringLiteral("MainDrawChoices"));
    ActionDrawChoices->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(ActionDrawChoices, &QAction::triggered, this, &TZelkMainForm::DrawChoicesClick);
    addAction(ActionDrawChoices);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TZelkMainForm::PlaceWindow() {
    setObjectName(QStringLiteral("ZelkMainForm"));
    setWindowTitle(Caption);
    // Where the platform names a minimised window by its icon, it names the application.
    setWindowIconText(QString::fromLatin1(ApplicationTitle));
    move(WindowPosition);
    resize(WindowOuterSize); // until the window manager tells the frame's size
}

// The outer size includes the frame, which is known only once the window manager has framed
// the window; without a frame the client area is the whole window.
void TZelkMainForm::FitOuterSize() {
    if (OuterSizeFitted || !isVisible() || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    OuterSizeFitted = true;
    resize(WindowOuterSize.shrunkBy(frame));
}

bool TZelkMainForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        FitOuterSize();
        break;
    default:
        break;
    }
    return handled;
}

TZelkMainForm::~TZelkMainForm() = default;

void TZelkMainForm::SetButtonsEnabled(bool enabled) {
    for (QPushButton* button : {ButtonExit, ButtonNew, ButtonRunFile})
        button->setEnabled(enabled);
}

void TZelkMainForm::ButtonRunFileClick() {
    TextWForm->SetHelpItemVisible(true);
    SetButtonsEnabled(false);
    const QString chosen = Prompts->OpenFileName(RunFileFilters, OpenDialog1FileName, false);
    if (chosen.isEmpty()) {
        SetButtonsEnabled(true);
        return;
    }
    OpenDialog1FileName = chosen;
    // The results window's records come from the run itself, not from its report.
    TCollectingSink collected(DrawsAbout(UncertaintyOf(Draws)));
    TResultSink* const extraSinks[] = {&collected};
    if (!RunChosenFile(QFile::encodeName(chosen).toStdString(), extraSinks))
        return;
    SetButtonsEnabled(true);
    emit RunSucceeded(collected.TakeResults());
    try {
        ShowReport();
        TextWForm->SetResultsItemsEnabled(true);
    } catch (const ZelkError& error) {
        ShowErrorBox(*Prompts, error);
    }
}

namespace {

// The run's side of the window: what it has done, and whether to stop.
class TWindowProgress : public TRunProgress {
public:
    void Done(long analyses) override {
        long shown = Analyses.load(std::memory_order_relaxed);
        while (shown < analyses && !Analyses.compare_exchange_weak(shown, analyses))
            ;
    }
    bool Cancelled() const override { return Cancel.load(std::memory_order_relaxed); }
    std::atomic<long> Analyses{0};
    std::atomic<bool> Cancel{false};
};

} // namespace

// The run goes on in a thread of its own while this one serves the windows, so that they stay
// responsive and Cancel can be clicked; it returns, or raises the run's failure, once the run
// has ended. The run's files are touched by nothing else meanwhile: the buttons are disabled.
void TZelkMainForm::RunInThread(const std::string& chosen, std::span<TResultSink* const> sinks,
                                const TTableOptions& table) {
    TWindowProgress progress;
    const TUncertaintyOptions uncertainty = UncertaintyOf(Draws);
    std::exception_ptr failure;
    QEventLoop loop;
    std::thread run([&] {
        try {
            RunFile(chosen, sinks, table, uncertainty, &progress);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    Cancel = &progress.Cancel;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer tick;
    tick.setInterval(100);
    connect(&tick, &QTimer::timeout, this, [&] {
        if (elapsed.elapsed() < ProgressDelayMs)
            return;
        const long done = progress.Analyses.load(std::memory_order_relaxed);
        RunProgressLabel->setText(
            QStringLiteral("%1 %2 done").arg(done).arg(done == 1 ? "analysis" : "analyses"));
        RunProgressLabel->show();
        ButtonCancelRun->show();
    });
    tick.start();
    loop.exec();
    run.join();
    tick.stop();
    Cancel = nullptr;
    RunProgressLabel->hide();
    ButtonCancelRun->hide();
    ButtonCancelRun->setEnabled(true);
    if (failure)
        std::rethrow_exception(failure);
}

void TZelkMainForm::ButtonCancelRunClick() {
    if (Cancel)
        Cancel->store(true);
    ButtonCancelRun->setEnabled(false);
}

void TZelkMainForm::DrawChoicesClick() {
    if (Running())
        return;
    if (const std::optional<TDrawChoices> chosen = Prompts->DrawChoices(Draws)) {
        Draws = *chosen;
        emit DrawChoicesChanged(Draws);
    }
}

// A header the rules cannot resolve is a question for the user rather than an error: each
// answer runs the file again with the choices of --map and --sheet, which may ask again (a
// sheet chosen has a header of its own), a few times at most.
bool TZelkMainForm::RunChosenFile(const std::string& path,
                                  std::span<TResultSink* const> extraSinks) {
    constexpr int MaxQuestions = 4;
    TTableOptions options;
    for (int asked = 0;; ++asked) {
        try {
            RunInThread(path, extraSinks, options);
            return true;
        } catch (const TableHeaderError& refusal) {
            TColumnQuestion question = ColumnChoices->QuestionFor(refusal);
            if (asked == MaxQuestions || !Prompts->ChooseColumns(question)) {
                SetButtonsEnabled(true);
                ShowErrorBox(*Prompts, refusal);
                return false;
            }
            ColumnChoices->Answer(refusal, question, options);
        } catch (const ZelkError& error) {
            SetButtonsEnabled(true);
            ShowErrorBox(*Prompts, error);
            return false;
        }
    }
}

void TZelkMainForm::ButtonNewClick() {
    TextWForm->SetTitle(NewFileTitle);
    TextWForm->SetAllText(NewFileTemplate);
    TextWForm->ShowTextWindow();
    // Closing the box answers Cancel, as the box has a Cancel button.
    if (Prompts->Message(TPrompts::Icon::Information, QStringLiteral("Information"), NewFileMessage,
                         TPrompts::Ok | TPrompts::Cancel) != TPrompts::Ok) {
        TextWForm->ClearText();
        TextWForm->CloseTextWindow();
    }
    TextWForm->SetHelpItemVisible(true);
}

void TZelkMainForm::ButtonExitClick() {
    close();
}

void TZelkMainForm::closeEvent(QCloseEvent* event) {
    // A run going on is cancelled first; the window closes once it has ended.
    if (Running()) {
        ButtonCancelRunClick();
        event->ignore();
        QTimer::singleShot(50, this, &QWidget::close);
        return;
    }
    // Ending the application would silently drop edits that were never saved.
    if (TextWForm && !TextWForm->FormCloseQuery())
        event->ignore();
    else
        event->accept();
}

void TZelkMainForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* button = focused && focused->isEnabled() ? focused : ButtonExit;
    if (button->isEnabled())
        button->click();
    event->accept();
}

} // namespace zelk
