/*
 * Measures, stores and paints the rows of the pattern list, and cuts the thumbnails shown in them.
 * AddEntry works out a row's height once, from its text and the thumbnail height known at that
 * moment, and stores it with the item. The delegate hands that height to the view and paints by
 * calling DrawEntry, which renders the row into a picture. SetThumbnails therefore has to come
 * before the rows are added: it does not measure existing ones again.
 */
#include "browser/pattern_list_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>

namespace vistrel {

namespace {

// The thumbnail kept with each row.
constexpr int kThumbnailRole = Qt::UserRole;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;

QColor Opaque(QRgb rgb) {
    return QColor::fromRgb(0xFF000000u | rgb);
}

// The platform's focus rectangle: every second pixel of the outline inverted.
void DrawFocusRect(QImage& image, const QRect& rect) {
    const auto invert = [&](int x, int y) {
        if ((x + y) % 2 != 0 || !image.rect().contains(x, y))
            return;
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Inverts the colour and keeps alpha: 0xFF2069AD becomes 0xFFDF9652.
        line[x] = (line[x] & 0xFF000000u) | (~line[x] & 0xFFFFFFu);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        invert(x, rect.top());
        // In a rectangle one row high a second pass over the same pixels would invert them back.
        // The check on the right edge below does the same for one column.
        if (rect.bottom() != rect.top())
            invert(x, rect.bottom());
    }
    // The corners belong to the horizontal pass, so this one leaves out the first and last row.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        invert(rect.left(), y);
        if (rect.right() != rect.left())
            invert(rect.right(), y);
    }
}

// Works on unpremultiplied pixels, because colour and alpha change independently here.
QImage DisabledLook(const QImage& image) {
    QImage gray = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < gray.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(gray.scanLine(y));
        for (int x = 0; x < gray.width(); ++x) {
            // Lifts the grey into the upper half of the range: black gives 128, white 128 + 127 =
            // 255. Alpha is halved, so 255 becomes 127.
            const int v = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(v, v, v, qAlpha(line[x]) / 2);
        }
    }
    return gray;
}

} // namespace

CThumbnailList CThumbnailList::FromStrip(const QImage& strip, QSize cell, QRgb mask) {
    CThumbnailList list;
    if (strip.isNull() || cell.width() <= 0 || cell.height() <= 0)
        return list;
    const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    // Whole cells only: a strip 200 pixels wide cut into cells of 63 gives 3, and the last 11
    // columns are dropped.
    const int cells = source.width() / cell.width();
    const QRgb maskRgb = mask & 0xFFFFFFu;
    for (int i = 0; i < cells; ++i) {
        QImage image = source.copy(i * cell.width(), 0, cell.width(), cell.height());
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Alpha is left out of the comparison. It is made before the conversion to
                // premultiplied pixels, which would change the colour bytes of translucent ones.
                if ((line[x] & 0xFFFFFFu) == maskRgb)
                    line[x] = 0;
            }
        }
        list.m_images.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return list;
}

QImage CThumbnailList::Image(int index) const {
    return index >= 0 && index < Count() ? m_images[size_t(index)] : QImage();
}

// Measures and draws the rows through the list box.
class CPatternListBox::CDelegate : public QStyledItemDelegate {
public:
    explicit CDelegate(CPatternListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The height is the one AddEntry stored. A width of 1 never makes the contents wider than
        // the viewport, and the view stretches each row to the viewport's width.
        return QSize(1, index.data(Qt::SizeHintRole).toSize().height());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!index.isValid() || option.rect.isEmpty())
            return;
        // Rendering at the device's own scale gives the row one picture pixel per screen pixel, so
        // text stays sharp on scaled displays.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage row = m_list->DrawEntry(index.row(), option.rect.size(), option.state & QStyle::State_Selected,
                                       option.state & QStyle::State_HasFocus, ratio);
        // The row is drawn off-screen and copied in one piece, so it never flickers.
        painter->drawImage(option.rect.topLeft(), row);
    }

private:
    CPatternListBox* m_list;
};

CPatternListBox::CPatternListBox(QWidget* parent) : QListWidget(parent) {
    setSortingEnabled(false);
    setDragEnabled(false);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A light handle on a track of the list's darker blue: the platform's pale bar vanishes on the rows.
    verticalScrollBar()->setStyleSheet(
        QString("QScrollBar:vertical { background: %1; width: 14px; margin: 0; border: none; }"
                "QScrollBar::handle:vertical { background: %2; min-height: 24px; margin: 2px;"
                " border-radius: 4px; }"
                "QScrollBar::handle:vertical:hover { background: %3; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(Opaque(kScrollTrack).name(), Opaque(kScrollHandle).name(),
                 Opaque(kSelectedBackground).name()));
    // Rows differ in height; with uniform sizes the view would apply one row's height to them all.
    setUniformItemSizes(false);
    // The view does not own its delegate, so the delegate is deleted as a child of the list.
    setItemDelegate(new CDelegate(this));
}

