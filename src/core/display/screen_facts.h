#pragma once

#include "defects/panel_report.h"
#include "display/edid.h"

#include <QSize>
#include <QString>

#include <optional>

class QScreen;

namespace vistrel {

// What is known of a screen and the monitor on it, gathered once: what the platform says (its name,
// device size, scale, nominal refresh and depth) and what the monitor's EDID says, where it can be read.
// Reports and checks work from this value, never from a QScreen, so that they can be tested without one.
struct CScreenFacts {
    QString name; // the platform's name of the output ("DP-1")
    QString platformMaker;
    QString platformModel;
    QString platformSerial;
    QSize deviceSize; // in device pixels
    double scaleFactor = 1;
    double refreshRate = 0; // the platform's nominal rate in Hz; 0 where it gives none
    int depth = 0;          // the screen's colour depth in bits per pixel (24, 30)
    std::optional<CEdid> edid;
    QString edidNote; // why there is no EDID, where there is none

    // The monitor's own word where its EDID gives it, else the platform's.
    QString Maker() const;
    QString Model() const;
    QString SerialNumber() const;
    // The bits per colour of the screen's surface, from its depth (24 and 32 bits are 8, 30 is 10); 0
    // where the depth is not known.
    int BitsPerColor() const;
};

// Gathers the facts of `screen`, its EDID read from the kernel's DRM folders under `drmRoot` on Linux.
CScreenFacts GatherScreenFacts(const QScreen* screen,
                               const QString& drmRoot = QStringLiteral("/sys/class/drm"));

// The facts a panel report keeps of its screen.
CReportScreen ReportScreenOf(const CScreenFacts& facts);

} // namespace vistrel
