#include "records/restore_plan.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "records/report_hex.h"

namespace quorix {
namespace {

using nlohmann::json;

// A record nests a few levels deep; anything deeper is not one of ours, and refusing it before
// parsing keeps the parser's work bounded.
constexpr int MAX_NESTING = 32;
// Longest text of the record that a question shows; longer ones are cut.
constexpr std::size_t MAX_SHOWN_TEXT = 80;

constexpr OutputCommand NINE_POINT_STORES[] = {CMD_STORE_QUADRANTS_0_2, CMD_STORE_QUADRANTS_1_2,
                                               CMD_STORE_QUADRANT_3, CMD_STORE_OS_MODE};
constexpr OutputCommand PARAMETER_STORES[] = {CMD_STORE_PANEL_PARAMETERS,
                                              CMD_STORE_REFERENCE_PIXELS};
constexpr OutputCommand AREA_STORES[] = {CMD_STORE_AREA_0, CMD_STORE_AREA_1};
constexpr OutputCommand EVERY_STORE[] = {
    CMD_STORE_QUADRANTS_0_2,    CMD_STORE_QUADRANTS_1_2,    CMD_STORE_QUADRANT_3, CMD_STORE_OS_MODE,
    CMD_STORE_PANEL_PARAMETERS, CMD_STORE_REFERENCE_PIXELS, CMD_STORE_AREA_0,     CMD_STORE_AREA_1};

struct ProcedureEntry {
  std::string_view name;
  RecordProcedure procedure;
  const char* what;    // what a restore of its record puts back
  const char* before;  // what a restore with --before puts back
};

constexpr ProcedureEntry PROCEDURES[] = {
    {"nine-point", RecordProcedure::NinePoint, "the nine-point calibration", ""},
    {"fine-tune", RecordProcedure::FineTune, "the parameters of the fine tune",
     "the parameters as they were before the fine tune"},
    {"led-setup", RecordProcedure::LedSetup, "the parameters of the LED setup",
     "the parameters as they were before the LED setup"},
    {"shortcut-areas", RecordProcedure::ShortcutAreas, "the shortcut areas", ""},
    {"clear-shortcut", RecordProcedure::ClearShortcut, "the cleared shortcut areas", ""},
    {"restore", RecordProcedure::Restore, "what the restore put back", ""},
};

// The deepest nesting of arrays and objects in text, outside strings; stops counting past limit.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) {
        break;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

bool Allowed(RecordProcedure procedure, const OutputReportBytes& report) {
  // The header of every output report: report ID 0, code, type, two zero bytes.
  if (report[0] != 0 || report[3] != 0 || report[4] != 0) {
    return false;
  }
  const auto commands = RestorableCommands(procedure);
  return std::any_of(commands.begin(), commands.end(), [&](const OutputCommand& c) {
    return c.code == report[1] && c.type == report[2];
  });
}

// The string member `key` of object `o`; "" when it is absent or not a string.
std::string Text(const json& o, const char* key) {
  const auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int Whole(const json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) {
    return 0;
  }
  const std::int64_t v = it->get<std::int64_t>();
  return v < 0 || v > 1'000'000 ? 0 : static_cast<int>(v);
}

// A record's text as a question shows it: control characters (which could steer a terminal)
// become '?', and long texts are cut.
std::string Shown(std::string_view text) {
  std::string out(text.substr(0, MAX_SHOWN_TEXT));
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      c = '?';
    }
  }
  if (text.size() > MAX_SHOWN_TEXT) {
    out += "...";
  }
  return out;
}

const ProcedureEntry& NameOf(RecordProcedure procedure) {
  for (const ProcedureEntry& p : PROCEDURES) {
    if (p.procedure == procedure) {
      return p;
    }
  }
  return PROCEDURES[0];
}

bool Fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

bool ReadReports(const json& list, const char* key, RestorePlan& out, std::string& error) {
  if (!list.is_array()) {
    return Fail(error, std::string("its \"") + key + "\" is not a list of reports");
  }
  if (list.empty()) {
    return Fail(error, std::string("its \"") + key + "\" is empty: nothing to restore");
  }
  if (list.size() > MAX_RESTORE_REPORTS) {
    return Fail(error,
                std::string("its \"") + key + "\" has more reports than any procedure stores");
  }
  out.reports.clear();
  out.reports.reserve(list.size());
  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::string where =
        std::string("report ") + std::to_string(k + 1) + " of \"" + key + "\"";
    OutputReportBytes report{};
    if (!list[k].is_string() || !ReportFromHex(list[k].get_ref<const std::string&>(), report)) {
      return Fail(error, where + " is not 65 bytes in hex");
    }
    if (!Allowed(out.procedure, report)) {
      return Fail(error, where + " is not a store command of a " + out.procedureName + " run");
    }
    out.reports.push_back(report);
  }
  return true;
}

}  // namespace

