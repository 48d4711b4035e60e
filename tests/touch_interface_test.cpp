// The panel's touch interface: the reports its descriptor announces, frame by frame, in both
// system modes, and what the realistic virtual panel sends through it for a finger on it.
#include "sim/touch_interface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "device/output_report.h"
#include "sim/panel_device.h"

namespace quorix::sim {
namespace {

// One contact as a report carries it.
struct Contact {
  bool tip = false;
  int id = 0;
  int x = 0;
  int y = 0;
  friend bool operator==(const Contact&, const Contact&) = default;
};

int Word(std::span<const std::uint8_t> r, std::size_t at) {
  return r[at] | r[at + 1] << 8;
}

// The contacts of a digitizer report (as many as its contact count) or of a pointer report.
std::vector<Contact> Decode(std::span<const std::uint8_t> r) {
  std::vector<Contact> out;
  if (r.size() == DIGITIZER_REPORT_LENGTH && r[0] == TOUCH_REPORT_DIGITIZER) {
    for (std::size_t k = 0; k < r[DIGITIZER_REPORT_LENGTH - 1] && k < TOUCH_MAX_CONTACTS; ++k) {
      const std::size_t at = 1 + 6 * k;
      EXPECT_EQ(r[at] & 0xFE, 0) << "padding beside the tip switch";
      out.push_back({(r[at] & 1) == 1, r[at + 1], Word(r, at + 2), Word(r, at + 4)});
    }
  } else if (r.size() == POINTER_REPORT_LENGTH && r[0] == TOUCH_REPORT_POINTER) {
    EXPECT_EQ(r[1] & 0xFE, 0) << "padding beside the tip switch";
    out.push_back({(r[1] & 1) == 1, 0, Word(r, 2), Word(r, 4)});
  } else {
    ADD_FAILURE() << "a report of " << r.size() << " bytes with ID " << int{r.empty() ? 0 : r[0]};
  }
  return out;
}

TEST(TouchInterfaceTest, ReportsCarryTheContactsInTheOutputRange) {
  const TouchContact a{0, true, {100.5, 1079.4}};
  const TouchContact b{1, true, {1919.6, -3.0}};
  const TouchContact lifted{1, false, {500.0, NAN}};
  struct Case {
    const char* what;
    std::uint8_t mode;
    std::vector<TouchContact> contacts;
    std::vector<Contact> expected;
  };
  const Case cases[] = {
      {"one finger", 1, {a}, {{true, 0, 101, 1079}}},
      {"two fingers, held within the range", 1, {a, b}, {{true, 0, 101, 1079}, {true, 1, 1919, 0}}},
      {"a finger lifting beside one held",
       1,
       {a, lifted},
       {{true, 0, 101, 1079}, {false, 1, 500, 0}}},
      {"a third contact is not sent", 1, {a, b, a}, {{true, 0, 101, 1079}, {true, 1, 1919, 0}}},
      {"the pointer follows the first finger down", 0, {lifted, b}, {{true, 0, 1919, 0}}},
      {"the pointer lifting", 0, {lifted}, {{false, 0, 500, 0}}},
  };
  for (const Case& c : cases) {
    TouchReport report;
    EncodeTouchReport(c.mode, c.contacts, report);
    EXPECT_EQ(Decode(report.Bytes()), c.expected) << c.what;
  }
  TouchReport none;
  none.length = 5;
  EncodeTouchReport(1, {}, none);
  EXPECT_EQ(none.length, 0u);
}

TEST(TouchInterfaceTest, FingersAreReportedWhileDownOnceMoreWhenLiftedAndNotWhileOutputIsOff) {
  PanelMemory memory;
  TouchReporter reporter;
  TouchReport r;
  const std::array<PointD, 2> two{PointD{10, 20}, PointD{30, 40}};
  auto frame = [&](std::size_t fingers) {
    reporter.Next(memory, std::span<const PointD>(two.data(), fingers), r);
    return r.length == 0 ? std::vector<Contact>{} : Decode(r.Bytes());
  };
  EXPECT_TRUE(frame(0).empty());
  EXPECT_EQ(frame(2), (std::vector<Contact>{{true, 0, 10, 20}, {true, 1, 30, 40}}));
  EXPECT_EQ(frame(1), (std::vector<Contact>{{true, 0, 10, 20}, {false, 1, 30, 40}}));
  EXPECT_EQ(frame(0), (std::vector<Contact>{{false, 0, 10, 20}}));
  EXPECT_TRUE(frame(0).empty());

  memory.osMode = 0;
  EXPECT_EQ(frame(2), (std::vector<Contact>{{true, 0, 10, 20}}));
  EXPECT_EQ(frame(0), (std::vector<Contact>{{false, 0, 10, 20}}));

  // Switched off under a finger: its end is told once, then nothing.
  memory.osMode = 1;
  EXPECT_EQ(frame(1).size(), 1u);
  memory.touchOutputOn = false;
  EXPECT_EQ(frame(1), (std::vector<Contact>{{false, 0, 10, 20}}));
  EXPECT_TRUE(frame(1).empty());
  EXPECT_TRUE(frame(0).empty()) << "no lift is told for a finger never reported";
}

// A straight-mounted panel that has seen `touches` for a few frames.
TouchReport AfterFrames(PanelDevice& device, std::span<const PointD> touches) {
  std::vector<Report> reports;
  device.SetScreenTouches(touches, 1920, 1080);
  for (int k = 0; k < 4; ++k) {
    device.NextFrame(reports);
  }
  return device.TouchInterfaceReport();
}

std::array<std::uint8_t, REPORT_SIZE> Command(OutputCommand command, std::uint8_t osMode = 0) {
  std::array<std::uint8_t, REPORT_SIZE> report{};
  OutputPayload payload;
  payload.osMode = osMode;
  BuildOutputReport(command.code, command.type, payload, report);
  return report;
}

TEST(TouchInterfaceTest, TheRealisticPanelReportsWhereItsStoredMappingsPutTheFinger) {
  PanelDevice device{PanelConfig{}};
  const PointD finger{480, 810};
  // Where the panel's mappings put the finger, in the output range (Probe gives screen pixels).
  const TouchOutput probe = device.Probe(finger.x, finger.y, 1920, 1080);
  ASSERT_EQ(probe.state, OutputState::Reported);
  const double outX = probe.screen.x * OUTPUT_MAX_X / 1920;
  const double outY = probe.screen.y * OUTPUT_MAX_Y / 1080;

  const std::vector<Contact> touched = Decode(AfterFrames(device, {&finger, 1}).Bytes());
  ASSERT_EQ(touched.size(), 1u);
  EXPECT_TRUE(touched[0].tip);
  // One frame's sensor noise apart from the probe's.
  EXPECT_NEAR(touched[0].x, outX, 3);
  EXPECT_NEAR(touched[0].y, outY, 3);
  // Straight and uncalibrated, the panel is still near the finger.
  EXPECT_NEAR(touched[0].x, finger.x, 40);
  EXPECT_NEAR(touched[0].y, finger.y, 40);

  const std::array<PointD, 2> two{PointD{400, 300}, PointD{1500, 700}};
  EXPECT_EQ(Decode(AfterFrames(device, two).Bytes()).size(), 2u);

  const auto xp = Command(CMD_STORE_OS_MODE, 0);
  device.Receive(xp.data(), xp.size());
  const std::vector<Contact> pointer = Decode(AfterFrames(device, {&finger, 1}).Bytes());
  ASSERT_EQ(pointer.size(), 1u);
  EXPECT_NEAR(pointer[0].x, outX, 3);

  const auto off = Command(CMD_TOUCH_OUTPUT_OFF);
  device.Receive(off.data(), off.size());
  EXPECT_EQ(AfterFrames(device, {&finger, 1}).length, 0u);
  const auto on = Command(CMD_TOUCH_OUTPUT_ON);
  device.Receive(on.data(), on.size());
  EXPECT_EQ(AfterFrames(device, {&finger, 1}).length, POINTER_REPORT_LENGTH);
  EXPECT_EQ(AfterFrames(device, {}).length, 0u) << "lifted: one report, then nothing";
}

}  // namespace
}  // namespace quorix::sim
