/*
 * Collects the patch generator's options and lets the dialog close with OK only when the address
 * can be read. The chosen mode decides both the default address and the parser that accept() uses.
 * Changing the mode swaps an untouched default address for the other one. The options are stored
 * just before the dialog is accepted, so they hold nothing from the widgets until then.
 */
#include "dialogs/patch_generator_dlg.h"

#include "cli/command_line.h"
#include "dialogs/user_prompt.h"
#include "patch/line_command.h"
#include "patch/xml_patch.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vistrel {

namespace {

// The client role connects to the XML protocol's port, the server role listens at the line
// protocol's; both defaults stay on the local machine.
QString DefaultAddress(PatchRole role) {
    return QString("127.0.0.1:%1").arg(role == PatchRole::Client ? kXmlPatchPort : kLineServerPort);
}

} // namespace

CPatchGeneratorDlg::CPatchGeneratorDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Patch Generator"));
    auto* layout = new QVBoxLayout(this);
    m_client = new QRadioButton(QStringLiteral("Connect to the calibration software (XML protocol)"), this);
    m_server = new QRadioButton(QStringLiteral("Let the calibration software connect (line protocol)"), this);
    // Set before the toggled signal is connected: OnModeChanged reads m_address, which does not
    // exist yet at this point.
    m_client->setChecked(true);
    layout->addWidget(m_client);
    layout->addWidget(m_server);
    auto* form = new QFormLayout;
    m_address = new QLineEdit(DefaultAddress(PatchRole::Client), this);
    form->addRow(QStringLiteral("Address:"), m_address);
    m_window = new QSpinBox(this);
    m_window->setRange(0, 100);
    m_window->setSuffix(QStringLiteral(" %"));
    // Stands in for the lowest value, so the box shows this text instead of "0 %" and accept()
    // passes on 0.
    m_window->setSpecialValueText(QStringLiteral("as the software asks"));
    form->addRow(QStringLiteral("Window of the area:"), m_window);
    m_limited = new QCheckBox(QStringLiteral("Limited range (16-235, 64-940 at 10 bits)"), this);
    form->addRow(QString(), m_limited);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Start"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPatchGeneratorDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPatchGeneratorDlg::reject);
    // One connection is enough: the two radio buttons share a parent and exclude each other, so
    // each change of mode toggles this one.
    connect(m_client, &QRadioButton::toggled, this, &CPatchGeneratorDlg::OnModeChanged);
}

void CPatchGeneratorDlg::OnModeChanged() {
    // The other mode's default address replaces only a default.
    const PatchRole now = m_client->isChecked() ? PatchRole::Client : PatchRole::Server;
    // With two roles, the one left is the one not chosen now. Its default is what the line holds
    // if the user never edited it; a typed address fits neither test and survives the switch.
    const PatchRole before = now == PatchRole::Client ? PatchRole::Server : PatchRole::Client;
    if (m_address->text().trimmed().isEmpty() || m_address->text().trimmed() == DefaultAddress(before))
        m_address->setText(DefaultAddress(now));
}

void CPatchGeneratorDlg::accept() {
    CPatchOptions options;
    const QString address = m_address->text().trimmed();
    bool read = false;
    if (m_client->isChecked()) {
        options.role = PatchRole::Client;
        // Each role fills a field of its own, host to connect to or address to listen at, while
        // both share the port.
        read = ParsePatchPeer(address, &options.host, &options.port);
    } else {
        options.role = PatchRole::Server;
        read = ParsePatchListen(address, &options.address, &options.port);
    }
    if (!read) {
        CUserPrompt::ShowMessage(
            this, m_client->isChecked()
                      ? QString("'%1' is no HOST[:PORT] of the calibration software, such as 127.0.0.1:%2.")
                            .arg(address)
                            .arg(kXmlPatchPort)
                      : QString("'%1' is no [ADDRESS:]PORT to listen at, such as 127.0.0.1:%2.")
                            .arg(address)
                            .arg(kLineServerPort));
        // The dialog stays open with the typed text for correcting. As the parser wrote to a local
        // copy, m_options keeps its former value.
        return;
    }
    options.settings.windowPercent = m_window->value();
    options.settings.range = m_limited->isChecked() ? PatchRange::Limited : PatchRange::Full;
    m_options = options;
    // The base class closes the dialog; calling this class's own accept() here would recurse.
    QDialog::accept();
}

} // namespace vistrel
