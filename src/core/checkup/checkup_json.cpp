/*
 * Turns a checkup into JSON and reads it back. Writing assembles nested objects from small
 * builders, and adds some derived texts, such as the verdict and result names, which reading
 * ignores. Reading is strict: a CFieldReader for each object checks presence, type and range, and
 * the first failure ends the whole read with a message naming the field. Everything is gathered in
 * a local checkup that replaces the caller's only at the very end, so a bad file leaves the
 * caller's data as it was. The keys and limits of the two directions must be changed together, or
 * saved files stop loading.
 */
#include "checkup/checkup_json.h"

#include "checkup/signal_checks.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace vistrel {

namespace {

// The serial number is an unsigned 32-bit value and can exceed an int, so it is written as a
// double, which holds it exactly. Sizes are split into width and height, as ReadEdid expects them.
QJsonObject EdidObject(const CEdid& edid) {
    return {{"maker", edid.maker},
            {"productCode", edid.productCode},
            {"serialNumber", double(edid.serialNumber)},
            {"serialText", edid.serialText},
            {"name", edid.name},
            {"week", edid.week},
            {"year", edid.year},
            {"version", edid.version},
            {"revision", edid.revision},
            {"nativeWidth", edid.nativeSize.width()},
            {"nativeHeight", edid.nativeSize.height()},
            {"nativeRefreshRate", edid.nativeRefresh},
            {"bitsPerColor", edid.bitsPerColor},
            {"physicalWidthMm", edid.physicalSizeMm.width()},
            {"physicalHeightMm", edid.physicalSizeMm.height()},
            {"minVerticalHz", edid.minVerticalHz},
            {"maxVerticalHz", edid.maxVerticalHz}};
}

// The maker, model and serial number at this level are for people and other programs. ReadMonitor
// does not read them; it restores only the platform's values and the EDID they stand beside. A
// missing EDID is written as null, not left out, since ReadMonitor refuses a file without the key.
QJsonObject MonitorObject(const CScreenFacts& facts) {
    return {{"name", facts.name},
            {"maker", facts.Maker()},
            {"model", facts.Model()},
            {"serialNumber", facts.SerialNumber()},
            {"width", facts.deviceSize.width()},
            {"height", facts.deviceSize.height()},
            {"scaleFactor", facts.scaleFactor},
            {"refreshRate", facts.refreshRate},
            {"depth", facts.depth},
            {"platform", QJsonObject{{"maker", facts.platformMaker},
                                     {"model", facts.platformModel},
                                     {"serialNumber", facts.platformSerial}}},
            {"edid", facts.edid ? QJsonValue(EdidObject(*facts.edid)) : QJsonValue()},
            {"edidNote", facts.edidNote}};
}

// The result is stored as its number, and that number is what ReadStep reads, so renumbering
// StepResult would change the meaning of files already saved. The key, title and resultName are
// not read back.
QJsonObject StepObject(const CCheckupStep& step, const CStepRecord& record) {
    QJsonArray patterns;
    for (int pattern : record.patternsShown)
        patterns.append(pattern);
    QJsonObject answers;
    for (const auto& [key, value] : record.answers)
        answers.insert(key, value);
    QJsonArray photos;
    // JSON has no binary type, so the JPEG goes in as base64, which takes about a third more room
    // and counts towards kMaxCheckupBytes when the file is read.
    for (const CCheckupPhoto& photo : record.photos) {
        photos.append(QJsonObject{{"fileName", photo.fileName},
                                  {"width", photo.size.width()},
                                  {"height", photo.size.height()},
                                  {"jpeg", QString::fromLatin1(photo.jpeg.toBase64())}});
    }
    return {{"number", step.number},
            {"key", step.key},
            {"title", step.title},
            {"result", int(record.result)},
            {"resultName", StepResultName(record.result)},
            {"patterns", patterns},
            {"answers", answers},
            {"note", record.note},
            {"secondsSpent", double(record.secondsSpent)},
            {"photos", photos}};
}

// Reads the fields of one object, naming the first at fault by its path ("form.room", "steps[3].note").
class CFieldReader {
public:
    // An empty path stands for the root object. The error string is borrowed, must not be null and
    // must outlive the reader. Each failure overwrites it, so callers have to stop at the first
    // false for the message to name the first fault.
    CFieldReader(const QJsonObject& object, QString path, QString* error)
        : m_object(object), m_path(std::move(path)), m_error(error) {}

