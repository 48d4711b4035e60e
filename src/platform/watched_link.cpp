/*
 * Passes opening and closing on to the inner link first and reports afterwards, so the listener
 * hears the outcome; without a listener nothing is reported.
 */
#include "platform/watched_link.h"

namespace quorix {

bool WatchedLink::Open(const std::string& path) {
  const bool opened = m_inner.Open(path);
  if (!opened) {
    Tell(LinkState::OpenFailed, path);
  } else {
    Tell(m_virtual ? LinkState::Virtual : LinkState::Open, path);
  }
  return opened;
}

void WatchedLink::Close() {
  m_inner.Close();
  Tell(m_virtual ? LinkState::Closed : LinkState::NoPanel, {});
}

void WatchedLink::Tell(LinkState state, const std::string& node) {
  if (m_listener) {
    m_listener(state, node);
  }
}

}  // namespace quorix
