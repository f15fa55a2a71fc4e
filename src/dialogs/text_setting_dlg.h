#pragma once

#include <QDialog>

class CSettingsStore;
class QPlainTextEdit;
class QPushButton;

// A small dialog that edits one text of the settings store. It starts with the stored text entirely
// selected, so that typing replaces it; Enter presses OK, Ctrl+Enter starts a new line. OK refuses an
// empty text; the hub stores the text when the dialog ends with OK.
class CTextSettingDlg : public QDialog {
    Q_OBJECT
public:
    // The text as it was when the dialog ended with OK.
    QString Text() const { return m_text; }
    QPlainTextEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void accept() override; // OK and Enter

protected:
    // Reads `entry` of section "Path" from `settings` (null reads as empty).
    CTextSettingDlg(const CSettingsStore* settings, const QString& caption, const QString& entry,
                    QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_text;
    QPlainTextEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
