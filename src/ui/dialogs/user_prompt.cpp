#include "dialogs/user_prompt.h"

#include <QFileDialog>
#include <QGuiApplication>

namespace vistrel {

namespace {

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
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(parent, text, icon);
    box->exec();
}

std::unique_ptr<QMessageBox> CUserPrompt::MakeMessageBox(QWidget* parent, const QString& text,
                                                         QMessageBox::Icon icon) {
    // Captioned with the application's name, as every message of the program is.
    return std::make_unique<QMessageBox>(icon, QGuiApplication::applicationDisplayName(), text,
                                         QMessageBox::Ok, parent);
}

QString CUserPrompt::GetOpenFileName(QWidget* parent, const QString& filter, const QString& folder) {
    if (StoredOpenFileHandler())
        return StoredOpenFileHandler()(parent, filter, folder);
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

void CUserPrompt::SetMessageHandler(MessageHandler handler) {
    StoredMessageHandler() = std::move(handler);
}

void CUserPrompt::SetOpenFileHandler(OpenFileHandler handler) {
    StoredOpenFileHandler() = std::move(handler);
}

} // namespace vistrel
