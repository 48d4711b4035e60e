// Who draws the frames of the program's windows on Wayland. A compositor that draws them itself
// (it offers the xdg-decoration protocol: KDE, sway, cage, ...) is asked to, and Qt's own title
// bar is never shown there. Qt 6.4 (Debian 12) still sets up EGL, and with it the GPU driver,
// for every window only to learn whether it could draw such a title bar: about 50 MB of
// resident memory (Mesa's driver and the LLVM library it links) that a program painting in
// software never uses. Qt 6.8 no longer does.
#pragma once

namespace quorix {

// On Wayland, under a compositor that draws frames, tells Qt (of this process only) not to draw
// its own, which spares it that set-up; anywhere else (X11, weston and GNOME, which leave frames
// to their clients, an explicit QT_WAYLAND_DISABLE_WINDOWDECORATION) nothing changes. Call after
// the application object exists, before the first window is shown.
void LeaveFramesToTheCompositor();

// True when the Wayland display named by the environment offers the xdg-decoration protocol.
bool CompositorDrawsFrames();

}  // namespace quorix
