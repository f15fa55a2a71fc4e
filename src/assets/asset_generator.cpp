// Draws the program's built-in pictures into a folder: the ten slides of the slide show, the browser's
// skin, buttons, icon and cursor, the thumbnail strips of the categories, the default pictures, and the
// desktop's icons (hicolor theme) in every size and as SVG.
// Usage: vistrel_assets OUTPUT_FOLDER
#include "asset_art.h"
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "resources/browser_layout.h"
#include "resources/built_in_pictures.h"
#include "settings/settings_store.h"
#include "slide_art.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTextStream>

#include <vector>

namespace vistrel {

namespace {

using Pictures = CBuiltInPictures;
const QSize kDefaultPictureSize(1280, 960);

// Where bitmap `number` is saved under the output folder.
QString Bitmap(int number) {
    return Pictures::File(Pictures::kBitmapFolder, number);
}
constexpr int kScalableSide = 64; // the icon's drawing space

int ThumbnailScale(int pattern) {
    const CPatternRow* row = FindPatternRow(pattern);
    return row ? row->family->thumbnailScale : 1;
}

// The thumbnail of one catalogue entry at the cell size, drawn by the pattern's own renderer.
QImage DrawThumbnail(const CatalogueEntry& entry, QSize cell, const CSettingsStore& settings) {
    QImage image;
    if (entry.action == EntryAction::OpenResponseTime) {
        image = AssetArt::DrawResponseTimeThumbnail(cell);
    } else if (entry.action == EntryAction::OpenPatchGenerator) {
        image = AssetArt::DrawPatchGeneratorThumbnail(cell);
    } else if (entry.action == EntryAction::StartSlideShow) {
        image = AssetArt::DrawMakerPicture().copy(QRect(QPoint(), cell));
    } else if (entry.action == EntryAction::StartCheckup) {
        image = AssetArt::DrawCheckupThumbnail(cell, 0);
    } else if (entry.action == EntryAction::ResumeCheckup) {
        image = AssetArt::DrawCheckupThumbnail(cell, 1);
    } else if (entry.action == EntryAction::CompareCheckups) {
        image = AssetArt::DrawCheckupThumbnail(cell, 2);
    } else if (entry.action == EntryAction::ShowPattern) {
        const int scale = ThumbnailScale(entry.pattern);
        image = RenderPatternImage(entry.pattern, cell * scale, &settings);
        if (scale > 1)
            image = image.scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (image.isNull()) {
        image = QImage(cell, QImage::Format_RGB32);
        image.fill(Qt::black);
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    // The mask colour would turn a pattern pixel transparent: move it one level.
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFFu) == Pictures::kThumbnailMask)
                line[x] = 0xFF000000u | (Pictures::kThumbnailMask + 0x100);
        }
    }
    return image;
}

QImage DrawStrip(const PatternCategory& category, const CSettingsStore& settings) {
    const QSize cell = category.cell;
    QImage strip(cell.width() * int(category.entries.size()), cell.height(), QImage::Format_RGB32);
    strip.fill(Qt::black);
    QPainter p(&strip);
    int x = 0;
    for (const CatalogueEntry& entry : category.entries) {
        p.drawImage(x, 0, DrawThumbnail(entry, cell, settings));
        x += cell.width();
    }
    return strip;
}

bool Save(const QImage& image, const QDir& out, const QString& name, QTextStream& err,
          const char* format = "PNG", int quality = -1) {
    const QString path = out.filePath(name);
    if (image.isNull() || !image.save(path, format, quality)) {
        err << "vistrel_assets: cannot write " << path << '\n';
        return false;
    }
    return true;
}

