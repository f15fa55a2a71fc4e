#pragma once

#include <QDialog>
class QPushButton;

namespace vistrel {

class CSettingsStore;

// The settings hub ("Setting"): three buttons that each open one editing dialog and, when it ends
// with OK, write its result to the settings store. The hub itself stores nothing; its "&OK" button
// closes it like Esc and the close box. Run it modally: `CSettingDlg dlg(&store); dlg.exec();`.
class CSettingDlg : public QDialog {
    Q_OBJECT
public:
    // Shown when the store refuses a value; %1 says which file and why.
    static constexpr const char* kSaveFailed =
        "The setting could not be saved:\n%1\n\nThe stored setting is unchanged.";

    // Tells the user, over `parent`, that `settings` refused a value, and why.
    static void ReportSaveFailure(QWidget* parent, const CSettingsStore& settings);
    static void ReportSaveFailure(QWidget* parent, const QString& error);
    // From now on tells the user of every save of `settings` that fails on the store's thread, over the
    // dialog in front or else `window`, for as long as `window` lives.
    static void ReportSaveFailures(CSettingsStore* settings, QWidget* window);

    // `settings` may be null: the editing dialogs then start empty and nothing is written.
    explicit CSettingDlg(CSettingsStore* settings, QWidget* parent = nullptr);

    QPushButton* ImageButton() const { return m_image; }
    QPushButton* LegibilityButton() const { return m_legibility; }
    QPushButton* MarqueeButton() const { return m_marquee; }
    QPushButton* CloseButton() const { return m_close; }

public slots:
    // Each runs its editing dialog modally and writes its result on OK; the hub stays open.
    void OnImage();
    void OnLegibility();
    void OnMarquee();

private:
    // Stores the entries of section "Path" without waiting for the file to be written; false, after
    // telling the user, when the store refused them at once. A later failure comes through the store.
    bool Write(const QList<std::pair<QString, QString>>& values);

    CSettingsStore* m_settings;
    QPushButton* m_image = nullptr;
    QPushButton* m_legibility = nullptr;
    QPushButton* m_marquee = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace vistrel
