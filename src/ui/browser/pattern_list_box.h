#pragma once

#include <QImage>
#include <QListWidget>
#include <QSize>

#include <vector>

namespace vistrel {

// Thumbnails of equal size cut from a strip picture; the browser owns one per category shown.
class CThumbnailList {
public:
    CThumbnailList() = default;
    // Cuts `strip` from the left into cells of `cell` (its top `cell.height()` rows); pixels of exactly
    // `mask` become transparent.
    static CThumbnailList FromStrip(const QImage& strip, QSize cell, QRgb mask);
    int Count() const { return int(m_images.size()); }
    // Size of image 0; 0 x 0 when there is none.
    QSize ImageSize() const { return m_images.empty() ? QSize(0, 0) : m_images.front().size(); }
    // Null outside 0..Count()-1.
    QImage Image(int index) const;

private:
    std::vector<QImage> m_images;
};

// The owner-drawn list of the browser: each row a thumbnail and, beside it, a title and a wrapped
// description. Rows stay where they were added.
class CPatternListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = 0x2069AD;
    static constexpr QRgb kSelectedBackground = 0xE6E6FA;
    static constexpr QRgb kTextColor = 0xFFFFFF;
    // The darker blue below the last row and behind the scroll bar's handle.
    static constexpr QRgb kScrollTrack = 0x174E84;
    static constexpr QRgb kScrollHandle = 0xA3C4E8;
    static constexpr int kInset = 2;

    explicit CPatternListBox(QWidget* parent = nullptr);
    ~CPatternListBox() override;

    // Attaches the thumbnails (owned by the caller; null for none) and takes image 0's size as theirs.
    void SetThumbnails(const CThumbnailList* thumbnails);
    const CThumbnailList* Thumbnails() const { return m_thumbnails; }
    QSize ThumbnailSize() const { return QSize(m_thumbnailWidth, m_thumbnailHeight); }

    // Appends an entry and returns its index; a negative thumbnail index means no thumbnail.
    int AddEntry(const QString& text, int thumbnailIndex);
    void RemoveEntry(int index);
    void RemoveAllEntries();

    int EntryCount() const { return count(); }
    // The chosen (selected) entry, -1 for none. Focus alone chooses nothing.
    int CurrentIndex() const;
    void SetCurrentIndex(int index);
    int ThumbnailIndex(int index) const;
    // Height measured for the entry when it was added.
    int EntryHeight(int index) const;
    QString EntryText(int index) const;

    // Draws one row as the list shows it, into a picture of `size`.
    QImage DrawEntry(int index, QSize size, bool selected, bool focused, qreal ratio = 1.0) const;

private:
    class CDelegate;
    int MeasureEntry(const QString& text) const;

    const CThumbnailList* m_thumbnails = nullptr;
    int m_thumbnailWidth = 0;
    int m_thumbnailHeight = 0;
};

} // namespace vistrel
