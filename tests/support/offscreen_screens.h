#pragma once

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

namespace vistrel {

// The screens of Qt's offscreen platform, set from a test as its JSON configuration gives them; the
// platform's own screens come back when this goes.
class COffscreenScreens {
public:
    COffscreenScreens() {
        if (!QGuiApplication::platformName().startsWith("offscreen"))
            return;
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        m_set = reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
        const auto get =
            reinterpret_cast<GetConfiguration>(native->nativeResourceForIntegration("configuration"));
        if (m_set && get)
            m_original = get(native);
        else
            m_set = nullptr;
    }
    ~COffscreenScreens() {
        if (m_set)
            m_set(m_original, QGuiApplication::platformNativeInterface());
    }
    COffscreenScreens(const COffscreenScreens&) = delete;
    COffscreenScreens& operator=(const COffscreenScreens&) = delete;

    // False off the offscreen platform or where it takes no configuration.
    bool IsAvailable() const { return m_set != nullptr; }
    // A screen named `name` at (x, 0), `w` x `h` logical pixels at scale `dpr`.
    static QJsonObject Screen(const char* name, int x, int w, int h, double dpr) {
        return {{"name", name}, {"x", x}, {"y", 0}, {"width", w}, {"height", h}, {"dpr", dpr}};
    }
    // DP-1 (800x600 at scale 1) with HDMI-2 to its right (640x360 logical at scale 1.5: 960x540 device
    // pixels).
    static QJsonArray TwoScreens() {
        return {Screen("DP-1", 0, 800, 600, 1), Screen("HDMI-2", 800, 640, 360, 1.5)};
    }
    void Set(const QJsonArray& screens) {
        QJsonObject config = m_original;
        config["screens"] = screens;
        m_set(config, QGuiApplication::platformNativeInterface());
    }
    static QScreen* Named(const QString& name) {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == name)
                return screen;
        return nullptr;
    }

private:
    using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    using GetConfiguration = QJsonObject (*)(QPlatformNativeInterface*);
    SetConfiguration m_set = nullptr;
    QJsonObject m_original;
};

} // namespace vistrel
