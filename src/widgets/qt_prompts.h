// The windows' prompts as Qt's standard file dialogs and message boxes.
#pragma once

#include <memory>

#include <QStringList>

#include "widgets/prompts.h"

class QDialog;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace zelk {

class TDrawChoicesDialog;

/// Each dialog is parented to the active window, so that it is modal to it and centred on it.
class TQtPrompts : public TPrompts {
public:
    QString OpenFileName(const QString& filters, const QString& initialName,
                         bool mustExist) override;
    QString SaveFileName(const QString& filters, const QString& defaultExtension,
                         const QString& initialName) override;
    Button Message(Icon icon, const QString& title, const QString& text, Buttons buttons) override;
    void ErrorBox(const QString& text, const QString& detail) override;
    std::optional<TDrawChoices> DrawChoices(const TDrawChoices& current) override;
    bool ChooseColumns(TColumnQuestion& question) override;

    // The dialogs as they are set up before they run, so that a headless test can look at them.

    /// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*" as Qt's name filters: "Text Files (*.txt)",
    /// "All Files (*)". "*.*" matches every file, also one without an extension.
    static QStringList QtNameFilters(const QString& filters);
    /// `path` with "." and `extension` added when its file name has no extension.
    static QString AddDefaultExtension(const QString& path, const QString& extension);
    static std::unique_ptr<QFileDialog> MakeOpenDialog(const QString& filters,
                                                       const QString& initialName, bool mustExist,
                                                       QWidget* parent);
    static std::unique_ptr<QFileDialog> MakeSaveDialog(const QString& filters,
                                                       const QString& initialName, QWidget* parent);
    static std::unique_ptr<QMessageBox> MakeMessageBox(Icon icon, const QString& title,
                                                       const QString& text, Buttons buttons,
                                                       QWidget* parent);
    static std::unique_ptr<TDrawChoicesDialog> MakeDrawChoicesDialog(const TDrawChoices& current,
                                                                     QWidget* parent);
    /// The column chooser: the refusal's text, a combo box "Column for NAME" (object name
    /// "ColumnFor" and the field's name) per field and one "Sheet" (object name "Sheet") when
    /// there are sheets, OK and Cancel. ChosenColumns reads its answers back into `question`.
    static std::unique_ptr<QDialog> MakeColumnDialog(const TColumnQuestion& question,
                                                     QWidget* parent);
    static void ChosenColumns(const QDialog& dialog, TColumnQuestion& question);
    static std::unique_ptr<QMessageBox> MakeErrorBox(const QString& text, const QString& detail,
                                                     QWidget* parent);
};

} // namespace zelk