CPatternListBox::~CPatternListBox() {
    RemoveAllEntries();
}

void CPatternListBox::SetThumbnails(const CThumbnailList* thumbnails) {
    // Only the pointer is kept, so the thumbnails must stay alive while attached. Their size is
    // copied and does not follow later changes to them.
    m_thumbnails = thumbnails;
    const QSize size = thumbnails ? thumbnails->ImageSize() : QSize(0, 0);
    m_thumbnailWidth = size.width();
    m_thumbnailHeight = size.height();
    if (isVisible())
        viewport()->update();
}

int CPatternListBox::MeasureEntry(const QString& text) const {
    // The width the list offers its rows; before the list is laid out, its inside.
    int width = viewport()->width();
    if (width <= 0 || testAttribute(Qt::WA_PendingResizeEvent))
        width = contentsRect().width();
    width = std::max(width, 1);
    const QFontMetrics metrics(font());
    // The height limit is practically unbounded, yet far enough below INT_MAX to leave room for
    // layout arithmetic.
    const int textHeight = metrics.boundingRect(QRect(0, 0, width, INT_MAX / 4), kTextFlags, text).height();
    // The taller of text and picture decides: text of 60 beside a thumbnail of 150 gives 150 + 2 *
    // 2 = 154.
    return std::max(textHeight, m_thumbnailHeight) + 2 * kInset;
}

int CPatternListBox::AddEntry(const QString& text, int thumbnailIndex) {
    auto* item = new QListWidgetItem(text);
    item->setData(kThumbnailRole, thumbnailIndex);
    // Set before the item joins the list, so the view lays the row out with its final height.
    item->setData(Qt::SizeHintRole, QSize(1, MeasureEntry(text)));
    addItem(item);
    return count() - 1;
}

void CPatternListBox::RemoveEntry(int index) {
    // takeItem passes ownership to the caller and returns null for an index out of range, which
    // delete accepts.
    delete takeItem(index);
}

void CPatternListBox::RemoveAllEntries() {
    clear();
}

int CPatternListBox::CurrentIndex() const {
    // Goes by the selection and not by the current row, since an item can be current without being
    // selected.
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? -1 : row(chosen.first());
}

void CPatternListBox::SetCurrentIndex(int index) {
    // Any index out of range, not just -1, removes both the selection and the current item.
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
    } else {
        setCurrentRow(index);
    }
}

int CPatternListBox::ThumbnailIndex(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->data(kThumbnailRole).toInt() : -1;
}

int CPatternListBox::EntryHeight(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->data(Qt::SizeHintRole).toSize().height() : 0;
}

QString CPatternListBox::EntryText(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

QImage CPatternListBox::DrawEntry(int index, QSize size, bool selected, bool focused, qreal ratio) const {
    const QListWidgetItem* it = item(index);
    if (!it || size.isEmpty())
        return {};
    // `size` is in logical units: 200 x 154 at a ratio of 1.5 needs 300 x 231 pixels. With the
    // ratio set on the image, the painting below can keep to logical coordinates.
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    const bool disabled = !isEnabled();
    const QRect whole(QPoint(0, 0), size);
    {
        QPainter painter(&image);
        painter.fillRect(whole, Opaque(selected && !disabled ? kSelectedBackground : kBackground));

        QRect content = whole.adjusted(kInset, kInset, -kInset, -kInset);
        const int thumbnail = it->data(kThumbnailRole).toInt();
        if (m_thumbnails && thumbnail >= 0) {
            QImage picture = m_thumbnails->Image(thumbnail);
            if (!picture.isNull()) {
                if (disabled)
                    picture = DisabledLook(picture);
                // Pictures are scaled to the size of image 0, whatever their own size.
                painter.drawImage(QRect(content.topLeft(), QSize(m_thumbnailWidth, m_thumbnailHeight)),
                                  picture);
            }
            // The space is reserved even when the index has no picture, so the text lines up with
            // that of other rows.
            content.setLeft(content.left() + m_thumbnailWidth + kInset);
        }

        QColor text = Opaque(kTextColor);
        // Disabled outranks selected, as it does for the background. Selected text is the
        // complement of the normal colour: 0xFFFFFF becomes 0x000000.
        if (disabled)
            text = palette().color(QPalette::Disabled, QPalette::Text);
        else if (selected)
            text = Opaque(~kTextColor & 0xFFFFFFu);
        painter.setFont(font());
        painter.setPen(text);
        // A very small row may have no room left after the insets and the thumbnail.
        if (content.isValid()) {
            painter.setClipRect(content);
            painter.drawText(content, kTextFlags, it->text());
        }
    }
    // Comes after the block above has ended its painter, because this writes to the image's pixels
    // directly.
    if (focused && !disabled)
        DrawFocusRect(image, image.rect()); // in device pixels: one pixel wide at any scale
    return image;
}

} // namespace vistrel
