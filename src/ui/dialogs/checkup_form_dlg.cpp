/*
 * Turns a checkup form into editable widgets and back. The constructor builds three choice boxes
 * through EnumBox and four text lines through AddLine, each starting from the values of the form
 * it is given, and keeps the widgets in members. Form() reads those widgets afresh at the time of
 * the call, so the form passed in stays as it was.
 */
#include "dialogs/checkup_form_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vistrel {

namespace {

// A box of an enumeration's values by their names, `current` chosen.
template <typename Enum> QComboBox* EnumBox(QWidget* parent, int count, QString (*name)(Enum), Enum current) {
    auto* box = new QComboBox(parent);
    // Each item carries its value's number as data, which Form() casts back. The enumeration must
    // therefore run from 0 to count - 1 without gaps.
    for (int i = 0; i < count; ++i)
        box->addItem(name(Enum(i)), i);
    // The value serves as the index because the items were added in value order. A value outside
    // the range would leave no item chosen, and Form() would then read it as 0.
    box->setCurrentIndex(int(current));
    return box;
}

} // namespace

CCheckupFormDlg::CCheckupFormDlg(const CCheckupForm& form, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Checkup"));
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(QStringLiteral("What you know of the monitor and the room; the report keeps it."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* fields = new QFormLayout;
    // The count is the last listed value plus one: a value added to the enumeration after MiniLed
    // stays out of the box until this bound moves with it. The two boxes below follow the same
    // rule.
    m_panelType = EnumBox(this, int(PanelType::MiniLed) + 1, PanelTypeName, form.panelType);
    fields->addRow(QStringLiteral("Panel type:"), m_panelType);
    m_room = EnumBox(this, int(RoomLight::Lit) + 1, RoomLightName, form.room);
    fields->addRow(QStringLiteral("Room:"), m_room);
    m_connection = EnumBox(this, int(Connection::Other) + 1, ConnectionName, form.connection);
    fields->addRow(QStringLiteral("Connection:"), m_connection);
    m_pictureMode = AddLine(fields, QStringLiteral("Picture mode:"), form.pictureMode);
    m_brightness = AddLine(fields, QStringLiteral("Brightness:"), form.brightness);
    m_order = AddLine(fields, QStringLiteral("Order number:"), form.orderNumber);
    m_serial = AddLine(fields, QStringLiteral("Serial number:"), form.serialNumber);
    layout->addLayout(fields);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Start"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(380);
}

QLineEdit* CCheckupFormDlg::AddLine(QFormLayout* form, const QString& label, const QString& text) {
    auto* edit = new QLineEdit(text, this);
    // Also cuts a longer text that the edit was created with, so Form() cannot return more than
    // kMaxFieldLength characters for a line.
    edit->setMaxLength(kMaxFieldLength);
    form->addRow(label, edit);
    return edit;
}

CCheckupForm CCheckupFormDlg::Form() const {
    CCheckupForm form;
    form.panelType = PanelType(m_panelType->currentData().toInt());
    form.room = RoomLight(m_room->currentData().toInt());
    form.connection = Connection(m_connection->currentData().toInt());
    // Blanks around a typed text are dropped, so a line of spaces alone comes back empty.
    form.pictureMode = m_pictureMode->text().trimmed();
    form.brightness = m_brightness->text().trimmed();
    form.orderNumber = m_order->text().trimmed();
    form.serialNumber = m_serial->text().trimmed();
    return form;
}

} // namespace vistrel
