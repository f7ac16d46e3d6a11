/*
 * Edits a run's σs, draws and seed, and lets OK be pressed only while the typed texts can be read.
 * The constructor splits the current σs into one line per field; each edit of a σ or the seed runs
 * Check, which sets the message and the button from Valid. Choices then reads the same lines again
 * and joins the σs into one text. Valid and Choices both hand AddSigma the same FIELD=VALUE text,
 * so what one accepts the other stores.
 */
#include "widgets/draw_choices_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "uncertainty/sigmas.h"

namespace zelk {

namespace {

// The fields by their slot, as --sigma names them.
const char* const FieldNames[TDrawChoicesDialog::Fields] = {
    "SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "FeO", "MnO",
    "MgO",  "CaO",  "Na2O",  "K2O",   "XAb",   "P"};
const char* const FieldUnits[TDrawChoicesDialog::Fields] = {
    "wt%", "wt%", "wt%", "wt%", "wt%", "wt%", "wt%", "wt%", "wt%", "wt%", "wt%", "", "kbar"};

// The σ of `slot` as a line shows it: "0.5" or "2%".
QString LineOf(const TSigmas& sigmas, int slot) {
    // A set holding this σ alone makes SigmasText give a single FIELD=VALUE, such as "SiO2=0.5",
    // of which the part after the sign is kept. With no sign in the text, indexOf gives -1 and the
    // text is kept whole.
    TSigmas one;
    one[std::size_t(slot)] = sigmas[std::size_t(slot)];
    const QString text = QString::fromStdString(SigmasText(one));
    return text.mid(text.indexOf(QLatin1Char('=')) + 1);
}

} // namespace

TDrawChoicesDialog::TDrawChoicesDialog(const TDrawChoices& current, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DrawChoicesDialog"));
    setWindowTitle(QStringLiteral("Analytical errors"));
    TSigmas sigmas;
    ReadSigmas(current.Sigmas.toStdString(), sigmas);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("1\u03c3 of each field, in its unit or as a per cent "
                                            "of its value (2%); empty for none. With none, a "
                                            "run draws nothing."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* grid = new QGridLayout;
    for (int f = 0; f < Fields; ++f) {
        // Seven fields to a block, each block three grid columns wide (name, line, unit): field 9,
        // Na2O, goes to row 2 with its name in column 3.
        const int row = f % 7, column = 3 * (f / 7);
        grid->addWidget(new QLabel(QString::fromLatin1(FieldNames[f]), this), row, column);
        QLineEdit*& edit = SigmaEdits[std::size_t(f)];
        // Slots run one ahead of the fields here: field 0, SiO2, is slot 1.
        edit = new QLineEdit(LineOf(sigmas, f + 1), this);
        edit->setObjectName(QStringLiteral("Sigma") + QString::fromLatin1(FieldNames[f]));
        edit->setMaximumWidth(80);
        // Connected after the line has its text, so Check cannot run before Problem and Buttons
        // exist.
        connect(edit, &QLineEdit::textChanged, this, &TDrawChoicesDialog::Check);
        grid->addWidget(edit, row, column + 1);
        grid->addWidget(new QLabel(QString::fromLatin1(FieldUnits[f]), this), row, column + 2);
    }
    layout->addLayout(grid);

    auto* form = new QFormLayout;
    DrawsBox = new QSpinBox(this);
    DrawsBox->setObjectName(QStringLiteral("DrawsBox"));
    // The box keeps the draws within this range itself, which is why Valid does not look at them.
    DrawsBox->setRange(1, 10000000);
    DrawsBox->setValue(int(current.Draws));
    form->addRow(QStringLiteral("Draws of each analysis"), DrawsBox);
    SeedEdit = new QLineEdit(QString::number(current.Seed), this);
    SeedEdit->setObjectName(QStringLiteral("SeedEdit"));
    connect(SeedEdit, &QLineEdit::textChanged, this, &TDrawChoicesDialog::Check);
    form->addRow(QStringLiteral("Seed"), SeedEdit);
    layout->addLayout(form);

    Problem = new QLabel(this);
    Problem->setObjectName(QStringLiteral("Problem"));
    layout->addWidget(Problem);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);
    // Comes last, as it uses Problem and Buttons, and gives both their state for the starting
    // values.
    Check();
}

bool TDrawChoicesDialog::Valid() const {
    TSigmas sigmas;
    for (int f = 0; f < Fields; ++f) {
        const QString text = SigmaEdits[std::size_t(f)]->text().trimmed();
        if (!text.isEmpty() &&
            !AddSigma((QString::fromLatin1(FieldNames[f]) + '=' + text).toStdString(), sigmas))
            return false;
    }
    // A seed is required, unlike a σ: an empty text, or a number beyond 64 bits, does not convert
    // and makes the choices invalid.
    bool seedRead = false;
    SeedEdit->text().trimmed().toULongLong(&seedRead);
    return seedRead;
}

void TDrawChoicesDialog::Check() {
    const bool valid = Valid();
    Problem->setText(valid ? QString()
                           : QStringLiteral("Each \u03c3 is a number of at least 0, or one "
                                            "with %; the seed a whole number."));
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(valid);
}

// Meant for after the dialog is accepted: AddSigma's answer is not looked at here, and a seed that
// cannot be read would come out as 0.
TDrawChoices TDrawChoicesDialog::Choices() const {
    TSigmas sigmas;
    for (int f = 0; f < Fields; ++f) {
        const QString text = SigmaEdits[std::size_t(f)]->text().trimmed();
        if (!text.isEmpty())
            AddSigma((QString::fromLatin1(FieldNames[f]) + '=' + text).toStdString(), sigmas);
    }
    TDrawChoices choices;
    choices.Sigmas = QString::fromStdString(SigmasText(sigmas));
    choices.Draws = DrawsBox->value();
    choices.Seed = SeedEdit->text().trimmed().toULongLong();
    return choices;
}

} // namespace zelk
