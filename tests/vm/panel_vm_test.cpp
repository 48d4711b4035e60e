// The real device path with a panel on USB: the virtual panel runs as the firmware of a composite
// USB HID gadget (its touch interface first, its vendor interface second), and the application's
// own HidapiLink, UdevMonitor, DialogWorker and Dialog talk to it through usbhid, hidraw,
// hidapi and udev. Runs as root inside the test VM (tests/vm/run_in_vm.sh, ctest label "vm");
// anywhere else every test is skipped.
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/dialog/control_ids.h"
#include "base/report_format.h"
#include "device/output_report.h"
#include "gadget_panel.h"
#include "panel_app.h"
#include "platform/hidapi_link.h"
#include "touch_evdev.h"
#include "touch_libinput.h"

namespace quorix::vm {
namespace {

using namespace std::chrono_literals;

class PanelOnUsb : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string problem = GadgetSupportProblem();
    if (!problem.empty()) {
      GTEST_SKIP() << "needs the test VM (tests/vm/run_in_vm.sh): " << problem;
    }
  }
};

// The last of `count` input reports read from a hidraw node, report ID first; empty when the node
// gave fewer within a second each.
std::vector<std::uint8_t> ReadHidraw(const std::string& node, int count) {
  const int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  std::vector<std::uint8_t> report(64);
  for (int k = 0; k < count && fd >= 0; ++k) {
    pollfd readable{fd, POLLIN, 0};
    const ssize_t length =
        poll(&readable, 1, 1000) == 1 ? read(fd, report.data(), 64) : ssize_t{-1};
    if (length <= 0) {
      report.clear();
      break;
    }
    report.resize(static_cast<std::size_t>(length));
  }
  if (fd >= 0) {
    close(fd);
  }
  return fd >= 0 ? report : std::vector<std::uint8_t>{};
}

// Whether udev gave the node the "uaccess" tag, which lets the user at the seat open it, as
// `udevadm info` shows it once udev has handled the node's events.
bool UdevTagsForSeatUser(const std::string& node) {
  const std::string command =
      "udevadm settle --timeout=10 && udevadm info --query=property --name=" + node;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return false;
  }
  std::string properties;
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) {
    properties += chunk.data();
  }
  pclose(pipe);
  std::istringstream lines(properties);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("TAGS=", 0) == 0 && line.find(":uaccess:") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Where the panel sees a point of the 1920 x 1080 screen (panel units): the same mapping as the
// golden transcripts' touches, so the same frames and the same coefficients come out.
Point PanelPointOfScreen(Point screen) {
  return {300 + screen.x * 4200 / 1920, 300 + screen.y * 2400 / 1080};
}

// The reports a golden transcript shows the dialog sending ("send <65 bytes in hex> ok").
std::vector<std::array<std::uint8_t, REPORT_SIZE>> SentInTranscript(const std::string& path) {
  std::vector<std::array<std::uint8_t, REPORT_SIZE>> sent;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string verb, hex;
    words >> verb >> hex;
    if (verb != "send" || hex.size() != 2 * REPORT_SIZE) {
      continue;
    }
    std::array<std::uint8_t, REPORT_SIZE> report{};
    for (std::size_t k = 0; k < REPORT_SIZE; ++k) {
      report[k] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * k, 2), nullptr, 16));
    }
    sent.push_back(report);
  }
  return sent;
}

// The link's calls from `fromCall` on, one a line ("open /dev/hidraw1 ok", "write 01 00 failed").
std::string CallsText(const std::vector<LinkCall>& calls, std::size_t fromCall) {
  std::ostringstream text;
  for (std::size_t k = fromCall; k < calls.size(); ++k) {
    const LinkCall& c = calls[k];
    static const char* const kinds[] = {"enumerate", "open", "close", "write"};
    text << kinds[static_cast<int>(c.kind)] << ' ' << c.path;
    if (c.kind == LinkCall::Kind::Write) {
      text << int{c.code} << ' ' << int{c.type};
    }
    text << (c.result ? " ok\n" : " failed\n");
  }
  return text.str();
}

