#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace vistrel {

// The program's modal prompts: message boxes and the file-open dialog. Tests replace them, so that
// nothing waits for a user who is not there.
class CUserPrompt {
public:
    using MessageHandler = std::function<void(QWidget* parent, const QString& text, QMessageBox::Icon icon)>;
    using AskHandler = std::function<bool(QWidget* parent, const QString& question)>;
    using OpenFileHandler =
        std::function<QString(QWidget* parent, const QString& filter, const QString& folder)>;

    // A message box with `text` alone (no caption of its own) and an OK button.
    static void ShowMessage(QWidget* parent, const QString& text,
                            QMessageBox::Icon icon = QMessageBox::NoIcon);
    // A question with Yes and No, No the default; true for Yes.
    static bool Ask(QWidget* parent, const QString& question);
    // The message box ShowMessage shows, captioned with the application's name.
    static std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& text,
                                                       QMessageBox::Icon icon);
    // The file-open dialog GetOpenFileName shows: one existing file, columns wide enough for their text.
    static std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& filter,
                                                       const QString& folder);
    // The full path of the file chosen in a file-open dialog; empty when the dialog was cancelled.
    // `filter` lists name filters separated by ";;"; the dialog opens in `folder`.
    static QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& folder);
    // The full path chosen in a file-save dialog that starts at `suggested`; empty when cancelled.
    static QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& suggested);

    // Replaces the prompts; an empty handler restores the real dialog.
    static void SetMessageHandler(MessageHandler handler);
    static void SetAskHandler(AskHandler handler);
    static void SetOpenFileHandler(OpenFileHandler handler);
    // Replaces the file-save dialog; it gets the suggested path in place of a folder.
    static void SetSaveFileHandler(OpenFileHandler handler);
};

} // namespace vistrel
