/*
 * Works out from environment values which desktop is running and whether it is on X11. The X11
 * answer comes first because it also names the kind when no known desktop matches.
 */
#include "stack/desktop_session.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace quorix {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
  // hence the unsigned parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// True when the colon-separated list names `name` (lower case) as one of its entries.
bool ListNames(const std::optional<std::string>& list, std::string_view name) {
  if (!list) {
    return false;
  }
  const std::string lower = Lower(*list);
  std::string_view rest = lower;
  while (true) {
    const std::size_t colon = rest.find(':');
    // Whole entries are compared: "ubuntu:GNOME" names gnome, "gnome-classic" does not. Without a
    // colon, substr takes the rest, so the last entry is tested too.
    if (rest.substr(0, colon) == name) {
      return true;
    }
    if (colon == std::string_view::npos) {
      return false;
    }
    rest.remove_prefix(colon + 1);
  }
}

bool NonEmpty(const std::optional<std::string>& value) {
  return value && !value->empty();
}

}  // namespace

DesktopSession ClassifyDesktopSession(const SessionEnvironment& environment) {
  DesktopSession session;
  // A session type that is set outweighs the display variables; an empty one counts as unset.
  if (NonEmpty(environment.sessionType)) {
    session.onX11 = Lower(*environment.sessionType) == "x11";
  } else {
    session.onX11 = NonEmpty(environment.display) && !NonEmpty(environment.waylandDisplay);
  }
  if (ListNames(environment.currentDesktop, "gnome")) {
    session.kind = DesktopKind::Gnome;
  } else if (ListNames(environment.currentDesktop, "kde")) {
    session.kind = DesktopKind::Kde;
  } else if (ListNames(environment.currentDesktop, "sway") || NonEmpty(environment.swaySocket)) {
    // The socket alone is enough here, but a list naming gnome or kde has already won.
    session.kind = DesktopKind::Sway;
  } else if (ListNames(environment.currentDesktop, "weston")) {
    session.kind = DesktopKind::Weston;
  } else {
    session.kind = session.onX11 ? DesktopKind::X11 : DesktopKind::Other;
  }
  return session;
}

std::string DesktopKindName(DesktopKind kind) {
  switch (kind) {
    case DesktopKind::X11:
      return "X11";
    case DesktopKind::Gnome:
      return "GNOME";
    case DesktopKind::Kde:
      return "KDE";
    case DesktopKind::Sway:
      return "sway";
    case DesktopKind::Weston:
      return "weston";
    case DesktopKind::Other:
      // Leaves the switch so that the final return also covers values outside the enumerators.
      break;
  }
  return "other";
}

}  // namespace quorix
