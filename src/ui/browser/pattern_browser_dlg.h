#pragma once

#include "browser/skin_dlg.h"
#include "fullscreen/demonstration_dlg.h"

#include <QIcon>
#include <QImage>
#include <QPointer>

#include <memory>
class QTreeWidget;
class QTreeWidgetItem;

namespace vistrel {

class CPatternListBox;
class CSettingsStore;
class CSkinButton;
class CThumbnailList;

// The main window: the category tree on the left, the pattern list on the right, and five bitmap
// buttons. Releasing the mouse on a list entry shows its pattern full screen.
class CPatternBrowserDlg : public CSkinDlg {
    Q_OBJECT
public:
    // Control ids of the buttons.
    enum ButtonId {
        kMinimize = 1000,
        kClose = 1001,
        kSettings = 1002,
        kSisterLink = 1003,
        kMakerLink = 1004
    };
    // The ways the display window is opened.
    enum class DisplayForm { Pattern, SlideShow };

    static constexpr QSize kInformationCell{63, 150};
    // Shown over a pattern with pictures it cannot draw; %1 names each, one a line.
    static constexpr const char* kPicturesNotDrawn = "Not every picture of this pattern can be drawn:\n\n%1";

    // `settings` must outlive the window.
    explicit CPatternBrowserDlg(CSettingsStore* settings, QWidget* parent = nullptr);
    ~CPatternBrowserDlg() override;

    // Replaces the list with the entries of the category labelled `label`, or the information page.
    void FillPatternList(const QString& label);
    // Acts on the list's current entry for the tree's current category.
    void LaunchSelectedEntry();
    // Opens the display window on `pattern`, or brings the open one forward.
    void OpenDisplayWindow(int pattern, DisplayForm form = DisplayForm::Pattern);
    // Opens the response-time test, or brings the open one forward.
    void OpenResponseTimeTest();
    // Asks how to meet the calibration software, then shows its patches full screen on the browser's
    // screen; a generator that cannot start says why and opens nothing.
    void OpenPatchGenerator();
    // Runs a new checkup on the browser's screen (`path` empty) or goes on with the one saved at `path`;
    // brings an open checkup forward instead.
    void OpenCheckup(const QString& path);
    // Asks for two saved checkups and where their comparison goes, writes it and opens it.
    void CompareCheckups();

    // The two texts of the information page.
    static QString InformationText(int entry);
    // The web pages the link buttons open.
    static QUrl MakerUrl();
    static QUrl SisterUrl();

    QTreeWidget* Tree() const { return m_tree; }
    CPatternListBox* List() const { return m_list; }
    CSkinButton* Button(ButtonId id) const;
    CDemonstrationDlg* DisplayWindow() const { return m_display; }
    QWidget* ResponseTimeWindow() const { return m_responseTime; }
    CDemonstrationDlg* PatchWindow() const { return m_patches; }
    CDemonstrationDlg* CheckupWindow() const { return m_checkup; }
    const QImage& Skin() const { return m_skin; }
    // How often the window has painted; the first paint ends start-up.
    int PaintCount() const { return m_paintCount; }

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnMinimize();
    void OnClose();
    void OnSettings();
    void OnMakerLink();
    void OnSisterLink();
    void OnCategoryChanged(QTreeWidgetItem* current);

private:
    void PlaceButton(CSkinButton*& button, ButtonId id, QPoint position, QSize provisional, int bitmap,
                     const QString& toolTip);
    void CloseChildWindows();

    CSettingsStore* m_settings;
    QIcon m_icon;
    QImage m_skin;
    CSkinButton* m_close = nullptr;
    CSkinButton* m_minimize = nullptr;
    CSkinButton* m_settingsButton = nullptr;
    CSkinButton* m_makerLink = nullptr;
    CSkinButton* m_sisterLink = nullptr;
    QPointer<QWidget> m_responseTime;
    QPointer<CDemonstrationDlg> m_display;
    QPointer<CDemonstrationDlg> m_patches; // the patch generator's window
    QPointer<CDemonstrationDlg> m_checkup; // the checkup's window
    QTreeWidget* m_tree = nullptr;
    CPatternListBox* m_list = nullptr;
    std::unique_ptr<CThumbnailList> m_thumbnails;
    int m_paintCount = 0;
};

} // namespace vistrel
