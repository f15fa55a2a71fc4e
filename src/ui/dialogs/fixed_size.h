#pragma once

#include <Qt>

class QWidget;

namespace vistrel {

// The window flags of the program's fixed-size dialogs: a caption with a system menu and a close button,
// no minimise or maximise button, and no sizing frame where the platform draws one.
inline constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                     Qt::MSWindowsFixedSizeDialogHint;

// Keeps a dialog of a fixed size at that size: a request to maximise it or make it full screen is undone.
// Qt's own Wayland title bar offers a maximise button on every window, whatever its flags.
void KeepFixedSize(QWidget* dialog);

} // namespace vistrel
