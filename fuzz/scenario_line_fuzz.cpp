// Parses arbitrary lines as scenario-script directives, as quorix-replay reads them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "replay/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    quorix::replay::Directive directive;
    bool empty = false;
    std::string reason;
    quorix::replay::ParseLine(text.substr(start, end - start), directive, &empty, &reason);
    start = end + 1;
  }
  return 0;
}
