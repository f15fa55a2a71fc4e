// The client and the server against peers written here from the two wire formats, on loopback only.
#include "patch/line_command.h"
#include "patch/patch_client.h"
#include "patch/patch_log.h"
#include "patch/patch_server.h"
#include "patch/patch_source.h"
#include "patch/xml_patch.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vistrel;

namespace {

// The length is given explicitly, and the pair ends both commands and replies of the line
// protocol.
const QByteArray kEnd("\x02\x0D", 2);

QByteArray XmlPatch(int red, int green, int blue) {
    return QString(R"(<calibration><color red="%1" green="%2" blue="%3" bits="8"/>)"
                   R"(<background red="0" green="0" blue="0" bits="8"/>)"
                   R"(<geometry x="0.4000" y="0.4000" cx="0.2000" cy="0.2000"/></calibration>)")
        .arg(red)
        .arg(green)
        .arg(blue)
        .toUtf8();
}

// A 100 x 100 rectangle on black, with -1,-1 asking for the centre. The end bytes are not
// included: CLinePeer::Send or Line adds them.
QByteArray LineRectangle(int red, int green, int blue) {
    return QString("RGB=RECTANGLE;100,100;100;%1,%2,%3;0,0,0;-1,-1").arg(red).arg(green).arg(blue).toUtf8();
}

// Writes `bytes` one at a time, letting the event loop turn between them, as a slow peer does.
void SendSlowly(QTcpSocket& socket, const QByteArray& bytes) {
    // Sender and receiver share this thread, so turning the event loop after each byte lets the
    // receiver run while its message is still incomplete.
    for (const char byte : bytes) {
        socket.write(&byte, 1);
        socket.flush();
        QCoreApplication::processEvents();
    }
}

// A patch log in a folder of its own, read back whole.
class CLogFile {
public:
    // The checks here are EXPECT because a constructor cannot use the ASSERT macros, which return
    // from the function.
    CLogFile() {
        QString error;
        EXPECT_TRUE(m_log.Open(m_dir.filePath("patches.log"), &error)) << error.toStdString();
        m_log.SetEcho([this](const QString& line) { m_echoed << line; });
    }
    CPatchLog* Log() { return &m_log; }
    // Opens the file anew while the log still has it open, so the tests see only lines already
    // written out. A file that cannot be read gives an empty string, and the caller's search for a
    // line then fails.
    QString Text() const {
        QFile file(m_dir.filePath("patches.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Holds only the lines the log passes to its echo, which are the problems; ordinary lines such
    // as a received patch are found in Text alone.
    const QStringList& Echoed() const { return m_echoed; }

private:
    // Declared before the log and so destroyed after it: the log is gone before its folder is
    // removed.
    QTemporaryDir m_dir;
    CPatchLog m_log;
    QStringList m_echoed;
};

// Calibration software of the XML protocol: it listens, and the client connects to it.
class CXmlPeer {
public:
    // Port 0 lets the system choose a free port, which Port then reports, so tests running side by
    // side do not collide.
    CXmlPeer() { EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0)); }
    quint16 Port() const { return m_server.serverPort(); }
    bool WaitForClient() {
        // Takes a pending connection only while no socket is held. With an earlier socket still in
        // place a new connection would never be picked up, which is why Forget comes before a
        // reconnect.
        return WaitFor([this] {
            if (!m_socket)
                m_socket = m_server.nextPendingConnection();
            return !m_socket.isNull() && m_socket->state() == QAbstractSocket::ConnectedState;
        });
    }
    // Valid only after WaitForClient has succeeded; before that, and after Forget, the pointer is
    // null.
    QTcpSocket& Socket() { return *m_socket; }
    void Send(const QByteArray& bytes) {
        m_socket->write(bytes);
        m_socket->flush();
    }
    bool WaitForClosed() {
        // The QPointer turns null when the socket is deleted, so a deleted socket counts as closed
        // too.
        return WaitFor(
            [this] { return !m_socket || m_socket->state() == QAbstractSocket::UnconnectedState; });
    }
    // Drops the pointer without closing the socket, which the listening server still owns as its
    // parent.
    void Forget() { m_socket.clear(); }
    QTcpServer& Server() { return m_server; }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
};

// A client under test, its log, what it gave and when it asked to try again.
class CClientRig {
public:
    explicit CClientRig(quint16 port) : client("127.0.0.1", port) {
        client.SetLog(log.Log());
        client.SetScreenSize({1920, 1080});
        // Replaces waiting by recording: the delay asked for goes into the list, and the test
        // itself calls ConnectNow when the retry is due. Thirty second delays thus cost no time.
        client.SetRetrySchedule([this](int ms) { delays.push_back(ms); });
        QObject::connect(&client, &CPatchClient::PatchReceived,
                         [this](const CPatch& p) { patches.push_back(p); });
        QObject::connect(&client, &CPatchClient::PeerGone, [this] { ++gone; });
        QObject::connect(&client, &CPatchClient::StatusChanged, [this](const QString& s) { statuses << s; });
    }

