// Draws the program's built-in pictures into a folder: the ten slides of the slide show, the browser's
// skin, buttons, icon and cursor, the thumbnail strips of the categories, the default pictures, and the
// desktop's icons (hicolor theme) in every size and as SVG.
// Usage: vistrel_assets OUTPUT_FOLDER
#include "app/settings_store.h"
#include "browser/browser_layout.h"
#include "display/pattern_catalogue.h"
#include "patterns/render_context.h"
#include "resources/asset_art.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextStream>

#include <vector>

namespace {

constexpr QSize kSlideSize(1280, 1024);
const QColor kAccent(0x20, 0x69, 0xAD);
const QColor kText(0xF2, 0xF2, 0xF2);
const QColor kMuted(0xA0, 0xA8, 0xB4);

struct Slide {
    // Names the output file: the row with 168 is saved as slides/168.png, the name SlidePicture
    // loads. The rows must keep the order of kSlideBitmaps there (168 to 176, then 167), or the "n
    // / 10" drawn on a slide no longer matches its place in the show.
    int bitmap;
    const char* title;
    const char* subtitle;
    std::vector<const char*> points;
    // Needs at least one number, because DrawSlide divides the row width by how many there are.
    std::vector<int> previews; // pattern numbers shown as miniatures
};

// In slide-show order: counter 1 shows the first row.
const std::vector<Slide> kSlides = {
    {168,
     "Vistrel V3",
     "Display test patterns for every screen",
     {"127 full-screen test patterns, exact to the physical pixel",
      "Slide show of all the test patterns in Vistrel V3.",
      "This demo function is convinient for automated visual test and useful for displaying screen quality "
      "of "
      "multiple monitors."},
     {0, 31, 63}},
    {169,
     "Full Screen Colors",
     "Find dead and stuck pixels",
     {"White, nine grays and black", "Primary and secondary colors",
      "Step through them with a click or Enter"},
     {13, 24, 26, 28}},
    {170,
     "Color Bar + Gray Scale",
     "Check color reproduction at a glance",
     {"White, black, primary and secondary colors", "Gray scale in 16 steps from black to white"},
     {31}},
    {171,
     "Color Scales",
     "Smooth ramps reveal banding",
     {"4 and 7 colors in 16 to 256 steps", "Horizontal and vertical scales", "Blended colors"},
     {37, 42, 49}},
    {172,
     "Gray Scales",
     "Set the gray tracking of your display",
     {"Neutral grays in 16 to 256 steps", "Gray balance for white balance adjustment", "Concentric boxes"},
     {63, 67, 75}},
    {173,
     "Screen Ratio",
     "Check geometry and scaling",
     {"TV, monitor and theatre aspect ratios", "Circles must stay round, lines straight"},
     {91, 92, 97}},
    {174,
     "Checker Board + Dot",
     "Judge sharpness and pixel mapping",
     {"Checker boards from 1x1 to 32x32 pixels", "Dot grids from 1 to 4 pixels per dot",
      "Any blur or moire means the picture is scaled"},
     {105, 117, 120}},
    {175,
     "Basic Adjustment",
     "Brightness and contrast, done right",
     {"Black level: adjust until most corner bars appear", "White level: adjust contrast the same way",
      "Brightness & contrast patterns for every display"},
     {7, 8, 9}},
    {176,
     "Legibility, Marquee, Response Time",
     "Text and motion",
     {"Your own text at every size", "A marquee of your text scrolling 100 pixels a second",
      "A moving square shows the smear of a slow display"},
     {122, 124, 123}},
    {167,
     "Vistrel V3",
     "by Corvalyx",
     {"Test patterns, slide show, response time test", "Your own pictures in the test pattern frame",
      CSettingsStore::kMakerAddress, CSettingsStore::kSisterAddress},
     {0, 1, 11}},
};

// Sized in pixels rather than points, so the text fits the fixed slide layout whatever resolution
// the platform reports.
QFont Font(int pixels, bool bold) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Paints one slide from top to bottom at fixed positions down to the miniatures; below them a
// running y places the points, since their height depends on wrapping. `counter` is only the
// number printed at the top right, while `settings` goes on to the pattern renderers.
QImage DrawSlide(const Slide& slide, int counter, const CSettingsStore& settings) {
    QImage image(kSlideSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const int margin = 96;
    // 1280 - 2 * 96 leaves 1088 pixels between the margins.
    const int width = kSlideSize.width() - 2 * margin;
    p.setPen(kAccent);
    p.setFont(Font(28, true));
    p.drawText(QRect(margin, 56, width, 40), Qt::AlignLeft | Qt::AlignVCenter, "VISTREL V3");
    p.setPen(kMuted);
    p.setFont(Font(24, false));
    p.drawText(QRect(margin, 56, width, 40), Qt::AlignRight | Qt::AlignVCenter,
               QString("%1 / 10").arg(counter));
    p.fillRect(QRect(margin, 104, width, 3), kAccent);

    p.setPen(kText);
    p.setFont(Font(72, true));
    p.drawText(QRect(margin, 150, width, 96), Qt::AlignLeft | Qt::AlignVCenter, slide.title);
    p.setPen(kMuted);
    p.setFont(Font(34, false));
    p.drawText(QRect(margin, 248, width, 50), Qt::AlignLeft | Qt::AlignVCenter, slide.subtitle);

    // Miniatures of the patterns, drawn by the real renderers.
    const int n = int(slide.previews.size());
    const int gap = 32;
    // The miniatures share the row equally with the gaps taken out first. Three of them get (1088
    // - 64) / 3 = 341 pixels each and a 4:3 height of 255. A single one gets all 1088 pixels, and
    // there the limit of 300 replaces the 4:3 height of 816, so that room is left for the points.
    const int cellW = (width - gap * (n - 1)) / n;
    const int cellH = qMin(cellW * 3 / 4, 300);
    for (int i = 0; i < n; ++i) {
        const QRect cell(margin + i * (cellW + gap), 340, cellW, cellH);
        // Rendered at exactly the cell's size, so drawImage copies the pixels without scaling and
        // fine patterns stay as the renderer made them.
        p.drawImage(cell, RenderPatternImage(slide.previews[i], cell.size(), &settings));
        p.setPen(QPen(QColor(0x50, 0x58, 0x64), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell.adjusted(-1, -1, 0, 0));
    }

    // Follows the miniatures' height: three of them put the first point at 340 + 255 + 56 = 651.
    int y = 340 + cellH + 56;
    p.setFont(Font(30, false));
    for (const char* point : slide.points) {
        const QRect textRect(margin + 40, y, width - 40, 200);
        // Measures the wrapped text with the font set above, which must be the one it is drawn
        // with. The height of 200 is only room to wrap in; y moves on by the height really used
        // plus 22, so a point of two lines pushes the next one down instead of running into it.
        const QRect used = p.boundingRect(textRect, Qt::AlignLeft | Qt::TextWordWrap, point);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(margin + 12, y + 20), 7, 7);
        p.setPen(kText);
        p.drawText(textRect, Qt::AlignLeft | Qt::TextWordWrap, point);
        y += used.height() + 22;
    }

    p.setPen(kMuted);
    p.setFont(Font(24, false));
    // Placed from the bottom edge, at 1024 - 90 = 934, and so independent of how far down the
    // points reach.
    p.drawText(
        QRect(margin, kSlideSize.height() - 90, width, 40), Qt::AlignHCenter | Qt::AlignVCenter,
        QString("%1    \u00B7    %2").arg(CSettingsStore::kMakerAddress, CSettingsStore::kSisterAddress));
    return image;
}

// Holds no alpha byte, so pixels must be compared by their low 24 bits only.
constexpr QRgb kThumbnailMask = 0x0164C8;
constexpr int kMakerPicture = 177;
const QSize kDefaultPictureSize(1280, 960);

// The thumbnail of one catalogue entry at the cell size, drawn by the pattern's own renderer.
QImage DrawThumbnail(const CatalogueEntry& entry, QSize cell, const CSettingsStore& settings) {
    // Stays null for an entry whose action has no drawing below; the null check then gives it a
    // black cell, so the entry still takes up its place in the strip.
    QImage image;
    if (entry.action == EntryAction::OpenResponseTime) {
        image = AssetArt::DrawResponseTimeThumbnail(cell);
    } else if (entry.action == EntryAction::ShowPattern && entry.pattern == kMarqueePattern) {
        // Its text is sized for a whole screen: drawn large and scaled down, so it can be read.
        image = RenderPatternImage(entry.pattern, cell * 12, &settings)
                    .scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (entry.action == EntryAction::ShowPattern) {
        image = RenderPatternImage(entry.pattern, cell, &settings);
    }
    if (image.isNull()) {
        image = QImage(cell, QImage::Format_RGB32);
        image.fill(Qt::black);
    }
    // The loop below reads each line as 32-bit pixels, which holds only after this conversion.
    image = image.convertToFormat(QImage::Format_RGB32);
    // The mask colour would turn a pattern pixel transparent: move it one level.
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The alpha byte is masked off before the comparison, since RGB32 pixels carry 0xFF
            // there. Adding 0x100 raises green by one, so 0x0164C8 becomes 0x0165C8 with no carry
            // into red.
            if ((line[x] & 0xFFFFFFu) == kThumbnailMask)
                line[x] = 0xFF000000u | (kThumbnailMask + 0x100);
        }
    }
    return image;
}

// Lays the thumbnails side by side in entry order, so entry i starts at x = i * cell.width().
// Whoever cuts the strip must use the same cell size and order. A category without entries would
// give a null image, which Save refuses.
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

// Reports a failure itself, with the path, so callers only have to stop. A quality of -1 leaves
// the choice to the image format's default.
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
    for (int side : {16, 22, 32, 48, 64, 128, 256}) {
        // arg() replaces both places marked %1, so 48 gives hicolor/48x48/apps.
        const QString folder = QString("hicolor/%1x%1/apps").arg(side);
        if (!out.mkpath(folder) || !Save(AssetArt::DrawIcon(side), out, folder + '/' + name + ".png", err))
            return false;
    }
    const QString svg = out.filePath("hicolor/scalable/apps/" + name + ".svg");
    // Success is judged below by the file's size, so an SVG left from an earlier run would hide a
    // failed write if it stayed.
    QFile::remove(svg);
    if (out.mkpath("hicolor/scalable/apps")) {
        QSvgGenerator generator;
        generator.setFileName(svg);
        generator.setSize(QSize(64, 64));
        generator.setViewBox(QRect(0, 0, 64, 64));
        generator.setTitle("Vistrel");
        // Declared after the generator and so destroyed before it. Ending the painter is what
        // completes the SVG, and the closing brace makes that happen before the size is checked.
        QPainter p(&generator);
        AssetArt::PaintIcon(p);
    }
    // A missing file also has size 0, so this covers a folder that could not be made as well as a
    // failed write.
    if (QFileInfo(svg).size() == 0) {
        err << "vistrel_assets: cannot write " << svg << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // Must exist before any text is drawn, because Qt's fonts depend on it.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Wrong usage exits with 2, a folder or file that cannot be written with 1, and success with
    // 0.
    if (argc != 2) {
        err << "usage: vistrel_assets OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath("slides") || !out.mkpath("bitmaps") || !out.mkpath("icons") || !out.mkpath("cursors") ||
        !out.mkpath("Image")) {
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
        // Stored as an absolute path, so the entry does not depend on the folder the program was
        // started in.
        settings.WriteString("Path", QString("Image%1").arg(n), out.absoluteFilePath(name));
    }

    int counter = 1;
    for (const Slide& slide : kSlides) {
        // The counter is printed on the slide while the file takes the bitmap number: the tenth
        // slide shows "10 / 10" and is saved as slides/167.png.
        if (!Save(DrawSlide(slide, counter++, settings), out, QString("slides/%1.png").arg(slide.bitmap),
                  err))
            return 1;
    }

    const QImage skin = AssetArt::DrawSkin();
    // From here on each step runs only while `ok` holds, so the first failure skips all later
    // drawing and writing, and Save's message about it stays the last one.
    bool ok = Save(skin, out, "bitmaps/129.png", err);
    ok = ok &&
         Save(AssetArt::DrawSmallButton(skin, CBrowserLayout::kMinimize, 0), out, "bitmaps/132.png", err);
    ok = ok && Save(AssetArt::DrawSmallButton(skin, CBrowserLayout::kClose, 1), out, "bitmaps/130.png", err);
    ok = ok &&
         Save(AssetArt::DrawSmallButton(skin, CBrowserLayout::kSettings, 2), out, "bitmaps/148.png", err);
    ok = ok && Save(AssetArt::DrawMakerLink(skin, CBrowserLayout::kMakerLink, CBrowserLayout::kMakerLinkSize),
                    out, "bitmaps/165.png", err);
    ok = ok &&
         Save(AssetArt::DrawSisterLink(skin, CBrowserLayout::kSisterLink, CBrowserLayout::kSisterLinkSize),
              out, "bitmaps/166.png", err);
    ok = ok && Save(AssetArt::DrawMakerPicture(), out, QString("bitmaps/%1.png").arg(kMakerPicture), err);
    ok = ok && Save(AssetArt::DrawIcon(64), out, "icons/137.png", err);
    ok = ok && SaveThemeIcons(out, err);
    ok = ok && Save(AssetArt::DrawHandCursor(), out, "cursors/131.png", err);
    // Every category's strip, drawn by whatever renderers the build has.
    for (const PatternCategory& category : CPatternCatalogue::Categories()) {
        // The picture with this number was already written above; a strip saved for such a
        // category would overwrite it.
        if (ok && category.stripBitmap != kMakerPicture)
            ok = Save(DrawStrip(category, settings), out, QString("bitmaps/%1.png").arg(category.stripBitmap),
                      err);
    }
    return ok ? 0 : 1;
}
