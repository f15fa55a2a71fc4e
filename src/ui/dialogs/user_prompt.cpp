/*
 * Puts up modal prompts and returns the user's answer, unless a replacement handler stands in.
 * Four function-local statics hold the handlers for the whole process; a prompt looks at its own
 * slot first and builds a dialog only when that slot is empty. Message and question boxes share
 * one factory, while the open dialog comes from another that also widens its columns before the
 * first show. An event filter then widens the dialog itself once it is on screen. A handler must
 * therefore be set before the prompt it is to replace.
 */
#include "dialogs/user_prompt.h"

#include "dialogs/fixed_size.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <iterator>

namespace vistrel {

namespace {

// Returned by reference so that the setter can assign to it. The static is built on the first
// call, so a handler may be set even during static initialisation.
CUserPrompt::MessageHandler& StoredMessageHandler() {
    static CUserPrompt::MessageHandler handler;
    return handler;
}

CUserPrompt::AskHandler& StoredAskHandler() {
    static CUserPrompt::AskHandler handler;
    return handler;
}

CUserPrompt::OpenFileHandler& StoredOpenFileHandler() {
    static CUserPrompt::OpenFileHandler handler;
    return handler;
}

CUserPrompt::OpenFileHandler& StoredSaveFileHandler() {
    static CUserPrompt::OpenFileHandler handler;
    return handler;
}

// Widens a file dialog, once it is laid out, until its details view shows every column side by side.
class CColumnRoom : public QObject {
public:
    // The dialog is the parent and so deletes this filter; callers need not keep a pointer to it.
    CColumnRoom(QFileDialog* dialog, QTreeView* details)
        : QObject(dialog), m_dialog(dialog), m_details(details) {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The Show event arrives before the layout has settled, so measuring waits for the next
        // turn of the event loop. The queued call is dropped if the dialog is destroyed first.
        if (watched == m_dialog && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, &CColumnRoom::Widen, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    void Widen() {
        // The scroll bar's width is counted even while it is hidden, so its later appearance cuts
        // no column. With columns 700 long, a bar of 15 and a viewport of 600, 115 pixels are
        // missing.
        const int missing = m_details->header()->length() +
                            m_details->verticalScrollBar()->sizeHint().width() -
                            m_details->viewport()->width();
        // Grows the dialog only: spare width is left alone.
        if (missing > 0)
            m_dialog->resize(m_dialog->width() + missing, m_dialog->height());
    }

    QFileDialog* m_dialog;
    QTreeView* m_details;
};

} // namespace

void CUserPrompt::ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    if (StoredMessageHandler()) {
        StoredMessageHandler()(parent, text, icon);
        return;
    }
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(parent, text, icon);
    box->exec();
}

bool CUserPrompt::Ask(QWidget* parent, const QString& question) {
    if (StoredAskHandler())
        return StoredAskHandler()(parent, question);
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(parent, question, QMessageBox::Question);
    // Replaces the OK button the factory put in.
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::No);
    // Esc or closing the box counts as No, so only a click on Yes, or its key, gives true.
    return box->exec() == QMessageBox::Yes;
}

std::unique_ptr<QMessageBox> CUserPrompt::MakeMessageBox(QWidget* parent, const QString& text,
                                                         QMessageBox::Icon icon) {
    // Captioned with the application's name, as every message of the program is.
    auto box = std::make_unique<QMessageBox>(icon, QGuiApplication::applicationDisplayName(), text,
                                             QMessageBox::Ok, parent);
    KeepFixedSize(box.get());
    return box;
}

std::unique_ptr<QFileDialog> CUserPrompt::MakeFileDialog(QWidget* parent, const QString& filter,
                                                         const QString& folder) {
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), folder, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog (where the desktop offers none) starts its columns too narrow for a size or a
    // date: they would show cut short. Each is made as wide as the widest it may hold.
    QTreeView* details = dialog->findChild<QTreeView*>("treeView");
    if (!details)
        return dialog;
    const QFontMetrics metrics(details->font());
    // The samples follow the user's own separators and date order. 1023 * 1024 + 1023 is 1048575
    // bytes, one short of a mebibyte, so it is still written in the smaller unit with four digits
    // before the point.
    const QLocale locale = QLocale::system();
    // The widest text of each column: the name, which takes what is left, then size, type and date.
    const QString widest[] = {
        QString(),
        locale.formattedDataSize(1023 * 1024 + 1023),
        QStringLiteral("JPEG image "),
        locale.toString(QDateTime(QDate(2028, 12, 28), QTime(23, 58)), QLocale::ShortFormat),
    };
    // A focus margin of 2, for example, gives 4 * 2 + 8 = 16 pixels.
    const int padding = 4 * details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 8;
    QHeaderView* header = details->header();
    // Starts past the name column and stops at the shorter of the samples and the header's
    // columns.
    for (int column = 1; column < int(std::size(widest)) && column < header->count(); ++column) {
        // Never narrower than it was or than its heading needs: 100, 80 and a text of 95 with
        // padding 16 give 111.
        header->resizeSection(column, std::max({header->sectionSize(column), header->sectionSizeHint(column),
                                                metrics.horizontalAdvance(widest[column]) + padding}));
    }
    new CColumnRoom(dialog.get(), details);
    return dialog;
}

QString CUserPrompt::GetOpenFileName(QWidget* parent, const QString& filter, const QString& folder) {
    if (StoredOpenFileHandler())
        return StoredOpenFileHandler()(parent, filter, folder);
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, filter, folder);
    // An accepted dialog without a file reads as cancelled, since first() needs a list that is not
    // empty.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().first();
}

QString CUserPrompt::GetSaveFileName(QWidget* parent, const QString& filter, const QString& suggested) {
    if (StoredSaveFileHandler())
        return StoredSaveFileHandler()(parent, filter, suggested);
    // A file name at the end of the suggested path is preselected in the dialog.
    return QFileDialog::getSaveFileName(parent, QString(), suggested, filter);
}

void CUserPrompt::SetMessageHandler(MessageHandler handler) {
    StoredMessageHandler() = std::move(handler);
}

void CUserPrompt::SetAskHandler(AskHandler handler) {
    StoredAskHandler() = std::move(handler);
}

void CUserPrompt::SetOpenFileHandler(OpenFileHandler handler) {
    StoredOpenFileHandler() = std::move(handler);
}

void CUserPrompt::SetSaveFileHandler(OpenFileHandler handler) {
    StoredSaveFileHandler() = std::move(handler);
}

} // namespace vistrel
