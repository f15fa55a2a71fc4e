#pragma once

#include "defects/defect_tally.h"
#include "defects/panel_report.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <Qt>

#include <optional>
#include <vector>

namespace vistrel {

// The state of a pixel hunt on one screen: the crosshair, the marks, and whether the next key chooses a
// mark's kind. It knows nothing of windows: the display window feeds it keys and clicks and draws it.
class CPixelHunt {
public:
    // What a key asks of the window besides the hunt's own state.
    enum class Action { None, Ignored, Save, SaveAs, Open, Leave, MarkRefused };

    explicit CPixelHunt(QSize deviceSize = {});

    QSize DeviceSize() const { return m_deviceSize; }
    // A new screen size keeps the marks that still lie on it and the crosshair within it.
    void SetDeviceSize(QSize deviceSize);
    QPoint Crosshair() const { return m_crosshair; }
    void PlaceCrosshair(QPoint at);
    void MoveCrosshair(int dx, int dy);

    // Whether the next key picks the kind of a new mark at the crosshair (after M).
    bool ChoosingKind() const { return m_choosingKind; }
    // False, with nothing changed, for a new mark beyond kMaxReportMarks: a report holds no more, and every
    // report saved must open again. Marking a marked pixel again always changes its kind.
    bool Mark(DefectKind kind, int pattern);
    // Removes the mark nearest the crosshair; false when there is none.
    bool RemoveNearestMark();
    const std::vector<CDefectMark>& Marks() const { return m_marks; }
    // Replaces the marks (a report opened to go on hunting); those off the screen are dropped.
    void SetMarks(std::vector<CDefectMark> marks);
    CDefectTally Tally() const { return TallyDefects(m_marks, m_deviceSize); }
    // Whether marks changed since the last MarkSaved.
    bool Unsaved() const { return m_unsaved; }
    // Whether there are marks that a report does not hold yet.
    bool HasUnsavedMarks() const { return m_unsaved && !m_marks.empty(); }
    void MarkSaved() { m_unsaved = false; }

    // Arrows move 1 px, with Shift 10, with Ctrl 100; M then 1..6 marks (Esc cancels); Delete and
    // Backspace remove the nearest mark; Ctrl+S saves, Shift+Ctrl+S asks where, Ctrl+O opens a report, P
    // and Esc leave. Keys the hunt does not use are Ignored, for the window to handle. A mark refused
    // because the hunt holds as many as a report can is MarkRefused.
    Action HandleKey(int key, Qt::KeyboardModifiers modifiers, int pattern);

    // The lines the hunt shows: where the crosshair is, the tally and class, and the keys (or the kinds
    // to choose from while choosing).
    QStringList StatusLines() const;

private:
    QSize m_deviceSize;
    QPoint m_crosshair;
    std::vector<CDefectMark> m_marks;
    bool m_choosingKind = false;
    bool m_unsaved = false;
};

} // namespace vistrel