bool OpenedAt(const FakeLink& link, const std::string& path, std::size_t fromCall = 0) {
  const std::vector<LinkCall> calls = link.Calls();
  return std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(std::min(fromCall, calls.size())),
                     calls.end(), [&](const LinkCall& c) {
                       return c.kind == LinkCall::Kind::Open && c.result && c.path == path;
                     });
}

// --- Identifiers: which devices the dialog opens, and which nodes udev opens to the seat ------

TEST_F(PanelOnUsb, IdentifiersDecideWhatIsOpenedAndWhatTheUdevRuleTags) {
  struct Case {
    GadgetIdentity id;
    bool panel;   // the dialog opens it
    bool tagged;  // packaging/70-quorix-panel.rules matches vendor and product
  };
  const Case cases[] = {
      {{0x1737, 0x1129, 0x0100}, true, true},   {{0x29B6, 0xF222, 0x0100}, true, true},
      {{0x29B6, 0x1129, 0x0100}, true, true},   // each identifier may come from either set
      {{0x1737, 0x1129, 0x0200}, false, true},  // another release of the same product
      {{0x1737, 0x1234, 0x0100}, false, false},
  };
  for (const Case& c : cases) {
    char name[64];
    std::snprintf(name, sizeof name, "%04x:%04x release %04x", c.id.vendorId, c.id.productId,
                  c.id.release);
    SCOPED_TRACE(name);
    GadgetPanel gadget(c.id);
    ASSERT_TRUE(gadget.Plug()) << gadget.Error();
    HidInterfaceInfo info;
    HidInterfaceInfo touch;
    ASSERT_TRUE(WaitForInterface(c.id, info, &touch));
    // As on a real panel, the touch interface comes first.
    HidapiLink probe;
    EXPECT_EQ(GadgetInterfaces(probe, c.id).front().path, touch.path);
    EXPECT_EQ(info.versionNumber, c.id.release);  // bcdDevice, read from the USB parent
    EXPECT_EQ(info.path.rfind("/dev/hidraw", 0), 0u) << info.path;
    EXPECT_EQ(UdevTagsForSeatUser(info.path), c.tagged);

    PanelApp app;
    ASSERT_TRUE(app.Monitoring());
    // The dialog's start ends by showing the Calibrate button.
    ASSERT_TRUE(WaitUntil([&] { return app.host.Events().Has("show 1007"); }));
    if (c.panel) {
      // The vendor interface, never the touch interface.
      EXPECT_TRUE(OpenedAt(app.link(), info.path));
      EXPECT_FALSE(OpenedAt(app.link(), touch.path));
      EXPECT_TRUE(app.host.Events().Has("disable 1009"));
      // The stream reaches the dialog.
      EXPECT_TRUE(WaitUntil([&] { return app.worker().EventsHandled() >= 20; }));
    } else {
      std::this_thread::sleep_for(300ms);
      EXPECT_EQ(app.link().Count(LinkCall::Kind::Open), 0u);
    }
  }
}

// --- The stack check: what the system applies on top of the touch interface ----------------

// Runs `quorix-ctl check`: its exit status, its output in *out.
int RunStackCheck(std::string& out) {
  out.clear();
  FILE* pipe = popen("udevadm settle --timeout=10; " QUORIX_CTL " check 2>&1", "r");
  if (pipe == nullptr) {
    return -1;
  }
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) {
    out += chunk.data();
  }
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The calibration matrix an administrator may have left for the panel: a udev rule that sets it
// on the input devices of the panel's identifiers, planted for as long as the object lives.
class PlantedMatrixRule {
 public:
  static constexpr const char* PATH = "/etc/udev/rules.d/99-touch-matrix.rules";
  static constexpr const char* MATRIX = "1.02 0 -0.01 0 0.98 0.01";
  static constexpr double ROW[2][3] = {{1.02, 0, -0.01}, {0, 0.98, 0.01}};

