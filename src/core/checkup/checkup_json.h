#pragma once

#include "checkup/checkup.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace vistrel {

// The checkup file format; docs/CHECKUP.md describes it.
constexpr const char* kCheckupFormat = "vistrel-checkup-report";
constexpr int kCheckupVersion = 1;
// Photos make a checkup large; nothing larger than this is read.
constexpr qint64 kMaxCheckupBytes = 64 * 1024 * 1024;

// The checkup as a JSON object, its verdict, signal checks and panel report included.
QJsonObject CheckupObject(const CCheckup& checkup);
QByteArray CheckupJson(const CCheckup& checkup);
// Reads a checkup; false with one line in `error`, naming the field at fault, when the text is not a
// checkup this program can read (not JSON, nested too deep, another format or version, missing or
// mistyped fields, answers a step does not take, photos that are no JPEG, too large).
bool ReadCheckupJson(const QByteArray& json, CCheckup* checkup, QString* error);

} // namespace vistrel
