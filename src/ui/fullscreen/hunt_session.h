#pragma once

#include "defects/panel_report.h"
#include "defects/pixel_hunt.h"
#include "show/show_session.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <optional>
#include <vector>

class QImage;
class QKeyEvent;
class QPainter;
class QScreen;
class QWidget;

namespace vistrel {

// A pixel hunt in the full-screen window: P starts and ends it; while it runs it takes the arrows, M,
// Delete, Ctrl+S, Shift+Ctrl+S, Ctrl+O and clicks, and the show session lays it over the pattern. Leaving
// with unsaved marks, or moving to another screen, saves the report into the documents folder. The
// screen's facts are read when the hunt starts and kept, so the report never needs a screen that went.
class CHuntSession : public QObject, public CShowLayer {
    Q_OBJECT
public:
    // `window` shows the hunt and parents its dialogs.
    explicit CHuntSession(QWidget* window);

    bool IsActive() const { return m_hunt.has_value(); }
    const CPixelHunt* Hunt() const { return m_hunt ? &*m_hunt : nullptr; }
    // Starts a hunt on `screen` at `deviceSize`, or ends the one running.
    void Toggle(QScreen* screen, QSize deviceSize);
    // Starts a hunt on `screen` holding `marks`, which belong to a checkup that keeps them: they count as
    // saved. A hunt running before is replaced.
    void StartWith(QScreen* screen, QSize deviceSize, std::vector<CDefectMark> marks);
    // Ends the hunt without a report of its own and hands its marks over; none when no hunt runs.
    std::vector<CDefectMark> TakeMarks();
    // How the hunt is asked to end: by P or Esc, by a right click that closes the window, or by the
    // window going without asking (closed by the window manager, or with its screen).
    enum class LeaveBy { Key, RightClick, Force };
    // Ends the hunt, saving its marks when they are unsaved; true when it ended. Where they cannot be
    // saved, a key or a right click is refused once, the note saying why and what leaves without saving.
    // Forced, the marks that cannot be saved go to the standard error as the report's JSON, with the
    // reason, so they are never dropped without a word.
    bool Leave(LeaveBy way = LeaveBy::Key);
    // The window now covers `screen`: a hunt goes on there afresh, the last screen's marks saved. Where
    // they cannot be saved the hunt keeps them and the note says so.
    void FollowScreen(QScreen* screen, QSize deviceSize);
    // Handles a key of the hunt; false for keys the window handles itself.
    bool HandleKey(const QKeyEvent& event, int pattern);
    // Places the crosshair at a click, in device pixels; false when no hunt runs.
    bool HandleClick(QPoint device);
    // Draws the hunt and its status, or the note of the last save once it ended, over the window. The
    // crosshair and loupe keep off the `panels` (the info and help panels, in device pixels).
    void Draw(QPainter& window, const QImage& surface, double scale,
              const QList<QRect>& panels = {}) const override;
    // What the last save or opening said ("Report saved to ..."), shown for a few seconds.
    QString Note() const { return m_note; }

    // The report of the hunt as it stands.
    CPanelReport MakeReport() const;

signals:
    // The hunt's picture changed: the session presents it again.
    void Changed();
    // A report of the hunt was saved as `jsonPath` (with its page beside it): what a controller that
    // gathers the hunt into a report of its own takes.
    void ReportReady(const vistrel::CPanelReport& report, const QString& jsonPath);

private:
    // Saves into the documents folder, or at `chosenPath`; false (the note says why) when it failed.
    bool Save(const QString& chosenPath);
    void SaveAs();
    void Open();
    void SetNote(const QString& note);
    void Start(QScreen* screen, QSize deviceSize);

    QWidget* m_window;
    QPointer<QScreen> m_screen;  // the screen hunted on, null once it went
    CReportScreen m_screenFacts; // read when the hunt started
    std::optional<CPixelHunt> m_hunt;
    QString m_note;
    QString m_saveError; // why the last save failed
    QTimer m_noteTimer;
    bool m_leaveRefused = false;
};

} // namespace vistrel