  PlantedMatrixRule() {
    std::ofstream(PATH) << "ACTION==\"add|change\", SUBSYSTEM==\"input\", KERNEL==\"event*\", "
                           "ATTRS{idVendor}==\"1737\", ATTRS{idProduct}==\"1129\", "
                           "ENV{LIBINPUT_CALIBRATION_MATRIX}=\""
                        << MATRIX << "\"\n";
    m_loaded = std::system("udevadm control --reload") == 0;
  }
  ~PlantedMatrixRule() {
    std::remove(PATH);
    std::system("udevadm control --reload");
  }
  PlantedMatrixRule(const PlantedMatrixRule&) = delete;
  PlantedMatrixRule& operator=(const PlantedMatrixRule&) = delete;

  bool Loaded() const { return m_loaded; }

 private:
  bool m_loaded = false;
};

TEST_F(PanelOnUsb, StackCheckNamesACalibrationMatrixThatAUdevRuleSetsOnTheTouchInterface) {
  std::string out;
  EXPECT_EQ(RunStackCheck(out), 2) << out;  // no panel
  EXPECT_NE(out.find("no panel is attached"), std::string::npos) << out;

  for (const bool planted : {false, true}) {
    SCOPED_TRACE(planted ? "with the rule" : "without the rule");
    std::optional<PlantedMatrixRule> rule;
    if (planted) {
      ASSERT_TRUE(rule.emplace().Loaded());
    }
    GadgetPanel gadget(GadgetIdentity{});
    ASSERT_TRUE(gadget.Plug()) << gadget.Error();
    HidInterfaceInfo info;
    HidInterfaceInfo touch;
    ASSERT_TRUE(WaitForInterface(GadgetIdentity{}, info, &touch));
    ASSERT_TRUE(WaitUntil([&] { return !EvdevNodesOf(touch.path).empty(); }));
    const int status = RunStackCheck(out);
    if (planted) {
      std::printf("quorix-ctl check:\n%s", out.c_str());
      EXPECT_EQ(status, 1) << out;
      EXPECT_NE(out.find(std::string("LIBINPUT_CALIBRATION_MATRIX=\"") + PlantedMatrixRule::MATRIX +
                         "\" on " + EvdevNodesOf(touch.path).front()),
                std::string::npos)
          << out;
      EXPECT_NE(out.find(std::string("set in: udev rule ") + PlantedMatrixRule::PATH),
                std::string::npos)
          << out;
    } else {
      EXPECT_EQ(status, 0) << out;
      EXPECT_NE(out.find("Nothing is applied"), std::string::npos) << out;
    }
  }
}

// --- The link alone: reads and writes as the dialog sees them -------------------------------

TEST_F(PanelOnUsb, ReadsArriveAsFullReportsWithReportIdZeroAndWritesLoseIt) {
  GadgetPanel gadget(GadgetIdentity{});
  gadget.SetStreaming(false);
  ASSERT_TRUE(gadget.Plug()) << gadget.Error();
  HidInterfaceInfo info;
  ASSERT_TRUE(WaitForInterface(GadgetIdentity{}, info));

  std::mutex lock;
  std::vector<std::vector<std::uint8_t>> reads;
  auto owned = std::make_unique<HidapiLink>();
  HidapiLink& link = *owned;
  ASSERT_TRUE(link.Open(info.path));
  link.StartReading([&](const std::uint8_t* data, std::size_t length) {
    std::lock_guard<std::mutex> held(lock);
    reads.emplace_back(data, data + length);
  });
  std::vector<GadgetReport> sent(3);
  for (std::size_t k = 0; k < sent.size(); ++k) {
    for (std::size_t i = 0; i < GADGET_REPORT_LENGTH; ++i) {
      sent[k][i] = static_cast<std::uint8_t>(0xF1 + 7 * k + 3 * i);
    }
    ASSERT_TRUE(gadget.Send(sent[k], 5s)) << "report " << k;
  }
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard<std::mutex> held(lock);
    return reads.size() >= sent.size();
  }));
  {
    std::lock_guard<std::mutex> held(lock);
    ASSERT_EQ(reads.size(), sent.size());
    for (std::size_t k = 0; k < sent.size(); ++k) {
      ASSERT_EQ(reads[k].size(), REPORT_SIZE) << "report " << k;
      EXPECT_EQ(reads[k][0], 0) << "report " << k;
      EXPECT_TRUE(std::equal(sent[k].begin(), sent[k].end(), reads[k].begin() + 1)) << k;
    }
  }

  std::array<std::uint8_t, REPORT_SIZE> out{};
  for (std::size_t i = 1; i < out.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(i);
  }
  out[1] = 0x01;  // touch output off
  out[2] = 0x00;
  ASSERT_TRUE(link.Write(out.data(), out.size()));
  ASSERT_TRUE(WaitUntil([&] { return !gadget.Received().empty(); }));
  const std::vector<GadgetReport> received = gadget.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_TRUE(std::equal(received[0].begin(), received[0].end(), out.begin() + 1));
  EXPECT_FALSE(gadget.TouchOutputOn());

  // A link whose panel sends nothing for a while still closes: its reader lets the owner in.
  std::this_thread::sleep_for(100ms);
  FinishOrAbort("closing an idle link", 5s, [&] { owned.reset(); });
}