    // Declared before the client, which is given a pointer to it, so the log outlives the client.
    CLogFile log;
    CPatchClient client;
    std::vector<CPatch> patches;
    std::vector<int> delays;
    QStringList statuses;
    int gone = 0;
};

// Calibration software of the line protocol: it connects to the server and reads its replies.
class CLinePeer {
public:
    bool Connect(quint16 port) {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        return WaitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }
    // Adds the end bytes itself, so commands are passed without them. Bytes that must stay
    // unfinished are written to Socket directly.
    void Send(const QByteArray& command) {
        m_socket.write(command + kEnd);
        m_socket.flush();
    }
    // The next `count` replies, without their ends; fewer when they do not come.
    QList<QByteArray> Replies(int count) {
        // The result of the wait is ignored on purpose: after a timeout the loop below hands out
        // the replies that did come.
        WaitFor([&] {
            m_buffer += m_socket.readAll();
            return m_buffer.count(kEnd) >= count;
        });
        QList<QByteArray> replies;
        while (replies.size() < count && m_buffer.contains(kEnd)) {
            const qsizetype end = m_buffer.indexOf(kEnd);
            replies << m_buffer.first(end);
            // Removes the reply with its two end bytes and keeps the rest for the next call. If OK
            // and ALIVE arrive together and one reply is asked for, ALIVE stays in the buffer.
            m_buffer.remove(0, end + 2);
        }
        return replies;
    }
    // With no reply, value(0) gives an empty array, so the caller's comparison fails instead of
    // reading past the list.
    QByteArray Reply() { return Replies(1).value(0); }
    bool WaitForClosed() {
        // Goes on reading while it waits, so a last reply sent just before the close can be found
        // in Buffer.
        return WaitFor([this] {
            m_buffer += m_socket.readAll();
            return m_socket.state() == QAbstractSocket::UnconnectedState;
        });
    }
    QTcpSocket& Socket() { return m_socket; }
    QByteArray& Buffer() { return m_buffer; }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

// A server under test on a port the system chose, with its log and what it gave.
class CServerRig {
public:
    // Port 0 again leaves the choice to the system. The signals are connected before Listen, so no
    // client can come unnoticed.
    CServerRig() : server(QHostAddress::LocalHost, 0) {
        server.SetLog(log.Log());
        QObject::connect(&server, &CPatchServer::PatchReceived,
                         [this](const CPatch& p) { patches.push_back(p); });
        QObject::connect(&server, &CPatchServer::PeerGone, [this] { ++gone; });
        QString error;
        listening = server.Listen(&error);
        EXPECT_TRUE(listening) << error.toStdString();
    }
    // Shows every rectangle as soon as it comes, as a presenter reporting each frame would.
    void AcknowledgeAtOnce() {
        // Qt calls slots in the order they were connected, so the patch is already in the list
        // when this one acknowledges it. The call runs inside the server's own signal.
        QObject::connect(&server, &CPatchServer::PatchReceived,
                         [this](const CPatch& p) { server.AcknowledgeShown(p.sequence); });
    }

