// The modeless replace dialog of the text window.
#pragma once

#include "textw/find_dialog.h"

namespace zelk {

/// The replace dialog `ReplaceDialog1`: Find what, Replace with, Match whole word only, Match
/// case, Find Next, Replace, Replace All and Cancel. It offers no direction: it searches down.
class TReplaceDialog : public TSearchDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* Parent = nullptr);

    QString ReplaceText() const;
    void SetReplaceText(const QString& Text);

private:
    QLineEdit* ReplaceWith;
    QPushButton* ReplaceButton;
    QPushButton* ReplaceAllButton;
};

} // namespace zelk
