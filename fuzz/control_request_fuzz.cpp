// Reads arbitrary bytes as a request line of quorix-ctl's control socket: either no command, or
// one of the dialog's command ids.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/control/control_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view request(reinterpret_cast<const char*>(data), size);
  if (const auto id = quorix::ParseControlRequest(request); id && (*id < 0 || *id > 0xFFFF)) {
    std::abort();
  }
  return 0;
}
