/*
 * Builds a form from a step's list of answers and reads it back as text by key. The constructor
 * makes one widget for each answer, chosen by its kind, and records the pair in m_fields; Answers
 * and Field both work from that list. The list keeps pointers to the answer descriptions, so these
 * must outlive the dialog.
 */
#include "dialogs/step_answers_dlg.h"

#include "checkup/checkup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vistrel {

CStepAnswersDlg::CStepAnswersDlg(const CCheckupStep& step, const std::map<QString, QString>& given,
                                 QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(step.title));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    for (const CStepAnswer* answer : StepAnswers(step)) {
        const auto before = given.find(QString::fromLatin1(answer->key));
        // An answer not given before counts as empty text, which each kind below turns into its
        // own starting value.
        const QString value = before == given.end() ? QString() : before->second;
        QWidget* widget = nullptr;
        switch (answer->kind) {
        case AnswerKind::Choice: {
            auto* box = new QComboBox(this);
            box->addItems(AnswerOptions(*answer));
            // Earlier text that is no longer among the options is not found, and the box stays on
            // its first option.
            if (const int at = box->findText(value); at >= 0)
                box->setCurrentIndex(at);
            widget = box;
            break;
        }
        case AnswerKind::Number: {
            auto* box = new QSpinBox(this);
            // The range has to come before the value: a new spin box accepts 0 to 99 and clamps,
            // so an earlier answer of 250 would become 99.
            box->setRange(answer->low, answer->high);
            // Text that is no number converts to 0 and is then clamped: in a range of 1 to 10 it
            // shows 1.
            box->setValue(value.isEmpty() ? answer->low : value.toInt());
            widget = box;
            break;
        }
        case AnswerKind::Text: {
            auto* edit = new QLineEdit(value, this);
            // Also cuts earlier text that is longer than the limit.
            edit->setMaxLength(kMaxFieldLength);
            widget = edit;
            break;
        }
        }
        fields->addRow(QString::fromUtf8(answer->label) + QLatin1Char(':'), widget);
        m_fields.push_back({answer, widget});
    }
    layout->addLayout(fields);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Finds out what to read from the widget's class. An empty value gets no entry, so a text field
// holding only spaces is absent from the map. A spin box always yields an entry, even untouched:
// with no earlier answer that is the low end of its range.
std::map<QString, QString> CStepAnswersDlg::Answers() const {
    std::map<QString, QString> answers;
    for (const CField& field : m_fields) {
        QString value;
        if (const auto* box = qobject_cast<QComboBox*>(field.widget))
            value = box->currentText();
        else if (const auto* spin = qobject_cast<QSpinBox*>(field.widget))
            value = QString::number(spin->value());
        else if (const auto* edit = qobject_cast<QLineEdit*>(field.widget))
            value = edit->text().trimmed();
        if (!value.isEmpty())
            answers[QString::fromLatin1(field.answer->key)] = value;
    }
    return answers;
}

QWidget* CStepAnswersDlg::Field(const QString& key) const {
    for (const CField& field : m_fields) {
        if (key == QLatin1String(field.answer->key))
            return field.widget;
    }
    return nullptr;
}

} // namespace vistrel