// --- A whole calibration by touches on the panel ---------------------------------------------

class DialogOnUsb : public PanelOnUsb {
 protected:
  void SetUp() override {
    PanelOnUsb::SetUp();
    if (IsSkipped()) {
      return;
    }
    gadget = std::make_unique<GadgetPanel>(GadgetIdentity{});
    ASSERT_TRUE(gadget->Plug()) << gadget->Error();
    ASSERT_TRUE(WaitForInterface(GadgetIdentity{}, info, &touch));
    app = std::make_unique<PanelApp>();
    ASSERT_TRUE(app->Monitoring());
    ASSERT_TRUE(WaitUntil([&] { return OpenedAt(app->link(), info.path); }));
  }

  void TearDown() override {
    FinishOrAbort("stopping the application", 10s, [&] { app.reset(); });
  }

  PaintState Now() { return app->worker().Snapshot(); }

  // Starts the nine-point run as the user does: Calibrate, answered Yes, then Set System.
  void StartNinePointRun() {
    app->worker().PostCommand(IDC_CALIBRATE);
    app->worker().PostCommand(IDC_SET_SYSTEM);
    ASSERT_TRUE(WaitUntil([&] {
      const PaintState s = Now();
      return s.ninePointCollecting == 1 && s.pointIndex == 0;
    }));
  }

  // The finger on target k of the run, where the screen shows it.
  void TouchTarget(int k) {
    gadget->Touch(PanelPointOfScreen(Now().calibrationTargets[static_cast<std::size_t>(k)]));
  }

  // Writes one command to the panel's vendor interface, as the dialog would.
  void Command(OutputCommand command, std::uint8_t osMode = 0) {
    std::array<std::uint8_t, REPORT_SIZE> report{};
    OutputPayload payload;
    payload.osMode = osMode;
    BuildOutputReport(command.code, command.type, payload, report);
    const std::size_t received = gadget->Received().size();
    HidapiLink link;
    ASSERT_TRUE(link.Open(info.path));
    ASSERT_TRUE(link.Write(report.data(), report.size()));
    ASSERT_TRUE(WaitUntil([&] { return gadget->Received().size() > received; }));
  }

  // The finger held on each target, read from the device as slots or as ABS_X / ABS_Y: the
  // mean distance from the target in screen pixels (the device's range spread over the
  // 1920 x 1080 screen); -1 when a touch did not arrive or did not end.
  double MeanErrorOnEvdev(EvdevDevice& device, bool slots, std::span<const Point> targets) {
    const int maxX = device.Maximum(slots ? ABS_MT_POSITION_X : ABS_X);
    const int maxY = device.Maximum(slots ? ABS_MT_POSITION_Y : ABS_Y);
    double sum = 0;
    for (const Point& target : targets) {
      device.Drain();
      gadget->Touch(PanelPointOfScreen(target));
      const std::optional<EvdevTouch> at = device.TouchAfter(150ms, slots);
      gadget->Lift();
      if (!at || device.TouchAfter(60ms, slots)) {
        ADD_FAILURE() << device.Node() << ": the touch at " << target.x << ", " << target.y
                      << (at ? " did not end" : " did not arrive");
        return -1;
      }
      const double x = at->x * 1920.0 / (maxX + 1);
      const double y = at->y * 1080.0 / (maxY + 1);
      sum += std::hypot(x - target.x, y - target.y);
    }
    const double mean = sum / static_cast<double>(targets.size());
    std::printf("%s (%s): mean distance from the targets %.2f px\n", device.Node().c_str(),
                slots ? "slots" : "ABS_X/ABS_Y", mean);
    return mean;
  }

