/*
 * Creates a checkup record, judges it, finds where to resume it and attaches photos to its steps.
 * Start fills the record from the screen facts, and the other functions read or change that plain
 * data, with no state kept between calls. A photo goes in by two calls: LoadCheckupPhoto turns a
 * file into a bounded JPEG, then AddCheckupPhoto moves it into a step. Both report failure by
 * returning false and setting the error text.
 */
#include "checkup/checkup.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace vistrel {

QString CheckupVerdictName(CheckupVerdict verdict) {
    switch (verdict) {
    case CheckupVerdict::Fail:
        return QStringLiteral("Fail");
    case CheckupVerdict::Minor:
        return QStringLiteral("Minor faults");
    case CheckupVerdict::Pass:
        break;
    }
    return QStringLiteral("Pass");
}

CCheckup CCheckup::Start(const CScreenFacts& screen, const QDateTime& now) {
    CCheckup checkup;
    checkup.programVersion = QStringLiteral(VISTREL_VERSION);
    checkup.started = now;
    checkup.date = now;
    checkup.screen = screen;
    checkup.form.serialNumber = screen.SerialNumber();
    return checkup;
}

CPanelReport CCheckup::PanelReport() const {
    CPanelReport report;
    report.programVersion = programVersion;
    report.date = date;
    report.screen = ReportScreenOf(screen);
    report.marks = marks;
    return report;
}

// A plain local QDateTime carries no explicit offset when written as ISO text, so the value is
// converted to a fixed offset for the same instant.
QDateTime CheckupNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return now.toOffsetFromUtc(now.offsetFromUtc());
}

CheckupVerdict VerdictOf(const CCheckup& checkup) {
    bool minor = false;
    for (const CStepRecord& step : checkup.steps) {
        if (step.result == StepResult::Fail)
            return CheckupVerdict::Fail;
        // A minor result doesn't end the loop, because a later step may still fail. Steps without
        // a result count for nothing, so a checkup with no results yet gives Pass.
        minor = minor || step.result == StepResult::Minor;
    }
    return minor ? CheckupVerdict::Minor : CheckupVerdict::Pass;
}

int ResumeStep(const CCheckup& checkup) {
    for (int i = 0; i < kCheckupStepCount; ++i) {
        // Array indexes start at 0 and step numbers at 1, which leaves 0 free to mean that none is
        // left. With results in steps[0] and steps[1] only, i stops at 2 and the answer is 3.
        if (checkup.steps[i].result == StepResult::None)
            return i + 1;
    }
    return 0;
}

QString ResumeRefusal(const CCheckup& checkup, QSize deviceSize) {
    const QSize saved = checkup.screen.deviceSize;
    // Width and height must both match: a checkup saved at 1920x1080 is refused at 1080x1920.
    if (saved == deviceSize)
        return {};
    return QStringLiteral("The checkup was made on a %1x%2 screen; this one is %3x%4, so it cannot go on "
                          "here: its pixel marks would not lie where they were found.")
        .arg(saved.width())
        .arg(saved.height())
        .arg(deviceSize.width())
        .arg(deviceSize.height());
}

bool LoadCheckupPhoto(const QString& path, CCheckupPhoto* photo, QString* error) {
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [&](const QString& reason) {
        *error = QStringLiteral("The photo %1 was not added: %2.").arg(shown, reason);
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("there is no such file"));
    if (!info.isFile())
        return fail(QStringLiteral("it is not a regular file"));
    QImageReader reader(path);
    // Applies the orientation stored in the picture's metadata, so the re-encoded pixels are
    // already upright.
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return fail(QStringLiteral("it is not a picture this program can read (BMP, GIF, JPEG or PNG)"));
    // The size comes from the header, before anything is decoded.
    const QSize size = reader.size();
    if (!size.isValid())
        return fail(QStringLiteral("its size cannot be read"));
    // Widened before multiplying, since 50000 x 50000 would overflow a 32-bit int.
    if (qint64(size.width()) * size.height() > kMaxPhotoPixels) {
        return fail(QStringLiteral("it is %1 x %2 pixels, 100 million or more, too many for a photo")
                        .arg(size.width())
                        .arg(size.height()));
    }
    // Large pictures are decoded at their reduced size where the format allows it.
    if (size.width() > kPhotoSide || size.height() > kPhotoSide)
        reader.setScaledSize(size.scaled(kPhotoSide, kPhotoSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("it could not be decoded (%1)").arg(reader.errorString()));
    // Tests the decoded image itself, so the limit holds whatever the reader made of the requested
    // size. A 4000 x 3000 picture ends as 1280 x 960; smaller ones are never enlarged.
    if (image.width() > kPhotoSide || image.height() > kPhotoSide)
        image = image.scaled(kPhotoSide, kPhotoSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) ||
        !image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 85))
        return fail(QStringLiteral("it could not be encoded as JPEG"));
    // The output is written only once everything has succeeded, so a failed load leaves *photo
    // untouched.
    photo->fileName = info.fileName();
    photo->jpeg = jpeg;
    photo->size = image.size();
    return true;
}

bool AddCheckupPhoto(CCheckup* checkup, int number, CCheckupPhoto photo, QString* error) {
    // Must precede Step(number), which indexes the array with number - 1 and checks no bounds.
    if (!FindCheckupStep(number)) {
        *error = QStringLiteral("There is no step %1.").arg(number);
        return false;
    }
    std::vector<CCheckupPhoto>& photos = checkup->Step(number).photos;
    if (int(photos.size()) >= kMaxPhotosPerStep) {
        *error = QStringLiteral("The photo %1 was not added: step %2 holds %3 photos, the most it may.")
                     .arg(photo.fileName)
                     .arg(number)
                     .arg(kMaxPhotosPerStep);
        return false;
    }
    photos.push_back(std::move(photo));
    return true;
}

} // namespace vistrel
