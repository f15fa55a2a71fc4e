#pragma once

#include <QDialog>
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vistrel {

class CSettingsStore;

// A small dialog that edits one text of the settings store. It starts with the stored text entirely
// selected, so that typing replaces it; Enter presses OK, Ctrl+Enter starts a new line. OK refuses an
// empty text; the hub stores the text when the dialog ends with OK.
//
// A stored text too long to lay out quickly (only possible when the store was edited from outside) is
// shown in part, and a note says so; OK without a change keeps the whole stored text.
class CTextSettingDlg : public QDialog {
    Q_OBJECT
public:
    // At most this many UTF-16 units are shown, and of one character with its marks at most
    // kClusterUnits, as the patterns lay it out.
    static constexpr int kShownUnits = 16384;
    static constexpr const char* kPartNote =
        "Only the start of the text is shown. Unchanged, the whole text is kept.";

    // The text as it was when the dialog ended with OK.
    QString Text() const { return m_text; }
    QPlainTextEdit* Edit() const { return m_edit; }
    // The note that only part of the text is shown; hidden when all of it is.
    QLabel* PartNote() const { return m_partNote; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void accept() override; // OK and Enter

protected:
    // Reads `entry` of section "Path" from `settings` (null reads as empty).
    CTextSettingDlg(const CSettingsStore* settings, const QString& caption, const QString& entry,
                    QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A row of `height` dialog units across the dialog under the edit and the rows before it, for a
    // control of a derived dialog; the buttons and the dialog's bottom edge move down below it.
    QRect AddRow(int height);

private:
    static constexpr int kRowGap = 4; // dialog units between the rows under the edit
    void PlaceButtons();

    int m_rowsTop = 62 + kRowGap; // where the next row goes: under the edit, which ends at 62
    QString m_text;
    QString m_stored;
    QString m_shown; // what the edit held at the start
    QPlainTextEdit* m_edit = nullptr;
    QLabel* m_partNote = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace vistrel