  // After the run the kernel's HID drivers give the system the calibrated touches: in mode 1 as
  // slots of a multi-touch device, in mode 0 as ABS_X / ABS_Y with BTN_TOUCH and no slots;
  // nothing while the touch output is off.
  void CalibratedTouchesReachEvdev(std::span<const Point> targets) {
    std::vector<std::unique_ptr<EvdevDevice>> devices;
    for (const std::string& node : EvdevNodesOf(touch.path)) {
      devices.push_back(std::make_unique<EvdevDevice>(node));
      ASSERT_TRUE(devices.back()->Ok()) << node;
    }
    auto found = [&](auto pred) {
      const auto d =
          std::find_if(devices.begin(), devices.end(), [&](auto& p) { return pred(*p); });
      return d != devices.end() ? d->get() : nullptr;
    };
    EvdevDevice* const multiTouch = found([](EvdevDevice& d) { return d.MultiTouch(); });
    ASSERT_NE(multiTouch, nullptr) << "no multi-touch input device for " << touch.path;
    EXPECT_LT(MeanErrorOnEvdev(*multiTouch, true, targets), 3.0) << multiTouch->Node();
    // The single touch: an input device of its own, or the multi-touch one.
    EvdevDevice* single = found([&](EvdevDevice& d) {
      return &d != multiTouch && d.Has(EV_ABS, ABS_X) && d.Has(EV_KEY, BTN_TOUCH);
    });
    single = single != nullptr ? single : multiTouch;
    ASSERT_TRUE(single->Has(EV_ABS, ABS_X) && single->Has(EV_KEY, BTN_TOUCH)) << single->Node();

    // Touch output off: the finger goes nowhere.
    Command(CMD_TOUCH_OUTPUT_OFF);
    for (auto& d : devices) {
      d->Drain();
    }
    gadget->Touch(PanelPointOfScreen(targets[4]));
    std::this_thread::sleep_for(150ms);
    gadget->Lift();
    for (auto& d : devices) {
      EXPECT_EQ(d->CountEvents(0ms), 0) << d->Node();
    }
    Command(CMD_TOUCH_OUTPUT_ON);

    // "WinXP" (mode 0): the single touch, and no contacts in slots.
    Command(CMD_STORE_OS_MODE, 0);
    multiTouch->Drain();
    const int slotEvents = multiTouch->MultiTouchEvents();
    EXPECT_LT(MeanErrorOnEvdev(*single, false, targets), 3.0) << single->Node();
    multiTouch->Drain();
    EXPECT_EQ(multiTouch->MultiTouchEvents(), slotEvents);
  }