// The desktop's icons, from the one drawing of the icon: PNGs in the sizes the hicolor theme asks for,
// and the scalable SVG.
bool SaveThemeIcons(const QDir& out, QTextStream& err) {
    const QString name = QStringLiteral(VISTREL_APP_ID);
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = QString("hicolor/%1x%1/apps").arg(side);
        if (!out.mkpath(folder) || !Save(AssetArt::DrawIcon(side), out, folder + '/' + name + ".png", err))
            return false;
    }
    const QString svg = out.filePath("hicolor/scalable/apps/" + name + ".svg");
    QFile::remove(svg);
    if (out.mkpath("hicolor/scalable/apps")) {
        QSvgGenerator generator;
        generator.setFileName(svg);
        generator.setSize(QSize(kScalableSide, kScalableSide));
        generator.setViewBox(QRect(0, 0, kScalableSide, kScalableSide));
        generator.setTitle("Vistrel");
        QPainter p(&generator);
        AssetArt::PaintIcon(p);
    }
    // The generator gives the size in millimetres; icon themes and their tools read pixels.
    QFile file(svg);
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    file.close();
    static const QRegularExpression size("<svg width=\"[^\"]*\" height=\"[^\"]*\"");
    text.replace(size, QString("<svg width=\"%1\" height=\"%1\"").arg(kScalableSide));
    const QByteArray bytes = text.toUtf8();
    if (!text.contains(size) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        err << "vistrel_assets: cannot write " << svg << '\n';
        return false;
    }
    return true;
}

} // namespace

} // namespace vistrel

using namespace vistrel;

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: vistrel_assets OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(Pictures::kSlideFolder) || !out.mkpath(Pictures::kBitmapFolder) ||
        !out.mkpath(Pictures::kIconFolder) || !out.mkpath(Pictures::kCursorFolder) || !out.mkpath("Image")) {
        err << "vistrel_assets: cannot create " << out.path() << '\n';
        return 1;
    }
    // A settings file of its own keeps the build away from the user's settings.
    CSettingsStore settings(out.filePath("build-settings.ini"));
    settings.SetDefaultsWhenEmpty(true);

    // The default pictures come first: the user-picture patterns show them in their thumbnails.
    for (int n = 1; n <= 4; ++n) {
        const QString name = QString("Image/%1.jpg").arg(n);
        if (!Save(AssetArt::DrawDefaultPicture(n, kDefaultPictureSize), out, name, err, "JPG", 90))
            return 1;
        settings.WriteString(CPathEntry::kSection, CPathEntry::Picture(n), out.absoluteFilePath(name));
    }

    for (int counter = 1; counter <= CSlideArt::kSlideCount; ++counter) {
        if (!Save(CSlideArt::Draw(counter, settings), out,
                  Pictures::File(Pictures::kSlideFolder, CSlideArt::Bitmap(counter)), err))
            return 1;
    }

    const QImage skin = AssetArt::DrawSkin();
    bool ok = Save(skin, out, Bitmap(Pictures::kSkinBitmap), err);
    ok = ok && Save(AssetArt::DrawSmallButton(skin, CBrowserLayout::kMinimize, 0), out,
                    Bitmap(Pictures::kMinimizeBitmap), err);
    ok = ok && Save(AssetArt::DrawSmallButton(skin, CBrowserLayout::kClose, 1), out,
                    Bitmap(Pictures::kCloseBitmap), err);
    ok = ok && Save(AssetArt::DrawSmallButton(skin, CBrowserLayout::kSettings, 2), out,
                    Bitmap(Pictures::kSettingsBitmap), err);
    ok = ok && Save(AssetArt::DrawMakerLink(skin, CBrowserLayout::kMakerLink, CBrowserLayout::kMakerLinkSize),
                    out, Bitmap(Pictures::kMakerLinkBitmap), err);
    ok = ok &&
         Save(AssetArt::DrawSisterLink(skin, CBrowserLayout::kSisterLink, CBrowserLayout::kSisterLinkSize),
              out, Bitmap(Pictures::kSisterLinkBitmap), err);
    ok = ok && Save(AssetArt::DrawMakerPicture(), out, Bitmap(Pictures::kMakerBitmap), err);
    ok = ok && Save(AssetArt::DrawIcon(64), out, Pictures::File(Pictures::kIconFolder, Pictures::kIcon), err);
    ok = ok && SaveThemeIcons(out, err);
    ok = ok && Save(AssetArt::DrawHandCursor(), out,
                    Pictures::File(Pictures::kCursorFolder, Pictures::kHandCursor), err);
    // Every category's strip, drawn by whatever renderers the build has.
    for (const PatternCategory& category : CPatternCatalogue::Categories()) {
        if (ok && category.stripBitmap != Pictures::kMakerBitmap)
            ok = Save(DrawStrip(category, settings), out, Bitmap(category.stripBitmap), err);
    }
    return ok ? 0 : 1;
}
