// The link to the panel: its HID interfaces, the reports written to it, the reads handed on from
// it, and the changes of the devices present. The hidapi link, the virtual panel and the test and
// replay links all implement it; the dialog speaks to the panel only through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "device/hid_interface.h"

namespace quorix {

// Called on the link's reader thread with one read: data holds length bytes (65 for a complete
// report). Must not block for long.
using ReportSink = std::function<void(const std::uint8_t* data, std::size_t length)>;

// What the system says about a device that came or went.
enum class DeviceChangeEvent { Arrival, RemoveComplete, Other };

class IHidLink {
 public:
  virtual ~IHidLink() = default;
  // Present HID interfaces, in enumeration order.
  virtual std::vector<HidInterfaceInfo> Enumerate() = 0;
  // Opens the interface at path for reading and writing. Returns false when it could not be
  // opened; the panel then stays closed.
  virtual bool Open(const std::string& path) = 0;
  // The system's reason why the last Open failed (for example "Permission denied").
  virtual std::string OpenError() const { return {}; }
  // Closes whatever is open; harmless when nothing is.
  virtual void Close() = 0;
  // Writes one 65-byte output report. Returns true when the link accepted it.
  virtual bool Write(const std::uint8_t* report, std::size_t length) = 0;
  // Starts handing every read to sink, on a thread of the link's own: while an interface is open
  // it reads, while none is it waits. A second call does nothing. A link that is fed by its
  // caller (a script, a test) keeps this default and never reads by itself.
  virtual void StartReading(ReportSink sink) { (void)sink; }
};

}  // namespace quorix
