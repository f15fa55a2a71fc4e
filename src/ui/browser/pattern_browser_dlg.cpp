/*
 * Shows a skinned window with a tree of categories and a list of the chosen category's entries,
 * and opens the window an entry stands for. A change of category refills the list. A left-button
 * release over either view passes through eventFilter to LaunchSelectedEntry, which picks the
 * opening method by the entry's action. Opened windows are remembered in members, so a second
 * launch finds the open one instead of making another. A list index of -1 means nothing is to be
 * launched, and several methods set it to stop a repeat. Closing runs through done, which first
 * shuts the checkup, response-time and display windows.
 */
#include "browser/pattern_browser_dlg.h"

#include "browser/pattern_launch.h"
#include "browser/pattern_list_box.h"
#include "browser/skin_button.h"
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_table.h"
#include "checkup/checkup_files.h"
#include "defects/report_files.h"
#include "dialogs/dialog_units.h"
#include "dialogs/patch_generator_dlg.h"
#include "dialogs/response_time_dlg.h"
#include "dialogs/setting_dlg.h"
#include "dialogs/user_prompt.h"
#include "display/screen_list.h"
#include "fullscreen/checkup_session.h"
#include "fullscreen/demonstration_dlg.h"
#include "resources/browser_layout.h"
#include "resources/built_in_pictures.h"
#include "settings/file_writer.h"
#include "settings/settings_store.h"
#include "show/patch_generator.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleFactory>
#include <QTreeWidget>
#include <QUrl>

#include <cstring>

namespace vistrel {

namespace {

// Joined by the compiler, so VISTREL_VERSION has to be a string literal.
constexpr const char* kTitle = "Vistrel V" VISTREL_VERSION;
const QString kCheckupFilter = QStringLiteral("Checkups (*.json)");

// Gives a null image when the picture cannot be loaded; the constructor tests for that before it
// uses the skin.
QImage LoadPicture(int id) {
    return QImage(CBuiltInPictures::Bitmap(id));
}

QCursor HandCursor() {
    const QPixmap hand(
        CBuiltInPictures::Resource(CBuiltInPictures::kCursorFolder, CBuiltInPictures::kHandCursor));
    // The pointing spot is 12 pixels from the left and 1 from the top of the picture. Without the
    // picture the system's own hand is used.
    return hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 12, 1);
}

} // namespace

