// Which link the program talks to, and the threads that feed the dialog worker from it: the
// panel over hidapi with the udev device monitor, or the virtual panel driven by the mouse.
#pragma once

#include <memory>
#include <vector>

#include "app/dialog_worker.h"
#include "app/platform_interfaces.h"

namespace quorix {

class HidapiLink;
class UdevMonitor;
namespace sim {
class VirtualPanelLink;
}

// True when one of the interfaces is the panel's, by the dialog's own identifiers.
bool PanelPresent(const std::vector<HidInterfaceInfo>& interfaces);

class PanelConnection {
 public:
  // The panel over hidapi; the virtual panel instead when wantVirtual is set and no panel is
  // attached.
  explicit PanelConnection(bool wantVirtual);
  ~PanelConnection();
  PanelConnection(const PanelConnection&) = delete;
  PanelConnection& operator=(const PanelConnection&) = delete;

  IHidLink& Link();
  // The virtual panel, or null when the real panel's link is used.
  sim::VirtualPanelLink* VirtualPanel() const { return m_virtual.get(); }

  // Starts handing reads (and device arrivals and removals) to the worker.
  void Connect(DialogWorker& worker);
  // Stops the reader and the monitor and drops the link, so that nothing reaches the worker
  // any more. The worker must be closed first: the dialog no longer uses the link after that.
  void Disconnect();

 private:
  std::unique_ptr<HidapiLink> m_hid;
  std::unique_ptr<sim::VirtualPanelLink> m_virtual;
  std::unique_ptr<UdevMonitor> m_monitor;
};

}  // namespace quorix
