// The panel link over hidapi (hidraw backend): enumeration, open, write, and a reader thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/hid_link.h"

namespace quorix {

class HidapiLink : public IHidLink {
 public:
  HidapiLink();
  ~HidapiLink() override;  // stops the reader and closes the device
  HidapiLink(const HidapiLink&) = delete;
  HidapiLink& operator=(const HidapiLink&) = delete;

  std::vector<HidInterfaceInfo> Enumerate() override;
  bool Open(const std::string& path) override;
  std::string OpenError() const override;
  void Close() override;
  bool Write(const std::uint8_t* report, std::size_t length) override;

  // Starts the reader thread: while an interface is open it reads reports and hands each to
  // sink as a 65-byte report (report ID byte first); while none is open it waits.
  void StartReading(ReportSink sink) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace quorix
