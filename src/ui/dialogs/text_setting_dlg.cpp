#include "dialogs/text_setting_dlg.h"

#include "dialogs/dialog_units.h"
#include "dialogs/fixed_size.h"
#include "dialogs/user_prompt.h"
#include "drawing/text_clusters.h"
#include "settings/settings_store.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace vistrel {

namespace {

constexpr int kLongWord = 4096;

int LongestWord(const QString& text) {
    int longest = 0;
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        longest = qMax(longest, run);
    }
    return longest;
}

// What the edit control shows of `text`: its start, and of each character with its marks only the first
// units. Laying out a longer text, or one character with thousands of marks, takes seconds to minutes.
QString ShownPart(const QString& text) {
    qsizetype units = std::min<qsizetype>(text.size(), CTextSettingDlg::kShownUnits);
    if (units < text.size() && text.at(units - 1).isHighSurrogate())
        --units;
    return CapClusters(QStringView(text).first(units));
}

} // namespace

CTextSettingDlg::CTextSettingDlg(const CSettingsStore* settings, const QString& caption, const QString& entry,
                                 QWidget* parent)
    : QDialog(parent, kFixedDialogFlags) {
    const CDialogUnits units = CDialogUnits::NinePoint();
    setWindowTitle(caption);
    setFont(DialogFont());
    KeepFixedSize(this);

    m_edit = new QPlainTextEdit(this);
    m_edit->setGeometry(units.Rect(7, 7, 172, 55));
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setTabChangesFocus(true);
    m_edit->installEventFilter(this);

    m_ok = new QPushButton("&OK", this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton("&Cancel", this);
    m_cancel->setAutoDefault(false);
    PlaceButtons();
    connect(m_ok, &QPushButton::clicked, this, &CTextSettingDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CTextSettingDlg::reject);

    m_stored = settings ? settings->ReadString(CPathEntry::kSection, entry) : QString();
    const QString shown = ShownPart(m_stored);
    // Breaking a very long word at the last possible place takes time that grows with the square of
    // its length; such a text (only possible when the store was edited from outside) wraps anywhere.
    if (LongestWord(shown) > kLongWord)
        m_edit->setWordWrapMode(QTextOption::WrapAnywhere);
    m_edit->setPlainText(shown);
    m_shown = m_edit->toPlainText();
    m_text = m_stored;

    m_partNote = new QLabel(kPartNote, this);
    m_partNote->setWordWrap(true);
    m_partNote->setVisible(shown != m_stored);
    // Right under the edit it speaks of, above anything a dialog adds.
    if (shown != m_stored)
        m_partNote->setGeometry(AddRow(20));
    // Typing replaces the whole old text.
    m_edit->selectAll();
    m_edit->setFocus();
    m_edit->ensureCursorVisible();
}

QRect CTextSettingDlg::AddRow(int height) {
    const QRect row = CDialogUnits::NinePoint().Rect(7, m_rowsTop, 172, height);
    m_rowsTop += height + kRowGap;
    PlaceButtons();
    return row;
}

void CTextSettingDlg::PlaceButtons() {
    // The template's buttons lie 11 units under the edit and 6 above the bottom edge; rows push them down.
    const CDialogUnits units = CDialogUnits::NinePoint();
    const int top = m_rowsTop + 7;
    m_ok->setGeometry(units.Rect(41, top, 50, 16));
    m_cancel->setGeometry(units.Rect(95, top, 50, 16));
    setFixedSize(units.Size(186, top + 22));
}

void CTextSettingDlg::accept() {
    const QString text = m_edit->toPlainText();
    if (text.isEmpty()) {
        CUserPrompt::ShowMessage(this, "Please input text.", QMessageBox::Information);
        return;
    }
    // The edit's own text when unchanged: it may hold only part of the stored one, or have turned its
    // line breaks into its own.
    m_text = text == m_shown ? m_stored : text;
    QDialog::accept();
}

bool CTextSettingDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The edit does not take Enter: it presses OK. Ctrl+Enter is how a line break is typed.
            if (key->modifiers() & Qt::ControlModifier)
                m_edit->insertPlainText("\n");
            else
                m_ok->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vistrel
