// The program's renders on a machine without the face the text patterns are measured in: they say so
// and name the package.
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "child_process.h"
#include "display/display_overlay.h"
#include "patterns/text_face.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// A fontconfig set-up whose only font folder is empty: no face at all, whatever the machine has.
class CFontlessEnvironment {
public:
    CFontlessEnvironment() {
        QDir(m_dir.path()).mkpath("fonts");
        QFile config(m_dir.filePath("fonts.conf"));
        if (config.open(QIODevice::WriteOnly))
            config.write(QString("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%2</cachedir>"
                                 "</fontconfig>\n")
                             .arg(m_dir.filePath("fonts"), m_dir.filePath("cache"))
                             .toUtf8());
    }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FONTCONFIG_FILE", m_dir.filePath("fonts.conf"));
        return env;
    }

private:
    QTemporaryDir m_dir;
};

CProcessRun Render(const QString& which, const QString& output, const QProcessEnvironment& env) {
    return RunProcess(VISTREL_BINARY, {"--render", which, "--size", "320x240", "--output", output}, env);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Renders every pattern with the machine's fonts and with none: exactly the patterns said to draw text
// come out different, and only the fontless render warns, once, naming the package.
TEST(TextFace, TheTextPatternsAreTheOnesAMissingFaceChangesAndARenderSaysSo) {
    QTemporaryDir out;
    const CFontlessEnvironment fontless;
    const CProcessRun usual = Render("all", out.filePath("usual"), QProcessEnvironment::systemEnvironment());
    const CProcessRun without = Render("all", out.filePath("fontless"), fontless.Environment());
    ASSERT_EQ(usual.status, 0) << usual.err.toStdString();
    ASSERT_EQ(without.status, 0) << without.err.toStdString();
    EXPECT_EQ(usual.err, "") << "this machine lacks " << CTextFace::kTwin;
    EXPECT_EQ(without.err,
              "vistrel: Text finds no font: install the package fonts-liberation2 for exact text\n");

    int textPatterns = 0;
    for (int p = 0; p <= kLastPattern; ++p) {
        const QString name = QString("%1.png").arg(p, 3, 10, QChar('0'));
        const QByteArray a = Bytes(out.filePath("usual/" + name)),
                         b = Bytes(out.filePath("fontless/" + name));
        ASSERT_FALSE(a.isEmpty() || b.isEmpty()) << p;
        EXPECT_EQ(a != b, PatternDrawsText(p)) << "pattern " << p;
        textPatterns += PatternDrawsText(p);
    }
    EXPECT_GT(textPatterns, 10);

    // A pattern without text has nothing to say.
    const CProcessRun plain = Render("13", out.filePath("13.png"), fontless.Environment());
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
}

} // namespace
