/*
 * Takes a snapshot of the variables that tell one desktop from another and has
 * ClassifyDesktopSession judge it. An unset variable stays distinct from one set to an empty
 * string, and each call reads the environment anew.
 */
#include "platform/stack/desktop_session.h"

#include <cstdlib>

namespace quorix {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

}  // namespace

SessionEnvironment CurrentSessionEnvironment() {
  return {Variable("XDG_CURRENT_DESKTOP"), Variable("XDG_SESSION_TYPE"), Variable("SWAYSOCK"),
          Variable("WAYLAND_DISPLAY"), Variable("DISPLAY")};
}

DesktopSession CurrentDesktopSession() {
  return ClassifyDesktopSession(CurrentSessionEnvironment());
}

}  // namespace quorix