CPatternBrowserDlg::CPatternBrowserDlg(CSettingsStore* settings, QWidget* parent)
    : CSkinDlg(parent), m_settings(settings),
      m_icon(CBuiltInPictures::Resource(CBuiltInPictures::kIconFolder, CBuiltInPictures::kIcon)) {
    setWindowIcon(m_icon);
    setFont(DialogFont());
    // Settings are written while the window goes on; a failure is told whenever it comes.
    CSettingDlg::ReportSaveFailures(m_settings, this);
    // The skin paints every pixel of the window.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_skin = LoadPicture(CBuiltInPictures::kSkinBitmap);
    if (m_skin.isNull()) { // a build without its pictures still gets a usable window
        m_skin = QImage(CBrowserLayout::kWindow, QImage::Format_RGB32);
        m_skin.fill(QColor(0x14, 0x2C, 0x4C));
    }
    SetSkinRegion(m_skin, CBuiltInPictures::kSkinKey);

    PlaceButton(m_minimize, kMinimize, CBrowserLayout::kMinimize, QSize(15, 15),
                CBuiltInPictures::kMinimizeBitmap, "Minimize");
    PlaceButton(m_close, kClose, CBrowserLayout::kClose, QSize(15, 15), CBuiltInPictures::kCloseBitmap,
                "Close");
    PlaceButton(m_settingsButton, kSettings, CBrowserLayout::kSettings, QSize(15, 15),
                CBuiltInPictures::kSettingsBitmap, "Setting");
    PlaceButton(m_makerLink, kMakerLink, CBrowserLayout::kMakerLink, CBrowserLayout::kMakerLinkSize,
                CBuiltInPictures::kMakerLinkBitmap, "Corvalyx");
    PlaceButton(m_sisterLink, kSisterLink, CBrowserLayout::kSisterLink, CBrowserLayout::kSisterLinkSize,
                CBuiltInPictures::kSisterLinkBitmap, "Telquar");
    // PlaceButton creates the buttons and fills these members, so the connections can only be made
    // after it has run.
    connect(m_minimize, &CSkinButton::clicked, this, &CPatternBrowserDlg::OnMinimize);
    connect(m_close, &CSkinButton::clicked, this, &CPatternBrowserDlg::OnClose);
    connect(m_settingsButton, &CSkinButton::clicked, this, &CPatternBrowserDlg::OnSettings);
    connect(m_makerLink, &CSkinButton::clicked, this, &CPatternBrowserDlg::OnMakerLink);
    connect(m_sisterLink, &CSkinButton::clicked, this, &CPatternBrowserDlg::OnSisterLink);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("categoryTree");
    m_tree->setGeometry(CBrowserLayout::kTree);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Dotted lines and plus/minus buttons, as a category tree is expected to look.
    if (QStyle* lines = QStyleFactory::create("Windows")) {
        // setStyle does not take ownership, so the tree is made the style's parent and deletes it.
        // If the style cannot be created, the tree keeps the application's.
        lines->setParent(m_tree);
        m_tree->setStyle(lines);
    }

    QPalette treePalette = m_tree->palette();
    treePalette.setColor(QPalette::Highlight, QColor(0x20, 0x69, 0xAD)); // the list's own blue
    treePalette.setColor(QPalette::HighlightedText, Qt::white);
    m_tree->setPalette(treePalette);

    m_list = new CPatternListBox(this);
    m_list->setObjectName("patternList");
    m_list->setGeometry(CBrowserLayout::kList);
    m_list->setFrameShape(QFrame::NoFrame);
    // Below the last row the list shows a darker shade of its rows.
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, QColor(CPatternListBox::kScrollTrack));
    m_list->setPalette(listPalette);

    auto* root = new QTreeWidgetItem(m_tree, QStringList(kRootLabel));
    QTreeWidgetItem* demonstration = nullptr;
    for (const PatternCategory& category : CPatternCatalogue::Categories()) {
        auto* item = new QTreeWidgetItem(root, QStringList(QString::fromUtf8(category.label)));
        // The labels are C strings: strcmp compares their text, where == would compare addresses.
        if (std::strcmp(category.label, CategoryLabel::kDemonstration) == 0)
            demonstration = item;
    }
    root->setExpanded(true);
    // The demonstration is highlighted, but neither current nor announced.
    if (demonstration)
        demonstration->setSelected(true);
    // Connected only once the tree is filled, so building it cannot refill the list; the direct
    // call below does the first fill.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CPatternBrowserDlg::OnCategoryChanged);

    FillPatternList(kRootLabel);

    // Mouse events of a scrolling view arrive at its viewport, not at the view itself, so the
    // filter has to sit there. eventFilter compares against the same two viewports.
    m_tree->viewport()->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    setWindowTitle(kTitle);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window in the area left free by panels. With a 60-pixel panel on the left,
        // an area 1860 wide and a window 600 wide, x is 60 + 1260 / 2 = 690; without area.x() the
        // window would sit 60 pixels too far left.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    m_tree->setFocus();
}

// Covers a window destroyed without passing through done. After done this is the second call, so
// the members must read null once their windows are gone.
CPatternBrowserDlg::~CPatternBrowserDlg() {
    CloseChildWindows();
}

void CPatternBrowserDlg::PlaceButton(CSkinButton*& button, ButtonId id, QPoint position, QSize provisional,
                                     int bitmap, const QString& toolTip) {
    // `button` refers to the caller's member, so this assignment is what sets m_minimize and the
    // others. The window is the parent and deletes the button.
    button = new CSkinButton(this);
    button->setProperty("controlId", int(id));
    button->setGeometry(QRect(position, provisional));
    button->SetSkinAutoSize(bitmap, bitmap, bitmap, 0);
    button->SetToolTipText(toolTip);
    // No text is set on the button, so the tooltip also serves as the name a screen reader
    // announces.
    button->setAccessibleName(toolTip);
    button->setCursor(HandCursor());
}

CSkinButton* CPatternBrowserDlg::Button(ButtonId id) const {
    switch (id) {
    case kMinimize:
        return m_minimize;
    case kClose:
        return m_close;
    case kSettings:
        return m_settingsButton;
    case kSisterLink:
        return m_sisterLink;
    case kMakerLink:
        return m_makerLink;
    }
    // Reached only by a value outside the cases above, so callers with such a number must expect
    // null.
    return nullptr;
}

