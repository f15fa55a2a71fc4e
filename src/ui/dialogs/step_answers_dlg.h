#pragma once

#include "checkup/checkup_steps.h"

#include <QDialog>

#include <map>
#include <vector>

namespace vistrel {

// Asks a checkup step's questions: a list to choose from, a whole number in its range, or free text,
// each showing the answer given before.
class CStepAnswersDlg : public QDialog {
    Q_OBJECT
public:
    CStepAnswersDlg(const CCheckupStep& step, const std::map<QString, QString>& given,
                    QWidget* parent = nullptr);

    // The answers by their keys; valid once the dialog was accepted.
    std::map<QString, QString> Answers() const;
    // The field of the answer `key`, for tests; null when the step has none such.
    QWidget* Field(const QString& key) const;

private:
    struct CField {
        const CStepAnswer* answer;
        QWidget* widget;
    };
    std::vector<CField> m_fields;
};

} // namespace vistrel
