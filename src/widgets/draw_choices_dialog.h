// The small dialog of the analytical errors: a σ for each field, the draws and the seed.
#pragma once

#include <array>

#include <QDialog>

#include "widgets/prompts.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zelk {

/// One line for each oxide, X(ab) and P, each taking a σ in the field's unit ("0.5") or as a
/// per cent of its value ("2%"), empty for none; the draws and the seed below. OK is refused
/// while a line holds anything else, and the line says so.
class TDrawChoicesDialog : public QDialog {
    Q_OBJECT

public:
    explicit TDrawChoicesDialog(const TDrawChoices& current, QWidget* parent = nullptr);

    /// What the lines say; the σ as TDrawChoices::Sigmas holds them. Only while Valid().
    TDrawChoices Choices() const;
    /// Whether every line holds a σ or nothing.
    bool Valid() const;

    static constexpr int Fields = 13; // the eleven oxides, X(ab) and P
    std::array<QLineEdit*, Fields> SigmaEdits{};
    QSpinBox* DrawsBox = nullptr;
    QLineEdit* SeedEdit = nullptr;
    QLabel* Problem = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    void Check();
};

} // namespace zelk
