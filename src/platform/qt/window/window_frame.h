// What the desktop does with the frame of a window. On X11 the window manager draws the frame
// with its title and puts the window where the program asks. On Wayland no client may place its
// windows (the compositor does), and where the compositor draws no frames (weston, GNOME) Qt
// draws the title bar itself, in the window's own width.
#pragma once

#include <QString>

class QWindow;

namespace quorix {

// False on Wayland: a window's position is the compositor's choice, so a saved one means nothing.
bool PlatformPlacesWindows();

// The client width at which the title bar that Qt draws itself on Wayland shows `title` whole:
// clientWidth when it does already, or when the frame is not Qt's (X11, a compositor that draws
// frames, no frame yet). Qt centres the title across the frame as measured in the application's
// font, draws it in a 14-pixel font, and clips it left of its three buttons; a 400-pixel window
// cut "Norvane - Calibration Software V2.07" to "... V2.0".
int TitleFitWidth(const QWindow& window, const QString& title, int clientWidth);

// On Wayland, widens every dialog of the application (message and question boxes, the About box)
// that Qt frames itself, once shown and whenever its title changes, until its whole title shows
// ("Optical TP 9pt calibrate" over a short question). Nothing elsewhere. Call once, after the
// application object exists.
void FitDialogTitles();

}  // namespace quorix