    // Fails on a missing key as well as on another type, since an absent value is not a string.
    // The length is counted in UTF-16 units, and *result changes only on success, as in the other
    // methods here.
    bool Text(const char* key, QString* result, int maxLength = kMaxFieldLength) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isString())
            return Bad(key);
        if (value.toString().size() > maxLength)
            return Bad(key, QStringLiteral("is longer than %1 characters").arg(maxLength));
        *result = value.toString();
        return true;
    }
    // JSON numbers arrive as doubles, so being whole is tested by comparing with the floor: 3
    // passes and 3.5 does not. Both bounds are included. They are converted to qint64 in the
    // message because a double such as 1e12 would be printed with an exponent.
    bool Whole(const char* key, double low, double high, qint64* result) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        const double number = value.toDouble();
        if (!value.isDouble() || !(number >= low && number <= high) || number != std::floor(number))
            return Bad(
                key,
                QStringLiteral("is not a whole number from %1 to %2").arg(qint64(low)).arg(qint64(high)));
        *result = qint64(number);
        return true;
    }
    // Goes through the 64-bit version and then narrows, so the bounds, being ints themselves,
    // guarantee that the value fits.
    bool Whole(const char* key, int low, int high, int* result) {
        qint64 number = 0;
        if (!Whole(key, double(low), double(high), &number))
            return false;
        *result = int(number);
        return true;
    }
    // The range test is written as a negated "inside", which would also turn away a value that
    // compares false with everything.
    bool Number(const char* key, double low, double high, double* result) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        const double number = value.toDouble();
        if (!value.isDouble() || !(number >= low && number <= high))
            return Bad(key, QStringLiteral("is not a number from %1 to %2").arg(low).arg(high));
        *result = number;
        return true;
    }
    bool Object(const char* key, QJsonObject* result) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isObject())
            return Bad(key);
        *result = value.toObject();
        return true;
    }
    // `most` is only an upper limit; a caller that needs an exact count must check for too few
    // entries itself.
    bool Array(const char* key, QJsonArray* result, int most) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isArray())
            return Bad(key);
        if (value.toArray().size() > most)
            return Bad(key, QStringLiteral("holds more than %1 entries").arg(most));
        *result = value.toArray();
        return true;
    }
    // Always returns false, so that a check can report and leave in one statement: "return
    // read.Bad(...)".
    bool Bad(const QString& key, const QString& why = QStringLiteral("is missing or not of the right form")) {
        *m_error = QStringLiteral("The checkup's field \"%1\" %2.").arg(Field(key), why);
        return false;
    }
    // The path is joined with a dot, giving "form.room" for a nested field and plain "date" at the
    // root.
    QString Field(const QString& key) const { return m_path.isEmpty() ? key : m_path + '.' + key; }

private:
    QJsonObject m_object;
    QString m_path;
    QString* m_error;
};

