/*
 * Builds the controls that the find and the replace dialog share, and then the find dialog itself.
 * The base constructor makes the shared controls but places none of them; a derived constructor
 * adds its own, arranges the fields and ends with LayOut. A press of a search button leaves as
 * ButtonPressed, and the receiver then reads the text and the choices back through FindText and
 * Options.
 */
#include "textw/find_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/fit_texts.h"

namespace zelk {

TSearchDialog::TSearchDialog(const QString& Caption, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(Caption);
    setModal(false);

    FindWhat = new QLineEdit(this);
    FindWhat->setObjectName("FindWhat");
    FindWhat->setMaxLength(MaxTextLength);
    FindWhat->setMinimumWidth(200);
    WholeWord = new QCheckBox(tr("Match &whole word only"), this);
    WholeWord->setObjectName("WholeWord");
    MatchCase = new QCheckBox(tr("Match &case"), this);
    MatchCase->setObjectName("MatchCase");

    // FindWhat must exist by now, since AddSearchButton reads its text.
    FindNextButton = AddSearchButton(tr("&Find Next"), "FindNextButton", TButton::FindNext);
    FindNextButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName("CancelButton");
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // This one connection also serves buttons that a derived constructor adds later, because
    // UpdateButtons walks SearchButtons afresh at each change.
    connect(FindWhat, &QLineEdit::textChanged, this, &TSearchDialog::UpdateButtons);
}

QPushButton* TSearchDialog::AddSearchButton(const QString& Caption, const char* Name,
                                            TButton Button) {
    auto* button = new QPushButton(Caption, this);
    button->setObjectName(Name);
    // textChanged reports only later changes, so the button needs its first state here.
    button->setEnabled(!FindWhat->text().isEmpty());
    connect(button, &QPushButton::clicked, this, [this, Button] { emit ButtonPressed(Button); });
    SearchButtons.append(button);
    return button;
}

void TSearchDialog::UpdateButtons() {
    // The text is not trimmed: a single blank counts as a text to find.
    const bool haveText = !FindWhat->text().isEmpty();
    for (QPushButton* button : SearchButtons)
        button->setEnabled(haveText);
}

QString TSearchDialog::FindText() const {
    return FindWhat->text();
}

void TSearchDialog::SetFindText(const QString& Text) {
    FindWhat->setText(Text);
}

TSearchOptions TSearchDialog::Options() const {
    return {TSearchDirection::Down, MatchCase->isChecked(), WholeWord->isChecked()};
}

// Options.Direction is ignored here; TFindDialog's override handles it.
void TSearchDialog::SetOptions(const TSearchOptions& Options) {
    MatchCase->setChecked(Options.MatchCase);
    WholeWord->setChecked(Options.WholeWord);
}

// Call it once, at the end of the derived constructor: it installs the dialog's layout and
// measures the controls, so they must all be in place.
void TSearchDialog::LayOut(QLayout* fields, std::initializer_list<QPushButton*> buttons) {
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(column);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The layout sizes each control for its text; fitting then only acts on one given less.
    layout->activate();
    FitTextsToControls(*this);
}

void TSearchDialog::ShowAndRaise() {
    // Only on opening is the old text selected, so that typing replaces it. A dialog already open
    // keeps its caret and selection.
    if (!isVisible()) {
        show();
        FindWhat->setFocus();
        FindWhat->selectAll();
    }
    raise();
    activateWindow();
}

TFindDialog::TFindDialog(QWidget* Parent) : TSearchDialog(tr("Find"), Parent) {
    setObjectName("FindDialog1");

    auto* findLabel = new QLabel(tr("Fi&nd what:"), this);
    findLabel->setBuddy(FindWhat);

    auto* direction = new QGroupBox(tr("Direction"), this);
    DirectionUp = new QRadioButton(tr("&Up"), direction);
    DirectionUp->setObjectName("DirectionUp");
    DirectionDown = new QRadioButton(tr("&Down"), direction);
    DirectionDown->setObjectName("DirectionDown");
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // exactly one stays checked.
    DirectionDown->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(DirectionUp);
    directionLayout->addWidget(DirectionDown);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(FindWhat, 1);
    auto* checks = new QVBoxLayout;
    checks->addStretch(1);
    checks->addWidget(WholeWord);
    checks->addWidget(MatchCase);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addLayout(checks);
    optionsRow->addWidget(direction);

    auto* left = new QVBoxLayout;
    left->addLayout(findRow);
    left->addLayout(optionsRow);
    LayOut(left, {FindNextButton, CancelButton});
}

TSearchOptions TFindDialog::Options() const {
    TSearchOptions options = TSearchDialog::Options();
    // The base class always answers Down, so the direction is filled in here; asking one button is
    // enough.
    options.Direction = DirectionUp->isChecked() ? TSearchDirection::Up : TSearchDirection::Down;
    return options;
}

void TFindDialog::SetOptions(const TSearchOptions& Options) {
    TSearchDialog::SetOptions(Options);
    (Options.Direction == TSearchDirection::Up ? DirectionUp : DirectionDown)->setChecked(true);
}

} // namespace zelk
