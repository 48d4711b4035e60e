// Command and control identifiers of the main dialog.
#pragma once

namespace quorix {

inline constexpr int IDC_CANCEL = 2;
inline constexpr int IDC_CALIBRATE = 1007;
inline constexpr int IDC_AUTO_SET_PARA = 1008;
inline constexpr int IDC_OPEN_USB = 1009;
inline constexpr int IDC_CLOSE_USB = 1010;
inline constexpr int IDC_TOUCH_OUTPUT = 1011;
inline constexpr int IDC_QUIT = 1012;
inline constexpr int IDC_DISPLAY_PARA = 1020;
inline constexpr int IDC_FINE_TUNE = 1021;
inline constexpr int IDC_NINE_POINT_STEP = 1025;
inline constexpr int IDC_SHORTCUT8 = 1026;
inline constexpr int IDC_CLEAR_SHORTCUT = 1027;
inline constexpr int IDC_SHORTCUT4 = 1028;
inline constexpr int IDC_OS_XP = 1033;
inline constexpr int IDC_OS_WIN7 = 1034;
inline constexpr int IDC_SET_SYSTEM = 1035;
inline constexpr int IDC_OS_GROUP = 1036;
inline constexpr int IDC_ROTATE_GROUP = 1037;
inline constexpr int IDC_ROTATE_0 = 1039;
inline constexpr int IDC_ROTATE_90 = 1040;
inline constexpr int IDC_ROTATE_180 = 1041;
inline constexpr int IDC_ROTATE_270 = 1042;
inline constexpr int IDC_OS_TEXT = 1045;
// The sensor view's button (--service); the window opens the view itself, the dialog never
// sees this id.
inline constexpr int IDC_SENSOR_VIEW = 1050;
// Window requests of quorix-ctl and of a second start, handled by the window alone: show the
// window and bring it to the front (also after QUIT hid it); show the maintenance buttons.
inline constexpr int IDC_SHOW_WINDOW = 1051;
inline constexpr int IDC_SERVICE_MODE = 1052;
// Cancels the running procedure (Esc on a procedure's display, quorix-ctl cancel): nothing more
// is stored, the touch output is back as it was before the start, the normal window is back.
inline constexpr int IDC_CANCEL_PROCEDURE = 1053;
// Identify by touch (the screen chooser's button, quorix-ctl identify), handled by the window
// alone.
inline constexpr int IDC_IDENTIFY_SCREEN = 1054;
// Shows the About box (the system menu's About entry, F1, quorix-ctl about).
inline constexpr int IDM_ABOUT = 10010;

}  // namespace quorix
