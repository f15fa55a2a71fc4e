/*
 * Cuts received bytes into line-protocol commands and turns each into a CLineCommand. The reader
 * holds bytes until the end pair turns up; the parser then splits the command on semicolons, picks
 * the kind from the first field and hands rectangles to a helper that stops at the first bad
 * field. A malformed command comes back with text in `refusal`, and a rectangle keeps its kind
 * even then, so a caller must look at both.
 */
#include "patch/line_command.h"

#include "drawing/text_helpers.h"

#include <QList>

namespace vistrel {

namespace {

// The array also holds the literal's terminating zero, so its users pass the length 2.
constexpr char kLineEnd[] = "\x02\x0D";
constexpr int kMaxRectangleSide = 65535;
constexpr int kLineExcerpt = 240;

// `count` whole numbers separated by commas, each up to `max`; -1 only where `minusOne` allows it.
bool ParseNumbers(const QByteArray& field, int count, int max, bool minusOne, int* values) {
    // Empty parts count: "1,2," splits into three and is refused where two are wanted.
    const QList<QByteArray> parts = field.split(',');
    if (parts.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        const QString part = QString::fromLatin1(parts[i].trimmed());
        if (minusOne && part == "-1")
            values[i] = -1;
        else if (!ParseWholeNumber(part, max, &values[i]))
            return false;
    }
    return true;
}

CLineCommand ParseRectangle(const QList<QByteArray>& fields, int bits) {
    CLineCommand command;
    command.kind = LineCommandKind::Rectangle;
    if (fields.size() != 6) {
        command.refusal = "RECTANGLE takes W,H;P;R,G,B;BR,BG,BB;X,Y";
        return command;
    }
    // 255 for 8 bits, 1023 for 10.
    const int maxCode = (1 << bits) - 1;
    int size[2] = {};
    int percent = 0;
    int color[3] = {};
    int background[3] = {};
    int place[2] = {};
    // The chain keeps the first refusal only. In the last test both places must be negative or
    // neither, so 5,-1 is refused: one flag centres both axes.
    if (!ParseNumbers(fields[1], 2, kMaxRectangleSide, false, size) || size[0] < 1 || size[1] < 1)
        command.refusal = QString("the size must be W,H of whole pixels from 1 to %1").arg(kMaxRectangleSide);
    else if (!ParseNumbers(fields[2], 1, 100, false, &percent))
        command.refusal = "the share must be a whole percentage from 0 to 100";
    else if (!ParseNumbers(fields[3], 3, maxCode, false, color))
        command.refusal = QString("the colour must be R,G,B of codes from 0 to %1").arg(maxCode);
    else if (!ParseNumbers(fields[4], 3, maxCode, false, background))
        command.refusal = QString("the background must be R,G,B of codes from 0 to %1").arg(maxCode);
    else if (!ParseNumbers(fields[5], 2, kMaxRectangleSide, true, place) || (place[0] < 0) != (place[1] < 0))
        command.refusal = "the place must be X,Y of whole pixels, or -1,-1 to centre";
    if (!command.refusal.isEmpty())
        return command;
    CPatch& patch = command.patch;
    patch.color = {color[0], color[1], color[2], bits};
    patch.background = {background[0], background[1], background[2], bits};
    patch.units = PatchUnits::Pixels;
    // The signs agree by now, so x alone decides. A centred patch gets the corner 0,0, which
    // PatchPixels does not use.
    patch.centred = place[0] < 0;
    patch.rect = QRectF(patch.centred ? 0 : place[0], patch.centred ? 0 : place[1], size[0], size[1]);
    patch.percent = percent;
    return command;
}

} // namespace

CLineCommand ParseLineCommand(const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    const QList<QByteArray> fields = trimmed.split(';');
    // split() gives at least one field even for empty text, so first() has something to return.
    // Commands without fields are compared whole below: "QUIT;1" is unknown.
    const QByteArray head = fields.first().trimmed().toUpper();
    CLineCommand command;
    if (head == "RGB=RECTANGLE")
        command = ParseRectangle(fields, 8);
    else if (head == "RGB=RECTANGLE10BIT")
        command = ParseRectangle(fields, 10);
    else if (trimmed.toUpper() == "IS_ALIVE")
        command.kind = LineCommandKind::IsAlive;
    else if (trimmed.toUpper() == "CMD:GET_RESOLUTION")
        command.kind = LineCommandKind::GetResolution;
    else if (trimmed.toUpper() == "QUIT")
        command.kind = LineCommandKind::Quit;
    else
        command.refusal = "unknown command";
    // Set last because ParseRectangle's result replaces the whole command; refused commands carry
    // it too, for the log.
    command.patch.message = OneLineExcerpt(QString::fromLatin1(text), kLineExcerpt);
    return command;
}

CLineReader::Step CLineReader::Next(QByteArray* command) {
    const qsizetype end = m_buffer.indexOf(QByteArrayView(kLineEnd, 2));
    if (end < 0) {
        if (m_buffer.size() > kMaxLineCommand) {
            m_buffer.clear();
            return Step::TooLong;
        }
        return Step::NeedMore;
    }
    // One large Append can bring an overlong command together with its end, so the length is
    // tested here as well.
    if (end > kMaxLineCommand) {
        m_buffer.clear();
        return Step::TooLong;
    }
    *command = m_buffer.first(end);
    // For QUIT `end` is 4 and 6 bytes go; what follows stays for the next call.
    m_buffer.remove(0, end + 2);
    return Step::Command;
}

QByteArray LineFrame(const QByteArray& text) {
    return text + QByteArray(kLineEnd, 2);
}

} // namespace vistrel