// Runs as one chain that stops at the first bad field. The assignments in brackets end in ", true"
// to keep the chain going, and each must come after the reads that fill its local variable. On
// failure the EDID is left partly filled, so ReadMonitor passes a temporary.
bool ReadEdid(const QJsonObject& object, CEdid* edid, QString* error) {
    CFieldReader read(object, QStringLiteral("monitor.edid"), error);
    qint64 serial = 0;
    int nativeWidth = 0;
    int nativeHeight = 0;
    int widthMm = 0;
    int heightMm = 0;
    return read.Text("maker", &edid->maker) && read.Whole("productCode", 0, 0xFFFF, &edid->productCode) &&
           read.Whole("serialNumber", 0, 4294967295.0, &serial) &&
           (edid->serialNumber = quint32(serial), true) && read.Text("serialText", &edid->serialText) &&
           read.Text("name", &edid->name) && read.Whole("week", 0, 255, &edid->week) &&
           read.Whole("year", 1990, 1990 + 255, &edid->year) &&
           read.Whole("version", 0, 255, &edid->version) && read.Whole("revision", 0, 255, &edid->revision) &&
           read.Whole("nativeWidth", 0, 1 << 20, &nativeWidth) &&
           read.Whole("nativeHeight", 0, 1 << 20, &nativeHeight) &&
           (edid->nativeSize = QSize(nativeWidth, nativeHeight), true) &&
           read.Number("nativeRefreshRate", 0, 100000, &edid->nativeRefresh) &&
           read.Whole("bitsPerColor", 0, 16, &edid->bitsPerColor) &&
           read.Whole("physicalWidthMm", 0, 100000, &widthMm) &&
           read.Whole("physicalHeightMm", 0, 100000, &heightMm) &&
           (edid->physicalSizeMm = QSize(widthMm, heightMm), true) &&
           read.Whole("minVerticalHz", 0, 1000, &edid->minVerticalHz) &&
           read.Whole("maxVerticalHz", 0, 1000, &edid->maxVerticalHz);
}

// The width and height must be at least 1, so a checkup that was read has a screen with pixels on
// which to tally faults. A refresh rate or depth of 0 is accepted, and MonitorFacts shows it as
// unknown.
bool ReadMonitor(const QJsonObject& object, CScreenFacts* facts, QString* error) {
    CFieldReader read(object, QStringLiteral("monitor"), error);
    int width = 0;
    int height = 0;
    QJsonObject platform;
    if (!read.Text("name", &facts->name) || !read.Whole("width", 1, 1 << 20, &width) ||
        !read.Whole("height", 1, 1 << 20, &height) ||
        !read.Number("scaleFactor", 0.1, 100, &facts->scaleFactor) ||
        !read.Number("refreshRate", 0, 100000, &facts->refreshRate) ||
        !read.Whole("depth", 0, 256, &facts->depth) || !read.Object("platform", &platform) ||
        !read.Text("edidNote", &facts->edidNote, 1000))
        return false;
    facts->deviceSize = QSize(width, height);
    CFieldReader readPlatform(platform, QStringLiteral("monitor.platform"), error);
    if (!readPlatform.Text("maker", &facts->platformMaker) ||
        !readPlatform.Text("model", &facts->platformModel) ||
        !readPlatform.Text("serialNumber", &facts->platformSerial))
        return false;
    const QJsonValue edid = object.value("edid");
    // Only an explicit null means that the monitor had no EDID. An absent key is undefined, not
    // null, and so falls through to the error below.
    if (edid.isNull()) {
        facts->edid.reset();
        return true;
    }
    if (!edid.isObject())
        return read.Bad("edid");
    CEdid read_edid;
    if (!ReadEdid(edid.toObject(), &read_edid, error))
        return false;
    facts->edid = read_edid;
    return true;
}

// Reads an enum stored by name, with `fromName` as the inverse of the function that wrote it. An
// unknown name is refused instead of falling back to a default, and is cut to 40 characters so
// that the message stays short.
template <typename Enum>
bool ReadName(CFieldReader& read, const char* key, std::optional<Enum> (*fromName)(const QString&),
              Enum* result) {
    QString name;
    if (!read.Text(key, &name))
        return false;
    const std::optional<Enum> value = fromName(name);
    if (!value)
        return read.Bad(key, QStringLiteral("is \"%1\", not a name this program knows").arg(name.left(40)));
    *result = *value;
    return true;
}

bool ReadForm(const QJsonObject& object, CCheckupForm* form, QString* error) {
    CFieldReader read(object, QStringLiteral("form"), error);
    return ReadName(read, "panelType", &PanelTypeFromName, &form->panelType) &&
           ReadName(read, "room", &RoomLightFromName, &form->room) &&
           ReadName(read, "connection", &ConnectionFromName, &form->connection) &&
           read.Text("pictureMode", &form->pictureMode) && read.Text("brightness", &form->brightness) &&
           read.Text("orderNumber", &form->orderNumber) && read.Text("serialNumber", &form->serialNumber);
}

