/*
 * Collects what the platform and the monitor's EDID say about a screen into one value and answers
 * questions from it. GatherScreenFacts is the only function here that reads a QScreen; the
 * platform's strings are kept beside the EDID, and the choice between them is made on reading.
 */
#include "display/screen_facts.h"

#include "display/screen_list.h"

#include <QScreen>

namespace vistrel {

QString CScreenFacts::Maker() const {
    return edid ? edid->maker : platformMaker.trimmed();
}

QString CScreenFacts::Model() const {
    return edid ? EdidModel(*edid) : platformModel.trimmed();
}

QString CScreenFacts::SerialNumber() const {
    if (edid && !edid->serialText.isEmpty())
        return edid->serialText;
    if (edid && edid->serialNumber != 0)
        return QString::number(edid->serialNumber);
    return platformSerial.trimmed();
}

int CScreenFacts::BitsPerColor() const {
    // 32 bits are 8 per colour and 8 of alpha (or padding).
    if (depth == 32)
        return 8;
    // A depth of 24 gives 8 and 30 gives 10; an unknown depth stays 0.
    return depth > 0 ? depth / 3 : 0;
}

CScreenFacts GatherScreenFacts(const QScreen* screen, const QString& drmRoot) {
    CScreenFacts facts;
    // Without a screen the facts keep their defaults, with neither an EDID nor a note.
    if (!screen)
        return facts;
    facts.name = screen->name();
    facts.platformMaker = screen->manufacturer();
    facts.platformModel = screen->model();
    facts.platformSerial = screen->serialNumber();
    facts.deviceSize = CScreenList::DeviceSize(screen);
    facts.scaleFactor = screen->devicePixelRatio();
    facts.refreshRate = screen->refreshRate();
    facts.depth = screen->depth();
#ifdef Q_OS_LINUX
    facts.edid = ReadConnectorEdid(screen->name(), &facts.edidNote, drmRoot);
#else
    Q_UNUSED(drmRoot);
#endif
    return facts;
}

CReportScreen ReportScreenOf(const CScreenFacts& facts) {
    // The values are matched by position, so their order must follow the members of CReportScreen.
    CReportScreen screen{facts.name,       facts.platformMaker, facts.platformModel, facts.platformSerial,
                         facts.deviceSize, facts.scaleFactor,   facts.refreshRate};
    // The monitor's own word wins over the platform's where its EDID can be read.
    if (facts.edid)
        ApplyEdid(*facts.edid, &screen);
    return screen;
}

} // namespace vistrel
