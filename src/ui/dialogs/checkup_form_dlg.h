#pragma once

#include "checkup/checkup.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLineEdit;

namespace vistrel {

// The short form before a checkup's steps: the panel's type, the room's light, the connection, the
// monitor's picture mode and brightness, and the order and serial numbers (the serial the EDID gives
// filled in). The panel's type chooses the patterns of the step by panel type.
class CCheckupFormDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCheckupFormDlg(const CCheckupForm& form, QWidget* parent = nullptr);

    // The form as filled in; valid once the dialog was accepted.
    CCheckupForm Form() const;

    QComboBox* PanelTypeBox() const { return m_panelType; }
    QComboBox* RoomBox() const { return m_room; }
    QComboBox* ConnectionBox() const { return m_connection; }
    QLineEdit* SerialEdit() const { return m_serial; }

private:
    QLineEdit* AddLine(QFormLayout* form, const QString& label, const QString& text);

    QComboBox* m_panelType = nullptr;
    QComboBox* m_room = nullptr;
    QComboBox* m_connection = nullptr;
    QLineEdit* m_pictureMode = nullptr;
    QLineEdit* m_brightness = nullptr;
    QLineEdit* m_order = nullptr;
    QLineEdit* m_serial = nullptr;
};

} // namespace vistrel