// The base64 text needs its own limit, since kMaxFieldLength is meant for ordinary fields. The
// sides must lie between 1 and kPhotoSide, which keeps the later thumbnail scaling from dividing
// by zero.
bool ReadPhoto(const QJsonObject& object, const QString& path, CCheckupPhoto* photo, QString* error) {
    CFieldReader read(object, path, error);
    QString base64;
    int width = 0;
    int height = 0;
    if (!read.Text("fileName", &photo->fileName, 1000) || !read.Whole("width", 1, kPhotoSide, &width) ||
        !read.Whole("height", 1, kPhotoSide, &height) || !read.Text("jpeg", &base64, kMaxCheckupBytes))
        return false;
    // Without AbortOnBase64DecodingErrors, Qt would skip invalid characters and return damaged
    // data as if it were good.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return read.Bad("jpeg", QStringLiteral("is not base64"));
    QBuffer buffer;
    buffer.setData(*decoded);
    QImageReader reader(&buffer, "jpeg");
    // The size found in the image must equal the stated one, because the renderings take their
    // proportions from photo.size and not from the picture. Asking the reader for the size does
    // not decode the whole image.
    if (!reader.canRead() || reader.size() != QSize(width, height))
        return read.Bad("jpeg", QStringLiteral("is not a JPEG of %1 x %2 pixels").arg(width).arg(height));
    photo->jpeg = *decoded;
    photo->size = QSize(width, height);
    return true;
}

// Patterns, answers and photos are added to what the record already holds, so it has to start
// empty; ReadCheckupJson passes the steps of a new checkup.
bool ReadStep(const QJsonObject& object, int index, CStepRecord* record, QString* error) {
    const CCheckupStep& step = kCheckupSteps[index];
    const QString path = QStringLiteral("steps[%1]").arg(index);
    CFieldReader read(object, path, error);
    int number = 0;
    int result = 0;
    QJsonArray patterns;
    QJsonObject answers;
    QJsonArray photos;
    if (!read.Whole("number", 1, kCheckupStepCount, &number))
        return false;
    // Steps are matched by position, and the stored number only confirms it. A reordered file is
    // refused, because its answers would otherwise land on the wrong step.
    if (number != step.number)
        return read.Bad(
            "number",
            QStringLiteral("is %1, not %2: the steps are out of order").arg(number).arg(step.number));
    // The upper bound of 5 guards the cast to StepResult below; a result with a higher number
    // would be written without complaint but refused here until the bound is raised.
    if (!read.Whole("result", 0, 5, &result) || !read.Array("patterns", &patterns, 1000) ||
        !read.Object("answers", &answers) || !read.Text("note", &record->note, kMaxNoteLength) ||
        !read.Whole("secondsSpent", 0, 1e12, &record->secondsSpent) ||
        !read.Array("photos", &photos, kMaxPhotosPerStep))
        return false;
    record->result = StepResult(result);
    for (int i = 0; i < patterns.size(); ++i) {
        // A non-number becomes -1 here and is refused along with negative values, fractions and
        // anything above 100000, so the cast to int below cannot overflow.
        const double pattern = patterns.at(i).toDouble(-1);
        if (!patterns.at(i).isDouble() || pattern < 0 || pattern > 100000 || pattern != std::floor(pattern))
            return read.Bad("patterns", QStringLiteral("holds %1, which is not a pattern number").arg(i + 1));
        record->patternsShown.push_back(int(pattern));
    }
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        // Answers are looked up among those that this step defines, so an unknown key is an error
        // and not silently dropped. The key comes from the file, hence the cut to 40 characters
        // before it goes into a message.
        const CStepAnswer* answer = FindStepAnswer(step, it.key());
        const QString field = QStringLiteral("answers.") + it.key().left(40);
        if (!answer)
            return read.Bad(field, QStringLiteral("is no answer of step %1").arg(step.number));
        if (!it.value().isString() || !IsValidAnswer(*answer, it.value().toString()) ||
            it.value().toString().size() > kMaxFieldLength)
            return read.Bad(field, QStringLiteral("is not an answer it takes"));
        record->answers[it.key()] = it.value().toString();
    }
    for (int i = 0; i < photos.size(); ++i) {
        CCheckupPhoto photo;
        const QString photoPath = path + QStringLiteral(".photos[%1]").arg(i);
        // No CFieldReader exists for the array's entries, so the message is composed by hand in
        // the same words that Bad uses by default.
        if (!photos.at(i).isObject()) {
            *error = QStringLiteral("The checkup's field \"%1\" is missing or not of the right form.")
                         .arg(photoPath);
            return false;
        }
        if (!ReadPhoto(photos.at(i).toObject(), photoPath, &photo, error))
            return false;
        record->photos.push_back(std::move(photo));
    }
    return true;
}

