#pragma once

#include <QDialog>

#include <array>
#include <memory>
class QFrame;
class QPushButton;

namespace vistrel {

class CQuillon;
class CSettingsStore;

// The picture settings ("Image Setting"): previews of the four user pictures; a click inside a
// preview picks another file for it. The paths change only in the dialog; the hub stores them when
// the dialog ends with OK, and Cancel forgets them.
class CImageSettingDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPictureCount = 4;
    // The file-open dialog's name filters: the formats the patterns draw, then all files.
    static QString PictureFilter();

    // Reads the four paths from `settings` (null reads them as empty).
    explicit CImageSettingDlg(const CSettingsStore* settings, QWidget* parent = nullptr);
    ~CImageSettingDlg() override;

    // Picture 1..4's path as edited; empty for other numbers.
    QString PicturePath(int picture) const;
    // Where picture 1..4's preview is drawn, in client coordinates.
    QRect FrameRect(int picture) const;
    // The picture whose preview lies strictly inside its frame at `point`, border excluded; 0 for none.
    int PictureAt(const QPoint& point) const;

    // Why picture 1..4's preview could not be drawn at the last paint, naming it; empty when it could.
    // The preview shows this in place of the picture.
    QString PictureProblem(int picture) const;
    // The folder the file dialog of picture 1..4 opens in: that of its picture, or the home folder when
    // it has none or the folder is gone.
    QString StartFolder(int picture) const;
    QFrame* Frame(int picture) const {
        return picture >= 1 && picture <= kPictureCount ? m_frames[picture - 1] : nullptr;
    }

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<CQuillon> m_quillon;
    std::array<QString, kPictureCount> m_paths;
    std::array<QFrame*, kPictureCount> m_frames{};
    std::array<QRect, kPictureCount> m_frameRects;
    std::array<QString, kPictureCount> m_problems;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace vistrel
