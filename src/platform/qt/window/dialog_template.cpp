/*
 * Holds the main dialog's controls as one constant table and hands it out as a span. The widgets
 * are created from it in this order and keyed by id, so an id must occur only once. Positions and
 * sizes are in dialog units and are converted when the widgets are made.
 */
#include "platform/qt/window/dialog_template.h"

#include "app/dialog/control_ids.h"

namespace quorix {
namespace {

using K = ControlKind;

// The last two columns are visible and enabled: only the "1/12" and "1/5" buttons start visible,
// and only "Auto Set Para" and "closeUSB" start disabled. "Shortcut-1/4" has the same place as
// "Shortcut-1/8" and is moved when both are shown. The place of "Calibrate" is replaced after
// creation, so changing it here has no effect.
constexpr ControlTemplate kControls[] = {
    {IDC_OS_TEXT, K::StaticText, "", 96, 42, 65, 55, false, true},
    {IDC_SET_SYSTEM, K::PushButton, "Set System", 100, 80, 58, 14, false, true},
    {IDC_FINE_TUNE, K::PushButton, "Fine Turn-1/12", 10, 64, 52, 14, true, true},
    {IDC_NINE_POINT_STEP, K::PushButton, "Calibrate-1/5", 10, 79, 52, 14, true, true},
    {IDC_AUTO_SET_PARA, K::PushButton, "Auto Set Para", 10, 19, 52, 14, false, false},
    {IDC_TOUCH_OUTPUT, K::PushButton, "TurnOff TP", 10, 34, 52, 14, false, true},
    {IDC_DISPLAY_PARA, K::PushButton, "Display Para", 10, 49, 52, 14, false, true},
    {IDC_SHORTCUT8, K::PushButton, "Shortcut-1/8", 10, 94, 52, 14, false, true},
    {IDC_CLEAR_SHORTCUT, K::PushButton, "Clear Shortcut", 10, 109, 52, 14, false, true},
    {IDC_OS_XP, K::RadioButton, "WinXP", 100, 51, 58, 14, false, true},
    {IDC_OS_WIN7, K::RadioButton, "Win7+Android", 100, 65, 58, 14, false, true},
    {IDC_OS_GROUP, K::GroupBox, "Windows", 96, 42, 65, 55, false, true},
    {IDC_CANCEL, K::PushButton, "Cancel", 7, 246, 37, 14, false, true},
    {IDC_OPEN_USB, K::PushButton, "openUSB", 7, 204, 37, 14, false, true},
    {IDC_CLOSE_USB, K::PushButton, "closeUSB", 7, 226, 37, 14, false, false},
    {IDC_CALIBRATE, K::PushButton, "Calibrate", 7, 169, 45, 28, false, true},
    {IDC_QUIT, K::PushButton, "QUIT", 66, 169, 45, 28, false, true},
    {IDC_ROTATE_GROUP, K::GroupBox, "Screen Rotate", 199, 41, 61, 58, false, true},
    {IDC_ROTATE_0, K::RadioButton, "0", 217, 52, 25, 14, false, true},
    {IDC_ROTATE_90, K::RadioButton, "90", 201, 66, 25, 14, false, true},
    {IDC_ROTATE_180, K::RadioButton, "180", 217, 81, 25, 14, false, true},
    {IDC_ROTATE_270, K::RadioButton, "270", 235, 66, 25, 14, false, true},
    {IDC_SHORTCUT4, K::PushButton, "Shortcut-1/4", 10, 94, 52, 14, false, true},
};

}  // namespace

// The span points at static storage and stays valid for the whole run.
std::span<const ControlTemplate> MainDialogControls() {
  return kControls;
}

}  // namespace quorix
