/*
 * Sends each prompt to an installed handler if there is one and otherwise opens a modal Qt dialog.
 * The handlers are process-wide, so setting one affects every later caller until it is replaced.
 */
#include "dialogs/user_prompt.h"

#include <QFileDialog>

namespace {

// A function-local static is built on first use, so a handler can be set during static
// initialisation; an empty one selects the real dialog.
CUserPrompt::MessageHandler& StoredMessageHandler() {
    static CUserPrompt::MessageHandler handler;
    return handler;
}

CUserPrompt::OpenFileHandler& StoredOpenFileHandler() {
    static CUserPrompt::OpenFileHandler handler;
    return handler;
}

} // namespace

void CUserPrompt::ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    if (StoredMessageHandler()) {
        StoredMessageHandler()(parent, text, icon);
        return;
    }
    QMessageBox box(icon, QString(), text, QMessageBox::Ok, parent);
    box.exec();
}

QString CUserPrompt::GetOpenFileName(QWidget* parent, const QString& filter) {
    if (StoredOpenFileHandler())
        return StoredOpenFileHandler()(parent, filter);
    // Cancelling gives a null string.
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

void CUserPrompt::SetMessageHandler(MessageHandler handler) {
    StoredMessageHandler() = std::move(handler);
}

void CUserPrompt::SetOpenFileHandler(OpenFileHandler handler) {
    StoredOpenFileHandler() = std::move(handler);
}