bool ReadDate(CFieldReader& read, const char* key, QDateTime* date) {
    QString text;
    if (!read.Text(key, &text, 64))
        return false;
    *date = QDateTime::fromString(text, Qt::ISODate);
    // A string that cannot be parsed gives an invalid QDateTime, not an exception, so validity has
    // to be asked for. Only then does the right-hand side run and report the fault.
    return date->isValid() || read.Bad(key, QStringLiteral("is not an ISO 8601 date and time"));
}

} // namespace

// The counterpart of ReadCheckupJson: the fields that one requires must all be written here. The
// verdict and the signal checks are computed for the reader of the file and are worked out anew
// after loading.
QJsonObject CheckupObject(const CCheckup& checkup) {
    QJsonArray checks;
    for (const CSignalCheck& check : SignalChecks(checkup.screen, checkup.signal)) {
        checks.append(QJsonObject{
            {"key", check.key}, {"label", check.label}, {"found", check.found}, {"warning", check.warning}});
    }
    QJsonArray steps;
    for (int i = 0; i < kCheckupStepCount; ++i)
        steps.append(StepObject(kCheckupSteps[i], checkup.steps[i]));
    const CCheckupForm& form = checkup.form;
    // ReadCheckupJson looks at the format and version before any other field, so these two must
    // keep their place at the root and their types in whatever layout comes later.
    return {{"format", kCheckupFormat},
            {"version", kCheckupVersion},
            {"program", QJsonObject{{"name", "Vistrel"}, {"version", checkup.programVersion}}},
            {"started", ReportDateText(checkup.started)},
            {"date", ReportDateText(checkup.date)},
            {"verdict", CheckupVerdictName(VerdictOf(checkup))},
            {"monitor", MonitorObject(checkup.screen)},
            {"form", QJsonObject{{"panelType", PanelTypeName(form.panelType)},
                                 {"room", RoomLightName(form.room)},
                                 {"connection", ConnectionName(form.connection)},
                                 {"pictureMode", form.pictureMode},
                                 {"brightness", form.brightness},
                                 {"orderNumber", form.orderNumber},
                                 {"serialNumber", form.serialNumber}}},
            {"signal", QJsonObject{{"measuredRate", checkup.signal.measuredRate},
                                   {"surfaceBitsPerColor", checkup.signal.surfaceBitsPerColor},
                                   {"frameClock", checkup.signal.frameClock},
                                   {"checks", checks}}},
            {"motion", QJsonObject{{"measuredRate", checkup.motion.measuredRate},
                                   {"droppedFrames", checkup.motion.droppedFrames}}},
            {"steps", steps},
            {"panelReport", ReportObject(checkup.PanelReport())}};
}

QByteArray CheckupJson(const CCheckup& checkup) {
    return QJsonDocument(CheckupObject(checkup)).toJson(QJsonDocument::Indented);
}

