/*
 * Picks the hidapi link or the virtual one at construction, wraps it in a WatchedLink and passes
 * its reports to the worker and the optional tap. Only the hidapi link gets a udev monitor.
 * Disconnect leaves m_watched null, so Link, SetListener and Connect must not be called after it.
 */
#include "platform/panel_connection.h"

#include <cstdio>
#include <utility>

#include "app/dialog/dialog.h"
#include "app/sensor_view/sensor_view_tap.h"
#include "platform/hidapi_link.h"
#include "platform/udev_monitor.h"
#include "sim/virtual_link.h"

namespace quorix {

bool PanelPresent(const std::vector<HidInterfaceInfo>& interfaces) {
  const DeviceIdentifiers ids;
  for (const HidInterfaceInfo& info : interfaces) {
    if (IsPanelInterface(ids, info)) {
      return true;
    }
  }
  return false;
}

PanelConnection::PanelConnection(PanelChoice choice) {
  if (choice != PanelChoice::Virtual) {
    m_hid = std::make_unique<HidapiLink>();
  }
  // For Virtual m_hid is null, but the first test fails and it is not dereferenced.
  if (choice == PanelChoice::VirtualWhenAbsent && !PanelPresent(m_hid->Enumerate())) {
    m_hid.reset();
  }
  if (m_hid) {
    m_watched = std::make_unique<WatchedLink>(*m_hid);
  } else {
    m_virtual = std::make_unique<sim::VirtualPanelLink>();
    m_watched = std::make_unique<WatchedLink>(*m_virtual, true);
  }
}

// Left to reverse declaration order, m_virtual would go before the m_watched built on it.
PanelConnection::~PanelConnection() {
  Disconnect();
}

IHidLink& PanelConnection::Link() {
  return *m_watched;
}

void PanelConnection::SetListener(WatchedLink::Listener listener) {
  m_watched->SetListener(std::move(listener));
}

void PanelConnection::Connect(DialogWorker& worker, SensorViewTap* tap) {
  // Holds worker by reference and tap by pointer, so both must live until Disconnect.
  auto sink = [&worker, tap](const std::uint8_t* data, std::size_t length) {
    worker.PostReport(data, length);
    if (tap != nullptr) {
      tap->Feed(data, length);
    }
  };
  m_watched->StartReading(sink);
  if (m_virtual) {
    return;
  }
  m_monitor = std::make_unique<UdevMonitor>();
  const bool watching =
      m_monitor->Start([&worker](DeviceChangeEvent event, const std::string& devnode) {
        worker.PostDeviceChange(event, devnode);
      });
  // Not fatal: reading has already started and goes on.
  if (!watching) {
    std::fprintf(stderr, "quorix: no device notifications (udev unavailable)\n");
  }
}

void PanelConnection::Disconnect() {
  m_monitor.reset();
  m_watched.reset();
  m_hid.reset();
  m_virtual.reset();
}

}  // namespace quorix