std::span<const OutputCommand> RestorableCommands(RecordProcedure procedure) {
  switch (procedure) {
    case RecordProcedure::NinePoint:
      return NINE_POINT_STORES;
    case RecordProcedure::FineTune:
    case RecordProcedure::LedSetup:
      return PARAMETER_STORES;
    case RecordProcedure::ShortcutAreas:
    case RecordProcedure::ClearShortcut:
      return AREA_STORES;
    case RecordProcedure::Restore:
      return EVERY_STORE;
  }
  return {};
}

bool ReadRestorePlan(std::string_view text, bool before, RestorePlan& out, std::string& error) {
  if (text.size() > MAX_RECORD_BYTES) {
    return Fail(error, "larger than 1 MiB: not a service record");
  }
  if (NestingDepth(text, MAX_NESTING) > MAX_NESTING) {
    return Fail(error, "nested too deep: not a service record");
  }
  const json record = json::parse(text.begin(), text.end(), nullptr, false);
  if (record.is_discarded()) {
    return Fail(error, "not JSON (malformed or truncated)");
  }
  if (!record.is_object() || Text(record, "format") != RECORD_FORMAT) {
    return Fail(error, "not a Quorix service record");
  }
  const auto version = record.find("version");
  if (version == record.end() || !version->is_number_integer() ||
      version->get<std::int64_t>() != RECORD_VERSION) {
    return Fail(error, "a service record of another version (this Quorix reads version 1)");
  }
  out.procedureName = Text(record, "procedure");
  const auto* known =
      std::find_if(std::begin(PROCEDURES), std::end(PROCEDURES),
                   [&](const ProcedureEntry& p) { return p.name == out.procedureName; });
  if (known == std::end(PROCEDURES)) {
    return Fail(error, "a record of an unknown procedure \"" + Shown(out.procedureName) + "\"");
  }
  out.procedure = known->procedure;
  out.time = Text(record, "time");
  if (out.time.empty()) {
    return Fail(error, "the record has no time");
  }
  const auto panel = record.find("panel");
  if (panel == record.end() || !panel->is_object()) {
    return Fail(error, "the record names no panel");
  }
  out.panelSerial = Text(*panel, "serial");
  out.panelProduct = Text(*panel, "product");
  out.screenName.clear();
  out.screenWidth = out.screenHeight = 0;
  if (const auto screen = record.find("screen"); screen != record.end() && screen->is_object()) {
    out.screenName = Text(*screen, "name");
    out.screenWidth = Whole(*screen, "width");
    out.screenHeight = Whole(*screen, "height");
  }
  out.before = before;
  const char* key = before ? "restore_before_reports" : "restore_reports";
  if (before && out.procedure != RecordProcedure::FineTune &&
      out.procedure != RecordProcedure::LedSetup) {
    return Fail(error, "--before needs a record of a fine tune or an LED setup; this one is of a " +
                           out.procedureName + " run");
  }
  const auto reports = record.find(key);
  if (reports == record.end()) {
    return Fail(error, std::string("the record has no \"") + key + "\"");
  }
  return ReadReports(*reports, key, out, error);
}

std::string RestoreQuestion(const RestorePlan& plan) {
  std::string text = "Restore ";
  text += plan.before ? NameOf(plan.procedure).before : NameOf(plan.procedure).what;
  text += " of " + Shown(plan.time) + "\n  panel: serial ";
  text += plan.panelSerial.empty() ? "unknown" : Shown(plan.panelSerial);
  if (!plan.panelProduct.empty()) {
    text += ", " + Shown(plan.panelProduct);
  }
  text += "\n  screen: ";
  if (plan.screenName.empty()) {
    text += "unknown";
  } else {
    text += Shown(plan.screenName) + " (" + std::to_string(plan.screenWidth) + " x " +
            std::to_string(plan.screenHeight) + ")";
  }
  text += "\n" + std::to_string(plan.reports.size()) + " reports go to the attached panel.";
  return text;
}

std::string PanelMismatch(const RestorePlan& plan, std::string_view attachedSerial, bool force) {
  if (force || plan.panelSerial == attachedSerial) {
    return {};
  }
  auto serial = [](std::string_view s) {
    return s.empty() ? std::string("an unknown serial") : "serial " + Shown(s);
  };
  return "the record is of the panel with " + serial(plan.panelSerial) +
         ", the attached panel has " + serial(attachedSerial) + "; --force restores it anyway";
}

}  // namespace quorix
