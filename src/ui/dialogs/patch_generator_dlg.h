#pragma once

#include "patch/patch_source.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vistrel {

// Asks how the patch generator meets its calibration software: connecting to it (the XML protocol) or
// letting it connect (the line protocol), at which address, and whether every patch is shown as a window
// of a fixed share of the screen or in the limited range. Refuses an address the command line would refuse.
class CPatchGeneratorDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPatchGeneratorDlg(QWidget* parent = nullptr);

    // What was chosen; valid once the dialog was accepted.
    const CPatchOptions& Options() const { return m_options; }

    QRadioButton* ClientButton() const { return m_client; }
    QRadioButton* ServerButton() const { return m_server; }
    QLineEdit* AddressEdit() const { return m_address; }
    QSpinBox* WindowBox() const { return m_window; }
    QCheckBox* LimitedBox() const { return m_limited; }

    void accept() override;

private:
    void OnModeChanged();

    QRadioButton* m_client = nullptr;
    QRadioButton* m_server = nullptr;
    QLineEdit* m_address = nullptr;
    QSpinBox* m_window = nullptr;
    QCheckBox* m_limited = nullptr;
    CPatchOptions m_options;
};

} // namespace vistrel
