// Answers the windows' prompts from preset lists and records what was asked.
#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "widgets/prompts.h"
#include "widgets/qt_prompts.h"

struct TFakePrompts : zelk::TPrompts {
    struct Asked {
        QString Kind; // "open", "save", "message", "columns" or "error"
        QString Filters;
        QString Initial;
        QString DefaultExtension;
        bool MustExist = false;
        Icon MessageIcon = Icon::Plain;
        QString Title;
        QString Text;
        Buttons MessageButtons = 0;
        QString Detail;
        zelk::TColumnQuestion Question;
    };
    QList<Asked> Log;
    QStringList FileAnswers;               // one per file dialog, in order; none left: cancelled
    QList<Button> ButtonAnswers;           // one per message box, in order; none left: closed
    QList<zelk::TDrawChoices> DrawAnswers; // one per draws dialog; none left: cancelled
    QList<zelk::TDrawChoices> DrawOffered; // what each draws dialog started from
    // One per column chooser, in order: sets the entries chosen and says OK (true) or Cancel;
    // none left: cancelled.
    QList<std::function<bool(zelk::TColumnQuestion&)>> ColumnAnswers;

    QString OpenFileName(const QString& filters, const QString& initialName,
                         bool mustExist) override {
        Asked asked;
        asked.Kind = "open";
        asked.Filters = filters;
        asked.Initial = initialName;
        asked.MustExist = mustExist;
        Log << asked;
        return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
    }
    QString SaveFileName(const QString& filters, const QString& defaultExtension,
                         const QString& initialName) override {
        Asked asked;
        asked.Kind = "save";
        asked.Filters = filters;
        asked.Initial = initialName;
        asked.DefaultExtension = defaultExtension;
        Log << asked;
        // The default extension is the dialog's business, as in the real one.
        return zelk::TQtPrompts::AddDefaultExtension(
            FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst(), defaultExtension);
    }
    Button Message(Icon icon, const QString& title, const QString& text, Buttons buttons) override {
        Asked asked;
        asked.Kind = "message";
        asked.MessageIcon = icon;
        asked.Title = title;
        asked.Text = text;
        asked.MessageButtons = buttons;
        Log << asked;
        return ButtonAnswers.isEmpty() ? NoButton : ButtonAnswers.takeFirst();
    }
    bool ChooseColumns(zelk::TColumnQuestion& question) override {
        Asked asked;
        asked.Kind = "columns";
        asked.Text = question.Text;
        asked.Question = question;
        Log << asked;
        return !ColumnAnswers.isEmpty() && ColumnAnswers.takeFirst()(question);
    }
    void ErrorBox(const QString& text, const QString& detail) override {
        Asked asked;
        asked.Kind = "error";
        asked.Text = text;
        asked.Detail = detail;
        Log << asked;
    }

    std::optional<zelk::TDrawChoices> DrawChoices(const zelk::TDrawChoices& current) override {
        Asked asked;
        asked.Kind = "draws";
        Log << asked;
        DrawOffered << current;
        if (DrawAnswers.isEmpty())
            return std::nullopt;
        return DrawAnswers.takeFirst();
    }

    QStringList Kinds() const {
        QStringList kinds;
        for (const Asked& asked : Log)
            kinds << asked.Kind;
        return kinds;
    }
};
