#include "platform/hidapi_link.h"

#include <hidapi/hidapi.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "base/report_format.h"
#include "platform/hidraw_descriptor.h"

namespace quorix {
namespace {

// A read waits this long for a report before the reader lets others at the device.
constexpr int READ_TIMEOUT_MS = 20;
// After a failed read (the panel is being unplugged) the reader pauses before trying again.
constexpr std::chrono::milliseconds READ_ERROR_PAUSE{20};
// Large enough for any hidraw report, so that an over-long report shows its true length.
constexpr std::size_t READ_BUFFER_SIZE = 4096;
// A device without numbered reports sends the report without its ID byte.
constexpr std::size_t UNNUMBERED_REPORT_SIZE = REPORT_SIZE - 1;

// hidapi keeps a process-wide error string that hid_init, hid_exit, hid_enumerate and
// hid_open_path all rewrite: those calls take this lock. hid_init runs when the first link is
// made, hid_exit when the last one goes.
// hidapi's wide-character text as UTF-8.
std::string Utf8(const wchar_t* text) {
  std::string out;
  for (; text != nullptr && *text != L'\0'; ++text) {
    const auto c = static_cast<std::uint32_t>(*text);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::mutex& LibraryLock() {
  static std::mutex lock;
  return lock;
}
int g_libraryUsers = 0;

}  // namespace

struct HidapiLink::Impl {
  // Guards device and stopping, and is held through every hidapi call on the device: hidapi
  // rewrites the device's error string in both hid_read_timeout and hid_write, so the two may
  // not run at the same time. The reader holds it for at most one read timeout.
  std::mutex lock;
  // Wakes the reader: a device opened, a caller done with the device, stopping.
  std::condition_variable wake;
  hid_device* device = nullptr;
  bool stopping = false;
  bool reading = false;
  // Callers (Open, Close, Write) waiting for the device: the reader lets them in first.
  std::atomic<int> waiting{0};
  std::thread reader;
  // The system's reason for the last failed open.
  mutable std::mutex openErrorLock;
  std::string openError;

  // The device lock for a caller other than the reader; the reader waits while anyone holds or
  // wants it, so that a steady stream of reports cannot keep a write out.
  class Turn {
   public:
    explicit Turn(Impl& impl) : m_impl(impl) {
      m_impl.waiting.fetch_add(1);
      m_impl.lock.lock();
      m_impl.waiting.fetch_sub(1);
    }
    ~Turn() {
      m_impl.lock.unlock();
      m_impl.wake.notify_all();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    Impl& m_impl;
  };

  void CloseDevice() {
    if (device != nullptr) {
      hid_close(device);
      device = nullptr;
    }
  }

  void Read(const ReportSink& sink);
};

void HidapiLink::Impl::Read(const ReportSink& sink) {
  // Byte 0 stays 0: the report ID in front of a report read without one.
  std::array<std::uint8_t, 1 + READ_BUFFER_SIZE> buffer{};
  std::uint8_t* const read = buffer.data() + 1;

  std::unique_lock<std::mutex> held(lock);
  for (;;) {
    wake.wait(held, [this] { return stopping || (device != nullptr && waiting.load() == 0); });
    if (stopping) {
      return;
    }
    const int length = hid_read_timeout(device, read, READ_BUFFER_SIZE, READ_TIMEOUT_MS);
    if (length < 0) {
      // The removal notification closes the device; until then do not spin on it.
      wake.wait_for(held, READ_ERROR_PAUSE, [this] { return stopping; });
      continue;
    }
    if (length == 0) {
      continue;
    }
    held.unlock();
    const auto size = static_cast<std::size_t>(length);
    if (size == UNNUMBERED_REPORT_SIZE) {
      sink(buffer.data(), REPORT_SIZE);
    } else {
      sink(read, size);
    }
    held.lock();
  }
}

HidapiLink::HidapiLink() : m_impl(std::make_unique<Impl>()) {
  std::lock_guard<std::mutex> library(LibraryLock());
  if (g_libraryUsers++ == 0) {
    hid_init();
  }
}

HidapiLink::~HidapiLink() {
  {
    // A turn like any caller's: while no report arrives the reader keeps the lock from one
    // read to the next and only lets go for someone waiting.
    Impl::Turn turn(*m_impl);
    m_impl->stopping = true;
  }
  if (m_impl->reader.joinable()) {
    m_impl->reader.join();
  }
  {
    std::lock_guard<std::mutex> held(m_impl->lock);
    m_impl->CloseDevice();
  }
  std::lock_guard<std::mutex> library(LibraryLock());
  if (--g_libraryUsers == 0) {
    hid_exit();
  }
}

std::vector<HidInterfaceInfo> HidapiLink::Enumerate() {
  std::vector<HidInterfaceInfo> interfaces;
  std::lock_guard<std::mutex> library(LibraryLock());
  hid_device_info* const list = hid_enumerate(0, 0);
  // hidapi lists an interface once per top-level usage; the link offers each path once.
  std::unordered_set<std::string> seen;
  for (const hid_device_info* info = list; info != nullptr; info = info->next) {
    if (info->path == nullptr || !seen.insert(info->path).second) {
      continue;
    }
    // hidapi 0.13 gives no descriptor; the kernel's copy tells a panel's interfaces apart.
    interfaces.push_back(HidInterfaceInfo{info->vendor_id, info->product_id, info->release_number,
                                          info->path, HidrawReportDescriptor(info->path),
                                          Utf8(info->serial_number)});
  }
  hid_free_enumeration(list);
  return interfaces;
}

bool HidapiLink::Open(const std::string& path) {
  Impl::Turn turn(*m_impl);
  m_impl->CloseDevice();
  std::lock_guard<std::mutex> library(LibraryLock());
  errno = 0;
  m_impl->device = hid_open_path(path.c_str());
  if (m_impl->device == nullptr) {
    const int error = errno;
    // hidapi's own words name the path and the system's reason; errno is the fallback.
    std::string reason = Utf8(hid_error(nullptr));
    if (reason.empty() || reason == "Success") {
      reason = error != 0 ? std::strerror(error) : "unknown error";
    }
    std::lock_guard<std::mutex> lock(m_impl->openErrorLock);
    m_impl->openError = std::move(reason);
  }
  return m_impl->device != nullptr;
}

std::string HidapiLink::OpenError() const {
  std::lock_guard<std::mutex> lock(m_impl->openErrorLock);
  return m_impl->openError;
}

void HidapiLink::Close() {
  Impl::Turn turn(*m_impl);
  m_impl->CloseDevice();
}

bool HidapiLink::Write(const std::uint8_t* report, std::size_t length) {
  if (report == nullptr || length == 0) {
    return false;
  }
  Impl::Turn turn(*m_impl);
  if (m_impl->device == nullptr) {
    return false;
  }
  return hid_write(m_impl->device, report, length) >= 0;
}

void HidapiLink::StartReading(ReportSink sink) {
  Impl::Turn turn(*m_impl);
  if (m_impl->reading) {
    return;
  }
  m_impl->reading = true;
  m_impl->reader = std::thread([impl = m_impl.get(), sink = std::move(sink)] { impl->Read(sink); });
}

}  // namespace quorix