  // One finger held on each target, read at once from the multi-touch device's evdev node and
  // through libinput (a context of its own, so libinput takes the udev properties the device
  // has now), both in pixels of the 1920 x 1080 screen.
  struct TwoReadings {
    std::vector<ScreenPosition> evdev;
    std::vector<ScreenPosition> libinput;
  };
  TwoReadings ReadThroughLibinput(std::span<const Point> targets) {
    TwoReadings read;
    const std::vector<std::string> nodes = EvdevNodesOf(touch.path);
    const auto node = std::find_if(nodes.begin(), nodes.end(), [](const std::string& n) {
      return EvdevDevice(n).MultiTouch();
    });
    if (node == nodes.end()) {
      ADD_FAILURE() << "no multi-touch input device for " << touch.path;
      return read;
    }
    EvdevDevice device(*node);
    LibinputTouches libinput(nodes, 1920, 1080);
    // The multi-touch device, and the single touch's device where it has one of its own.
    EXPECT_GE(libinput.TouchDevices(), 1) << "libinput takes none of " << nodes.size();
    const int maxX = device.Maximum(ABS_MT_POSITION_X);
    const int maxY = device.Maximum(ABS_MT_POSITION_Y);
    for (const Point& target : targets) {
      device.Drain();
      libinput.Drain();
      gadget->Touch(PanelPointOfScreen(target));
      // libinput first: it takes events late by more than a few milliseconds for a client bug.
      const std::optional<ScreenPosition> down = libinput.TouchDown(150ms);
      const std::optional<EvdevTouch> at = device.TouchAfter(100ms, true);
      gadget->Lift();
      if (!at || !down || !libinput.TouchUp(150ms)) {
        ADD_FAILURE() << "the touch at " << target.x << ", " << target.y << " did not "
                      << (!at     ? "reach evdev"
                          : !down ? "reach libinput"
                                  : "end in libinput");
        return {};
      }
      read.evdev.push_back({at->x * 1920.0 / (maxX + 1), at->y * 1080.0 / (maxY + 1)});
      read.libinput.push_back(*down);
    }
    return read;
  }

  // After the run, libinput, the client of every desktop, gives the same touches at the same
  // places as evdev and the targets; with a calibration matrix that a udev rule sets on the
  // touch interface they move as the matrix says, and the stack check names the rule.
  void CalibratedTouchesReachLibinput(std::span<const Point> targets) {
    Command(CMD_STORE_OS_MODE, 1);  // the multi-touch digitizer again
    auto mean = [](const std::vector<ScreenPosition>& a, auto&& b) {
      double sum = 0;
      for (std::size_t k = 0; k < a.size(); ++k) {
        const ScreenPosition to = b(k);
        sum += std::hypot(a[k].x - to.x, a[k].y - to.y);
      }
      return a.empty() ? -1.0 : sum / static_cast<double>(a.size());
    };
    const TwoReadings plain = ReadThroughLibinput(targets);
    ASSERT_EQ(plain.libinput.size(), targets.size());
    const double fromEvdev = mean(plain.libinput, [&](std::size_t k) { return plain.evdev[k]; });
    const double fromTargets = mean(plain.libinput, [&](std::size_t k) {
      return ScreenPosition{double(targets[k].x), double(targets[k].y)};
    });
    std::printf("libinput: mean distance from evdev %.2f px, from the targets %.2f px\n", fromEvdev,
                fromTargets);
    EXPECT_LT(fromEvdev, 3.0);
    EXPECT_LT(fromTargets, 3.0);

    PlantedMatrixRule rule;
    ASSERT_TRUE(rule.Loaded());
    ASSERT_EQ(std::system("udevadm trigger --action=change --subsystem-match=input && "
                          "udevadm settle --timeout=10"),
              0);
    const TwoReadings moved = ReadThroughLibinput(targets);
    ASSERT_EQ(moved.libinput.size(), targets.size());
    // libinput's matrix works on coordinates normalised to the device's range.
    const auto& m = PlantedMatrixRule::ROW;
    const double asTheMatrixSays = mean(moved.libinput, [&](std::size_t k) {
      const double x = moved.evdev[k].x / 1920;
      const double y = moved.evdev[k].y / 1080;
      return ScreenPosition{(m[0][0] * x + m[0][1] * y + m[0][2]) * 1920,
                            (m[1][0] * x + m[1][1] * y + m[1][2]) * 1080};
    });
    const double shift = mean(moved.libinput, [&](std::size_t k) { return moved.evdev[k]; });
    std::printf(
        "libinput with %s: moved %.2f px on average, %.2f px from where the matrix "
        "puts them\n",
        PlantedMatrixRule::MATRIX, shift, asTheMatrixSays);
    EXPECT_LT(asTheMatrixSays, 2.0);  // libinput applies it to whole device units
    EXPECT_GT(shift, 5.0);
    std::string out;
    EXPECT_EQ(RunStackCheck(out), 1) << out;
    EXPECT_NE(out.find(std::string("set in: udev rule ") + PlantedMatrixRule::PATH),
              std::string::npos)
        << out;
  }

