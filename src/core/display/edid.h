#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace vistrel {

struct CReportScreen;

// What a monitor says about itself in the 128-byte base block of its EDID.
struct CEdid {
    QString maker; // the three-letter id, "DEL", "SAM"
    int productCode = 0;
    quint32 serialNumber = 0; // 0 where the monitor gives none
    QString serialText;       // the serial number descriptor, where there is one
    QString name;             // the monitor name descriptor, where there is one
    int week = 0;             // 1..54; 0 where unknown; 255 when the year is a model year
    int year = 0;             // of manufacture (or the model year)
    int version = 0;
    int revision = 0;
    QSize nativeSize;         // the preferred (first detailed) mode; empty where there is none
    double nativeRefresh = 0; // its refresh rate in Hz
    int bitsPerColor = 0;     // EDID 1.4 digital inputs only; 0 where undefined
    QSize physicalSizeMm;     // the picture's size in mm (from the preferred mode, else the basic cm)
    int minVerticalHz = 0;    // the range limits descriptor, 0 where there is none
    int maxVerticalHz = 0;
};

// Parses the base block of `data`, which may hold extension blocks after it. Nothing is returned (and
// `error` says why) for a block that is short, has the wrong header or a bad checksum.
std::optional<CEdid> ParseEdid(const QByteArray& data, QString* error);

// The EDID of the connector that the platform calls `screenName`, read from the kernel's DRM folders
// under `drmRoot` (normally /sys/class/drm). Nothing, with `note` saying why, when no connector matches,
// the monitor sent no EDID, or it cannot be parsed.
std::optional<CEdid> ReadConnectorEdid(const QString& screenName, QString* note,
                                       const QString& drmRoot = QStringLiteral("/sys/class/drm"));
// Whether the kernel's connector name (HDMI-A-1) and the platform's (HDMI-1, HDMI1, HDMI-A-1) name the
// same connector.
bool SameConnector(const QString& drmName, const QString& screenName);

// The monitor's model as it names itself: its name, else its product code ("product 1234").
QString EdidModel(const CEdid& edid);

// Puts what the monitor says of itself into a report's screen: its maker, its name (or product code) as
// the model, and its serial number where it gives one; the rest stays as the platform said.
void ApplyEdid(const CEdid& edid, CReportScreen* screen);

// Lines describing the monitor: maker, product, serial, manufacture, native mode, bits per colour and
// vertical range; the native mode is pointed out when it differs from the `deviceSize` in use.
QStringList DescribeEdid(const CEdid& edid, QSize deviceSize);

} // namespace vistrel
