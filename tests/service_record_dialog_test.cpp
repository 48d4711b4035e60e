// Every procedure that stores something in the panel hands one service record to the dialog's
// record sink: the reports exactly as sent, which of them put the result back, and which put back
// the state before.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/dialog/control_ids.h"
#include "device/output_report.h"
#include "support/dialog_harness.h"
#include "support/scratch_directory.h"

namespace quorix {
namespace {

using test_support::CurrentDirectory;
using test_support::DialogHarness;
using test_support::ScratchDirectory;

// Keeps every record; refuses them with a reason when told to.
class KeepingSink : public IRecordSink {
 public:
  bool KeepRecord(ServiceRecord& record, std::string& error) override {
    records.push_back(record);
    if (!failure.empty()) {
      error = failure;
      return false;
    }
    return true;
  }
  std::vector<ServiceRecord> records;
  std::string failure;
};

// Where the panel sees a screen target of a 1920 x 1080 screen (panel units).
constexpr Point PanelPoint(int sx, int sy) {
  return {300 + sx * 4200 / 1920, 300 + sy * 2400 / 1080};
}

void RunNinePoint(DialogHarness& h) {
  h.host.osChoice = 1;
  h.dlg.OnCommand(IDC_SET_SYSTEM);
  const int xs[] = {40, 960, 1880, 1880, 960, 40, 40, 960, 1880};
  const int ys[] = {40, 40, 40, 540, 540, 540, 1040, 1040, 1040};
  for (int k = 0; k < 9; ++k) {
    h.Tap(PanelPoint(xs[k], ys[k]));
  }
}

void RunFineTune(DialogHarness& h) {
  h.dlg.OnCommand(IDC_FINE_TUNE);
  const int columns[] = {15, 640, 1280, 1905};
  const int rows[] = {15, 540, 1065};
  for (int k = 0; k < 12; ++k) {
    h.Tap(PanelPoint(columns[k % 4], rows[k / 4]));
  }
}

void RunLedSetup(DialogHarness& h) {
  h.Lift();  // the panel reports its parameters before the setup starts
  h.dlg.OnCommand(IDC_AUTO_SET_PARA);
  DialogTestPeer::PutLedSetupAt(h.dlg, LedStep::RightTop);
  h.st.g_panel.refPixel_R = 470;  // where the left top corner was seen
  // The near sensors see the two top corners as mirror images under the offsets 49 and 28 that
  // the file gives.
  h.st.m_led.leftTopNear = {true, 256, 312};
  for (int k = 0; k < 51; ++k) {
    h.st.m_shadowLeft = {80, 90};
    h.st.m_shadowRight = {299, 243};
    DialogTestPeer::LedProcedureStep(h.dlg);
  }
}

void RunShortcut8(DialogHarness& h) {
  h.dlg.OnCommand(IDC_SHORTCUT8);
  const Point corners[] = {{1000, 500},  {2000, 500},  {2000, 1000}, {1000, 1000},
                           {3000, 1500}, {4000, 1500}, {4000, 2500}, {3000, 2500}};
  for (const Point& p : corners) {
    h.Tap(p);
  }
}

void RunClearShortcut(DialogHarness& h) {
  h.dlg.OnCommand(IDC_CLEAR_SHORTCUT);
}

struct ProcedureCase {
  const char* name;
  std::function<void(DialogHarness&)> run;
  RecordProcedure procedure;
  std::vector<std::uint8_t> storeTypes;  // the store reports, in order
  bool keepsBefore;                      // parameters and the reports of the earlier state
};

const ProcedureCase kProcedures[] = {
    {"nine-point", RunNinePoint, RecordProcedure::NinePoint, {0x05, 0x00, 0x01, 0x10}, false},
    {"fine tune", RunFineTune, RecordProcedure::FineTune, {0x02}, true},
    {"LED setup", RunLedSetup, RecordProcedure::LedSetup, {0x06, 0x02}, true},
    {"shortcut areas", RunShortcut8, RecordProcedure::ShortcutAreas, {0x14, 0x15}, false},
    {"clear shortcut", RunClearShortcut, RecordProcedure::ClearShortcut, {0x14, 0x15}, false},
};

TEST(DialogServiceRecord, EachStoringProcedureHandsOverOneRecordOfWhatItSent) {
  for (const ProcedureCase& c : kProcedures) {
    SCOPED_TRACE(c.name);
    ScratchDirectory scratch;
    scratch.Write("para1.txt", "L=4800,L'=100,H=2850,H'=160\n");
    CurrentDirectory cwd(scratch.Path());
    DialogHarness h;
    KeepingSink sink;
    h.dlg.SetRecordSink(&sink);
    const std::size_t before = h.link.Written().size();
    c.run(h);

    ASSERT_EQ(sink.records.size(), 1u);
    const ServiceRecord& r = sink.records[0];
    EXPECT_EQ(r.procedure, c.procedure);
    EXPECT_EQ(r.panel.node, h.st.g_devicePath);
    // Every report the procedure wrote up to its store reports, exactly, all accepted.
    const auto& written = h.link.Written();
    ASSERT_LE(before + r.reports.size(), written.size());
    for (std::size_t k = 0; k < r.reports.size(); ++k) {
      EXPECT_TRUE(std::equal(r.reports[k].bytes.begin(), r.reports[k].bytes.end(),
                             written[before + k].begin()))
          << k;
      EXPECT_TRUE(r.reports[k].accepted);
    }
    std::vector<std::uint8_t> stored;
    for (const OutputBytes& report : r.restoreReports) {
      EXPECT_EQ(report[1], COMMAND_STORE);
      stored.push_back(report[2]);
    }
    EXPECT_EQ(stored, c.storeTypes);
    EXPECT_EQ(r.parametersBefore.has_value(), c.keepsBefore);
    EXPECT_EQ(r.restoreBeforeReports.has_value(), c.keepsBefore);
    if (c.keepsBefore) {
      // The same store reports, built from the parameters the panel reported before the
      // procedure, each reference pixel its base plus the offset the panel reported.
      PanelParameters start = h.panel;
      start.refPixel_L = start.ledBase_L + start.Nled_L;
      start.refPixel_R = start.ledBase_R + start.Nled_R;
      ASSERT_EQ(r.restoreBeforeReports->size(), c.storeTypes.size());
      for (std::size_t k = 0; k < c.storeTypes.size(); ++k) {
        OutputBytes expected{};
        BuildOutputReport(COMMAND_STORE, c.storeTypes[k], OutputPayload{.panel = &start}, expected);
        EXPECT_EQ((*r.restoreBeforeReports)[k], expected) << k;
      }
      if (c.procedure == RecordProcedure::LedSetup) {
        EXPECT_NE(r.parametersBefore, r.parametersAfter);
      }
    }
  }
}

TEST(DialogServiceRecord, NinePointRecordHoldsTheRunAndARefusalIsKeptButNotRestored) {
  DialogHarness h;
  KeepingSink sink;
  h.dlg.SetRecordSink(&sink);
  h.link.Refuse(0xF0, 0x01);
  RunNinePoint(h);

  ASSERT_EQ(sink.records.size(), 1u);
  const ServiceRecord& r = sink.records[0];
  EXPECT_EQ(r.systemMode, 1);
  ASSERT_EQ(r.targets.size(), 9u);
  ASSERT_EQ(r.measured.size(), 9u);
  EXPECT_EQ(r.targets[8], (RecordPoint{static_cast<double>(h.st.g_calibrationTargets[8].x),
                                       static_cast<double>(h.st.g_calibrationTargets[8].y)}));
  EXPECT_EQ(r.measured[4].x, h.st.m_ninePoint.measured[4].x);
  EXPECT_EQ(r.coefficients, h.st.m_quadCoef);
  int refused = 0;
  for (const SentReport& s : r.reports) {
    refused += s.accepted ? 0 : 1;
  }
  EXPECT_EQ(refused, 1);
  // The OS mode and the first set reached the panel; the refused report and those after it not.
  ASSERT_EQ(r.restoreReports.size(), 2u);
  EXPECT_EQ(r.restoreReports[1][2], STORE_QUADRANTS_0_2);
}

TEST(DialogServiceRecord, SinkFailureIsSaidAndTheRunStillEndsAsStored) {
  const struct {
    Language language;
    const char* start;
  } cases[] = {{Language::English, "The service record could not be written: disk full."},
               {Language::SimplifiedChinese, "无法写入服务记录：disk full。"},
               {Language::TraditionalChinese, "無法寫入服務紀錄：disk full。"}};
  for (const auto& c : cases) {
    DialogHarness h;
    h.st.m_language = c.language;
    KeepingSink sink;
    sink.failure = "disk full";
    h.dlg.SetRecordSink(&sink);
    RunClearShortcut(h);
    ASSERT_EQ(sink.records.size(), 1u);
    const auto messages = h.Entries({"message"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.start), std::string::npos) << messages[0];
    EXPECT_EQ(h.Entries({"send"}).size(), 2u);  // both clearing reports, nothing else
  }
}

}  // namespace
}  // namespace quorix