QString CPatternBrowserDlg::InformationText(int entry) {
    using Page = CInformationPage;
    if (entry == 0) {
        return QString::asprintf("\t\t  %s\n\n", Page::kHeading) + QString() + "\n\n" + Page::kAbout + "\n" +
               Page::kComments;
    }
    // Starting from a QString makes each + join text; two plain char pointers could not be added.
    // Any entry other than 0 gets this second text.
    return QString(Page::kCompany) + "\n\n" + Page::GuidesSentence() + "\n\n" + "\n\t\t" + Page::kDate +
           "\t  " + Page::kSigner + "\n" + "\t\t  " + Page::kCompanyName;
}

QUrl CPatternBrowserDlg::MakerUrl() {
    // The constant holds no scheme, so it is added here. Lower case does no harm to a host name,
    // which ignores case, but it would change a path if the address ever had one.
    return QUrl(QString("http://") + QString::fromLatin1(CSettingsStore::kMakerAddress).toLower());
}

QUrl CPatternBrowserDlg::SisterUrl() {
    return QUrl(QString("http://") + QString::fromLatin1(CSettingsStore::kSisterAddress).toLower());
}

void CPatternBrowserDlg::FillPatternList(const QString& label) {
    // The old count steers the whole exchange. With 5 old entries and 3 new ones, 4 are removed
    // from the front, 3 are added behind the one left, and the last old one, still at position 0,
    // goes at the end. With no old entries neither removal runs.
    const int n = m_list->EntryCount();
    // One old entry stays until the new ones are in, so the list is never empty meanwhile.
    for (int k = 0; k < n - 1; ++k)
        m_list->RemoveEntry(0);

    const PatternCategory* category = CPatternCatalogue::FindCategory(label);
    const int bitmap = category ? category->stripBitmap : CBuiltInPictures::kMakerBitmap;
    const QSize cell = category ? category->cell : kInformationCell;
    auto thumbnails = std::make_unique<CThumbnailList>(
        CThumbnailList::FromStrip(LoadPicture(bitmap), cell, CBuiltInPictures::kThumbnailMask));
    // The list is given a bare pointer, so it must be switched to the new thumbnails before the
    // next line destroys the old ones.
    m_list->SetThumbnails(thumbnails.get());
    m_thumbnails = std::move(thumbnails);

    if (category) {
        // Counts in entry order, so the thumbnail number is the entry's position in the strip.
        int index = 0;
        for (const CatalogueEntry& entry : category->entries)
            m_list->AddEntry(CPatternCatalogue::ListText(entry), index++);
    } else {
        m_list->AddEntry(InformationText(0), 0);
        m_list->AddEntry(InformationText(1), 1);
    }
    if (n > 0)
        m_list->RemoveEntry(0);
    // Choosing a category with the mouse refills the list on the press, and the release then
    // reaches eventFilter. With no current entry that release launches nothing.
    m_list->SetCurrentIndex(-1);
    m_list->scrollToTop();
}

// Looks the category up again from the tree's current label and takes the list's current index as
// the position in its entries. When either leads to no entry, the index is cleared so that the
// next release does not try again.
void CPatternBrowserDlg::LaunchSelectedEntry() {
    const QTreeWidgetItem* current = m_tree->currentItem();
    if (!current) {
        m_list->SetCurrentIndex(-1);
        return;
    }
    const QString label = current->text(0);
    const int index = m_list->CurrentIndex();
    const PatternCategory* category = CPatternCatalogue::FindCategory(label);
    // Without a category the list shows the two information texts, which have indexes but nothing
    // to launch.
    if (!category || index < 0 || index >= int(category->entries.size())) {
        m_list->SetCurrentIndex(-1);
        return;
    }
    const CatalogueEntry& entry = category->entries[size_t(index)];
    switch (entry.action) {
    case EntryAction::ShowPattern:
        OpenDisplayWindow(entry.pattern);
        break;
    case EntryAction::OpenResponseTime:
        OpenResponseTimeTest();
        break;
    case EntryAction::StartSlideShow:
        OpenDisplayWindow(0, DisplayForm::SlideShow);
        break;
    case EntryAction::OpenPatchGenerator:
        OpenPatchGenerator();
        break;
    case EntryAction::StartCheckup:
        // An empty path asks OpenCheckup for a new checkup.
        OpenCheckup({});
        break;
    case EntryAction::ResumeCheckup: {
        const QString path = CUserPrompt::GetOpenFileName(this, kCheckupFilter, DefaultReportFolder());
        // A cancelled prompt gives an empty path. Without this test OpenCheckup would take it as a
        // request for a new checkup.
        if (!path.isEmpty())
            OpenCheckup(path);
        break;
    }
    case EntryAction::CompareCheckups:
        CompareCheckups();
        break;
    }
}

