#include "platform/qt/shell/compositor_frames.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <QtGlobal>
#include <cstring>

namespace quorix {
namespace {

constexpr const char* FRAMES_VARIABLE = "QT_WAYLAND_DISABLE_WINDOWDECORATION";

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
    *static_cast<bool*>(data) = true;
  }
}

void IgnoreRemoval(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener REGISTRY_LISTENER = {NoteGlobal, IgnoreRemoval};

}  // namespace

bool CompositorDrawsFrames() {
  // A connection of its own, for one look at the compositor's globals: Qt's is not public.
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    return false;
  }
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &REGISTRY_LISTENER, &offered);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return answered && offered;
}

void LeaveFramesToTheCompositor() {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
      qEnvironmentVariableIsSet(FRAMES_VARIABLE) || !CompositorDrawsFrames()) {
    return;
  }
  // Read by Qt's Wayland plugin when the first window is shown; it draws no title bars then and
  // asks the compositor for its frames as before.
  qputenv(FRAMES_VARIABLE, "1");
#endif
}

}  // namespace quorix
