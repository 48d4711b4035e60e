// Faults at every step of every procedure: for each n, the panel refuses the n-th write, or is
// unplugged before the n-th report, through a whole nine-point run, a fine tune, an LED setup and
// a shortcut run (the golden scenarios drive them). Whatever the fault, the program ends every
// procedure it started, shows the message the procedure gives for that fault, never leaves the
// target display up, switches the touch output back on when it ends with the panel there, writes
// nothing after the panel is gone, and appends only whole records to the fine-tune log.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dialog/control_ids.h"
#include "support/dialog_harness.h"
#include "support/scratch_directory.h"

namespace quorix {
namespace {

using test_support::CurrentDirectory;
using test_support::DialogHarness;
using test_support::Log;
using test_support::ScratchDirectory;

namespace fs = std::filesystem;

const fs::path kGolden = QUORIX_GOLDEN_DIR;

// One step of a scenario: a command, an input report, or the answer to later questions.
struct Step {
  enum Kind { Command, Report, Answer } kind;
  int value = 0;  // command id, or 1 for "yes"
  sim::Report report{};
};

std::vector<Step> ReadScenario(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Step> steps;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    int times = 1;
    if (!(words >> word)) {
      continue;
    }
    if (word == "repeat") {
      words >> times >> word;
    }
    if (word == "command") {
      int id = 0;
      words >> id;
      steps.push_back({Step::Command, id, {}});
    } else if (word == "answer") {
      words >> word;
      steps.push_back({Step::Answer, word == "yes" ? 1 : 0, {}});
    } else if (word == "report") {
      std::string hex;
      for (std::string part; words >> part;) {
        hex += part;
      }
      Step step{Step::Report, 0, {}};
      for (std::size_t k = 0; k < step.report.size() && 2 * k + 1 < hex.size(); ++k) {
        step.report[k] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * k, 2), nullptr, 16));
      }
      steps.insert(steps.end(), static_cast<std::size_t>(times), step);
    } else if (word != "langid" && word != "trace" && word != "dump" && word != "close") {
      ADD_FAILURE() << file << ": unexpected directive " << word;
    }
  }
  return steps;
}

struct Procedure {
  const char* name;
  const char* scenario;  // tests/golden/NAME.scn, with NAME.files/ copied beside the program
  // The messages shown when the n-th write (from 1) is refused (each the beginning of the
  // message); a write past the list, or no fault, gives `clean`.
  std::vector<Log> byRefusedWrite;
  Log clean;
};

const char* const kCommFail = "message none TP communication fail!";
const char* const kCommFailError = "message error TP communication fail!";

std::vector<Procedure> Procedures() {
  const Log calibrated{"message information Calibration complete"};
  const Log tuned{"message information Fine Turn Completed"};
  const Log nothing{};
  return {
      // Set System (0xF0,0x05), start (0x01,0x00), touch output off (0x01,0x00), the three
      // coefficient reports, touch output on, the normal window, the end.
      {"nine-point run",
       "nine_point_english",
       {{"message none Set Fail!"},
        {kCommFail},
        calibrated,
        {kCommFailError},
        {kCommFailError},
        {kCommFailError}},
       calibrated},
      // Start (0x01,0x00), touch output off, the reference pixels (0xF0,0x02), the normal
      // window, the end.
      {"fine tune", "fine_tune_accepted", {{kCommFail}, tuned, {kCommFailError}}, tuned},
      // Parameter mode (0x02,0x00), the geometry, the reference pixels, parameter mode off, touch
      // output off at the end of the setup, the end. Display Para follows the run.
      {"LED setup", "led_setup", {}, {"message none L_start:"}},
      // Start, touch output off, both areas, Clear Shortcut's two reports, the end.
      {"shortcut run", "shortcut_areas", {{kCommFail}}, nothing},
  };
}

// What a row of the table saw.
struct FaultRun {
  Log log;
  DialogState state;
  std::string fineTuneLog;
};

// Runs the procedure's scenario; refuses write `refuseWrite` (0: none) or removes the panel
// before report `removeBefore` (0: never); ends the program.
FaultRun RunWithFault(const Procedure& p, const std::vector<Step>& steps, int refuseWrite,
                      int removeBefore) {
  ScratchDirectory scratch;
  const fs::path files = kGolden / (std::string(p.scenario) + ".files");
  if (fs::exists(files)) {
    fs::copy(files, scratch.Path(), fs::copy_options::recursive);
  }
  CurrentDirectory cd(scratch.Path());
  DialogHarness h;
  h.link.refuseWrite = refuseWrite;
  int reports = 0;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Command:
        h.dlg.OnCommand(step.value);
        break;
      case Step::Answer:
        h.host.answerYes = step.value == 1;
        break;
      case Step::Report:
        if (++reports == removeBefore) {
          h.log.Add("removed");
          h.dlg.OnDeviceChange(DeviceChangeEvent::RemoveComplete, "hid-0");
        }
        h.dlg.OnInputReport(step.report.data(), step.report.size());
        break;
    }
  }
  FaultRun run{{}, h.st, scratch.Read(FINE_TUNE_LOG_NAME)};
  h.log.Add("end");
  h.dlg.OnDestroy();
  run.log = h.log.Lines();
  return run;
}

