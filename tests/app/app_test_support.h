// What the tests of the main window and of the report display share: both windows with their
// prompts, and a scratch folder for data and report files.
#pragma once

#include <functional>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_form.h"
#include "support/fake_prompts.h"
#include "support/template_analysis.h"
#include "textw/textw.h"

// The fake prompts, also noting what the windows looked like when each question came.
struct TWatchedPrompts : TFakePrompts {
    std::function<QString()> Look;
    QStringList Looks; // one per question, in order

    QString OpenFileName(const QString& filters, const QString& initialName,
                         bool mustExist) override {
        Note();
        return TFakePrompts::OpenFileName(filters, initialName, mustExist);
    }
    QString SaveFileName(const QString& filters, const QString& defaultExtension,
                         const QString& initialName) override {
        Note();
        return TFakePrompts::SaveFileName(filters, defaultExtension, initialName);
    }
    Button Message(Icon icon, const QString& title, const QString& text, Buttons buttons) override {
        Note();
        return TFakePrompts::Message(icon, title, text, buttons);
    }
    void ErrorBox(const QString& text, const QString& detail) override {
        Note();
        TFakePrompts::ErrorBox(text, detail);
    }

private:
    void Note() { Looks << (Look ? Look() : QString()); }
};

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The new-file template, a complete data file of one analysis.
inline const QByteArray TemplateBytes = QByteArray::fromStdString(
    zelk::test::TemplateHeaderLine + zelk::test::TemplateAnalysis + "*\r\n");

// The two windows as start-up makes them, wired to one set of prompts.
struct TBench {
    TWatchedPrompts Prompts;
    zelk::TZelkMainForm Main{Prompts};
    zelk::TTextWForm Text{Prompts};
    QTemporaryDir Dir;

    TBench() {
        zelk::TextWForm = &Text;
        // Which buttons are enabled ("RNX", "-" for a disabled one) and whether the text
        // window is shown.
        Prompts.Look = [this] {
            QString look;
            look += Main.ButtonRunFile->isEnabled() ? 'R' : '-';
            look += Main.ButtonNew->isEnabled() ? 'N' : '-';
            look += Main.ButtonExit->isEnabled() ? 'X' : '-';
            look += Text.isVisible() ? " shown" : " hidden";
            return look;
        };
    }
    ~TBench() { zelk::TextWForm = nullptr; }

    QString Path(const QString& name) const { return Dir.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }

    // Run File with the open dialog answered by `chosen`.
    void RunFile(const QString& chosen) {
        Prompts.FileAnswers << chosen;
        Main.ButtonRunFileClick();
    }

    bool ButtonsEnabled() const {
        return Main.ButtonRunFile->isEnabled() && Main.ButtonNew->isEnabled() &&
               Main.ButtonExit->isEnabled();
    }

    bool HelpVisible() const {
        return Text.findChild<QAction*>(QStringLiteral("MainMenuHelp"))->isVisible();
    }
};
