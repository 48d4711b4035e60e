// Which link the program talks to, and the threads that feed the dialog worker from it: the
// panel over hidapi with the udev device monitor, or the virtual panel driven by the mouse. The
// link reports what the dialog opened, for the window's status line.
#pragma once

#include <memory>
#include <vector>

#include "app/dialog/dialog_host.h"
#include "app/worker/dialog_worker.h"
#include "platform/watched_link.h"

namespace quorix {

class HidapiLink;
class SensorViewTap;
class UdevMonitor;
namespace sim {
class VirtualPanelLink;
}

// True when one of the interfaces is the panel's, by the dialog's own identifiers.
bool PanelPresent(const std::vector<HidInterfaceInfo>& interfaces);

enum class PanelChoice {
  Panel,              // the panel over hidapi, attached now or later
  Virtual,            // the virtual panel, whatever is attached
  VirtualWhenAbsent,  // the panel when one is attached at start, the virtual panel otherwise
};

class PanelConnection {
 public:
  explicit PanelConnection(PanelChoice choice);
  ~PanelConnection();
  PanelConnection(const PanelConnection&) = delete;
  PanelConnection& operator=(const PanelConnection&) = delete;

  IHidLink& Link();
  // Receives what the dialog does with the panel's link (the virtual panel's too); set before the
  // dialog starts.
  void SetListener(WatchedLink::Listener listener);
  // The state before the dialog has touched the link: Virtual or NoPanel.
  LinkState InitialState() const { return m_virtual ? LinkState::Virtual : LinkState::NoPanel; }
  // The virtual panel, or null when the real panel's link is used.
  sim::VirtualPanelLink* VirtualPanel() const { return m_virtual.get(); }

  // Starts handing reads (and device arrivals and removals) to the worker, and each read to the
  // sensor view's tap as well when one is given (it must outlive the connection).
  void Connect(DialogWorker& worker, SensorViewTap* tap = nullptr);
  // Stops the reader and the monitor and drops the link, so that nothing reaches the worker
  // any more. The worker must be closed first: the dialog no longer uses the link after that.
  void Disconnect();

 private:
  std::unique_ptr<HidapiLink> m_hid;
  std::unique_ptr<WatchedLink> m_watched;
  std::unique_ptr<sim::VirtualPanelLink> m_virtual;
  std::unique_ptr<UdevMonitor> m_monitor;
};

}  // namespace quorix
