// The undo of a fine tune and of an LED setup, judged by the realistic virtual panel's memory:
// after the procedure and `restore --before` from its service record, the panel reports exactly
// what it reported before the procedure.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "app/dialog/control_ids.h"
#include "app/dialog/record_sink.h"
#include "records/record_writer.h"
#include "records/restore_plan.h"
#include "support/realistic_panel_rig.h"

namespace quorix {
namespace {

using test_support::RealisticPanelRig;

// The virtual panel's geometry file when mounted straight (docs/scenario-format.md); on the
// crooked mounting the setup stores offsets a few pixels off, which the undo puts back all the
// same.
constexpr const char* OWN_GEOMETRY = "L=4800, L'=-295, H=2850, H'=285\n";

// Keeps the records as the program writes them (a fixed time, host and screen).
class TextSink : public IRecordSink {
 public:
  bool KeepRecord(ServiceRecord& record, std::string&) override {
    record.time = "2026-12-16T14:30:05Z";
    record.host = "bench";
    record.quorixVersion = "2.07";
    record.screen = {"virtual", RealisticPanelRig::WIDTH, RealisticPanelRig::HEIGHT, 0, 0, 1.0};
    texts.push_back(WriteServiceRecord(record));
    return true;
  }
  std::vector<std::string> texts;
};

// What the panel reports of its parameters (its shadow report), from its memory.
auto Reported(const sim::PanelDevice& panel) {
  const PanelParameters& p = panel.Stored();
  return std::tuple(p.Nled_L, p.Nled_R, p.L_start, p.L_end, p.R_start, p.R_end, p.L1, p.H1,
                    p.deviceWords);
}

void FineTune(RealisticPanelRig& rig) {
  rig.dlg.OnCommand(IDC_FINE_TUNE);
  for (const double y : {15.0, 540.0, 1065.0}) {
    for (const double x : {15.0, 640.0, 1280.0, 1905.0}) {
      rig.Touch({x, y}, 51);
      rig.Lift(1);
    }
  }
}

void LedSetup(RealisticPanelRig& rig) {
  rig.dlg.OnCommand(IDC_AUTO_SET_PARA);
  rig.Lift(6);  // the references
  for (const sim::PointD corner : {sim::PointD{20, 20}, {20, 1060}, {1900, 1060}, {1900, 20}}) {
    rig.Touch(corner, 30);
    rig.Lift(2);
  }
  // The setup ends at its last corner: nothing runs any more that would refuse the restore.
  EXPECT_FALSE(rig.dlg.ProcedureRunning());
}

// Runs the procedure, checks that it changed what the panel reports, undoes it from its record,
// and checks that the panel reports what it did before.
void RunAndUndo(RealisticPanelRig& rig, TextSink& sink, void (*procedure)(RealisticPanelRig&)) {
  rig.Lift(2);
  const auto before = Reported(rig.panel);
  const std::size_t records = sink.texts.size();
  procedure(rig);
  ASSERT_EQ(sink.texts.size(), records + 1) << "the procedure kept no record";
  EXPECT_NE(Reported(rig.panel), before) << "the procedure stored nothing new";

  RestorePlan plan;
  std::string error;
  ASSERT_TRUE(ReadRestorePlan(sink.texts.back(), true, plan, error)) << error;
  const RestoreOutcome outcome = rig.dlg.Restore(plan, true);
  ASSERT_TRUE(outcome.Complete()) << RestoreError(outcome);
  rig.Lift(2);
  EXPECT_EQ(Reported(rig.panel), before);
}

TEST(UndoRoundTrip, FineTuneAndLedSetupLeaveThePanelReportingWhatItDidBefore) {
  struct Case {
    const char* name;
    std::uint64_t seed;
    std::initializer_list<const char*> settings;
  };
  const Case cases[] = {
      {"stored offsets not its own", 3, {"stored=45,26"}},
      {"noisier, other offsets", 9, {"nled=50,40", "stored=58,31", "noise=0.03"}},
      // Level and centred, as the LED setup needs, but not the mounting the file describes.
      {"crooked mounting", 7, {"keystone=0.02", "scaley=1.03", "offset=0,-20", "stored=47,30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::PanelConfig config;
    config.seed = c.seed;
    for (const char* s : c.settings) {
      ASSERT_TRUE(sim::SetPanelSetting(config, s)) << s;
    }
    RealisticPanelRig rig(config);
    rig.scratch.Write("para1.txt", OWN_GEOMETRY);
    TextSink sink;
    rig.dlg.SetRecordSink(&sink);
    {
      SCOPED_TRACE("fine tune");
      RunAndUndo(rig, sink, FineTune);
    }
    {
      SCOPED_TRACE("LED setup");
      RunAndUndo(rig, sink, LedSetup);
    }
  }
}

// Before the panel has reported anything, what it holds is not known: the record says so and
// its undo is refused, naming the value, with nothing sent.
TEST(UndoRoundTrip, LedSetupBeforeAnyReportOfThePanelCannotBeUndone) {
  sim::PanelConfig config;
  config.seed = 5;
  RealisticPanelRig rig(config);
  rig.scratch.Write("para1.txt", OWN_GEOMETRY);
  TextSink sink;
  rig.dlg.SetRecordSink(&sink);
  LedSetup(rig);
  ASSERT_EQ(sink.texts.size(), 1u);
  EXPECT_NE(sink.texts[0].find("\"L1\": null"), std::string::npos);
  EXPECT_NE(sink.texts[0].find("\"restore_before_reports\": null"), std::string::npos);
  RestorePlan plan;
  std::string error;
  EXPECT_FALSE(ReadRestorePlan(sink.texts[0], true, plan, error));
  EXPECT_NE(error.find("the panel's L1 before the LED setup is not known"), std::string::npos)
      << error;
}

}  // namespace
}  // namespace quorix
