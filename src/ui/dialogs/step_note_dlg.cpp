/*
 * Edits one note in a plain text box and returns it trimmed and limited in length. OK and
 * Ctrl+Enter both end in accept(); Note() reads the edit directly, so it gives the current text
 * however the dialog was closed.
 */
#include "dialogs/step_note_dlg.h"

#include "checkup/checkup.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vistrel {

CStepNoteDlg::CStepNoteDlg(const QString& title, const QString& note, QWidget* parent)
    : QDialog(parent), m_edit(new QPlainTextEdit(note, this)) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Note (Ctrl+Enter keeps it):"), this));
    m_edit->setTabChangesFocus(true);
    // Puts the cursor after the existing note, so typing adds to it.
    m_edit->moveCursor(QTextCursor::End);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(480, 240);
}

QString CStepNoteDlg::Note() const {
    // Trimmed before it is cut, so that leading blanks don't use up the allowed length.
    return m_edit->toPlainText().trimmed().left(kMaxNoteLength);
}

void CStepNoteDlg::keyPressEvent(QKeyEvent* event) {
    // Return is the main key and Enter the one on the keypad. The modifier is tested as a bit
    // because the keypad key carries KeypadModifier too, and a comparison for equality would miss
    // it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ControlModifier)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vistrel
