#pragma once

#include "checkup/checkup_runner.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QScreen;
class QWidget;

namespace vistrel {

class CDemonstrationDlg;
class CSettingsStore;

// A checkup in the full-screen window: turns the window's keys and clicks into the runner's commands
// (Enter the next pattern, 1 to 5 the result, Backspace back, Esc leave, H the prompt, A answers, N a
// note, F a photo, Ctrl+C the summary), runs the pixel hunt in the pixels step, and saves the report
// into the documents folder when the last step is judged or the user leaves. A save that fails says why
// and keeps the checkup open, so nothing is lost.
class CCheckupSession : public QObject {
    Q_OBJECT
public:
    // Runs once the checkup's window shows.
    using Started = std::function<void(CCheckupSession*)>;

    // Asks the form, then the photosensitivity notice where due (the moving patterns are left out when
    // it is not answered OK), and runs a new checkup full screen on `screen` (null: the primary one).
    // False when the form was cancelled.
    static bool Start(QWidget* parent, QScreen* screen, CSettingsStore* settings, Started started = {});
    // Goes on with the checkup saved at `path` at its first step without a result; false with the
    // reason, naming the file, when it cannot be read, was made on a screen of another size or has every
    // step judged.
    static bool Resume(QWidget* parent, const QString& path, QScreen* screen, CSettingsStore* settings,
                       QString* error, Started started = {});

    CDemonstrationDlg* Window() const { return m_window; }
    CCheckupRunner& Runner() { return *m_runner; }
    // The JSON file of the last save; empty before one.
    QString SavedPath() const { return m_savedPath; }

    // Saves the report as it stands, the pixel hunt's marks included; false when it failed, which the
    // user was told.
    bool Save();
    // Leaves the checkup (Esc), saving what was done first; the window stays when the save failed and
    // the user chose to keep it.
    void Leave();

signals:
    // The report was saved as `jsonPath`, its page and document beside it.
    void Saved(const QString& jsonPath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCheckupSession(CDemonstrationDlg* window, CCheckup checkup, bool movingAllowed);
    // After the notice where due, opens the window on `screen` at `step`.
    static void Open(QWidget* parent, QScreen* screen, CSettingsStore* settings, CCheckup checkup, int step,
                     Started started);
    bool HandleKey(const QKeyEvent& event);
    void OnStepEntered(int number);
    void OnStepLeaving(int number);
    void OnFinished();
    void EditNote();
    void EditAnswers();
    void AddPhoto();
    // Whether anything was recorded that a save would keep.
    bool HasRecords() const;
    // Saves when something was recorded; false when the user chose to stay after a failed save.
    bool SaveBeforeLeaving();

    QPointer<CDemonstrationDlg> m_window;
    CCheckupRunner* m_runner; // a child of this
    QString m_savedPath;
    bool m_closing = false;
};

} // namespace vistrel
