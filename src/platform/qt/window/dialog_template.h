// The controls of the main dialog as its template creates them, in template order.
#pragma once

#include <span>

namespace quorix {

enum class ControlKind { PushButton, RadioButton, GroupBox, StaticText };

struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;
  // Position and size in dialog units.
  int x;
  int y;
  int width;
  int height;
  bool visible;
  bool enabled;
};

// The template's client area in dialog units.
inline constexpr int MAIN_DIALOG_WIDTH_DU = 498;
inline constexpr int MAIN_DIALOG_HEIGHT_DU = 318;

std::span<const ControlTemplate> MainDialogControls();

}  // namespace quorix
