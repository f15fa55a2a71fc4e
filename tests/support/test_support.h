#pragma once

#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "drawing/quillon.h"
#include "settings/settings_store.h"
#include "wait_for.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cctype>
#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace vistrel {

// A settings store in a temporary folder, never the user's.
class CTempSettings {
public:
    CTempSettings() : m_store(m_dir.filePath("settings.ini")) {}
    CSettingsStore& Store() { return m_store; }
    QString Path() const { return m_dir.filePath("settings.ini"); }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    CSettingsStore m_store;
};

// A small file system of its own (a tmpfs of `size`, such as "16k"), to fill up; it can only be made
// where this user may mount one, so a test skips when it is not Mounted().
class CSmallDisk {
public:
    explicit CSmallDisk(const QString& size) : m_path(m_dir.filePath("small")) {
        m_mounted = QDir().mkpath(m_path) &&
                    QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", m_path}) == 0;
    }
    ~CSmallDisk() {
        if (m_mounted)
            QProcess::execute("umount", {m_path});
    }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;
    bool Mounted() const { return m_mounted; }
    QString Path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_mounted = false;
};

// The name of a parameterised test's row, made of the words of `text`: "turns at -1" gives "TurnsAt1".
inline std::string RowName(const std::string& text) {
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        const bool alnum = std::isalnum(static_cast<unsigned char>(c));
        if (alnum)
            name += wordStart ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = !alnum;
    }
    return name;
}

// Makes a named pipe at `path`: a file that blocks whoever opens it for reading until a writer comes.
inline bool MakeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Paints `pattern` over what `surface` holds through the program's dispatch, as one paint of a fresh
// display window; `client` defaults to the whole surface.
inline void PaintOver(QImage& surface, int pattern, std::optional<QRect> client = std::nullopt,
                      const CSettingsStore* settings = nullptr) {
    CQuillon quillon;
    RenderPatternIn(surface, client.value_or(surface.rect()), pattern, quillon, ReadUserContent(settings));
}

// Renders a pattern over a surface of `under`, as the display window's surface shows something else
// before: what the pattern leaves untouched keeps `under`.
inline QImage RenderOver(QRgb under, int pattern, QSize size) {
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(under);
    PaintOver(surface, pattern);
    return surface;
}

// Renders a pattern as the display window would on a fresh black surface.
inline QImage Render(int pattern, int w, int h, const CSettingsStore* settings = nullptr) {
    return RenderPatternImage(pattern, QSize(w, h), settings);
}

// Draws with a CQuillon on a fresh surface filled with `background`.
inline QImage Draw(int w, int h, const std::function<void(CQuillon&, QPainter&)>& draw,
                   QRgb background = 0xFF000000) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(background);
    CQuillon quillon;
    QPainter painter(&image);
    draw(quillon, painter);
    painter.end();
    return image;
}

// The opaque colour of a pixel, as 0xRRGGBB.
inline unsigned Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

// Counts the pixels in `rect` that are not `colour`.
inline int CountOther(const QImage& image, const QRect& rect, QRgb color) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFFu) != (color & 0xFFFFFFu);
    return n;
}

} // namespace vistrel
