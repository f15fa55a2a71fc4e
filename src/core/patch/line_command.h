#pragma once

#include "patch/patch.h"

#include <QByteArray>

namespace vistrel {

// The line protocol, where the patch generator listens and calibration software connects: commands and
// replies each end with the two bytes 0x02 0x0D.

constexpr quint16 kLineServerPort = 85;
// A command longer than this without its end is not one.
constexpr qsizetype kMaxLineCommand = 4096;

enum class LineCommandKind {
    Rectangle,     // RGB=RECTANGLE;W,H;P;R,G,B;BR,BG,BB;X,Y (RECTANGLE10bit for 10-bit codes)
    IsAlive,       // IS_ALIVE
    GetResolution, // CMD:GET_RESOLUTION
    Quit,          // QUIT
    Unknown,       // anything else
};

struct CLineCommand {
    LineCommandKind kind = LineCommandKind::Unknown;
    CPatch patch;    // a good Rectangle's
    QString refusal; // why the command cannot be carried out; empty for a good one
};

// Reads one command without its end bytes. A rectangle of W x H pixels at X,Y (-1,-1 centres it), of
// codes at 8 bits (0-255) or, for RECTANGLE10bit, at 10 (0-1023); P, the size share, is kept.
CLineCommand ParseLineCommand(const QByteArray& command);

// Splits the received bytes into commands.
class CLineReader {
public:
    enum class Step {
        NeedMore, // no whole command yet
        Command,  // one command taken
        TooLong,  // more than kMaxLineCommand bytes without an end: the connection must close
    };

    void Append(const QByteArray& bytes) { m_buffer += bytes; }
    Step Next(QByteArray* command);
    bool IsEmpty() const { return m_buffer.isEmpty(); }

private:
    QByteArray m_buffer;
};

// `text` with the end bytes, as it goes on the wire.
QByteArray LineFrame(const QByteArray& text);

} // namespace vistrel
