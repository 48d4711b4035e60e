// The main dialog's controls as widgets: made from the template, keyed by control id.
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <span>

class QButtonGroup;

namespace quorix {

struct DialogControls {
  std::map<int, QWidget*> byId;
  // "WinXP" (id 0) and "Win7+Android" (id 1); "Win7+Android" is checked.
  QButtonGroup* osGroup = nullptr;
};

// Creates every control of the template as a child of parent, at its place, shown, hidden,
// enabled or disabled as the template has it; the Calibrate button where initialisation puts it.
// Push buttons are left unconnected.
DialogControls CreateDialogControls(QWidget& parent);

// Sets a button's text, a group box's title or a label's text; the button grows to fit it.
void SetControlText(const std::map<int, QWidget*>& controls, int controlId, const QString& text);

// The template was laid out for a narrower font than the desktop's: each button whose text does
// not fit grows to the right, and each group box grows to keep surrounding its controls with its
// title and lines clear of them.
void WidenToFitText(const std::map<int, QWidget*>& controls);

// The maintenance buttons that the dialog hides at start: 1008, 1011, 1020, 1021, 1025, 1026,
// 1027, 1028.
std::span<const int> MaintenanceControlIds();

// Shows and enables the maintenance buttons at their template places, except "Shortcut-1/4"
// (1028), whose template place is that of "Shortcut-1/8" (1026): it goes one row below
// "Clear Shortcut" (1027), as wide as 1026.
void ShowMaintenanceControls(const std::map<int, QWidget*>& controls);

// The sensor view's button (not a control of the template): in the right-hand column of a
// client area `clientWidth` wide, level with "Auto Set Para", as wide as its text needs, clear
// of every control of the template that --service or a procedure shows.
void PlaceSensorViewButton(QWidget& button, int clientWidth);

}  // namespace quorix
