// The patch generator end to end: the real program driven over both network protocols by a peer written
// here from the wire formats, on X servers of depth 24 and 30, its screen read back in the server's own
// depth after every message.
#include "xvfb_session.h"
#include "xwd_image.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace vistrel;

namespace {

const QSize kScreen(640, 400);
const QByteArray kEnd("\x02\x0d", 2);
constexpr int kTimeoutMs = CXvfbSession::kTimeoutMs;

// A port nothing listens on now: taken from the system, then given back.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Each channel of a pixel in the levels of the server's depth.
using CLevels = std::array<int, 3>;

// How a code of `bits` bits lands on a surface of `depth`: unchanged at its own depth, rounded down to
// 8 bits, widened to 10 by repeating its top bits.
int Shown(int code, int bits, int depth) {
    const int surfaceBits = depth == 30 ? 10 : 8;
    if (bits == surfaceBits)
        return code;
    return bits == 10 ? int(std::lround(code * 255.0 / 1023)) : code << 2 | code >> 6;
}

CLevels ShownColor(const CLevels& codes, int bits, int depth) {
    return {Shown(codes[0], bits, depth), Shown(codes[1], bits, depth), Shown(codes[2], bits, depth)};
}

// Pixels of `shot` inside `rect` that are not `inside`, plus those outside it that are not `outside`.
int WrongPixels(const CXwdImage& shot, const QRect& rect, const CLevels& inside, const CLevels& outside) {
    int wrong = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const CLevels& want = rect.contains(x, y) ? inside : outside;
            wrong += shot.Level(x, y, 0) != want[0] || shot.Level(x, y, 1) != want[1] ||
                     shot.Level(x, y, 2) != want[2];
        }
    }
    return wrong;
}

// Waits until the screen shows `rect` in `inside` on `outside`; false, with the last count of wrong
// pixels in `wrong`, when it never does.
bool WaitForPatch(const CXvfbSession& x, const QRect& rect, const CLevels& inside, const CLevels& outside,
                  int* wrong) {
    return WaitFor(
        [&] {
            const std::optional<CXwdImage> shot = RootDump(x);
            *wrong = shot ? WrongPixels(*shot, rect, inside, outside) : -1;
            return *wrong == 0;
        },
        kTimeoutMs);
}

// Waits until every pixel of `rect` is black.
bool WaitForBlack(const CXvfbSession& x, const QRect& rect) {
    return WaitFor(
        [&] {
            const std::optional<CXwdImage> shot = RootDump(x);
            if (!shot)
                return false;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int px = rect.left(); px <= rect.right(); ++px) {
                    if (shot->Level(px, y, 0) || shot->Level(px, y, 1) || shot->Level(px, y, 2))
                        return false;
                }
            }
            return true;
        },
        kTimeoutMs);
}

class PatchEndToEnd : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xwd").isEmpty())
            GTEST_SKIP() << "xwd is not installed";
        m_x = std::make_unique<CXvfbSession>(kScreen, GetParam());
        if (!m_x->Missing().isEmpty())
            GTEST_SKIP() << m_x->Missing().toStdString();
    }
    void TearDown() override {
        if (m_vistrel.state() != QProcess::NotRunning) {
            m_vistrel.kill();
            m_vistrel.waitForFinished(kTimeoutMs);
        }
    }
    void Start(const QStringList& arguments) {
        m_vistrel.setProcessEnvironment(m_x->Environment(m_home.path()));
        m_vistrel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_vistrel.start(VISTREL_BINARY, arguments);
        ASSERT_TRUE(m_vistrel.waitForStarted(kTimeoutMs));
    }
    int Depth() const { return GetParam(); }

    std::unique_ptr<CXvfbSession> m_x;
    QTemporaryDir m_home;
    QProcess m_vistrel;
};

