/*
 * Finds the EDID of the monitor behind a named output, decodes its base block and words the result
 * for reports. ReadConnectorEdid matches folder names through SameConnector and hands the bytes to
 * ParseEdid, which checks length, header and checksum before decoding a field. The resulting CEdid
 * is a plain value that ApplyEdid and DescribeEdid use without reading the file again. A failure
 * is an empty optional plus a sentence written through a pointer that must not be null.
 */
#include "display/edid.h"

#include "defects/panel_report.h"

#include <QDir>
#include <QFile>

namespace vistrel {

namespace {

constexpr int kBlockSize = 128;
// A connector's EDID is a base block and at most 255 extensions; anything longer is not read.
constexpr qint64 kMostEdidBytes = 256 * kBlockSize;

// Where char is signed, 0xFF would come back as -1 without the cast and spoil the checksum and the
// shifted fields.
int Byte(const QByteArray& data, int at) {
    return static_cast<unsigned char>(data.at(at));
}

// A descriptor's text: up to 13 bytes, ended by a line feed, padded with spaces; printable ASCII only.
QString DescriptorText(const QByteArray& data, int at) {
    QString text;
    for (int i = at + 5; i < at + 18; ++i) {
        const int c = Byte(data, i);
        if (c == 0x0A)
            break;
        text += c >= 0x20 && c < 0x7F ? QChar(c) : QChar('?');
    }
    return text.trimmed();
}

QString NormalisedConnector(QString name) {
    name = name.toUpper();
    // The kernel tells HDMI kinds apart (HDMI-A-1); X drivers call HDMI-A-1 "HDMI-1", or "HDMI1".
    if (name.startsWith("HDMI-A-") || name.startsWith("HDMI-B-"))
        name.remove(4, 2);
    return name.remove('-');
}

} // namespace

std::optional<CEdid> ParseEdid(const QByteArray& data, QString* error) {
    static const char kHeader[] = "\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00";
    // This check comes first because the reads below go up to byte 127 without looking at the size
    // again.
    if (data.size() < kBlockSize) {
        *error = QStringLiteral("the EDID is %1 bytes long, short of its 128-byte block").arg(data.size());
        return std::nullopt;
    }
    // The length is given because the header starts with a zero byte, at which an array built from
    // the bare pointer would end.
    if (data.left(8) != QByteArray(kHeader, 8)) {
        *error = QStringLiteral("the EDID does not begin with its header");
        return std::nullopt;
    }
    int sum = 0;
    for (int i = 0; i < kBlockSize; ++i)
        sum += Byte(data, i);
    if (sum % 256 != 0) {
        *error = QStringLiteral("the EDID's checksum is wrong");
        return std::nullopt;
    }
    CEdid edid;
    // The maker is stored high byte first, unlike the product code and serial number below: three
    // letters of five bits, 1 for A. Bytes 0x10 0xAC give 4, 5 and 12, so "DEL".
    const int id = Byte(data, 8) << 8 | Byte(data, 9);
    for (int shift = 10; shift >= 0; shift -= 5) {
        const int letter = (id >> shift) & 0x1F;
        edid.maker += letter >= 1 && letter <= 26 ? QChar('A' + letter - 1) : QChar('?');
    }
    edid.productCode = Byte(data, 10) | Byte(data, 11) << 8;
    // Each byte is made unsigned before its shift: a top byte of 0x80 or more, moved up by 24,
    // would not fit a signed int.
    edid.serialNumber = quint32(Byte(data, 12)) | quint32(Byte(data, 13)) << 8 |
                        quint32(Byte(data, 14)) << 16 | quint32(Byte(data, 15)) << 24;
    edid.week = Byte(data, 16);
    edid.year = Byte(data, 17) + 1990;
    edid.version = Byte(data, 18);
    edid.revision = Byte(data, 19);
    const int input = Byte(data, 20);
    // Bit 7 marks a digital input; bits 4 to 6 hold a colour depth only from EDID 1.4 on.
    if (edid.version == 1 && edid.revision >= 4 && (input & 0x80)) {
        const int depth = (input >> 4) & 0x07;
        // Codes 1 to 6 mean 6 to 16 bits in steps of two: an input byte of 0xB5 holds code 3, so
        // 10 bits. Codes 0 and 7 leave the depth unknown.
        edid.bitsPerColor = depth >= 1 && depth <= 6 ? 4 + 2 * depth : 0;
    }
    // The screen's size in whole centimetres; the preferred mode's millimetres below replace it.
    edid.physicalSizeMm = QSize(Byte(data, 21), Byte(data, 22)) * 10;
    // Four 18-byte descriptors start at 54, 72, 90 and 108. One with a pixel clock is a detailed
    // timing; a clock of zero means that byte 3 tells its kind.
    for (int at = 54; at < 126; at += 18) {
        const int clock = Byte(data, at) | Byte(data, at + 1) << 8; // in 10 kHz
        if (clock != 0) {
            // The first detailed timing is the preferred mode.
            if (!edid.nativeSize.isEmpty())
                continue;
            // Sizes have 12 bits, the upper four in a byte shared with the blanking. A width of
            // 1920 is 0x780: 0x80 in the low byte, and 0x70 in the shared one, which the shift
            // turns into 0x700.
            const int width = Byte(data, at + 2) | (Byte(data, at + 4) & 0xF0) << 4;
            const int hBlank = Byte(data, at + 3) | (Byte(data, at + 4) & 0x0F) << 8;
            const int height = Byte(data, at + 5) | (Byte(data, at + 7) & 0xF0) << 4;
            const int vBlank = Byte(data, at + 6) | (Byte(data, at + 7) & 0x0F) << 8;
            edid.nativeSize = QSize(width, height);
            const QSize millimetres(Byte(data, at + 12) | (Byte(data, at + 14) & 0xF0) << 4,
                                    Byte(data, at + 13) | (Byte(data, at + 14) & 0x0F) << 8);
            if (!millimetres.isEmpty())
                edid.physicalSizeMm = millimetres;
            // The refresh rate is the pixel clock over a whole frame, blanking included: 1920x1080
            // with blanking of 280 and 45 makes 2200 x 1125, and a clock of 14850 gives 148500000
            // / 2475000 = 60 Hz.
            const double total = double(width + hBlank) * (height + vBlank);
            edid.nativeRefresh = total > 0 ? clock * 10000.0 / total : 0;
            continue;
        }
        switch (Byte(data, at + 3)) {
        case 0xFD: {
            // EDID 1.4 adds 255 to a rate whose offset flag is set.
            const int flags = Byte(data, at + 4);
            edid.minVerticalHz = Byte(data, at + 5) + ((flags & 0x01) ? 255 : 0);
            edid.maxVerticalHz = Byte(data, at + 6) + ((flags & 0x02) ? 255 : 0);
            break;
        }
        case 0xFC:
            edid.name = DescriptorText(data, at);
            break;
        case 0xFF:
            edid.serialText = DescriptorText(data, at);
            break;
        default:
            break;
        }
    }
    return edid;
}

bool SameConnector(const QString& drmName, const QString& screenName) {
    // An empty screen name is ruled out first, since a folder named "card0-" yields an empty
    // connector that would match it.
    return !screenName.isEmpty() && NormalisedConnector(drmName) == NormalisedConnector(screenName);
}

std::optional<CEdid> ReadConnectorEdid(const QString& screenName, QString* note, const QString& drmRoot) {
    // Connector folders are named card<N>-<connector>.
    const QDir root(drmRoot);
    QStringList connectors;
    // Folders come in name order and the first match ends the search, even when its file gives no
    // EDID; a connector of the same name on a later card is not tried.
    for (const QString& entry : root.entryList({"card*-*"}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Only the first hyphen separates: "card0-HDMI-A-1" gives "HDMI-A-1".
        const QString connector = entry.section('-', 1);
        connectors << connector;
        if (!SameConnector(connector, screenName))
            continue;
        QFile file(root.filePath(entry + "/edid"));
        if (!file.open(QIODevice::ReadOnly)) {
            *note = QStringLiteral("No EDID: %1 could not be read").arg(file.fileName());
            return std::nullopt;
        }
        const QByteArray data = file.read(kMostEdidBytes);
        if (data.isEmpty()) {
            *note = QStringLiteral("No EDID: the monitor on %1 sent none").arg(connector);
            return std::nullopt;
        }
        QString error;
        std::optional<CEdid> edid = ParseEdid(data, &error);
        if (!edid)
            *note = QStringLiteral("EDID left out: %1").arg(error);
        return edid;
    }
    // A virtual X server names outputs of its own (Xvfb's one is "screen"); some drivers number theirs
    // differently from the kernel.
    if (screenName.isEmpty())
        *note = QStringLiteral("No EDID: the display server names no output, so its monitor cannot be found");
    else if (connectors.isEmpty())
        *note = QStringLiteral("No EDID: the kernel lists no monitor connectors here, so the monitor of "
                               "output \"%1\" cannot be read")
                    .arg(screenName);
    else
        *note = QStringLiteral("No EDID: output \"%1\" is none of this machine's connectors (%2): a virtual "
                               "output, or one the display server names in its own way")
                    .arg(screenName, connectors.join(", "));
    return std::nullopt;
}

QString EdidModel(const CEdid& edid) {
    return edid.name.isEmpty() ? QStringLiteral("product %1").arg(edid.productCode, 4, 16, QChar('0'))
                               : edid.name;
}

void ApplyEdid(const CEdid& edid, CReportScreen* screen) {
    // Maker and model are replaced outright; the serial number already in `screen` stays when the
    // EDID has neither form of it.
    screen->maker = edid.maker;
    screen->model = EdidModel(edid);
    if (!edid.serialText.isEmpty())
        screen->serialNumber = edid.serialText;
    else if (edid.serialNumber != 0)
        screen->serialNumber = QString::number(edid.serialNumber);
}

QStringList DescribeEdid(const CEdid& edid, QSize deviceSize) {
    QStringList lines;
    QString product =
        QStringLiteral("Monitor: %1 product %2").arg(edid.maker).arg(edid.productCode, 4, 16, QChar('0'));
    // Each optional part is formatted on its own and then appended, so a percent sign in the
    // monitor's text is not taken for a place marker by a later arg().
    if (!edid.name.isEmpty())
        product += QStringLiteral(" (%1)").arg(edid.name);
    if (!edid.serialText.isEmpty())
        product += QStringLiteral(", serial %1").arg(edid.serialText);
    else if (edid.serialNumber != 0)
        product += QStringLiteral(", serial %1").arg(edid.serialNumber);
    lines << product;
    // Week 255 turns the year into a model year; 0 or a week past 54 leaves just the year.
    if (edid.week == 255)
        lines << QStringLiteral("Model year %1").arg(edid.year);
    else if (edid.week >= 1 && edid.week <= 54)
        lines << QStringLiteral("Made in week %1 of %2").arg(edid.week).arg(edid.year);
    else
        lines << QStringLiteral("Made in %1").arg(edid.year);
    if (!edid.nativeSize.isEmpty()) {
        QString native = QStringLiteral("Native mode %1x%2 at %3 Hz")
                             .arg(edid.nativeSize.width())
                             .arg(edid.nativeSize.height())
                             .arg(edid.nativeRefresh, 0, 'f', 2);
        if (deviceSize.isValid() && deviceSize != edid.nativeSize)
            native += QStringLiteral(": the screen runs at %1x%2, so the monitor scales the picture")
                          .arg(deviceSize.width())
                          .arg(deviceSize.height());
        lines << native;
    }
    if (edid.bitsPerColor > 0)
        lines << QStringLiteral("%1 bits per colour").arg(edid.bitsPerColor);
    if (edid.maxVerticalHz > 0)
        lines << QStringLiteral("Vertical range %1 to %2 Hz").arg(edid.minVerticalHz).arg(edid.maxVerticalHz);
    return lines;
}

} // namespace vistrel
