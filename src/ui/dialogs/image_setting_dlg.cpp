/*
 * Shows four pictures in a two-by-two grid and lets a click replace any of them. The constructor
 * fixes the frames' places and reads the paths; painting and hit testing then share the stored
 * rectangles, so a click always meets the picture drawn there. A click changes only the path in
 * memory and asks for a repaint, and it is the repaint that finds out whether the file can be
 * drawn. Pictures are numbered from 1 outside the class and from 0 in its arrays.
 */
#include "dialogs/image_setting_dlg.h"

#include "dialogs/dialog_units.h"
#include "dialogs/fixed_size.h"
#include "dialogs/user_prompt.h"
#include "drawing/quillon.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace vistrel {

namespace {

struct FramePlace {
    int left, top, width, height; // dialog units
};

// Top left, top right, bottom left, bottom right.
constexpr std::array<FramePlace, CImageSettingDlg::kPictureCount> kFramePlaces{
    {{7, 7, 133, 103}, {147, 7, 133, 103}, {7, 117, 133, 103}, {147, 117, 133, 103}}};

} // namespace

QString CImageSettingDlg::PictureFilter() {
    return CQuillon::PictureNameFilter();
}

CImageSettingDlg::CImageSettingDlg(const CSettingsStore* settings, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), m_quillon(std::make_unique<CQuillon>()) {
    // The 9-point units set the places although the font is the 8-point one. The client area of
    // 287 by 257 units becomes 502 by 482 pixels: 287 * 7 / 4 = 502.25 and 257 * 15 / 8 = 481.875,
    // each rounded to the nearest.
    const CDialogUnits units = CDialogUnits::NinePoint();
    setWindowTitle("Image Setting");
    setFont(DialogFont());
    setFixedSize(units.Size(287, 257));
    KeepFixedSize(this);
    for (int i = 0; i < kPictureCount; ++i) {
        const FramePlace& place = kFramePlaces[i];
        // A sunken edge whose inner line is black.
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        QPalette black = frame->palette();
        black.setColor(QPalette::Shadow, Qt::black);
        frame->setPalette(black);
        // For the first picture this gives pixels 12 to 244 across and 13 to 205 down, so 233 by
        // 193.
        frame->setGeometry(units.Rect(place.left, place.top, place.width, place.height));
        // Clicks go through to the dialog, which picks the file.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_frames[i] = frame;
        m_frameRects[i] = frame->geometry();
        m_paths[i] =
            settings ? settings->ReadString(CPathEntry::kSection, CPathEntry::Picture(i + 1)) : QString();
    }
    m_ok = new QPushButton("&OK", this);
    m_ok->setGeometry(units.Rect(89, 234, 50, 16));
    m_ok->setDefault(true);
    m_cancel = new QPushButton("&Cancel", this);
    m_cancel->setGeometry(units.Rect(148, 234, 50, 16));
    // Keeps OK the default button even while Cancel has the focus.
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &CImageSettingDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CImageSettingDlg::reject);
}

// Defined here, where CQuillon is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
CImageSettingDlg::~CImageSettingDlg() = default;

QString CImageSettingDlg::PicturePath(int picture) const {
    return picture >= 1 && picture <= kPictureCount ? m_paths[picture - 1] : QString();
}

QRect CImageSettingDlg::FrameRect(int picture) const {
    return picture >= 1 && picture <= kPictureCount ? m_frameRects[picture - 1] : QRect();
}

int CImageSettingDlg::PictureAt(const QPoint& point) const {
    for (int i = 0; i < kPictureCount; ++i) {
        const QRect& r = m_frameRects[i];
        // QRect's right and bottom are the last pixels inside, so the strict comparisons leave out
        // a one-pixel edge on each side. In the first frame x counts from 13 to 243.
        if (r.left() < point.x() && point.x() < r.right() && r.top() < point.y() && point.y() < r.bottom())
            return i + 1;
    }
    return 0;
}

QString CImageSettingDlg::PictureProblem(int picture) const {
    return picture >= 1 && picture <= kPictureCount ? m_problems[picture - 1] : QString();
}

QString CImageSettingDlg::StartFolder(int picture) const {
    const QString path = PicturePath(picture);
    const QDir folder = QFileInfo(path).absoluteDir();
    // The empty path needs its own test: its folder would resolve to the working folder, which
    // exists and would win over the home folder.
    return !path.isEmpty() && folder.exists() ? folder.absolutePath() : QDir::homePath();
}

void CImageSettingDlg::paintEvent(QPaintEvent*) {
    // The frames draw their borders over the pictures afterwards.
    QPainter dc(this);
    for (int i = 0; i < kPictureCount; ++i) {
        const QRect& r = m_frameRects[i];
        m_quillon->DrawImage(dc, m_paths[i], r.left(), r.top(), r.width(), r.height(), 1);
        // Asked for right after each drawing, so that a failure is filed under the picture that
        // caused it. Only the first message is kept, and a later successful paint empties it
        // again.
        const std::vector<CPictureFailure> failures = m_quillon->TakePictureFailures();
        m_problems[i] = failures.empty() ? QString() : failures.front().Message();
        if (!m_problems[i].isEmpty()) {
            // In place of the picture, inside the frame's border.
            dc.fillRect(r, palette().window());
            dc.setPen(palette().windowText().color());
            constexpr int kBorder = 4;
            dc.drawText(r.adjusted(kBorder, kBorder, -kBorder, -kBorder),
                        Qt::AlignCenter | Qt::TextWrapAnywhere, m_problems[i]);
        }
    }
}

void CImageSettingDlg::mousePressEvent(QMouseEvent* event) {
    // Other buttons, the frames' edges and the gaps between them all give 0 and take the default
    // handling.
    const int picture = event->button() == Qt::LeftButton ? PictureAt(event->position().toPoint()) : 0;
    if (picture == 0) {
        QDialog::mousePressEvent(event);
        return;
    }
    const QString chosen = CUserPrompt::GetOpenFileName(nullptr, PictureFilter(), StartFolder(picture));
    // An empty answer means that no file was chosen, and the old path stays. The new path is not
    // checked here; a file that cannot be drawn shows its problem at the next paint.
    if (!chosen.isEmpty())
        m_paths[picture - 1] = chosen;
    update();
}

} // namespace vistrel
