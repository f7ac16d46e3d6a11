/*
 * Goes through every widget inside a window and, where a label or button shows text, lowers its
 * font until the size hint fits the size it has now.
 */
#include "widgets/fit_texts.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>

namespace zelk {

namespace {

bool ShowsText(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return !label->text().isEmpty();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return !button->text().isEmpty();
    return false;
}

// A label or button asks for the room its text needs in the font it has, margins included.
bool HasRoomForItsText(const QWidget& control) {
    const QSize wanted = control.sizeHint();
    return wanted.width() <= control.width() && wanted.height() <= control.height();
}

void FitTextToControl(QWidget& control) {
    QFont font = control.font();
    // A font sized in points has no pixel size of its own (-1), so the loop starts from the size
    // it resolves to.
    int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // The hint follows each new font; at 1 pixel the loop ends, fitting or not.
    while (pixelSize > 1 && !HasRoomForItsText(control)) {
        font.setPixelSize(--pixelSize);
        control.setFont(font);
    }
}

} // namespace

void FitTextsToControls(QWidget& window) {
    for (QWidget* control : window.findChildren<QWidget*>())
        if (ShowsText(*control))
            FitTextToControl(*control);
}

} // namespace zelk