    // As in CClientRig, the log comes first so that it outlives the server using it.
    CLogFile log;
    CPatchServer server;
    std::vector<CPatch> patches;
    int gone = 0;
    bool listening = false;
};

TEST(PatchClient, ShowsBothFormsAndCountsThem) {
    CXmlPeer peer;
    CClientRig rig(peer.Port());
    const QString waiting = QString("Waiting for calibration software at 127.0.0.1:%1").arg(peer.Port());
    EXPECT_EQ(rig.client.StatusText(), waiting);
    rig.client.Start();
    ASSERT_TRUE(peer.WaitForClient());
    // A connection alone does not change the status; the first patch does, and it is the only
    // change counted below.
    EXPECT_EQ(rig.client.StatusText(), waiting);

    peer.Send(XmlFrame(R"(<calibration><color red="1023" green="512" blue="0" bits="10"/>)"
                       R"(<background red="0" green="0" blue="0" bits="10"/>)"
                       R"(<geometry x="0.4000" y="0.3500" cx="0.2000" cy="0.3000"/></calibration>)"));
    ASSERT_TRUE(WaitFor([&] { return rig.patches.size() == 1; }));
    EXPECT_EQ(rig.patches[0].color, (CPatchColor{1023, 512, 0, 10}));
    EXPECT_EQ(rig.patches[0].sequence, 1u);
    EXPECT_TRUE(rig.patches[0].message.contains("1023"));
    EXPECT_NE(rig.client.StatusText(), waiting);
    EXPECT_EQ(rig.statuses.size(), 1);

    // Two messages in one write, the second in pixels with a decimal comma.
    peer.Send(
        XmlFrame(
            R"(<calibration><shapes><rectangle><color red="9" green="9" blue="9"/>)"
            R"(<geometry x="0" y="0" cx="1" cy="1"/></rectangle><rectangle>)"
            R"(<colex red="255" green="0" blue="0" bits="8"/><geometry x="0,25" y="0.25" cx="0.5" cy="0.5"/>)"
            R"(</rectangle></shapes></calibration>)") +
        XmlFrame(
            R"(<calibration><color red="1" green="2" blue="3"/><geometry x="10" y="20" cx="300,0" cy="200"/></calibration>)"));
    ASSERT_TRUE(WaitFor([&] { return rig.patches.size() == 3; }));
    // The first rectangle of the shapes form is the background and the second the patch. Without a
    // bits attribute the codes count as 8 bits.
    EXPECT_EQ(rig.patches[1].background, (CPatchColor{9, 9, 9, 8}));
    EXPECT_EQ(rig.patches[1].rect, QRectF(0.25, 0.25, 0.5, 0.5));
    // The geometry 10, 20, 300, 200 is taken as pixels, where the smaller numbers before it were
    // fractions; 300,0 is read as 300.
    EXPECT_EQ(rig.patches[2].units, PatchUnits::Pixels);
    EXPECT_EQ(rig.patches[2].rect, QRectF(10, 20, 300, 200));
    EXPECT_EQ(rig.patches[2].sequence, 3u);

    // Only the third patch is acknowledged, so this is the one whose "shown" line is looked for.
    rig.client.AcknowledgeShown(3);
    const QString log = rig.log.Text();
    EXPECT_TRUE(log.contains("#1 received")) << log.toStdString();
    EXPECT_TRUE(log.contains("#3 shown")) << log.toStdString();
    // Good patches are written to the file but are no problem to echo.
    EXPECT_TRUE(rig.log.Echoed().isEmpty()) << rig.log.Echoed().join('\n').toStdString();
}

// The length 0 closes: the window goes black and the client waits for the software again.
TEST(PatchClient, TheCloseMessageEndsTheConnection) {
    CXmlPeer peer;
    CClientRig rig(peer.Port());
    rig.client.Start();
    ASSERT_TRUE(peer.WaitForClient());
    // One write carries a good patch, four zero bytes as the length 0, and another good patch. The
    // last one may already have arrived when the close is read and must still be dropped.
    peer.Send(XmlFrame(XmlPatch(1, 2, 3)) + QByteArray(4, '\0') + XmlFrame(XmlPatch(4, 5, 6)));
    ASSERT_TRUE(WaitFor([&] { return rig.gone == 1; }));
    EXPECT_TRUE(peer.WaitForClosed());
    // What came after the close is not shown.
    ASSERT_EQ(rig.patches.size(), 1u);
    EXPECT_FALSE(rig.client.IsConnected());
    EXPECT_TRUE(rig.client.StatusText().startsWith("Waiting"));
    // Exactly one retry is asked for, with the shortest delay, because the client had been
    // connected.
    EXPECT_EQ(rig.delays, std::vector<int>{1000});
    EXPECT_TRUE(rig.log.Text().contains("closed the connection"));

    // It comes back when told to try again.
    peer.Forget();
    rig.client.ConnectNow();
    ASSERT_TRUE(peer.WaitForClient());
    peer.Send(XmlFrame(XmlPatch(7, 8, 9)));
    ASSERT_TRUE(WaitFor([&] { return rig.patches.size() == 2; }));
    EXPECT_EQ(rig.patches[1].color, (CPatchColor{7, 8, 9, 8}));
}

// Unreachable, it tries again after 1, 2, 4 ... 30 seconds, and from 1 again once it was connected.
TEST(PatchClient, BacksOffUpToThirtySeconds) {
    // The probe gets a free port from the system and gives it up at the end of the block. Nothing
    // listens there afterwards, so connecting to it fails.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    CClientRig rig(port);
    rig.client.Start();
    // Each delay doubles the one before; after 16000 it would be 32000, so the limit of 30000
    // applies and then stays.
    const std::vector<int> expected{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
    for (size_t i = 1; i <= expected.size(); ++i) {
        ASSERT_TRUE(WaitFor([&] { return rig.delays.size() == i; })) << i;
        // Each attempt starts only after the previous failure has been recorded, and none follows
        // the last, since a ninth delay would break the comparison below.
        if (i < expected.size())
            rig.client.ConnectNow();
    }
    EXPECT_EQ(rig.delays, expected);
    // The first failure is said; the others go to the log only.
    EXPECT_EQ(rig.log.Echoed().size(), 1);
    EXPECT_TRUE(rig.log.Echoed().value(0).contains("cannot reach"))
        << rig.log.Echoed().value(0).toStdString();

    QTcpServer late;
    // Between the probe and here another process may have taken the port, which says nothing about
    // the client, so the test is skipped.
    if (!late.listen(QHostAddress::LocalHost, port))
        GTEST_SKIP() << "the port was taken meanwhile";
    rig.client.ConnectNow();
    ASSERT_TRUE(WaitFor([&] { return late.hasPendingConnections(); }));
    QTcpSocket* socket = late.nextPendingConnection();
    // The listener can see the connection before the client has handled it. Aborting earlier could
    // look like one more failed attempt, and the delay would not start again from 1000.
    ASSERT_TRUE(WaitFor([&] { return rig.client.IsConnected(); }));
    socket->abort();
    ASSERT_TRUE(WaitFor([&] { return rig.gone == 1; }));
    EXPECT_EQ(rig.delays.back(), 1000);
    rig.client.Stop();
}

// Also picks the side under test: Xml runs the client against CXmlPeer, Line runs the server
// against CLinePeer.
enum class Protocol { Xml, Line };

// Hostile and broken input on both protocols: each is refused with a log line and the last good patch
// stays, or the connection closes; nothing blocks, however slowly it comes.
struct SHostileCase {
    const char* name;
    Protocol protocol;
    QByteArray bytes;   // sent after one good patch
    const char* logged; // a part of the log line
    // When set, no further patch is sent and the count must stay at the one good patch.
    bool closes;        // the connection closes
    // Such a row expects two patches before the closing one, and its log line need not reach the
    // echo.
    bool shown;         // the bytes are a good patch after all
    bool slow;          // sent a byte at a time
};

// Takes the text up to its first zero byte, so the row with binary data calls XmlFrame with an
// explicit length instead.
QByteArray Xml(const char* text) {
    return XmlFrame(text);
}
QByteArray Line(const char* text) {
    return QByteArray(text) + kEnd;
}

class PatchHostile : public ::testing::TestWithParam<SHostileCase> {};

TEST_P(PatchHostile, RefusesAndKeepsTheLastGoodPatch) {
    const SHostileCase& c = GetParam();
    // A timer with interval 0 fires whenever the event loop turns. If handling the bytes blocked
    // until the end of the test, the count would stay 0.
    QTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);

    // Only the objects of the row's protocol are made. The plain pointers further down are set to
    // their socket, patches, counter and log, so the checks after the branch serve both protocols.
    std::unique_ptr<CXmlPeer> xmlPeer;
    std::unique_ptr<CClientRig> client;
    std::unique_ptr<CServerRig> server;
    CLinePeer linePeer;
    QTcpSocket* socket = nullptr;
    std::vector<CPatch>* patches = nullptr;
    int* gone = nullptr;
    CLogFile* log = nullptr;
    if (c.protocol == Protocol::Xml) {
        xmlPeer = std::make_unique<CXmlPeer>();
        client = std::make_unique<CClientRig>(xmlPeer->Port());
        client->client.Start();
        ASSERT_TRUE(xmlPeer->WaitForClient());
        socket = &xmlPeer->Socket();
        patches = &client->patches;
        gone = &client->gone;
        log = &client->log;
        xmlPeer->Send(XmlFrame(XmlPatch(1, 2, 3)));
    } else {
        server = std::make_unique<CServerRig>();
        server->server.SetScreenSize({1920, 1080});
        // Without this the server would hold back the OK for the first rectangle, and the reply
        // expected below would not come.
        server->AcknowledgeAtOnce();
        ASSERT_TRUE(linePeer.Connect(server->server.Port()));
        socket = &linePeer.Socket();
        patches = &server->patches;
        gone = &server->gone;
        log = &server->log;
        linePeer.Send(LineRectangle(1, 2, 3));
        ASSERT_EQ(linePeer.Reply(), "OK");
    }
    // The good patch must have arrived before the broken bytes are sent, or the counts below would
    // have no fixed start.
    ASSERT_TRUE(WaitFor([&] { return patches->size() == 1; }));

    if (c.slow)
        SendSlowly(*socket, c.bytes);
    else
        socket->write(c.bytes);
    socket->flush();

    // Patches expected so far: the first one, plus the row's own bytes when they turn out to be
    // good.
    const size_t good = c.shown ? 2 : 1;
    if (c.closes) {
        ASSERT_TRUE(WaitFor([&] { return *gone == 1; }));
        EXPECT_TRUE(WaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
    } else if (c.protocol == Protocol::Line) {
        // An error reply is compared by its first six characters only, as the words after "ERROR:"
        // differ from row to row.
        EXPECT_EQ(linePeer.Reply().left(c.shown ? 2 : 6), c.shown ? "OK" : "ERROR:");
    }
    if (!c.closes) {
        // Still connected: the next good patch is shown.
        const QByteArray next =
            c.protocol == Protocol::Xml ? XmlFrame(XmlPatch(4, 5, 6)) : Line(LineRectangle(4, 5, 6));
        // Shows that the receiver found the start of the next message after refusing the last one.
        // The colour 4, 5, 6 appears in no row, so the patch cannot be mistaken for another.
        socket->write(next);
        ASSERT_TRUE(WaitFor([&] { return patches->size() == good + 1; })) << patches->size();
        EXPECT_EQ(patches->back().color, (CPatchColor{4, 5, 6, 8}));
        EXPECT_EQ(*gone, 0);
    }
    // Counted again at the end, so a refused message that was shown after all would be noticed.
    EXPECT_EQ(patches->size(), c.closes ? good : good + 1);
    EXPECT_EQ(patches->front().color, (CPatchColor{1, 2, 3, 8}));
    const QString text = log->Text();
    EXPECT_TRUE(text.contains(c.logged)) << text.toStdString();
    // A refusal has to reach the echo as well as the file. The slow good patches are only written
    // to the file.
    if (!c.shown) {
        EXPECT_FALSE(log->Echoed().isEmpty());
        EXPECT_TRUE(log->Echoed().join('\n').contains(c.logged)) << log->Echoed().join('\n').toStdString();
    }
    // The event loop kept turning.
    EXPECT_GT(ticks, 0);
}

// Read high byte first, the length is 1,048,577, one more than a megabyte of 1,048,576. Only 4096
// bytes follow, so the refusal must come from the length alone, without waiting for the rest.
QByteArray Oversized() {
    QByteArray frame = QByteArray::fromHex("00100001");
    frame += QByteArray(4096, 'x');
    return frame;
}

// The patch runs past the right edge: 0.5 + 0.6 = 1.1 of the width.
const char* const kOffScreenXml =
    R"(<calibration><color red="1" green="1" blue="1"/><geometry x="0.5" y="0.5" cx="0.6" cy="0.1"/></calibration>)";
// The same fault in pixels: 1900 + 100 = 2000 on a screen 1920 wide.
const char* const kOffScreenPixels =
    R"(<calibration><color red="1" green="1" blue="1"/><geometry x="1900" y="0" cx="100" cy="100"/></calibration>)";

// Only two rows close the connection: the length over the limit and the line that grows too long
// without its end. In the other rows the message is complete, so the next one can be read. The off
// screen rows depend on the 1920 x 1080 size set by the rig or the test; the line one ends at 1900
// + 100 = 2000. The malformed size "1O" holds a letter O, not a zero.
INSTANTIATE_TEST_SUITE_P(
    Patch, PatchHostile,
    ::testing::Values(
        SHostileCase{"xml over one megabyte", Protocol::Xml, Oversized(), "over the limit", true, false,
                     false},
        SHostileCase{
            "xml document type", Protocol::Xml,
            Xml(R"(<!DOCTYPE x [<!ENTITY e "eeee">]><calibration><color red="&e;" green="1" blue="1"/></calibration>)"),
            "document type", false, false, false},
        SHostileCase{"xml entity", Protocol::Xml,
                     Xml(R"(<calibration>&e;<color red="1" green="1" blue="1"/></calibration>)"), "refused",
                     false, false, false},
        SHostileCase{"xml malformed number", Protocol::Xml,
                     Xml(R"(<calibration><color red="1" green="2.3.4" blue="1"/></calibration>)"),
                     "not a number", false, false, false},
        SHostileCase{
            "xml NaN", Protocol::Xml,
            Xml(R"(<calibration><color red="1" green="1" blue="1"/><geometry x="nan" y="0" cx="1" cy="1"/></calibration>)"),
            "not a number", false, false, false},
        SHostileCase{
            "xml negative size", Protocol::Xml,
            Xml(R"(<calibration><color red="1" green="1" blue="1"/><geometry x="0" y="0" cx="1" cy="-1"/></calibration>)"),
            "negative", false, false, false},
        SHostileCase{
            "xml empty size", Protocol::Xml,
            Xml(R"(<calibration><color red="1" green="1" blue="1"/><geometry x="0" y="0" cx="0" cy="0"/></calibration>)"),
            "empty", false, false, false},
        SHostileCase{"xml code over range", Protocol::Xml,
                     Xml(R"(<calibration><color red="1" green="1" blue="1024" bits="10"/></calibration>)"),
                     "from 0 to 1023", false, false, false},
        SHostileCase{"xml off screen", Protocol::Xml, Xml(kOffScreenXml), "off the screen", false, false,
                     false},
        SHostileCase{"xml pixels off screen", Protocol::Xml, Xml(kOffScreenPixels),
                     "off the 1920x1080 screen", false, false, false},
        SHostileCase{"xml binary", Protocol::Xml, XmlFrame(QByteArray("\xFF\xFE\x00\x01<", 5)), "well-formed",
                     false, false, false},
        SHostileCase{"xml slow peer", Protocol::Xml,
                     Xml(R"(<calibration><color red="7" green="7" blue="7"/></calibration>)"), "#2 received",
                     false, true, true},
        SHostileCase{"line too long", Protocol::Line, QByteArray(kMaxLineCommand + 10, 'R'),
                     "without its end", true, false, false},
        SHostileCase{"line unknown command", Protocol::Line, Line("SHOW_ME"), "unknown command", false, false,
                     false},
        SHostileCase{"line malformed number", Protocol::Line, Line("RGB=RECTANGLE;1O,10;100;1,1,1;0,0,0;0,0"),
                     "the size", false, false, false},
        SHostileCase{"line NaN", Protocol::Line, Line("RGB=RECTANGLE;10,10;100;nan,1,1;0,0,0;0,0"),
                     "the colour", false, false, false},
        SHostileCase{"line negative size", Protocol::Line, Line("RGB=RECTANGLE;-10,10;100;1,1,1;0,0,0;0,0"),
                     "the size", false, false, false},
        SHostileCase{"line empty size", Protocol::Line, Line("RGB=RECTANGLE;0,0;100;1,1,1;0,0,0;0,0"),
                     "the size", false, false, false},
        SHostileCase{"line code over range", Protocol::Line,
                     Line("RGB=RECTANGLE;10,10;100;1,1,1;0,256,0;0,0"), "the background", false, false,
                     false},
        SHostileCase{"line off screen", Protocol::Line, Line("RGB=RECTANGLE;100,100;100;1,1,1;0,0,0;1900,0"),
                     "off the 1920x1080 screen", false, false, false},
        SHostileCase{"line slow peer", Protocol::Line, Line("RGB=RECTANGLE10bit;10,10;100;9,9,9;0,0,0;0,0"),
                     "#2 received", false, true, true}),
    [](const auto& info) { return RowName(info.param.name); });

// Every command of the line protocol, its reply, and the OK that waits until the patch is shown.
TEST(PatchServer, AnswersEveryCommand) {
    CServerRig rig;
    CLinePeer peer;
    ASSERT_TRUE(peer.Connect(rig.server.Port()));
    peer.Send("IS_ALIVE");
    EXPECT_EQ(peer.Reply(), "ALIVE");
    // Until a screen size has been set there is none to report, so the same command first gets an
    // error and then the size.
    peer.Send("CMD:GET_RESOLUTION");
    EXPECT_TRUE(peer.Reply().startsWith("ERROR:"));
    rig.server.SetScreenSize({3840, 2160});
    peer.Send("CMD:GET_RESOLUTION");
    EXPECT_EQ(peer.Reply(), "OK:3840x2160");

    // The OK waits for the acknowledgement, and the commands behind it wait too.
    peer.Send("RGB=RECTANGLE;400,300;50;255,0,128;16,16,16;100,200");
    peer.Send("IS_ALIVE");
    ASSERT_TRUE(WaitFor([&] { return rig.patches.size() == 1; }));
    // The reference is good only until the next patch arrives, since growing the vector may move
    // its elements. Its last use is the acknowledgement below.
    const CPatch& patch = rig.patches[0];
    EXPECT_EQ(patch.color, (CPatchColor{255, 0, 128, 8}));
    EXPECT_EQ(patch.background, (CPatchColor{16, 16, 16, 8}));
    EXPECT_EQ(patch.rect, QRectF(100, 200, 400, 300));
    EXPECT_EQ(patch.percent, 50);
    EXPECT_EQ(rig.server.PendingSequence(), patch.sequence);
    // Another round trip of the loopback passes with no reply.
    QTcpSocket other;
    // The server takes one client, so this second connection is refused. Seeing that refusal
    // proves the server has handled events since the rectangle came, which makes the silence on
    // the first connection meaningful.
    other.connectToHost(QHostAddress::LocalHost, rig.server.Port());
    ASSERT_TRUE(WaitFor(
        [&] { return other.bytesAvailable() > 0 || other.state() == QAbstractSocket::UnconnectedState; }));
    // Counts both what waits in the socket and what an earlier Reply left in the buffer.
    EXPECT_EQ(peer.Socket().bytesAvailable() + peer.Buffer().size(), 0);
    // A number that is not pending comes first, then the right one. The held OK must come before
    // the answer to the IS_ALIVE queued behind it.
    rig.server.AcknowledgeShown(patch.sequence + 1);
    rig.server.AcknowledgeShown(patch.sequence);
    EXPECT_EQ(peer.Replies(2), (QList<QByteArray>{"OK", "ALIVE"}));

    peer.Send("RGB=RECTANGLE10bit;64,48;100;1023,0,512;0,0,0;-1,-1");
    ASSERT_TRUE(WaitFor([&] { return rig.patches.size() == 2; }));
    EXPECT_EQ(rig.patches[1].color, (CPatchColor{1023, 0, 512, 10}));
    // The position -1,-1 is reported as centred, with 10 bit codes up to 1023 in the same command.
    EXPECT_TRUE(rig.patches[1].centred);
    rig.server.AcknowledgeShown(rig.patches[1].sequence);
    EXPECT_EQ(peer.Reply(), "OK");

    // An unknown command is answered with an error and the connection stays.
    peer.Send("PATTERN=GRAY");
    EXPECT_TRUE(peer.Reply().startsWith("ERROR:"));
    peer.Send("IS_ALIVE");
    EXPECT_EQ(peer.Reply(), "ALIVE");

    // Here the server ends the connection, and that counts as the peer being gone.
    peer.Send("QUIT");
    EXPECT_TRUE(peer.WaitForClosed());
    EXPECT_TRUE(WaitFor([&] { return rig.gone == 1; }));
    EXPECT_FALSE(rig.server.HasClient());
    const QString log = rig.log.Text();
    EXPECT_TRUE(log.contains("#1 received")) << log.toStdString();
    EXPECT_TRUE(log.contains("#2 shown")) << log.toStdString();
    EXPECT_TRUE(log.contains("said QUIT")) << log.toStdString();
    // The problems said were the second client and the unknown command.
    EXPECT_EQ(rig.log.Echoed().size(), 2) << rig.log.Echoed().join('\n').toStdString();
}

// Shown at once from the signal's own slot, a run of commands in one write is answered in order.
TEST(PatchServer, AcknowledgedFromItsSignalAnswersInOrder) {
    // The acknowledgement arrives while the server is still inside its own signal for that
    // rectangle, with more commands already received behind it. No reply may be lost, doubled or
    // moved by that.
    CServerRig rig;
    rig.AcknowledgeAtOnce();
    CLinePeer peer;
    ASSERT_TRUE(peer.Connect(rig.server.Port()));
    QByteArray run;
    for (int i = 0; i < 50; ++i)
        run += LineRectangle(i, i, i) + kEnd + "IS_ALIVE" + kEnd;
    // Written as one block: 50 rectangles, each followed by IS_ALIVE, make 100 replies, with OK at
    // the even places and ALIVE at the odd ones.
    peer.Socket().write(run);
    const QList<QByteArray> replies = peer.Replies(100);
    ASSERT_EQ(replies.size(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(replies[i], i % 2 ? "ALIVE" : "OK") << i;
    EXPECT_EQ(rig.patches.size(), 50u);
    // Only rectangles use up sequence numbers, so the last one is 50 and not 100.
    EXPECT_EQ(rig.patches.back().sequence, 50u);
}

// One client at a time: a second one gets an error reply and is closed; the first goes on.
TEST(PatchServer, TakesOneClientAtATime) {
    CServerRig rig;
    CLinePeer first;
    ASSERT_TRUE(first.Connect(rig.server.Port()));
    // Connected on the peer's side does not mean the server has taken it yet. Waiting here settles
    // which client is the first.
    ASSERT_TRUE(WaitFor([&] { return rig.server.HasClient(); }));
    CLinePeer second;
    // Connected and closed at once: it may never be seen connected.
    second.Socket().connectToHost(QHostAddress::LocalHost, rig.server.Port());
    EXPECT_TRUE(second.WaitForClosed());
    EXPECT_TRUE(second.Buffer().startsWith("ERROR:")) << second.Buffer().toStdString();
    // The refusal is a complete reply with its end bytes, sent before the close.
    EXPECT_TRUE(second.Buffer().endsWith(kEnd));
    first.Send("IS_ALIVE");
    EXPECT_EQ(first.Reply(), "ALIVE");
    // Turning the second client away must not be reported as the loss of the first.
    EXPECT_EQ(rig.gone, 0);
    EXPECT_TRUE(rig.log.Text().contains("second client"));

    // Once the first has gone, another may come.
    first.Socket().disconnectFromHost();
    // The place is free only once the server has noticed the first client leaving; a third one
    // coming earlier could be refused.
    ASSERT_TRUE(WaitFor([&] { return rig.gone == 1; }));
    CLinePeer third;
    ASSERT_TRUE(third.Connect(rig.server.Port()));
    third.Send("IS_ALIVE");
    EXPECT_EQ(third.Reply(), "ALIVE");
}

// A port it cannot listen on is said in one line, with how to pick another.
TEST(PatchServer, SaysWhyItCannotListen) {
    // Stays open for the whole test, so its port is in use when the server under test tries to
    // listen.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    CPatchServer server(QHostAddress::LocalHost, taken.serverPort());
    QString error;
    EXPECT_FALSE(server.Listen(&error));
    EXPECT_TRUE(error.contains("taken")) << error.toStdString();
    EXPECT_TRUE(error.contains("--patch-server")) << error.toStdString();
    EXPECT_FALSE(error.contains('\n'));

    // This address belongs to a block reserved for documentation, so no interface of the machine
    // should have it and listening fails whatever the port. The error must name the address.
    CPatchServer elsewhere(QHostAddress("192.0.2.1"), 0);
    EXPECT_FALSE(elsewhere.Listen(&error));
    EXPECT_TRUE(error.contains("192.0.2.1")) << error.toStdString();
}

TEST(PatchLog, SaysWhenItCannotBeOpened) {
    QTemporaryDir dir;
    CPatchLog log;
    QString error;
    // The folders on the path do not exist and Open does not create them, so it fails and names
    // the path.
    EXPECT_FALSE(log.Open(dir.filePath("missing/folder/log"), &error));
    EXPECT_TRUE(error.contains("missing/folder/log")) << error.toStdString();
    // Unopened, it still hands problems to its echo.
    QStringList echoed;
    log.SetEcho([&](const QString& line) { echoed << line; });
    log.Problem("refused");
    EXPECT_EQ(echoed, QStringList{"refused"});
}

// The window's way in: a source from the command line's options, started, fed back what was shown.
TEST(PatchSource, RunsEitherProtocolWithItsLog) {
    // Declared first so that the folder is removed only after the sources that write into it are
    // gone.
    QTemporaryDir dir;
    CPatchOptions options;
    options.role = PatchRole::Server;
    options.port = 0;
    options.log = dir.filePath("server.log");
    CPatchSource server(options);
    QStringList echoed;
    server.SetEcho([&](const QString& line) { echoed << line; });
    std::vector<CPatch> shown;
    QObject::connect(&server, &CPatchSource::PatchReceived, [&](const CPatch& patch) {
        // As a presenter reports each frame shown.
        shown.push_back(patch);
        // Called from inside the source's signal; the OK read below depends on it.
        server.AcknowledgeShown(patch.sequence);
    });
    QString error;
    ASSERT_TRUE(server.Start({1280, 720}, &error)) << error.toStdString();
    EXPECT_TRUE(server.StatusText().startsWith("Waiting")) << server.StatusText().toStdString();
    CLinePeer peer;
    ASSERT_TRUE(peer.Connect(server.Port()));
    peer.Send("CMD:GET_RESOLUTION");
    EXPECT_EQ(peer.Reply(), "OK:1280x720");
    peer.Send(LineRectangle(9, 8, 7));
    EXPECT_EQ(peer.Reply(), "OK");
    // No wait is needed: the OK is sent only after the slot above has stored and acknowledged the
    // patch.
    ASSERT_EQ(shown.size(), 1u);
    QFile log(options.log);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("#1 shown"));
    EXPECT_TRUE(echoed.isEmpty()) << echoed.join('\n').toStdString();

    CXmlPeer software;
    // The role is left at its default, which runs the client, and no log path is set, so it starts
    // without a log file.
    CPatchOptions clientOptions;
    clientOptions.host = "127.0.0.1";
    clientOptions.port = software.Port();
    CPatchSource client(clientOptions);
    int gone = 0;
    QObject::connect(&client, &CPatchSource::PatchReceived,
                     [&](const CPatch& patch) { shown.push_back(patch); });
    QObject::connect(&client, &CPatchSource::PeerGone, [&] { ++gone; });
    ASSERT_TRUE(client.Start({1280, 720}, &error)) << error.toStdString();
    ASSERT_TRUE(software.WaitForClient());
    software.Send(XmlFrame(XmlPatch(1, 1, 1)));
    // Both sources add to the same vector, so the client's patch is the second entry.
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 2; }));
    // Drops the connection without the protocol's close message; the client must report this as
    // the peer being gone too.
    software.Socket().abort();
    EXPECT_TRUE(WaitFor([&] { return gone == 1; }));

    // A log that cannot be opened stops the start, in one line.
    clientOptions.log = dir.filePath("no/such/folder/log");
    CPatchSource unlogged(clientOptions);
    // The same options started well without a log path, so the path alone makes Start fail, and
    // its error names the folder.
    EXPECT_FALSE(unlogged.Start({1280, 720}, &error));
    EXPECT_TRUE(error.contains("no/such/folder")) << error.toStdString();
}

} // namespace
