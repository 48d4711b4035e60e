// Drives the whole dialog with a byte stream that mixes input reports, commands, question
// answers, arrivals and removals of the panel, and refused writes. Every procedure can be reached:
// the reports decide what the sensors see.
//
// Input layout, repeated until the data runs out: one operation byte, then its arguments.
//   0  a 65-byte report (the next 65 bytes)      4  the panel removed
//   1  a command (next byte picks the id)        5  writes refused from now on / accepted again
//   2  later questions answered No / Yes         6  a read of N bytes (next byte N, then N bytes)
//   3  the panel arrives                         7  a shadow report of the next 64 bytes
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/dialog/control_ids.h"
#include "app/dialog/dialog.h"
#include "app/dialog/dialog_test_peer.h"
#include "support/fake_host.h"
#include "support/fake_link.h"

namespace {

using namespace quorix;

constexpr int kCommands[] = {IDC_CALIBRATE,      IDC_SET_SYSTEM,   IDC_NINE_POINT_STEP,
                             IDC_TOUCH_OUTPUT,   IDC_DISPLAY_PARA, IDC_AUTO_SET_PARA,
                             IDC_FINE_TUNE,      IDC_SHORTCUT8,    IDC_SHORTCUT4,
                             IDC_CLEAR_SHORTCUT, IDC_OPEN_USB,     IDC_CLOSE_USB,
                             IDC_QUIT,           IDM_ABOUT,        0};

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

// The fine tune appends to "finetune.txt" and the LED setup reads "para1.txt" in the current
// directory: run in a directory of our own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("quorix-dialog-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test_support::FakeLink link;
  test_support::FakeHost host;
  Dialog dlg(link, host);
  dlg.OnInitDialog();
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  std::array<std::uint8_t, 256> read{};
  while (at < size) {
    switch (next() % 8) {
      case 0:
      case 7: {
        const bool shadow = data[at - 1] % 8 == 7;
        read.fill(0);
        read[1] = shadow ? SHADOW_REPORT_KIND : 0;
        for (std::size_t k = shadow ? 2 : 0; k < REPORT_SIZE; ++k) {
          read[k] = next();
        }
        dlg.OnInputReport(read.data(), REPORT_SIZE);
        break;
      }
      case 1:
        dlg.OnCommand(kCommands[next() % std::size(kCommands)]);
        break;
      case 2:
        host.answerYes = !host.answerYes;
        break;
      case 3:
        dlg.OnDeviceChange(DeviceChangeEvent::Arrival, "hid-0");
        break;
      case 4:
        dlg.OnDeviceChange(DeviceChangeEvent::RemoveComplete, "hid-0");
        break;
      case 5:
        link.refuseAll = !link.refuseAll;
        break;
      case 6: {
        const std::size_t length = next() % read.size();
        for (std::size_t k = 0; k < length; ++k) {
          read[k] = next();
        }
        dlg.OnInputReport(read.data(), length);
        break;
      }
    }
  }
  const DialogState& state = DialogTestPeer::State(dlg);
  // At most one procedure collects touches at a time.
  Check((state.m_ninePoint.state == NinePointState::Collecting ? 1 : 0) +
            (state.m_fineTune.state == FineTuneState::Collecting ? 1 : 0) +
            (state.m_shortcut.state == ShortcutState::Collecting ? 1 : 0) <=
        1);
  Check(state.m_touchCount >= 0 && state.m_touchCount <= 2);
  dlg.OnDestroy();
  Check(!link.IsOpen());
  return 0;
}
