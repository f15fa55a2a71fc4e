#pragma once

#include "patch/patch.h"

#include <QByteArray>

namespace vistrel {

// The XML patch protocol, where calibration software listens (port 20002 unless told) and the patch
// generator connects and receives. Each message is a 4-byte big-endian length and that many bytes of
// UTF-8 XML; a length of 0 closes the connection.

constexpr quint16 kXmlPatchPort = 20002;
constexpr quint32 kMaxXmlMessage = 1u << 20;

// Reads one message: either a colour, a background and a geometry under <calibration>, or up to two
// <rectangle>s under <shapes> (with two, the first is the background). Codes are of `bits` (8 unless
// given); geometry is in fractions of the screen, or in pixels when a value is above 1. A document type
// declaration or an entity is refused without being expanded, as is any malformed number, a code out of
// range, an empty or negative size and a rectangle off the screen. Unknown elements are passed by.
CPatchParse ParseXmlPatch(const QByteArray& message);

// Splits the received bytes into messages.
class CXmlFrameReader {
public:
    enum class Step {
        NeedMore, // no whole message yet
        Message,  // one message taken
        Close,    // the peer sent the length 0
        TooLarge, // the next message is announced over kMaxXmlMessage bytes: the connection must close
    };

    void Append(const QByteArray& bytes) { m_buffer += bytes; }
    // Takes the next message into `message` when the step says so.
    Step Next(QByteArray* message);
    // The length the last TooLarge step announced.
    quint32 AnnouncedLength() const { return m_announced; }
    qsizetype Buffered() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
    quint32 m_announced = 0;
};

// A message with its length prefix, as a peer sends it.
QByteArray XmlFrame(const QByteArray& message);

} // namespace vistrel