  std::unique_ptr<GadgetPanel> gadget;
  HidInterfaceInfo info;
  HidInterfaceInfo touch;
  std::unique_ptr<PanelApp> app;
};

TEST_F(DialogOnUsb, NinePointRunByTouchesHeldAtTheTargetsStoresTheTranscriptsCoefficients) {
  StartNinePointRun();
  const auto targets = Now().calibrationTargets;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE("target " + std::to_string(k));
    TouchTarget(k);
    ASSERT_TRUE(WaitUntil([&] {
      const PaintState s = Now();
      return s.pointIndex == k && s.pointTaken == 1;
    }));
    gadget->Lift();
    ASSERT_TRUE(WaitUntil([&] { return Now().pointIndex == k + 1; }));
  }
  TouchTarget(8);
  ASSERT_TRUE(WaitUntil([&] { return app->host.HasMessage("Calibration complete"); }, 20s));
  gadget->Lift();
  EXPECT_FALSE(app->host.HasMessage("Calibration failed"));
  app->Stop();  // the dialog's end switches the touch output on once more

  // The panel received what the transcript of the same run shows the dialog sending, report
  // for report: the system mode, touch output off twice, the three coefficient stores, touch
  // output on twice, and once more at the end.
  const auto transcript = SentInTranscript(QUORIX_NINE_POINT_TRANSCRIPT);
  ASSERT_EQ(transcript.size(), 9u) << QUORIX_NINE_POINT_TRANSCRIPT;
  ASSERT_TRUE(WaitUntil([&] { return gadget->Received().size() >= transcript.size(); }));
  const std::vector<GadgetReport> received = gadget->Received();
  ASSERT_EQ(received.size(), transcript.size());
  for (std::size_t k = 0; k < received.size(); ++k) {
    EXPECT_EQ(transcript[k][0], 0) << "report " << k;
    EXPECT_TRUE(std::equal(received[k].begin(), received[k].end(), transcript[k].begin() + 1))
        << "report " << k << ": " << int{received[k][0]} << " " << int{received[k][1]};
  }
  // What the panel keeps: the system mode and exactly the three coefficient sets.
  std::vector<std::uint8_t> storedTypes;
  for (const GadgetReport& r : gadget->Stored()) {
    storedTypes.push_back(r[1]);
  }
  EXPECT_EQ(storedTypes, (std::vector<std::uint8_t>{0x05, 0x00, 0x01, 0x10}));
  EXPECT_TRUE(gadget->TouchOutputOn());

  // The touch interface now gives the system the calibrated touch: a finger on a target comes
  // out at the target, carried into the output range 0 .. 1919 x 0 .. 1079, as one contact of the
  // multi-touch digitizer ("Win7+Android" was chosen). The first reads may be older.
  const Point target = targets[4];
  gadget->Touch(PanelPointOfScreen(target));
  const std::vector<std::uint8_t> r = ReadHidraw(touch.path, 3);
  gadget->Lift();
  ASSERT_EQ(r.size(), sim::DIGITIZER_REPORT_LENGTH) << "no touch report from " << touch.path;
  EXPECT_EQ(r[0], sim::TOUCH_REPORT_DIGITIZER);
  EXPECT_EQ(r[1], 1) << "tip switch";
  EXPECT_EQ(r[sim::DIGITIZER_REPORT_LENGTH - 1], 1) << "contact count";
  EXPECT_NEAR(r[3] | r[4] << 8, target.x * 1919 / 1920, 2);
  EXPECT_NEAR(r[5] | r[6] << 8, target.y * 1079 / 1080, 2);

  CalibratedTouchesReachEvdev(std::span<const Point>(targets.data(), 9));
  CalibratedTouchesReachLibinput(std::span<const Point>(targets.data(), 9));
}

