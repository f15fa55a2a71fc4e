#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace vistrel {

// A small box for a checkup step's note: Tab moves to the buttons and Ctrl+Enter keeps the note, so the
// keyboard alone fills it in.
class CStepNoteDlg : public QDialog {
    Q_OBJECT
public:
    CStepNoteDlg(const QString& title, const QString& note, QWidget* parent = nullptr);

    QString Note() const;
    QPlainTextEdit* Edit() const { return m_edit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* m_edit;
};

} // namespace vistrel