// The line protocol: the program listens, answers each command, and shows each rectangle exactly before
// it says OK.
TEST_P(PatchEndToEnd, TheLineProtocolShowsEachRectangleBeforeItsOk) {
    const quint16 port = FreePort();
    Start({"--patch-server", QString("127.0.0.1:%1").arg(port)});
    ASSERT_TRUE(WaitFor(
        [&] {
            m_vistrel.waitForReadyRead(100);
            return m_vistrel.canReadLine();
        },
        kTimeoutMs));
    EXPECT_TRUE(m_vistrel.readLine().contains(QByteArray::number(port)));
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(peer.waitForConnected(kTimeoutMs));
    QByteArray heard;
    const auto ask = [&](const QByteArray& command) {
        peer.write(command + kEnd);
        heard.clear();
        WaitFor(
            [&] {
                peer.waitForReadyRead(100);
                heard += peer.readAll();
                return heard.endsWith(kEnd);
            },
            kTimeoutMs);
        return heard.chopped(kEnd.size());
    };
    EXPECT_EQ(ask("IS_ALIVE"), "ALIVE");
    EXPECT_EQ(ask("CMD:GET_RESOLUTION"), "OK:640x400");
    EXPECT_TRUE(ask("NO_SUCH_COMMAND").startsWith("ERROR")) << heard.toStdString();

    struct CCase {
        const char* command;
        int bits;
        QRect rect;
        CLevels color;
        CLevels background;
    };
    const CCase cases[] = {
        {"RGB=RECTANGLE10bit;200,100;100;1023,512,3;0,4,1020;40,30",
         10,
         QRect(40, 30, 200, 100),
         {1023, 512, 3},
         {0, 4, 1020}},
        {"RGB=RECTANGLE;64,32;100;255,128,1;7,0,250;-1,-1",
         8,
         QRect(288, 184, 64, 32),
         {255, 128, 1},
         {7, 0, 250}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(ask(c.command), "OK");
        // Said once shown: the screen holds the patch now, no waiting.
        const std::optional<CXwdImage> shot = RootDump(*m_x);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->depth, Depth());
        EXPECT_EQ(WrongPixels(*shot, c.rect, ShownColor(c.color, c.bits, Depth()),
                              ShownColor(c.background, c.bits, Depth())),
                  0);
    }
    EXPECT_EQ(ask("RGB=RECTANGLE;10,10;100;300,0,0;0,0,0;0,0").left(5), "ERROR");
    peer.write("QUIT" + kEnd);
    ASSERT_TRUE(peer.waitForDisconnected(kTimeoutMs) || peer.state() == QAbstractSocket::UnconnectedState);
    // The peer gone, the field turns black, with a word in the middle on what the program waits for.
    EXPECT_TRUE(WaitForBlack(*m_x, cases[0].rect));
}

// The XML protocol: the program connects to the calibration software, which only sends; fractions and
// pixels, 8 and 10 bits, a decimal comma, and the close message.
TEST_P(PatchEndToEnd, TheXmlProtocolShowsEveryPatchItIsSent) {
    QTcpServer software;
    ASSERT_TRUE(software.listen(QHostAddress::LocalHost, 0));
    Start({"--patch-client", QString("127.0.0.1:%1").arg(software.serverPort())});
    ASSERT_TRUE(software.waitForNewConnection(kTimeoutMs * 2));
    QTcpSocket* generator = software.nextPendingConnection();
    ASSERT_NE(generator, nullptr);
    const auto send = [&](const QByteArray& xml) {
        char length[4];
        qToBigEndian<quint32>(quint32(xml.size()), length);
        generator->write(length, 4);
        generator->write(xml);
        generator->flush();
    };
    struct CCase {
        const char* xml;
        int bits;
        QRect rect;
        CLevels color;
        CLevels background;
    };
    const CCase cases[] = {
        {"<calibration><color red=\"1023\" green=\"512\" blue=\"0\" bits=\"10\"/><background red=\"0\" "
         "green=\"0\" blue=\"64\" bits=\"10\"/><geometry x=\"0.25\" y=\"0.5\" cx=\"0.5\" "
         "cy=\"0.25\"/></calibration>",
         10,
         QRect(160, 200, 320, 100),
         {1023, 512, 0},
         {0, 0, 64}},
        {"<calibration><shapes><rectangle><color red=\"10\" green=\"20\" blue=\"30\"/><geometry x=\"0\" "
         "y=\"0\" "
         "cx=\"1\" cy=\"1\"/></rectangle><rectangle><color red=\"250\" green=\"240\" blue=\"5\"/><geometry "
         "x=\"0,1\" y=\"0,1\" cx=\"0,2\" cy=\"0,2\"/></rectangle></shapes></calibration>",
         8,
         QRect(64, 40, 128, 80),
         {250, 240, 5},
         {10, 20, 30}},
        {"<calibration><color red=\"0\" green=\"255\" blue=\"0\" bits=\"8\"/><background red=\"0\" "
         "green=\"0\" "
         "blue=\"0\" bits=\"8\"/><geometry x=\"100\" y=\"50\" cx=\"40\" cy=\"20\"/></calibration>",
         8,
         QRect(100, 50, 40, 20),
         {0, 255, 0},
         {0, 0, 0}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.xml);
        send(c.xml);
        int wrong = 0;
        EXPECT_TRUE(WaitForPatch(*m_x, c.rect, ShownColor(c.color, c.bits, Depth()),
                                 ShownColor(c.background, c.bits, Depth()), &wrong))
            << wrong << " pixels differ";
    }
    // The close message: the program lets go and shows black.
    generator->write(QByteArray(4, '\0'));
    generator->flush();
    EXPECT_TRUE(WaitForBlack(*m_x, std::end(cases)[-1].rect));
}

INSTANTIATE_TEST_SUITE_P(Depths, PatchEndToEnd, ::testing::Values(24, 30),
                         [](const auto& info) { return "Depth" + std::to_string(info.param); });

} // namespace
