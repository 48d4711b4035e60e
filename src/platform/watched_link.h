// A link that tells what the dialog did with it: which node it opened, whether the open worked,
// when it closed. The application's status line follows it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "device/hid_link.h"

namespace quorix {

enum class LinkState {
  NoPanel,     // nothing open: no panel attached, or it was closed
  Open,        // the panel's node is open
  OpenFailed,  // the panel is attached but its node could not be opened (no access)
  Virtual,     // the virtual panel
  Closed,      // the virtual panel, closed (close-usb)
};

class WatchedLink : public IHidLink {
 public:
  // Receives each change, on the thread that called the link (the dialog's worker).
  using Listener = std::function<void(LinkState state, const std::string& node)>;

  // virtualPanel: inner is the virtual panel, which opens as Virtual and closes as Closed.
  explicit WatchedLink(IHidLink& inner, bool virtualPanel = false)
      : m_inner(inner), m_virtual(virtualPanel) {}
  // Set before the link is first used.
  void SetListener(Listener listener) { m_listener = std::move(listener); }

  std::vector<HidInterfaceInfo> Enumerate() override { return m_inner.Enumerate(); }
  bool Open(const std::string& path) override;
  void Close() override;
  bool Write(const std::uint8_t* report, std::size_t length) override {
    return m_inner.Write(report, length);
  }
  void StartReading(ReportSink sink) override { m_inner.StartReading(std::move(sink)); }

 private:
  void Tell(LinkState state, const std::string& node);

  IHidLink& m_inner;
  bool m_virtual;
  Listener m_listener;
};

}  // namespace quorix
