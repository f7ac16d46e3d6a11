// What the screenshot programs of docs/ share: the application named as the program names it,
// and the screen around their windows saved as a picture.
#pragma once

#include <cstdio>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "app/main_form.h"
#include "widgets/prompts.h"

/// The application's name and icon as zelk sets them, so that the frames show them.
inline void NameTheApplication() {
    QCoreApplication::setApplicationName(QString::fromLatin1(zelk::ApplicationTitle));
    QApplication::setWindowIcon(QIcon(zelk::ZelkPicture()));
}

/// Saves `area` of the screen that `window` is on, frames included, as the PNG file `path`;
/// says why on standard error when it cannot.
inline bool SaveScreenArea(const QWidget& window, const QRect& area, const char* path) {
    const QPixmap shot =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(path), "PNG")) {
        std::fprintf(stderr, "cannot grab the screen into %s\n", path);
        return false;
    }
    return true;
}
