/*
 * Turns received bytes into patches in two stages: the frame reader cuts the buffered stream into
 * length-prefixed messages, and the parser walks the XML of one message once, collecting colours
 * and geometries before it assembles the patch. The reading helpers return an empty optional and
 * leave the reason in `why`, which becomes the refusal; `ok` is set only after the last check has
 * passed. Framing a message for sending mirrors the reader's format.
 */
#include "patch/xml_patch.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vistrel {

namespace {

constexpr int kXmlExcerpt = 240;

// A decimal number with a point or a comma, perhaps an exponent; never NaN, an infinity or hex.
std::optional<double> ParseNumber(QStringView text) {
    static const QRegularExpression number(R"(^\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d{1,3})?\s*$)");
    if (!number.match(text.toString()).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern lets at most one separator through, so the comma can only be a decimal one:
    // "0,5" becomes 0.5 and "1,000" becomes 1, not a thousand.
    const double value = text.toString().trimmed().replace(',', '.').toDouble(&ok);
    // The pattern bounds the exponent's digits, not the value: "1e999" matches it but overflows a
    // double and is refused here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads the attribute `name` as a number; `why` says what is wrong when it cannot.
std::optional<double> NumberAttribute(const QXmlStreamAttributes& attributes, const char* element,
                                      const char* name, QString* why) {
    if (!attributes.hasAttribute(name)) {
        *why = QString("<%1> has no %2").arg(element, name);
        return std::nullopt;
    }
    const QStringView text = attributes.value(name);
    const std::optional<double> value = ParseNumber(text);
    if (!value)
        *why =
            QString("<%1 %2=\"%3\"> is not a number").arg(element, name, OneLineExcerpt(text.toString(), 32));
    return value;
}

// The depth is read before the codes because it sets their upper limit. All three codes are
// required.
std::optional<CPatchColor> ReadColor(const QXmlStreamAttributes& attributes, const char* element,
                                     QString* why) {
    CPatchColor color;
    if (attributes.hasAttribute("bits")) {
        const std::optional<double> bits = NumberAttribute(attributes, element, "bits", why);
        if (!bits)
            return std::nullopt;
        if (*bits != 8 && *bits != 10) {
            *why = QString("<%1> has %2 bits; 8 and 10 are shown").arg(element).arg(*bits);
            return std::nullopt;
        }
        color.bits = int(*bits);
    }
    int* const codes[] = {&color.red, &color.green, &color.blue};
    const char* const names[] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> code = NumberAttribute(attributes, element, names[i], why);
        if (!code)
            return std::nullopt;
        // Comparing with the floor refuses fractions: "128.0" and "1.28e2" both pass as 128,
        // "128.5" does not. The range check also keeps the later cast to int exact.
        if (*code != std::floor(*code) || *code < 0 || *code > color.MaxCode()) {
            *why = QString("<%1 %2=\"%3\"> is not a code from 0 to %4 at %5 bits")
                       .arg(element, names[i])
                       .arg(*code)
                       .arg(color.MaxCode())
                       .arg(color.bits);
            return std::nullopt;
        }
        *codes[i] = int(*code);
    }
    return color;
}

// Geometry in fractions unless a value is above 1, which only pixels can be.
std::optional<CPatch> ReadGeometry(const QXmlStreamAttributes& attributes, QString* why) {
    double values[4] = {};
    const char* const names[] = {"x", "y", "cx", "cy"};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = NumberAttribute(attributes, "geometry", names[i], why);
        if (!value)
            return std::nullopt;
        if (*value < 0) {
            *why = QString("<geometry %1=\"%2\"> is negative").arg(names[i]).arg(*value);
            return std::nullopt;
        }
        values[i] = *value;
    }
    CPatch patch;
    // cx and cy are the width and the height, not a centre.
    patch.rect = QRectF(values[0], values[1], values[2], values[3]);
    // One value above 1 turns all four into pixels: 0, 0, 1, 1 is the whole screen in fractions,
    // while 0, 0, 1, 2 is one pixel wide and two high.
    patch.units = std::any_of(std::begin(values), std::end(values), [](double v) { return v > 1; })
                      ? PatchUnits::Pixels
                      : PatchUnits::Fractions;
    // The parser does not know the screen, so it passes an invalid size; a pixel rectangle cannot
    // be measured against the real screen at this point.
    if (const QString refusal = PatchFitRefusal(patch, QSize()); !refusal.isEmpty()) {
        *why = refusal;
        return std::nullopt;
    }
    return patch;
}

// One <rectangle> as far as it has been read. A colour still missing after the loop is refused; a
// missing geometry falls back to a default patch.
struct CShape {
    std::optional<CPatchColor> color;
    std::optional<CPatch> geometry;
};

CPatchParse Refuse(const QString& why) {
    CPatchParse parse;
    parse.refusal = why;
    return parse;
}

} // namespace

