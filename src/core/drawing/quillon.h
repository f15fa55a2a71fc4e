#pragma once

#include "drawing/pixel_primitives.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QFont;
class QPainter;

namespace vistrel {

// Colour ramps of GradationBar. Rising runs from black at the start of the axis to full at its end.
enum GRADIATIONCOLOR {
    GRAY_RISING = 0,
    GRAY_FALLING = 1,
    RED_FALLING = 2,
    GREEN_FALLING = 3,
    BLUE_FALLING = 4,
    RED_RISING = 5,
    GREEN_RISING = 6,
    BLUE_RISING = 7,
    CYAN_FALLING = 8,
    MAGENTA_FALLING = 9,
    YELLOW_FALLING = 10,
    YELLOW_RISING = 11,
    MAGENTA_RISING = 12,
    CYAN_RISING = 13,
};

// Which way a GradationBar's ramp runs: down the bar (along y) or across it (along x).
enum class GradationOrientation { Vertical, Horizontal };

// The drawing enums keep the values the pattern code was written against.
enum LinearGradientMode { LinearGradientModeHorizontal = 0, LinearGradientModeVertical = 1 };
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3 };
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
};
enum DashStyle {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4
};
enum HatchStyle {
    HatchStyleNarrowVertical = 26,
    HatchStyleNarrowHorizontal = 27,
    HatchStyleDarkVertical = 28,
    HatchStyleDarkHorizontal = 29,
};

// A picture DrawImage could not draw: its path and why, in words ("it is damaged").
struct CPictureFailure {
    QString path;
    QString reason;
    // One line that names the picture and says why.
    QString Message() const;
};

// Colours are opaque 0xAARRGGBB values.
using ARGB = QRgb;
constexpr ARGB kOpaqueBlack = 0xFF000000;
constexpr ARGB kOpaqueWhite = 0xFFFFFFFF;

// Draws one filled, graded or hatched rectangle, line, outline, text or picture per call, exact to the
// device pixel: no anti-aliasing except in text, fractional edges resolved by the pixel-centre rule.
class CQuillon {
public:
    CQuillon() = default;
    CQuillon(const CQuillon&) = delete;
    CQuillon& operator=(const CQuillon&) = delete;
    ~CQuillon() = default;

    void FillRectangle(QPainter& dc, double x, double y, double w, double h, ARGB color);
    void GradationBar(QPainter& dc, double x, double y, double w, double h, int steps, GRADIATIONCOLOR ramp,
                      GradationOrientation orientation);
    void LinearGradient(QPainter& dc, double x, double y, double w, double h, ARGB color1, ARGB color2,
                        int mode, LinearGradientMode gradientMode);
    void DrawString(QPainter& dc, double x, double y, double w, double h, const QString& text,
                    const QString& family, double size, FontStyle style, ARGB color,
                    StringAlignment alignment, StringAlignment lineAlignment, TextRenderingHint hint);
    void DrawLine(QPainter& dc, double x1, double y1, double x2, double y2, double width, DashStyle dash,
                  ARGB color);
    void DrawRectangle(QPainter& dc, double x, double y, double w, double h, double width, DashStyle dash,
                       ARGB color);
    void DrawImage(QPainter& dc, const QString& path, double x, double y, double w, double h, int mode);
    void FillHatchRectangle(QPainter& dc, double x, double y, double w, double h, HatchStyle style,
                            ARGB foreColor, ARGB backColor);

    // While a batch lives, the vertical gradation bars and gradients drawn with `dc` are only collected;
    // its end fills them all row after row, which on a 4K surface costs about half as much as filling
    // narrow columns one after another. The bars of a batch must not overlap, nothing may be drawn over
    // them before it ends, and they are filled with the painter's state at its end.
    class CColumnBatch {
    public:
        CColumnBatch(CQuillon& quillon, QPainter& dc);
        ~CColumnBatch();
        CColumnBatch(const CColumnBatch&) = delete;
        CColumnBatch& operator=(const CColumnBatch&) = delete;

    private:
        CQuillon& m_quillon;
        QPainter& m_dc;
    };

    // The pictures DrawImage could not draw since the last call, each once, in the order met.
    std::vector<CPictureFailure> TakePictureFailures();
    // The file-dialog filter of the picture formats DrawImage accepts (BMP, GIF, JPEG, PNG), then all
    // files; the one list of them.
    static QString PictureNameFilter();

    // The pixels whose centres lie in [x, x+w) x [y, y+h); empty when none do.
    static QRect PixelRect(double x, double y, double w, double h);
    // The colour of band `band` of a `steps`-band ramp.
    static QRgb RampColor(GRADIATIONCOLOR ramp, int band, int steps);
    // Text sizes are points at 96 dots per inch.
    static double PointsToPixels(double points) { return points * 96.0 / 72.0; }
    // Fixes what the desktop would otherwise choose for `font`: light hinting and grey-scale
    // anti-aliasing, so that a pattern's text is the same in a window on a scaled desktop and in a
    // headless render.
    static void MakeFontExact(QFont& font);

private:
    // The picture at `path`, decoded whole or, when large, at shownSize(its size); null with the reason
    // in `failure` when it cannot be drawn.
    QImage LoadPicture(const QString& path, const std::function<QSize(const QSize&)>& shownSize,
                       QString* failure);
    // Fills `area` with one opaque colour per pixel column (horizontal) or row, from `line`, repeated
    // across the other axis.
    void FillAlong(QPainter& dc, const QRect& area, std::vector<QRgb> line, bool horizontal);

    struct CCachedPicture {
        qint64 size = -1;
        qint64 modified = 0;
        QImage image;
        QString failure;
        QSize declared;      // upright
        bool scaled = false; // decoded at the size it was shown
    };
    QHash<QString, CCachedPicture> m_pictures;
    std::vector<CPictureFailure> m_pictureFailures;
    QPainter* m_batchPainter = nullptr; // while a CColumnBatch lives
    std::vector<CColorColumn> m_batchColumns;
};

} // namespace vistrel
