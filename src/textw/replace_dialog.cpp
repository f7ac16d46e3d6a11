/*
 * Extends the shared search dialog with a replacement field and two more search buttons. It only
 * builds and holds these controls; presses go out through the inherited ButtonPressed signal, and
 * the inherited Options always gives the direction as down.
 */
#include "textw/replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zelk {

TReplaceDialog::TReplaceDialog(QWidget* Parent) : TSearchDialog(tr("Replace"), Parent) {
    setObjectName("ReplaceDialog1");

    ReplaceWith = new QLineEdit(this);
    ReplaceWith->setObjectName("ReplaceWith");
    ReplaceWith->setMaxLength(MaxTextLength);
    // Both buttons follow the text in FindWhat, not ReplaceWith, so an empty replacement is
    // allowed and deletes the match.
    ReplaceButton = AddSearchButton(tr("&Replace"), "ReplaceButton", TButton::Replace);
    ReplaceAllButton = AddSearchButton(tr("Replace &All"), "ReplaceAllButton", TButton::ReplaceAll);

    auto* findLabel = new QLabel(tr("Fi&nd what:"), this);
    findLabel->setBuddy(FindWhat);
    auto* replaceLabel = new QLabel(tr("Re&place with:"), this);
    replaceLabel->setBuddy(ReplaceWith);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(FindWhat, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(ReplaceWith, 1, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addStretch(1);
    left->addWidget(WholeWord);
    left->addWidget(MatchCase);

    // Comes last, as LayOut fits the controls that exist by then; the list gives the column from
    // top to bottom.
    LayOut(left, {FindNextButton, ReplaceButton, ReplaceAllButton, CancelButton});
}

QString TReplaceDialog::ReplaceText() const {
    return ReplaceWith->text();
}

void TReplaceDialog::SetReplaceText(const QString& Text) {
    ReplaceWith->setText(Text);
}

} // namespace zelk