// Keeps a single display window: while one is open, `pattern` and `form` serve only to tell
// whether the marquee was asked for.
void CPatternBrowserDlg::OpenDisplayWindow(int pattern, DisplayForm form) {
    if (m_display) {
        // The marquee's entry brings the window full screen again (with the notice over the marquee, if
        // that is what it shows); any other entry brings the open window forward.
        if (form == DisplayForm::Pattern && IsPatternOfKind(pattern, PatternKind::Marquee)) {
            ShowPatternWindow(m_display.data(), nullptr, m_settings);
        } else {
            m_display->raise();
            m_display->activateWindow();
            m_display->setFocus();
        }
        return;
    }
    auto* window = new CDemonstrationDlg(m_settings, this);
    // Remembered before the launch below, so a request arriving while that is under way already
    // finds this window.
    m_display = window;
    // Told after the paint, over the pattern, so a picture that cannot be drawn is never a silent black
    // frame.
    connect(
        window, &CDemonstrationDlg::PicturesNotDrawn, window,
        [window](const QString& lines) {
            // The window is also the connection's context object, so a queued call is dropped if
            // the window is deleted first and the captured pointer is not used after that. The
            // connection precedes the launch, so a report from the first paint is not missed.
            CUserPrompt::ShowMessage(window, QString(kPicturesNotDrawn).arg(lines), QMessageBox::Warning);
        },
        Qt::QueuedConnection);
    LaunchPattern(window, pattern, form == DisplayForm::SlideShow, nullptr, m_settings);
}

void CPatternBrowserDlg::OpenResponseTimeTest() {
    if (m_responseTime) {
        m_responseTime->raise();
        m_responseTime->activateWindow();
        m_responseTime->setFocus();
        return;
    }
    auto* dialog = new CResponseTimeDlg(this);
    m_responseTime = dialog;
    LaunchResponseTimeTest(dialog, m_settings);
}

void CPatternBrowserDlg::OpenPatchGenerator() {
    if (m_patches) {
        m_patches->raise();
        m_patches->activateWindow();
        return;
    }
    CPatchGeneratorDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto* window = new CDemonstrationDlg(m_settings, this);
    window->SetPatchMode();
    // Made a child of the window, so it lives as long as the window does and the delete in the
    // failure branch removes both.
    auto* generator = new CPatchGenerator(dialog.Options(), window->Session(), window);
    generator->SetEcho([](const QString& line) { qWarning("vistrel: %s", qUtf8Printable(line)); });
    QScreen* screen = CScreenList::ScreenStoodOn(frameGeometry(), this->screen());
    QString error;
    if (!generator->Start(screen ? CScreenList::DeviceSize(screen) : QSize(), &error)) {
        delete window;
        CUserPrompt::ShowMessage(this, error);
        return;
    }
    // Set only after a successful start: a failed one leaves the member as it was, and the entry
    // can be tried again.
    m_patches = window;
    window->ShowFullScreen(screen);
}

// Starts a new checkup for an empty path and resumes the file otherwise. If a checkup is already
// open it comes forward and `path` is not looked at.
void CPatternBrowserDlg::OpenCheckup(const QString& path) {
    if (m_checkup) {
        m_checkup->raise();
        m_checkup->activateWindow();
        return;
    }
    QScreen* screen = CScreenList::ScreenStoodOn(frameGeometry(), this->screen());
    // Handed to both Start and Resume, so either way the session itself reports its window and
    // m_checkup is filled in one place.
    const auto started = [this](CCheckupSession* session) { m_checkup = session->Window(); };
    QString error;
    if (path.isEmpty())
        CCheckupSession::Start(this, screen, m_settings, started);
    else if (!CCheckupSession::Resume(this, path, screen, m_settings, &error, started))
        CUserPrompt::ShowMessage(this, error, QMessageBox::Warning);
    // The entry must not launch again on the next release over the tree.
    m_list->SetCurrentIndex(-1);
}

