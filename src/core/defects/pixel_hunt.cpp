/*
 * Keeps the state of one hunt for faulty pixels: a crosshair in device pixels, a list of marks
 * with at most one added per pixel, and a flag for unsaved changes. Key presses enter through
 * HandleKey, which moves the crosshair, edits the marks or returns an action for the caller to
 * carry out. Marking takes two presses, M and then a digit, so the meaning of a key depends on the
 * one before it. StatusLines turns the same state into text, with the tally worked out anew on
 * each call.
 */
#include "defects/pixel_hunt.h"

#include <QRect>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace vistrel {

// The size goes first because the centre is taken from the corrected m_deviceSize: 1920 x 1080
// puts the crosshair at 960, 540.
CPixelHunt::CPixelHunt(QSize deviceSize) {
    SetDeviceSize(deviceSize);
    m_crosshair = QPoint(m_deviceSize.width() / 2, m_deviceSize.height() / 2);
}

void CPixelHunt::SetDeviceSize(QSize deviceSize) {
    // At least 1 x 1, since PlaceCrosshair clamps to 0..size-1 and std::clamp needs an upper bound
    // no lower than the lower one.
    m_deviceSize = QSize(std::max(1, deviceSize.width()), std::max(1, deviceSize.height()));
    const QRect screen(QPoint(0, 0), m_deviceSize);
    const auto off = std::remove_if(m_marks.begin(), m_marks.end(),
                                    [&](const CDefectMark& mark) { return !screen.contains(mark.at); });
    // Compared before the erase, which invalidates `off`. Dropping marks counts as a change, and
    // |= keeps a flag that was already set.
    m_unsaved |= off != m_marks.end();
    m_marks.erase(off, m_marks.end());
    // The old position may lie outside a smaller screen, so it is clamped again.
    PlaceCrosshair(m_crosshair);
}

void CPixelHunt::PlaceCrosshair(QPoint at) {
    m_crosshair = QPoint(std::clamp(at.x(), 0, m_deviceSize.width() - 1),
                         std::clamp(at.y(), 0, m_deviceSize.height() - 1));
}

void CPixelHunt::MoveCrosshair(int dx, int dy) {
    PlaceCrosshair(m_crosshair + QPoint(dx, dy));
}

bool CPixelHunt::Mark(DefectKind kind, int pattern) {
    // A pixel holds one mark: marking it again says what it is now.
    const auto same = std::find_if(m_marks.begin(), m_marks.end(),
                                   [&](const CDefectMark& mark) { return mark.at == m_crosshair; });
    // Looked for before the limit is checked, so a full list still lets an existing mark change
    // its kind.
    if (same != m_marks.end())
        *same = {m_crosshair, kind, pattern};
    else if (m_marks.size() >= size_t(kMaxReportMarks))
        return false;
    else
        m_marks.push_back({m_crosshair, kind, pattern});
    m_unsaved = true;
    return true;
}

bool CPixelHunt::RemoveNearestMark() {
    if (m_marks.empty())
        return false;
    // Squared distance orders marks as the true one would. The products are 64-bit because an
    // offset of 46341 squared already overflows an int.
    const auto distance = [&](const CDefectMark& mark) {
        const QPoint d = mark.at - m_crosshair;
        return qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
    };
    // On a tie min_element takes the first, so the mark earlier in the list goes.
    m_marks.erase(std::min_element(m_marks.begin(), m_marks.end(),
                                   [&](const auto& a, const auto& b) { return distance(a) < distance(b); }));
    m_unsaved = true;
    return true;
}

void CPixelHunt::SetMarks(std::vector<CDefectMark> marks) {
    m_marks = std::move(marks);
    // Cleared before SetDeviceSize, which sets it again if marks off the screen had to be dropped.
    m_unsaved = false;
    SetDeviceSize(m_deviceSize);
}

CPixelHunt::Action CPixelHunt::HandleKey(int key, Qt::KeyboardModifiers modifiers, int pattern) {
    if (m_choosingKind) {
        // Reset before anything else, so the choice lasts for one key whether it marks, is refused
        // or cancels.
        m_choosingKind = false;
        if (key >= Qt::Key_1 && key < Qt::Key_1 + kDefectKinds &&
            !Mark(static_cast<DefectKind>(key - Qt::Key_1), pattern))
            return Action::MarkRefused;
        // Any other key, Esc included, only cancels the choice.
        return Action::None;
    }
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Ctrl wins over Shift: with both held the step is 100.
    const int step = ctrl ? 100 : (modifiers & Qt::ShiftModifier) ? 10 : 1;
    switch (key) {
    case Qt::Key_Left:
        MoveCrosshair(-step, 0);
        return Action::None;
    case Qt::Key_Right:
        MoveCrosshair(step, 0);
        return Action::None;
    case Qt::Key_Up:
        MoveCrosshair(0, -step);
        return Action::None;
    case Qt::Key_Down:
        MoveCrosshair(0, step);
        return Action::None;
    case Qt::Key_M:
        m_choosingKind = true;
        return Action::None;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        RemoveNearestMark();
        return Action::None;
    case Qt::Key_S:
        if (!ctrl)
            return Action::Ignored;
        return modifiers & Qt::ShiftModifier ? Action::SaveAs : Action::Save;
    case Qt::Key_O:
        return ctrl ? Action::Open : Action::Ignored;
    case Qt::Key_P:
    case Qt::Key_Escape:
        return Action::Leave;
    default:
        return Action::Ignored;
    }
}

QStringList CPixelHunt::StatusLines() const {
    const CDefectTally tally = Tally();
    QStringList lines;
    lines << QStringLiteral("Pixel hunt: x %1, y %2 of %3 x %4")
                 .arg(m_crosshair.x())
                 .arg(m_crosshair.y())
                 .arg(m_deviceSize.width())
                 .arg(m_deviceSize.height());
    QStringList counts;
    for (int i = 0; i < kDefectKinds; ++i) {
        if (tally.perKind[i] > 0)
            counts << QStringLiteral("%1 %2").arg(tally.perKind[i]).arg(DefectKindName(DefectKind(i)));
    }
    lines << (counts.isEmpty() ? QStringLiteral("No defects marked") : counts.join(", "));
    // Skipped without marks. The floor of 1e-6 keeps the division from dividing by zero; 3 marks
    // on 2 megapixels read "1.5 per million pixels".
    if (!m_marks.empty()) {
        lines << QStringLiteral("%1 per million pixels, %2, pixel-fault class %3")
                     .arg(tally.Total() / std::max(tally.megapixels, 1e-6), 0, 'f', 1)
                     .arg(tally.clusters == 1 ? QStringLiteral("1 cluster")
                                              : QStringLiteral("%1 clusters").arg(tally.clusters))
                     .arg(tally.faultClass == PixelFaultClass::None ? QStringLiteral("worse than IV")
                                                                    : PixelFaultClassName(tally.faultClass));
    }
    if (m_choosingKind) {
        lines << QStringLiteral("Kind: 1 dark, 2 bright, 3 stuck red, 4 stuck green, 5 stuck blue, 6 other; "
                                "any other key cancels");
    } else {
        lines << QStringLiteral("Arrows move (Shift 10, Ctrl 100), click places, M marks, Delete removes")
              << QStringLiteral("Ctrl+S saves a report, Shift+Ctrl+S asks where, Ctrl+O opens one, P leaves");
    }
    return lines;
}

} // namespace vistrel
