// The patch generator's dialog and its start from the browser: the address is read as the command line
// reads it, a refused one keeps the dialog open with a word, and a generator that cannot start opens no
// window.
#include "browser/pattern_browser_dlg.h"
#include "dialogs/patch_generator_dlg.h"
#include "dialogs/user_prompt.h"
#include "fullscreen/demonstration_dlg.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// Every message the dialogs would show the user goes into m_messages instead, so a test can count
// the refusals and read their text without a message box holding it up.
class PatchGeneratorDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        CUserPrompt::SetMessageHandler(
            [this](QWidget*, const QString& text, QMessageBox::Icon) { m_messages << text; });
    }
    // The handler holds this fixture's address, so it has to be taken out before the fixture is
    // destroyed; otherwise a message in a later test would write into a dead object.
    void TearDown() override { CUserPrompt::SetMessageHandler({}); }

    QStringList m_messages;
};

TEST_F(PatchGeneratorDlgTest, TheAddressIsReadAsTheCommandLineReadsIt) {
    // The port is compared only for an accepted address; the refused cases carry 0 merely to fill
    // the field.
    struct CCase {
        const char* name;
        bool client;
        const char* address;
        bool accepted;
        quint16 port;
    };
    // A client given only a host gets port 20002, and a server may be given a port alone. A server
    // refuses port 0 and an address that is a name, while a client takes a name as its host.
    for (const CCase& c : {CCase{"client, host only", true, "calibration.local", true, 20002},
                           CCase{"client, host and port", true, "192.168.1.20:20003", true, 20003},
                           CCase{"client, IPv6", true, "[::1]:4000", true, 4000},
                           CCase{"client, no port number", true, "host:port", false, 0},
                           CCase{"server, port only", false, "20085", true, 20085},
                           CCase{"server, address and port", false, "127.0.0.1:85", true, 85},
                           CCase{"server, port 0", false, "127.0.0.1:0", false, 0},
                           CCase{"server, a name", false, "somewhere:85", false, 0}}) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        // A new dialog for each case, so no mode, text or result is left over from the one before.
        CPatchGeneratorDlg dialog;
        (c.client ? dialog.ClientButton() : dialog.ServerButton())->setChecked(true);
        // The address goes in after the mode is chosen, because switching the mode can put that
        // mode's default address into the field.
        dialog.AddressEdit()->setText(c.address);
        dialog.WindowBox()->setValue(18);
        dialog.LimitedBox()->setChecked(true);
        // The dialog is never shown; accept() is called directly and does the checking. A refusal
        // leaves result() at its starting value of 0, which equals QDialog::Rejected, so it reads
        // as not accepted.
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(m_messages.size(), c.accepted ? 0 : 1);
        if (!c.accepted) {
            // value(0) gives an empty string when no message came, so a missing message fails the
            // test here instead of reading past the end of the list.
            EXPECT_TRUE(m_messages.value(0).contains(c.address)) << m_messages.value(0).toStdString();
            continue;
        }
        const CPatchOptions& options = dialog.Options();
        EXPECT_EQ(options.role, c.client ? PatchRole::Client : PatchRole::Server);
        EXPECT_EQ(options.port, c.port);
        EXPECT_DOUBLE_EQ(options.settings.windowPercent, 18);
        EXPECT_EQ(options.settings.range, PatchRange::Limited);
    }
}

// The other mode's default address follows the mode; an address the user typed stays.
TEST_F(PatchGeneratorDlgTest, TheDefaultAddressFollowsTheMode) {
    CPatchGeneratorDlg dialog;
    EXPECT_EQ(dialog.AddressEdit()->text(), "127.0.0.1:20002");
    // Port 20002 becomes 85 because the field still holds the client's untouched default. The text
    // set below is not a default, so going back to the client keeps port 20085.
    dialog.ServerButton()->setChecked(true);
    EXPECT_EQ(dialog.AddressEdit()->text(), "127.0.0.1:85");
    dialog.AddressEdit()->setText("127.0.0.1:20085");
    dialog.ClientButton()->setChecked(true);
    EXPECT_EQ(dialog.AddressEdit()->text(), "127.0.0.1:20085");
}

// From the browser: the dialog's choice starts a generator whose window takes patches; a port that is
// taken says so and opens nothing.
TEST_F(PatchGeneratorDlgTest, TheBrowserStartsTheGeneratorOrSaysWhyNot) {
    CTempSettings settings;
    CPatternBrowserDlg browser(&settings.Store());
    browser.show();
    QTcpServer taken;
    // Port 0 lets the system pick a free port, which this server then holds, so a generator told
    // to use the same loopback address and port cannot listen.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    // Must be called before OpenPatchGenerator(), which returns only when its dialog is closed:
    // the zero timer fires inside the dialog's own event loop and fills it in there. A failed
    // ASSERT in the inner lambda leaves only that lambda, not the test.
    const auto answer = [](const QString& address) {
        QTimer::singleShot(0, [address] {
            auto* dialog = qobject_cast<CPatchGeneratorDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->ServerButton()->setChecked(true);
            dialog->AddressEdit()->setText(address);
            dialog->accept();
        });
    };
    answer(QString("127.0.0.1:%1").arg(taken.serverPort()));
    browser.OpenPatchGenerator();
    EXPECT_EQ(browser.PatchWindow(), nullptr);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QString::number(taken.serverPort()))) << m_messages[0].toStdString();

    // The port is read before close(), since a server that no longer listens reports port 0.
    const quint16 port = taken.serverPort();
    taken.close();
    answer(QString("127.0.0.1:%1").arg(port));
    browser.OpenPatchGenerator();
    ASSERT_NE(browser.PatchWindow(), nullptr);
    EXPECT_TRUE(browser.PatchWindow()->IsPatchMode());
    EXPECT_EQ(browser.PatchWindow()->cursor().shape(), Qt::BlankCursor);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    // A connection shows that the generator really listens on the port typed into the dialog, not
    // just that its window opened.
    EXPECT_TRUE(peer.waitForConnected(5000));
    delete browser.PatchWindow();
}

} // namespace
