/*
 * Puts the windows' questions to the user as modal Qt dialogs. A static Make function builds and
 * fills each dialog without running it; the matching override parents it to the active window,
 * runs exec() and turns the outcome into a plain value. A dismissed dialog comes back as an empty
 * path, NoButton, nullopt or false. Filter lists, button flags and column answers are translated
 * by static helpers, and nothing is kept between calls.
 */
#include "widgets/qt_prompts.h"

#include "widgets/draw_choices_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>

namespace zelk {

namespace {

void SelectInitialName(QFileDialog& dialog, const QString& initialName) {
    if (initialName.isEmpty())
        return;
    QFileInfo info(initialName);
    // Only an absolute name moves the dialog to its folder. Of a relative one such as "runs/a.txt"
    // just "a.txt" is offered, in the folder the dialog already shows.
    if (info.isAbsolute())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
}

// The filters of a file dialog whose modes are set, the first of them selected, and the name
// it offers.
void OfferFiltersAndName(QFileDialog& dialog, const QStringList& nameFilters,
                         const QString& initialName) {
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty())
        dialog.selectNameFilter(nameFilters.first());
    SelectInitialName(dialog, initialName);
}

// Cancelling and an empty selection both give an empty text, so callers have one case to test.
QString ChosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

// Read in both directions: MakeMessageBox turns flags into Qt's buttons, Message turns the button
// pressed back into its flag. A button without an entry here would be neither shown nor reported.
constexpr struct {
    TPrompts::Button Button;
    QMessageBox::StandardButton Qt;
} ButtonMap[] = {
    {TPrompts::Yes, QMessageBox::Yes},
    {TPrompts::No, QMessageBox::No},
    {TPrompts::Ok, QMessageBox::Ok},
    {TPrompts::Cancel, QMessageBox::Cancel},
};

// The box is made without a parent and passes to the form's dialog with addRow. Its object name is
// what ChosenColumns finds it by later.
QComboBox* AddChoice(QFormLayout& form, const QString& label, const QString& name,
                     const QStringList& entries, int chosen) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->addItems(entries);
    // -1 or an index past the end opens at the first entry; with no entries the box stays at -1.
    box->setCurrentIndex(chosen >= 0 && chosen < entries.size() ? chosen : 0);
    form.addRow(label, box);
    return box;
}

// Builder and reader both take the name from here, so they can't drift apart. The prefix keeps a
// field called "Sheet" from being taken for the sheet box.
QString FieldBoxName(const TColumnQuestion::TField& field) {
    return QStringLiteral("ColumnFor") + field.Name;
}

} // namespace

QStringList TQtPrompts::QtNameFilters(const QString& filters) {
    // Takes only the last bracketed group off a label, because the patterns are appended again in
    // Qt's form: "Data (old) (*.txt)" keeps "Data (old)".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filters.split(QLatin1Char('|'));
    QStringList result;
    // Labels and patterns go in pairs; a last label without a pattern is dropped, and an empty
    // list gives no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        label.remove(trailingPatterns);
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            // Trimming comes before the comparison, so that the second pattern of "*.txt; *.*" is
            // recognised too.
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // Qt separates patterns by blanks: "Data|*.txt;*.dat" becomes "Data (*.txt *.dat)".
        result << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

QString TQtPrompts::AddDefaultExtension(const QString& path, const QString& extension) {
    // Any dot in the file name counts as an extension: "run.1" stays, "run" becomes "run.TXT", and
    // a dot in a folder's name doesn't matter. An empty path stays empty, so a cancelled dialog
    // isn't turned into ".TXT".
    if (path.isEmpty() || extension.isEmpty() || QFileInfo(path).fileName().contains('.'))
        return path;
    return path + QLatin1Char('.') + extension;
}

std::unique_ptr<QFileDialog> TQtPrompts::MakeOpenDialog(const QString& filters,
                                                        const QString& initialName, bool mustExist,
                                                        QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    OfferFiltersAndName(*dialog, QtNameFilters(filters), initialName);
    return dialog;
}

// The default extension isn't given to the dialog; SaveFileName adds it to the path afterwards.
std::unique_ptr<QFileDialog>
TQtPrompts::MakeSaveDialog(const QString& filters, const QString& initialName, QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    OfferFiltersAndName(*dialog, QtNameFilters(filters), initialName);
    return dialog;
}

std::unique_ptr<QMessageBox> TQtPrompts::MakeMessageBox(Icon icon, const QString& title,
                                                        const QString& text, Buttons buttons,
                                                        QWidget* parent) {
    QMessageBox::Icon qtIcon = icon == Icon::Warning       ? QMessageBox::Warning
                               : icon == Icon::Information ? QMessageBox::Information
                                                           : QMessageBox::NoIcon;
    QMessageBox::StandardButtons qtButtons;
    // The flags are single bits, so 12 (4 + 8) picks Yes and No.
    for (const auto& entry : ButtonMap)
        if (buttons & entry.Button)
            qtButtons |= entry.Qt;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    auto box = std::make_unique<QMessageBox>(qtIcon, title, shown, qtButtons, parent);
    // Left to guess, Qt could take a text holding "<" and ">" for rich text and hide parts of it.
    box->setTextFormat(Qt::PlainText);
    return box;
}

std::unique_ptr<QMessageBox> TQtPrompts::MakeErrorBox(const QString& text, const QString& detail,
                                                      QWidget* parent) {
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle),
                                      text + QLatin1Char('.'), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    if (!detail.isEmpty()) {
        box->setInformativeText(detail);
        // The label exists only once the informative text is set, so the search has to come after
        // it. The name is Qt's internal one; if no label answers to it, the detail is still shown,
        // at its usual size.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
            QFont smaller = label->font();
            // A font sized in pixels reports no point size, so its pixels are scaled instead: 16
            // gives 13, and never less than 1, since Qt takes no pixel size of 0.
            if (smaller.pointSizeF() > 0)
                smaller.setPointSizeF(smaller.pointSizeF() * 0.85);
            else
                smaller.setPixelSize(qMax(1, smaller.pixelSize() * 85 / 100));
            label->setFont(smaller);
        }
    }
    return box;
}