// Cancelling any of the three prompts ends the comparison silently; only a failed comparison or a
// failed write shows a message.
void CPatternBrowserDlg::CompareCheckups() {
    const QString first = CUserPrompt::GetOpenFileName(this, kCheckupFilter, DefaultReportFolder());
    if (first.isEmpty())
        return;
    const QString second = CUserPrompt::GetOpenFileName(this, kCheckupFilter, QFileInfo(first).path());
    if (second.isEmpty())
        return;
    QString page;
    QString error;
    if (!CompareCheckupFiles(first, second, &page, &error)) {
        CUserPrompt::ShowMessage(this, error, QMessageBox::Warning);
        return;
    }
    // Only the last suffix is cut, so lab.1.json and lab.2.json suggest
    // vistrel-compare-lab.1-lab.2.html. Both names go into one arg() call, which keeps a %2 inside
    // the first name from being replaced.
    const QString suggested =
        QDir(QFileInfo(first).path())
            .filePath(QStringLiteral("vistrel-compare-%1-%2.html")
                          .arg(QFileInfo(first).completeBaseName(), QFileInfo(second).completeBaseName()));
    const QString output = CUserPrompt::GetSaveFileName(this, QStringLiteral("Pages (*.html)"), suggested);
    if (output.isEmpty())
        return;
    if (!CFileWriter::Replace(output, page.toUtf8(), &error)) {
        CUserPrompt::ShowMessage(
            this, QStringLiteral("%1: could not be written: %2").arg(QDir::toNativeSeparators(output), error),
            QMessageBox::Warning);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(output));
}

// Qt passes null when no item is current any more; the list then keeps what it shows.
void CPatternBrowserDlg::OnCategoryChanged(QTreeWidgetItem* current) {
    if (current)
        FillPatternList(current->text(0));
}

void CPatternBrowserDlg::OnMinimize() {
    showMinimized();
}

void CPatternBrowserDlg::OnClose() {
    // QDialog's reject calls done, which is where the child windows are closed.
    reject();
}

void CPatternBrowserDlg::OnSettings() {
    CSettingDlg dialog(m_settings);
    dialog.exec();
    // The entry that was current before must not launch on the next release over the tree.
    m_list->SetCurrentIndex(-1);
}

void CPatternBrowserDlg::OnMakerLink() {
    QDesktopServices::openUrl(MakerUrl());
}

void CPatternBrowserDlg::OnSisterLink() {
    QDesktopServices::openUrl(SisterUrl());
}

// Runs before the view handles the release and does not swallow it: the event goes on to the base
// class, so the tree and the list still react as usual. The event type is tested first because
// only then is the cast to QMouseEvent valid.
bool CPatternBrowserDlg::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release on the tree or the list launches the list's current entry.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        (watched == m_tree->viewport() || watched == m_list->viewport()) && m_list->CurrentIndex() >= 0)
        LaunchSelectedEntry();
    return CSkinDlg::eventFilter(watched, event);
}

void CPatternBrowserDlg::keyPressEvent(QKeyEvent* event) {
    // Esc leaves a pattern; pressed once more it must not end the program. The close button does that.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would turn Esc into reject, so the key must not reach the base class.
        event->accept();
        return;
    }
    CSkinDlg::keyPressEvent(event);
}

void CPatternBrowserDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_skin);
    ++m_paintCount;
}

void CPatternBrowserDlg::CloseChildWindows() {
    // Closed, not deleted: a checkup saves what was done as its window closes.
    if (m_checkup)
        m_checkup->close();
    // Deleting null does nothing, so a window that was not opened needs no test.
    delete m_responseTime.data();
    delete m_display.data();
}

// Both accepting and rejecting the dialog end here. The child windows go first, so the checkup has
// been told to close before the dialog hides and reports its result.
void CPatternBrowserDlg::done(int result) {
    CloseChildWindows();
    CSkinDlg::done(result);
}

} // namespace vistrel
