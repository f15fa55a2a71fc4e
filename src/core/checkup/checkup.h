#pragma once

#include "checkup/checkup_steps.h"
#include "checkup/signal_checks.h"
#include "defects/panel_report.h"
#include "display/screen_facts.h"

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>

#include <array>
#include <map>
#include <vector>

namespace vistrel {

// The short form the user fills in before the steps.
struct CCheckupForm {
    PanelType panelType = PanelType::Unknown;
    RoomLight room = RoomLight::Lit;
    Connection connection = Connection::Other;
    QString pictureMode; // as the monitor's menu names it
    QString brightness;  // as the monitor's menu shows it
    QString orderNumber;
    QString serialNumber; // filled in from the EDID where it gives one
};

// A picture the user took of a step, copied into the checkup scaled down: a JPEG of at most
// kPhotoSide pixels on its longer side.
struct CCheckupPhoto {
    QString fileName; // the file it came from, without its folder
    QByteArray jpeg;
    QSize size;
};

// How the motion step's frames went: the rate measured and the frames dropped, on their own as measured;
// 0 and -1 where not measured.
struct CMotionMeasure {
    double measuredRate = 0;
    int droppedFrames = -1;
};

// What the user did in one step.
struct CStepRecord {
    std::vector<int> patternsShown;
    StepResult result = StepResult::None;
    std::map<QString, QString> answers; // by the answer's key
    QString note;
    std::vector<CCheckupPhoto> photos;
    qint64 secondsSpent = 0;
};

constexpr int kPhotoSide = 1280;
constexpr int kMaxPhotosPerStep = 8;
// A picture of more pixels than this is refused rather than decoded.
constexpr qint64 kMaxPhotoPixels = 100'000'000 - 1;
constexpr int kMaxNoteLength = 20000;
constexpr int kMaxFieldLength = 200;

// The verdict of a checkup.
enum class CheckupVerdict { Pass, Minor, Fail };
QString CheckupVerdictName(CheckupVerdict verdict); // "Pass", "Minor faults", "Fail"

// A guided checkup of one monitor: the screen it runs on, the form, what each step found, and the pixel
// hunt's marks (with the screen, a panel report). It knows nothing of windows.
struct CCheckup {
    QString programVersion;
    QDateTime started;
    QDateTime date; // when last changed
    CScreenFacts screen;
    CCheckupForm form;
    std::array<CStepRecord, kCheckupStepCount> steps;
    std::vector<CDefectMark> marks; // the pixel step's marks
    CMotionMeasure motion;          // the motion step's measures
    CSignalInput signal;            // what the window measured and knows for the signal step

    // A new checkup on `screen`, its serial number filled in from the EDID.
    static CCheckup Start(const CScreenFacts& screen, const QDateTime& now);

    CStepRecord& Step(int number) { return steps[number - 1]; }
    const CStepRecord& Step(int number) const { return steps[number - 1]; }
    // The panel report of the pixel step: the screen, the marks, the date.
    CPanelReport PanelReport() const;
};

// Now in local time with its offset from UTC, as a checkup's dates are written.
QDateTime CheckupNow();
// Fail if any step failed, else Minor if any was minor, else Pass.
CheckupVerdict VerdictOf(const CCheckup& checkup);
// The step to go on with: the first without a result; 0 when every step has one.
int ResumeStep(const CCheckup& checkup);
// Why a saved checkup cannot go on on a screen of `deviceSize` (another device size: the marks would not
// fit); empty when it can.
QString ResumeRefusal(const CCheckup& checkup, QSize deviceSize);

// Reads the picture at `path` for a step: refuses what is not a picture this program can read and a
// picture of more than kMaxPhotoPixels before decoding it, with a message naming the file and the reason.
bool LoadCheckupPhoto(const QString& path, CCheckupPhoto* photo, QString* error);
// Adds a photo to step `number`; false with the reason when the step holds kMaxPhotosPerStep already.
bool AddCheckupPhoto(CCheckup* checkup, int number, CCheckupPhoto photo, QString* error);

} // namespace vistrel
