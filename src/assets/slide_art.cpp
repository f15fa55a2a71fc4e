/*
 * Composes the slide show's pictures from a built-in table of titles, points and pattern numbers.
 * Layout turns one row of that table into fitted texts, bullet centres and miniature cells without
 * painting anything; Draw then paints that layout onto a fresh image, miniatures first, then
 * bullets, then texts. Sizes are found by measuring with ever smaller fonts until a text fits its
 * place. The table is built on first use and kept for later calls.
 */
#include "slide_art.h"

#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "patterns/text_face.h"
#include "resources/built_in_pictures.h"
#include "settings/settings_store.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace vistrel {

namespace {

const QColor kAccent(0x20, 0x69, 0xAD);
const QColor kText(0xF2, 0xF2, 0xF2);
const QColor kMuted(0xA0, 0xA8, 0xB4);
const QColor kPreviewEdge(0x50, 0x58, 0x64);

constexpr int kMargin = 96;
// 1280 - 2 * 96 = 1088 pixels between the margins.
constexpr int kInner = CSlideArt::kWidth - 2 * kMargin;
constexpr int kBulletIndent = 40;
constexpr int kPreviewTop = 340;
constexpr int kFooterTop = CSlideArt::kHeight - 90;
// The footer starts at 1024 - 90 = 934, so the body has to end by 910 to leave 24 pixels free
// above it.
constexpr int kBodyBottom = kFooterTop - 24;
constexpr int kLineFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kParagraphFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

struct CSlide {
    QString title;
    QString subtitle;
    QStringList points;        // with bullets
    QStringList closing;       // right-aligned lines after the points: a signature
    // Shown left to right in this order; an empty list leaves out the row, and the body then
    // starts at kPreviewTop.
    std::vector<int> previews; // pattern numbers shown as miniatures
    // False drops the indent as well as the dots, so the points start at the margin.
    bool bullets = true;
};

// "3" of version 3.2.3.
QString MajorVersion() {
    // A version without a dot comes back whole.
    return QString(VISTREL_VERSION).section('.', 0, 0);
}

// Relies on the slide-show entry being the first of its category. The newline in its description
// separates the sentences, so each becomes a point of its own on the first slide.
QStringList DemonstrationSentences() {
    const PatternCategory* demo = CPatternCatalogue::FindCategory(CategoryLabel::kDemonstration);
    return demo ? QString::fromUtf8(demo->entries.front().description).split('\n') : QStringList();
}

// In slide-show order: counter 1 shows the first row, saved as the first of CBuiltInPictures::kSlides.
std::vector<CSlide> Slides() {
    using Page = CInformationPage;
    // Each row gives title, subtitle, points, closing lines and previews in the order of CSlide's
    // fields; `bullets` is left at its default except on the information page. The number of rows
    // has to equal kSlideCount, because Layout checks a counter against that constant only and
    // then indexes this list.
    return {
        {"Vistrel V" + MajorVersion(),
         "Display test patterns for every screen",
         QStringList{"127 full-screen test patterns, exact to the physical pixel"} + DemonstrationSentences(),
         {},
         {0, 31, 63}},
        {"Full Screen Colors",
         "Find dead and stuck pixels",
         {"White, nine grays and black", "Primary and secondary colors",
          "Step through them with a click or Enter"},
         {},
         {13, 24, 26, 28}},
        {"Color Bar + Gray Scale",
         "Check color reproduction at a glance",
         {"White, black, primary and secondary colors", "Gray scale in 16 steps from black to white"},
         {},
         {31}},
        {"Color Scales",
         "Smooth ramps reveal banding",
         {"4 and 7 colors in 16 to 256 steps", "Horizontal and vertical scales", "Blended colors"},
         {},
         {37, 42, 49}},
        {"Gray Scales",
         "Set the gray tracking of your display",
         {"Neutral grays in 16 to 256 steps", "Gray balance for white balance adjustment",
          "Concentric boxes"},
         {},
         {63, 67, 75}},
        {"Screen Ratio",
         "Check geometry and scaling",
         {"TV, monitor and theatre aspect ratios", "Circles must stay round, lines straight"},
         {},
         {91, 92, 97}},
        {"Checker Board + Dot",
         "Judge sharpness and pixel mapping",
         {"Checker boards from 1x1 to 32x32 pixels", "Dot grids from 1 to 4 pixels per dot",
          "Any blur or moire means the picture is scaled"},
         {},
         {105, 117, 120}},
        {"Basic Adjustment",
         "Brightness and contrast, done right",
         {"Black level: adjust until most corner bars appear", "White level: adjust contrast the same way",
          "Brightness & contrast patterns for every display"},
         {},
         {7, 8, 9}},
        {"Legibility, Marquee, Response Time",
         "Text and motion",
         {"Your own text at every size", "A marquee of your text scrolling 100 pixels a second",
          "A moving square shows the smear of a slow display"},
         {},
         {122, 124, 123}},
        // The information page.
        {Page::kHeading,
         "Vistrel V" VISTREL_VERSION " by Corvalyx",
         {Page::kAbout, QString(Page::kComments).trimmed(), Page::kCompany, Page::GuidesSentence()},
         {Page::kDate, Page::kSigner, Page::kCompanyName},
         {},
         false},
    };
}

// Built at the first call rather than at program start, because Slides reads the pattern
// catalogue, which is itself built on demand.
const std::vector<CSlide>& AllSlides() {
    static const std::vector<CSlide> slides = Slides();
    return slides;
}

// Sized in pixels, so the height does not depend on the resolution of the device; the style hint
// steers the substitute when the family is not installed.
QFont Font(int pixels, bool bold) {
    QFont font(CTextFace::kFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Measured as the slide draws: on an image.
QRect Measure(const QFont& font, const QRect& box, int flags, const QString& text) {
    static QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetrics(font, &device).boundingRect(box, flags, text);
}

// One line in `box`, in the largest size from `pixels` down that fits it.
CSlideText FitLine(const QString& text, int pixels, bool bold, const QColor& color, const QRect& box,
                   int flags = kLineFlags) {
    QFont font = Font(pixels, bold);
    // Goes down one pixel at a time and stops at the first size that fits in both directions. 8
    // pixels is the floor and is taken without measuring, so the loop ends for every text.
    while (pixels > 8) {
        const QRect needed = Measure(font, box, flags, text);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            break;
        font = Font(--pixels, bold);
    }
    return {text, font, color, box, flags};
}

// The points and the closing lines from `top` down, in the largest size from 30 pixels down that ends
// above the footer.
void LayOutBody(const CSlide& slide, int top, CSlideLayout& layout) {
    // The whole body is laid out again for each size, because a smaller font changes the line
    // breaks and with them every position below. The loop has no condition of its own; the test at
    // its end returns.
    for (int pixels = 30;; --pixels) {
        const QFont font = Font(pixels, false);
        // The space between points shrinks with the font: 22 pixels at size 30, 14 at size 20.
        const int gap = pixels * 22 / 30;
        const int left = kMargin + (slide.bullets ? kBulletIndent : 0);
        const int width = kInner - (left - kMargin);
        // Collected locally, so that an attempt that turns out too tall leaves nothing in
        // `layout`.
        std::vector<CSlideText> texts;
        std::vector<QPointF> bullets;
        int y = top;
        for (const QString& point : slide.points) {
            // The box is practically bottomless, so only the width decides where the text wraps; a
            // quarter of INT_MAX leaves room to add `y` without overflow.
            const int height =
                Measure(font, QRect(left, y, width, INT_MAX / 4), kParagraphFlags, point).height();
            texts.push_back({point, font, kText, QRect(left, y, width, height), kParagraphFlags});
            if (slide.bullets)
                bullets.emplace_back(kMargin + 12, y + pixels * 2 / 3);
            y += height + gap;
        }
        if (!slide.closing.isEmpty()) {
            const QString lines = slide.closing.join('\n');
            const int flags = Qt::AlignRight | Qt::AlignTop;
            const int height = Measure(font, QRect(kMargin, y, kInner, INT_MAX / 4), flags, lines).height();
            // A second gap on top of the one after the last point sets the signature apart, 44
            // pixels in all at size 30.
            y += gap;
            texts.push_back({lines, font, kMuted, QRect(kMargin, y, kInner, height), flags});
            y += height;
        }
        // Without closing lines `y` still includes the gap after the last point, so at size 30
        // that point has to end by 910 - 22 = 888. Size 12 is accepted whatever its height, which
        // ends the loop.
        if (y <= kBodyBottom || pixels <= 12) {
            // Appended, since the caller has already put the heading texts into `layout`.
            layout.texts.insert(layout.texts.end(), texts.begin(), texts.end());
            layout.bullets = bullets;
            return;
        }
    }
}

} // namespace

int CSlideArt::Bitmap(int counter) {
    return counter >= 1 && counter <= kSlideCount ? CBuiltInPictures::kSlides[size_t(counter - 1)] : 0;
}

CSlideLayout CSlideArt::Layout(int counter) {
    CSlideLayout layout;
    // The empty layout makes Draw return a black picture with just the accent line.
    if (counter < 1 || counter > kSlideCount)
        return layout;
    const CSlide& slide = AllSlides()[size_t(counter - 1)];
    // The program name takes the left half of the top row and the counter the rest, so neither can
    // run into the other.
    const int half = kInner / 2;
    layout.texts.push_back(
        FitLine("VISTREL V" + MajorVersion(), 28, true, kAccent, QRect(kMargin, 56, half, 40)));
    layout.texts.push_back(FitLine(QString("%1 / %2").arg(counter).arg(kSlideCount), 24, false, kMuted,
                                   QRect(kMargin + half, 56, kInner - half, 40),
                                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine));
    layout.texts.push_back(FitLine(slide.title, 72, true, kText, QRect(kMargin, 150, kInner, 96)));
    layout.texts.push_back(FitLine(slide.subtitle, 34, false, kMuted, QRect(kMargin, 248, kInner, 50)));

    // Miniatures of the patterns side by side.
    int bodyTop = kPreviewTop;
    const int n = int(slide.previews.size());
    if (n > 0) {
        const int gap = 32;
        // Three miniatures get (1088 - 64) / 3 = 341 pixels each, four get (1088 - 96) / 4 = 248.
        const int cellW = (kInner - gap * (n - 1)) / n;
        // 4:3 up to a width of 400: 341 gives a height of 255. The cap keeps a single wide
        // miniature from taking the room of the body.
        const int cellH = std::min(cellW * 3 / 4, 300);
        for (int i = 0; i < n; ++i) {
            layout.previews.emplace_back(kMargin + i * (cellW + gap), kPreviewTop, cellW, cellH);
            layout.previewPatterns.push_back(slide.previews[size_t(i)]);
        }
        // With three miniatures the body starts at 340 + 255 + 56 = 651.
        bodyTop = kPreviewTop + cellH + 56;
    }
    LayOutBody(slide, bodyTop, layout);

    layout.texts.push_back(FitLine(
        QString("%1    \u00B7    %2").arg(CSettingsStore::kMakerAddress, CSettingsStore::kSisterAddress), 24,
        false, kMuted, QRect(kMargin, kFooterTop, kInner, 40),
        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine));
    return layout;
}

QImage CSlideArt::Draw(int counter, const CSettingsStore& settings) {
    // A new QImage has undefined pixels, so the fill has to come before any drawing.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    const CSlideLayout layout = Layout(counter);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRect(kMargin, 104, kInner, 3), kAccent);

    for (size_t i = 0; i < layout.previews.size(); ++i) {
        const QRect& cell = layout.previews[i];
        // Rendered at the size of its cell rather than scaled down from a full screen, since
        // scaling would blur fine patterns.
        p.drawImage(cell, RenderPatternImage(layout.previewPatterns[i], cell.size(), &settings));
        p.setPen(QPen(kPreviewEdge, 2));
        // A brush would fill the frame and cover the miniature just drawn.
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell.adjusted(-1, -1, 0, 0));
    }
    // The frame's pen would otherwise outline the dots and make them larger than their radius of
    // 7.
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    for (const QPointF& centre : layout.bullets)
        p.drawEllipse(centre, 7, 7);
    for (const CSlideText& text : layout.texts) {
        p.setFont(text.font);
        p.setPen(text.color);
        // Has to use the box and flags the text was measured with, or it could wrap differently
        // and leave its place.
        p.drawText(text.box, text.flags, text.text);
    }
    return image;
}

} // namespace vistrel