QString TQtPrompts::OpenFileName(const QString& filters, const QString& initialName,
                                 bool mustExist) {
    auto dialog = MakeOpenDialog(filters, initialName, mustExist, QApplication::activeWindow());
    return ChosenFile(*dialog);
}

QString TQtPrompts::SaveFileName(const QString& filters, const QString& defaultExtension,
                                 const QString& initialName) {
    auto dialog = MakeSaveDialog(filters, initialName, QApplication::activeWindow());
    return AddDefaultExtension(ChosenFile(*dialog), defaultExtension);
}

TPrompts::Button TQtPrompts::Message(Icon icon, const QString& title, const QString& text,
                                     Buttons buttons) {
    auto box = MakeMessageBox(icon, title, text, buttons, QApplication::activeWindow());
    const int answer = box->exec();
    // exec() returns the value of the standard button. Closing a box that has a Cancel button
    // counts as Cancel in Qt, so NoButton is left for answers that match no entry.
    for (const auto& entry : ButtonMap)
        if (answer == entry.Qt)
            return entry.Button;
    return NoButton;
}

void TQtPrompts::ErrorBox(const QString& text, const QString& detail) {
    MakeErrorBox(text, detail, QApplication::activeWindow())->exec();
}

std::unique_ptr<TDrawChoicesDialog> TQtPrompts::MakeDrawChoicesDialog(const TDrawChoices& current,
                                                                      QWidget* parent) {
    return std::make_unique<TDrawChoicesDialog>(current, parent);
}

std::optional<TDrawChoices> TQtPrompts::DrawChoices(const TDrawChoices& current) {
    auto dialog = MakeDrawChoicesDialog(current, QApplication::activeWindow());
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    // Choices() holds only while the lines are valid, so it is read after OK alone, and before the
    // dialog is destroyed on return.
    return dialog->Choices();
}

std::unique_ptr<QDialog> TQtPrompts::MakeColumnDialog(const TColumnQuestion& question,
                                                      QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QString::fromLatin1(ApplicationTitle));
    // The layout belongs to the dialog, and widgets added to it become the dialog's children. That
    // is why those below are created with plain new and never deleted here; one left out of the
    // form would leak.
    auto* form = new QFormLayout(dialog.get());
    auto* text = new QLabel(question.Text + QStringLiteral("."));
    text->setWordWrap(true);
    form->addRow(text);
    if (!question.Sheets.isEmpty())
        AddChoice(*form, QStringLiteral("Sheet"), QStringLiteral("Sheet"), question.Sheets,
                  question.ChosenSheet);
    for (const TColumnQuestion::TField& field : question.Fields)
        AddChoice(*form, QStringLiteral("Column for ") + field.Name, FieldBoxName(field),
                  field.Candidates, field.Chosen);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The button box only emits signals: without these connections OK and Cancel would not close
    // the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    form->addRow(buttons);
    return dialog;
}

// Finds the boxes by object name, so `dialog` has to come from MakeColumnDialog for the same
// question. Where no box is found, as for the sheet of a text table, the old value stays.
void TQtPrompts::ChosenColumns(const QDialog& dialog, TColumnQuestion& question) {
    if (const auto* sheet = dialog.findChild<QComboBox*>(QStringLiteral("Sheet")))
        question.ChosenSheet = sheet->currentIndex();
    for (TColumnQuestion::TField& field : question.Fields)
        if (const auto* box = dialog.findChild<QComboBox*>(FieldBoxName(field)))
            field.Chosen = box->currentIndex();
}

bool TQtPrompts::ChooseColumns(TColumnQuestion& question) {
    const auto dialog = MakeColumnDialog(question, QApplication::activeWindow());
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // Reached only after OK, so a cancelled dialog leaves `question` as it was.
    ChosenColumns(*dialog, question);
    return true;
}

} // namespace zelk