// --- Pulled out in the middle of a run, and plugged in again ---------------------------------

TEST_F(DialogOnUsb, UnpluggedMidRunIsClosedRefusesWritesAndReopensWhenPluggedAgain) {
  StartNinePointRun();
  TouchTarget(0);
  ASSERT_TRUE(WaitUntil([&] { return Now().pointTaken == 1; }));

  // Pulled out while the finger is down and reports stream.
  ASSERT_TRUE(gadget->Unplug());
  const std::size_t callsAtUnplug = app->link().Calls().size();
  const std::size_t logAtUnplug = app->host.Events().Size();
  ASSERT_TRUE(WaitUntil([&] { return app->host.Events().Has("enable 1009", logAtUnplug); }))
      << "the removal was not handled";
  EXPECT_GT(app->link().Count(LinkCall::Kind::Close), 0u);

  // The dialog still answers; nothing it writes now counts as accepted.
  app->worker().PostCommand(IDC_TOUCH_OUTPUT);
  app->worker().PostCommand(IDC_SET_SYSTEM);
  ASSERT_TRUE(WaitUntil([&] { return app->host.HasMessage("Set Fail!", logAtUnplug); }));
  std::vector<LinkCall> calls = app->link().Calls();
  int writesAfter = 0;
  for (std::size_t k = callsAtUnplug; k < calls.size(); ++k) {
    if (calls[k].kind == LinkCall::Kind::Write) {
      ++writesAfter;
      EXPECT_FALSE(calls[k].result) << "write " << int{calls[k].code} << " " << int{calls[k].type};
    }
  }
  // The run ends with the panel's removal (its touch output switched on), then Touch Output and
  // Set System.
  EXPECT_EQ(writesAfter, 3);
  EXPECT_TRUE(app->host.HasMessage("TP communication fail!", logAtUnplug));

  // Plugged in again: the arrival opens it, reports flow and writes reach the panel.
  const std::size_t callsAtPlug = app->link().Calls().size();
  const std::size_t logAtPlug = app->host.Events().Size();
  ASSERT_TRUE(gadget->Plug()) << gadget->Error();
  HidInterfaceInfo again;
  ASSERT_TRUE(WaitForInterface(GadgetIdentity{}, again));
  ASSERT_TRUE(WaitUntil([&] { return OpenedAt(app->link(), again.path, callsAtPlug); }));
  // The dialog disables Open USB once the opening has returned: a moment after the link's call.
  EXPECT_TRUE(WaitUntil([&] { return app->host.Events().Has("disable 1009", logAtPlug); }));
  const std::uint64_t handled = app->worker().EventsHandled();
  EXPECT_TRUE(WaitUntil([&] { return app->worker().EventsHandled() >= handled + 20; }));
  const std::size_t receivedBefore = gadget->Received().size();
  app->worker().PostCommand(IDC_TOUCH_OUTPUT);
  ASSERT_TRUE(WaitUntil([&] { return gadget->Received().size() > receivedBefore; }));
  const GadgetReport toggle = gadget->Received().back();
  EXPECT_EQ(toggle[0], 0x01);
  EXPECT_EQ(toggle[1], 0x00);
  EXPECT_FALSE(gadget->TouchOutputOn());
  // The link records the write when it returns, which may be after the gadget has read it.
  const auto writtenSincePlug = [&] {
    calls = app->link().Calls();
    return std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(callsAtPlug), calls.end(),
                       [](const LinkCall& c) { return c.kind == LinkCall::Kind::Write; });
  };
  EXPECT_TRUE(WaitUntil(writtenSincePlug));
  const auto lastWrite = std::find_if(calls.rbegin(), calls.rend(), [](const LinkCall& c) {
    return c.kind == LinkCall::Kind::Write;
  });
  ASSERT_NE(lastWrite, calls.rend());
  EXPECT_TRUE(lastWrite->result) << "the link's calls since the panel was plugged in again:\n"
                                 << CallsText(calls, callsAtPlug);
}

}  // namespace
}  // namespace quorix::vm