// True when the log shows exactly the expected messages, each beginning as expected.
bool ShowsMessages(const Log& log, const Log& expected) {
  std::size_t k = 0;
  for (const std::string& line : log) {
    if (line.rfind("message ", 0) == 0) {
      if (k == expected.size() || line.rfind(expected[k], 0) != 0) {
        return false;
      }
      ++k;
    }
  }
  return k == expected.size();
}

Log Messages(const Log& log) {
  Log out;
  for (const std::string& line : log) {
    if (line.rfind("message ", 0) == 0) {
      out.push_back(line);
    }
  }
  return out;
}

// The checks every row must pass, whatever its fault.
void CheckInvariants(const FaultRun& run, bool removed) {
  const DialogState& s = run.state;
  EXPECT_NE(s.m_ninePoint.state, NinePointState::Collecting);
  EXPECT_FALSE(s.m_ninePoint.Running());  // not interrupted either
  EXPECT_NE(s.m_fineTune.state, FineTuneState::Collecting);
  EXPECT_NE(s.m_shortcut.state, ShortcutState::Collecting);
  EXPECT_FALSE(s.m_led.Running());
  std::string lastWindow = "normal";
  bool gone = false;
  std::string lastSend;
  for (const std::string& line : run.log) {
    if (line == "fullscreen" || line == "normal") {
      lastWindow = line;
    }
    gone = gone || line == "removed";
    if (line.rfind("send ", 0) == 0) {
      lastSend = line;
      EXPECT_FALSE(gone && line.ends_with(" ok")) << "a write accepted after removal: " << line;
    }
  }
  EXPECT_EQ(lastWindow, "normal") << "the target display was left up";
  if (!removed) {
    EXPECT_EQ(lastSend.substr(0, 10), "send 01 01") << "the touch output is not switched back on";
  }
  // The earlier record, then only whole records.
  std::string rest = run.fineTuneLog;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n\r\r\n\r");
    ASSERT_NE(end, std::string::npos) << "a partial record: " << rest;
    ASSERT_EQ(rest.rfind("Nled_L=", 0), 0u) << rest;
    rest.erase(0, end + 6);
  }
}

TEST(FaultInjection, EveryRefusedWriteAndEveryRemovalThroughEveryProcedure) {
  int rows = 0;
  for (const Procedure& p : Procedures()) {
    SCOPED_TRACE(p.name);
    const std::vector<Step> steps = ReadScenario(kGolden / (std::string(p.scenario) + ".scn"));
    const FaultRun clean = RunWithFault(p, steps, 0, 0);
    EXPECT_TRUE(ShowsMessages(clean.log, p.clean)) << ::testing::PrintToString(Messages(clean.log));
    int writes = 0;
    for (const std::string& line : clean.log) {
      writes += line.rfind("send ", 0) == 0 ? 1 : 0;
    }
    ASSERT_GT(writes, 2);

    for (int n = 1; n <= writes; ++n) {
      SCOPED_TRACE("write " + std::to_string(n) + " refused");
      const FaultRun run = RunWithFault(p, steps, n, 0);
      CheckInvariants(run, false);
      const Log& expected =
          n <= static_cast<int>(p.byRefusedWrite.size()) ? p.byRefusedWrite[n - 1] : p.clean;
      EXPECT_TRUE(ShowsMessages(run.log, expected)) << ::testing::PrintToString(Messages(run.log));
      ++rows;
    }

    // Within one side of profile reports, a removal before any of its reports has the same
    // effect: the rows remove the panel before the first report and after each report on which
    // the dialog acts (a completed side, or a shadow report).
    int r = 0;
    bool previousActed = true;
    for (const Step& step : steps) {
      if (step.kind != Step::Report) {
        continue;
      }
      ++r;
      if (previousActed) {
        SCOPED_TRACE("removed before report " + std::to_string(r));
        const FaultRun run = RunWithFault(p, steps, 0, r);
        CheckInvariants(run, true);
        ++rows;
      }
      const std::uint8_t kind = step.report[1];
      previousActed = kind == 32 || kind == 65 || kind == 0xF1;
    }
  }
  RecordProperty("rows", rows);
  std::printf("fault table: %d rows\n", rows);
}

}  // namespace
}  // namespace quorix