bool ReadCheckupJson(const QByteArray& json, CCheckup* checkup, QString* error) {
    // Tested before parsing, so that an oversized input costs no parsing time or memory. Shifting
    // by 20 turns bytes into units of 1024 x 1024 for the message.
    if (json.size() > kMaxCheckupBytes) {
        *error = QStringLiteral("The checkup is larger than %1 MB.").arg(kMaxCheckupBytes >> 20);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("The checkup is not valid JSON (%1 at byte %2).")
                     .arg(parseError.errorString())
                     .arg(parseError.offset);
        return false;
    }
    const QJsonObject root = document.object();
    // For a document that is an array, object() returns an empty object, so taking the root first
    // does no harm. The format comes before the version so that some other JSON file gets a plain
    // answer and not a complaint about a missing field.
    if (!document.isObject() || root.value("format").toString() != QLatin1String(kCheckupFormat)) {
        *error = QStringLiteral("The file is not a Vistrel checkup report.");
        return false;
    }
    CFieldReader read(root, QString(), error);
    int version = 0;
    if (!read.Whole("version", 1, 1000000, &version))
        return false;
    // The version must match exactly, so older files are refused as well as newer ones; raising
    // kCheckupVersion without adding a way to read the former layout shuts out the files saved so
    // far.
    if (version != kCheckupVersion) {
        *error = QStringLiteral("The checkup's version is %1, not %2, the one this program reads.")
                     .arg(version)
                     .arg(kCheckupVersion);
        return false;
    }
    // Filled in step by step and handed over only after the last check, so that no caller sees
    // half a checkup.
    CCheckup result;
    QJsonObject program;
    QJsonObject monitor;
    QJsonObject form;
    QJsonObject signal;
    QJsonObject motion;
    QJsonObject panel;
    QJsonArray steps;
    // First makes sure that every top-level part exists and has the right type; their contents are
    // read below.
    if (!read.Object("program", &program) || !ReadDate(read, "started", &result.started) ||
        !ReadDate(read, "date", &result.date) || !read.Object("monitor", &monitor) ||
        !read.Object("form", &form) || !read.Object("signal", &signal) || !read.Object("motion", &motion) ||
        !read.Array("steps", &steps, kCheckupStepCount) || !read.Object("panelReport", &panel))
        return false;
    if (!CFieldReader(program, QStringLiteral("program"), error).Text("version", &result.programVersion) ||
        !ReadMonitor(monitor, &result.screen, error) || !ReadForm(form, &result.form, error))
        return false;
    CFieldReader readSignal(signal, QStringLiteral("signal"), error);
    CFieldReader readMotion(motion, QStringLiteral("motion"), error);
    // The limits let through the values that stand for "not measured": a rate of 0 and a
    // dropped-frame count of -1.
    if (!readSignal.Number("measuredRate", 0, 100000, &result.signal.measuredRate) ||
        !readSignal.Whole("surfaceBitsPerColor", 0, 16, &result.signal.surfaceBitsPerColor) ||
        !readSignal.Text("frameClock", &result.signal.frameClock) ||
        !readMotion.Number("measuredRate", 0, 100000, &result.motion.measuredRate) ||
        !readMotion.Whole("droppedFrames", -1, 1 << 30, &result.motion.droppedFrames))
        return false;
    // Too many entries were already refused by Array, so this catches too few. It has to come
    // before the loop, which reads exactly kCheckupStepCount entries.
    if (steps.size() != kCheckupStepCount)
        return read.Bad("steps",
                        QStringLiteral("holds %1 steps, not %2").arg(steps.size()).arg(kCheckupStepCount));
    for (int i = 0; i < kCheckupStepCount; ++i) {
        if (!steps.at(i).isObject())
            return read.Bad(QStringLiteral("steps[%1]").arg(i));
        if (!ReadStep(steps.at(i).toObject(), i, &result.steps[i], error))
            return false;
    }
    // The panel report has its own reader, whose message is kept apart and then prefixed, so that
    // the user can tell which part of the file is at fault.
    CPanelReport report;
    QString reportError;
    if (!ReadReportObject(panel, &report, &reportError)) {
        *error = QStringLiteral("The checkup's panel report: %1").arg(reportError);
        return false;
    }
    // The marks belong to a screen of the report's size, while the tally and the map use the
    // checkup's. With two different sizes the faults per million pixels would be wrong, so the
    // file is refused.
    if (report.screen.deviceSize != result.screen.deviceSize)
        return read.Bad("panelReport",
                        QStringLiteral("was made on a screen of another size than the checkup's"));
    // Only the marks are taken from the panel report; CheckupObject builds the rest again through
    // PanelReport when the checkup is next saved.
    result.marks = std::move(report.marks);
    *checkup = std::move(result);
    return true;
}

} // namespace vistrel
