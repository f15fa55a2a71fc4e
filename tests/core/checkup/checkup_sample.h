/*
 * Builds one fixed, fully filled checkup that the tests read or change as their own copy. The
 * order of the work matters: the form's panel type is set before the loop over the steps, which
 * picks patterns by it, and the loop gives every step a passing result before single steps are
 * given other results, answers, notes and a photo.
 */
#pragma once

#include "checkup/checkup.h"
#include "edid_block.h"

#include <QBuffer>
#include <QImage>

namespace vistrel {

// A checkup well on its way: a monitor with an EDID, the form filled in, every step judged, answers,
// notes, a photo and three marks.
inline CCheckup SampleCheckup() {
    CScreenFacts facts;
    facts.name = "DP-1";
    facts.platformMaker = "Platform";
    facts.platformModel = "Guess";
    facts.deviceSize = QSize(1920, 1080);
    facts.scaleFactor = 1;
    facts.refreshRate = 60;
    facts.depth = 24;
    QString error;
    facts.edid = ParseEdid(MakeEdid(), &error);
    const QDateTime date(QDate(2026, 12, 18), QTime(1, 15, 15), Qt::OffsetFromUTC, 9 * 3600);
    // Starts an hour before the final date set on the next line, so the start and the last change
    // differ: 00:15:15 against 01:15:15.
    CCheckup checkup = CCheckup::Start(facts, date.addSecs(-3600));
    checkup.date = date;
    checkup.form.panelType = PanelType::Ips;
    checkup.form.room = RoomLight::Dark;
    checkup.form.connection = Connection::DisplayPort;
    checkup.form.pictureMode = "Standard";
    checkup.form.brightness = "40";
    checkup.form.orderNumber = "ORD-77";
    checkup.signal = {60.01, 8, "display frames"};
    checkup.motion = {59.98, 2};
    for (int n = 1; n <= kCheckupStepCount; ++n) {
        CStepRecord& step = checkup.Step(n);
        step.result = StepResult::Pass;
        for (const CStepPattern& pattern : StepPatterns(kCheckupSteps[n - 1], checkup.form.panelType))
            step.patternsShown.push_back(pattern.pattern);
        // A different time for each step, 65 seconds for step 1 up to 725 for step 12, so that
        // mixed-up steps show.
        step.secondsSpent = 60 * n + 5;
    }
    checkup.Step(3).result = StepResult::Minor;
    checkup.Step(3).note = "A little bleed in the lower left corner <b>";
    checkup.Step(5).answers = {{"lowestStep", "2"}, {"highestStep", "253"}};
    checkup.Step(7).answers = {{"gamma", "2.2"}};
    checkup.Step(8).answers = {{"chroma", "4:4:4"}, {"subpixelLayout", "RGB"}};
    checkup.Step(11).answers = {{"flicker", "no"}};
    checkup.Step(12).result = StepResult::NotApplicable;
    checkup.Step(12).note = "No scratches; the stand wobbles.";
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    checkup.Step(3).photos.push_back({"corner.jpg", buffer.data(), picture.size()});
    // The first two marks sit on the outermost pixels of the 1920x1080 screen, whose coordinates
    // end at 1919 and 1079.
    checkup.marks = {{QPoint(0, 0), DefectKind::Dark, 23},
                     {QPoint(1919, 1079), DefectKind::Bright, 13},
                     {QPoint(960, 540), DefectKind::StuckGreen, 24}};
    return checkup;
}

} // namespace vistrel
