// Reads arbitrary text as a service record. What the reader accepts must write back into text that
// it accepts again and that writes back the same: a record that a restore reads is the record
// that was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/record_reader.h"
#include "records/record_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quorix::ServiceRecord record;
  std::string error;
  if (!quorix::ReadServiceRecord(text, record, error)) {
    if (error.empty()) {
      std::abort();  // a refusal always says why
    }
    return 0;
  }
  const std::string written = quorix::WriteServiceRecord(record);
  quorix::ServiceRecord again;
  if (!quorix::ReadServiceRecord(written, again, error) ||
      quorix::WriteServiceRecord(again) != written) {
    std::abort();
  }
  return 0;
}
