#pragma once

#include "inspection/pixel_hunt.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class QImage;
class QKeyEvent;
class QPainter;
class QScreen;
class QWidget;

namespace vistrel {

struct CPanelReport;

// A pixel hunt in the full-screen window: P starts and ends it; while it runs it takes the arrows, M,
// Delete, Ctrl+S, Shift+Ctrl+S, Ctrl+O and clicks, and the window draws it over the pattern. Leaving
// with unsaved marks, or moving to another screen, saves the report into the documents folder.
class CHuntSession : public QObject {
    Q_OBJECT
public:
    // `window` shows the hunt and parents its dialogs.
    explicit CHuntSession(QWidget* window);

    bool IsActive() const { return m_hunt.has_value(); }
    const CPixelHunt* Hunt() const { return m_hunt ? &*m_hunt : nullptr; }
    // Starts a hunt on `screen` at `deviceSize`, or ends the one running.
    void Toggle(QScreen* screen, QSize deviceSize);
    // Ends the hunt, saving its marks when they are unsaved. Where they cannot be saved the hunt stays
    // open once, saying so, unless `force` (the window closes).
    void Leave(bool force = false);
    // The window now covers `screen`: a hunt goes on there afresh, the last screen's marks saved.
    void FollowScreen(QScreen* screen, QSize deviceSize);
    // Handles a key of the hunt; false for keys the window handles itself.
    bool HandleKey(const QKeyEvent& event, int pattern);
    // Places the crosshair at a click, in device pixels; false when no hunt runs.
    bool HandleClick(QPoint device);
    // Draws the hunt and its status, or the note of the last save once it ended, over the window.
    void Draw(QPainter& window, const QImage& surface, double scale) const;
    // What the last save or opening said ("Report saved to ..."), shown for a few seconds.
    QString Note() const { return m_note; }

    // The report of the hunt as it stands.
    CPanelReport MakeReport() const;

signals:
    // The hunt's picture changed: the window repaints.
    void Changed();

private:
    // Saves into the documents folder, or at `chosenPath`; false (the note says why) when it failed.
    bool Save(const QString& chosenPath);
    void SaveAs();
    void Open();
    void SetNote(const QString& note);

    QWidget* m_window;
    QScreen* m_screen = nullptr;
    std::optional<CPixelHunt> m_hunt;
    QString m_note;
    QTimer m_noteTimer;
    bool m_leaveRefused = false;
};

} // namespace vistrel
