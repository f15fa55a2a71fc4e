#pragma once

#include "checkup/checkup.h"

#include <QByteArray>
#include <QLocale>
#include <QPageSize>
#include <QString>

namespace vistrel {

// How a page refers to a step's photo: a data: URI for a page of one file, a resource name for the PDF.
enum class PhotoLinks { DataUri, Resource };

// The checkup's page: the verdict first, the monitor (all its EDID says), the form, each step with its
// result, answers, note and photo thumbnails, and the pixel map with the tally and the class of ISO
// 9241-307. One file, no script, printing on white.
QString CheckupHtml(const CCheckup& checkup);
// The same content in the HTML subset that QTextDocument lays out (no SVG, no style sheet classes),
// photos and the pixel map as resources named by PhotoResource and kMapResource.
QString CheckupDocumentHtml(const CCheckup& checkup);
QString PhotoResource(int step, int photo);
constexpr const char* kMapResource = "vistrel-pixel-map";
// The checkup as a PDF through Qt's own PDF writer, on `pageSize` paper; empty with `error` when it
// could not be made.
QByteArray CheckupPdf(const CCheckup& checkup, const QPageSize& pageSize, QString* error);
// A4, or Letter where the locale measures in the US system.
QPageSize LocalePageSize(const QLocale& locale = QLocale::system());
// A few lines of plain text to paste: the verdict, the monitor, the form and every step's result.
QString CheckupSummaryText(const CCheckup& checkup);
// Two checkups side by side, step by step: results, answers and pixel tallies, as one HTML page.
// `nameA` and `nameB` say where each came from (their files).
QString CompareHtml(const CCheckup& a, const QString& nameA, const CCheckup& b, const QString& nameB);

// What the report says of the monitor, label and value, every line the EDID gives included.
std::vector<std::pair<QString, QString>> MonitorFacts(const CScreenFacts& facts);

} // namespace vistrel