CPatchParse ParseXmlPatch(const QByteArray& message) {
    QXmlStreamReader xml(message);
    // The open elements from the root down. The depth decides what a name means: a <color> counts
    // directly under the root or inside a rectangle of <shapes>, and is ignored anywhere else.
    QStringList path;
    std::optional<CPatchColor> color;
    std::optional<CPatchColor> background;
    std::optional<CPatch> geometry;
    bool shapes = false;
    std::vector<CShape> rectangles;
    QString why;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities are declared there; none is ever expanded.
            return Refuse("the message declares a document type, which is not read");
        case QXmlStreamReader::EntityReference:
            return Refuse("the message refers to an entity, which is not expanded");
        case QXmlStreamReader::StartElement: {
            path << xml.name().toString();
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString name = path.last();
            const bool isColor = name == "color" || name == "colex";
            if (path.size() == 1 && name != "calibration")
                return Refuse(QString("the message is <%1>, not <calibration>").arg(name));
            if (path.size() == 2) {
                // The assignment inside the condition keeps the result and refuses an empty one.
                // <color> and <colex> share one slot, so the later of them wins.
                if (isColor && !(color = ReadColor(attributes, "color", &why)))
                    return Refuse(why);
                if (name == "background" && !(background = ReadColor(attributes, "background", &why)))
                    return Refuse(why);
                if (name == "geometry" && !(geometry = ReadGeometry(attributes, &why)))
                    return Refuse(why);
                shapes = shapes || name == "shapes";
            } else if (path.size() == 3 && path[1] == "shapes" && name == "rectangle") {
                // Added at the start tag, so that back() is the open rectangle when its children
                // arrive and an empty <rectangle/> is still counted.
                rectangles.emplace_back();
            } else if (path.size() == 4 && path[1] == "shapes" && path[2] == "rectangle") {
                CShape& shape = rectangles.back();
                if (isColor && !(shape.color = ReadColor(attributes, "color", &why)))
                    return Refuse(why);
                if (name == "geometry" && !(shape.geometry = ReadGeometry(attributes, &why)))
                    return Refuse(why);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // The reader reports an end for self-closing elements too, so each push is matched and
            // the depth stays right.
            path.removeLast();
            break;
        default:
            break;
        }
    }
    // atEnd is also true after an error, so a message cut short leaves the loop like a complete
    // one and is told apart only here.
    if (xml.hasError())
        return Refuse(QString("the message is not well-formed XML: %1").arg(xml.errorString()));

    CPatchParse parse;
    // Once <shapes> has appeared it decides the patch, even when empty; a colour, background or
    // geometry directly under the root was checked but is not used.
    if (shapes) {
        if (rectangles.empty() || rectangles.size() > 2)
            return Refuse(
                QString("<shapes> holds %1 rectangles; one or two are shown").arg(rectangles.size()));
        for (const CShape& shape : rectangles) {
            if (!shape.color)
                return Refuse("a <rectangle> has no <color>");
        }
        // The last rectangle is the one in front. Of two, the first gives only its colour; its
        // geometry is checked while reading and then ignored.
        const CShape& front = rectangles.back();
        parse.patch = front.geometry.value_or(CPatch());
        parse.patch.color = *front.color;
        // Alone, the rectangle is on black; with two, the first one fills the screen behind.
        parse.patch.background = rectangles.size() == 2 ? *rectangles.front().color : CPatchColor{0, 0, 0, 8};
    } else {
        if (!color)
            return Refuse("the message has neither <color> nor <shapes>");
        // Without a geometry, the colour fills the screen.
        parse.patch = geometry.value_or(CPatch());
        parse.patch.color = *color;
        // The implied black takes the colour's depth, while a given background keeps its own.
        parse.patch.background = background.value_or(CPatchColor{0, 0, 0, color->bits});
    }
    parse.patch.message = OneLineExcerpt(QString::fromUtf8(message).simplified(), kXmlExcerpt);
    parse.ok = true;
    return parse;
}

// One call takes at most one message, and a single Append may bring several, so the caller repeats
// until NeedMore. `message` is written only when the step is Message.
CXmlFrameReader::Step CXmlFrameReader::Next(QByteArray* message) {
    if (m_buffer.size() < 4)
        return Step::NeedMore;
    const auto* head = reinterpret_cast<const uchar*>(m_buffer.constData());
    // The bytes are read as unsigned, since a negative char would spread its sign over the higher
    // bits. 00 00 01 2C gives 256 + 44 = 300.
    const quint32 length = quint32(head[0]) << 24 | quint32(head[1]) << 16 | quint32(head[2]) << 8 | head[3];
    if (length == 0) {
        m_buffer.remove(0, 4);
        return Step::Close;
    }
    // Decided from the prefix alone, without waiting for the body. Clearing the buffer loses the
    // place in the stream, so later bytes could no longer be split into messages. A length of
    // exactly kMaxXmlMessage is still accepted.
    if (length > kMaxXmlMessage) {
        m_announced = length;
        m_buffer.clear();
        return Step::TooLarge;
    }
    // The prefix stays in the buffer until the body is complete, and the next call reads it again.
    if (m_buffer.size() - 4 < qsizetype(length))
        return Step::NeedMore;
    *message = m_buffer.mid(4, length);
    m_buffer.remove(0, 4 + qsizetype(length));
    return Step::Message;
}

// The most significant byte goes first, as Next expects: 300 bytes get the prefix 00 00 01 2C. An
// empty message yields four zero bytes, which the reader takes as Close.
QByteArray XmlFrame(const QByteArray& message) {
    const auto length = quint32(message.size());
    QByteArray frame;
    frame.append(char(length >> 24))
        .append(char(length >> 16))
        .append(char(length >> 8))
        .append(char(length));
    return frame + message;
}

} // namespace vistrel
