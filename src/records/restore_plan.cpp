/*
 * Decides what a service record may put back on a panel and words the question asked about it.
 * PlanRestore copies the record's facts into the plan, then accepts the reports only if each is a
 * store command of the record's procedure; with before set, CheckBefore first holds the undo
 * reports against the earlier parameters. ReadRestorePlan does the same from JSON text.
 * RestoreQuestion and PanelMismatch work on a finished plan and pass the record's free text
 * through Shown. Reports are built here only to be compared.
 */
#include "records/restore_plan.h"

#include <algorithm>

#include "records/record_parameters.h"
#include "records/record_reader.h"

namespace quorix {
namespace {

// Longest text of the record that a question shows; longer ones are cut.
constexpr std::size_t MAX_SHOWN_TEXT = 80;

constexpr OutputCommand NINE_POINT_STORES[] = {CMD_STORE_QUADRANTS_0_2, CMD_STORE_QUADRANTS_1_2,
                                               CMD_STORE_QUADRANT_3, CMD_STORE_OS_MODE};
// A fine tune stores the reference pixels only; an LED setup its parameters and then those.
constexpr OutputCommand FINE_TUNE_STORES[] = {CMD_STORE_REFERENCE_PIXELS};
constexpr OutputCommand LED_SETUP_STORES[] = {CMD_STORE_PANEL_PARAMETERS,
                                              CMD_STORE_REFERENCE_PIXELS};
constexpr OutputCommand AREA_STORES[] = {CMD_STORE_AREA_0, CMD_STORE_AREA_1};
// The record of a restore may hold the stores of any procedure, so this is the union of the lists
// above; a store added to one of them belongs here too.
constexpr OutputCommand EVERY_STORE[] = {
    CMD_STORE_QUADRANTS_0_2,    CMD_STORE_QUADRANTS_1_2,    CMD_STORE_QUADRANT_3, CMD_STORE_OS_MODE,
    CMD_STORE_PANEL_PARAMETERS, CMD_STORE_REFERENCE_PIXELS, CMD_STORE_AREA_0,     CMD_STORE_AREA_1};

// What a restore puts back, by procedure (whose names are the record's, service_record.h).
struct ProcedureEntry {
  RecordProcedure procedure;
  const char* what;    // what a restore of its record puts back
  const char* before;  // what a restore with --before puts back
};

// An empty before text marks a procedure that PlanRestore refuses when before is set, so
// RestoreQuestion does not meet it in an accepted plan.
constexpr ProcedureEntry PROCEDURES[] = {
    {RecordProcedure::NinePoint, "the nine-point calibration", ""},
    {RecordProcedure::FineTune, "the parameters of the fine tune",
     "the parameters as they were before the fine tune"},
    {RecordProcedure::LedSetup, "the parameters of the LED setup",
     "the parameters as they were before the LED setup"},
    {RecordProcedure::ShortcutAreas, "the shortcut areas", ""},
    {RecordProcedure::ClearShortcut, "the cleared shortcut areas", ""},
    {RecordProcedure::Restore, "what the restore put back", ""},
};

bool Allowed(RecordProcedure procedure, const OutputReportBytes& report) {
  // The header of every output report: report ID 0, code, type, two zero bytes.
  if (report[0] != 0 || report[3] != 0 || report[4] != 0) {
    return false;
  }
  // Code and type must match within one entry; a code from one command with the type of another is
  // refused.
  const auto commands = RestorableCommands(procedure);
  return std::any_of(commands.begin(), commands.end(), [&](const OutputCommand& c) {
    return c.code == report[1] && c.type == report[2];
  });
}

// A record's text as a question shows it: control characters (which could steer a terminal)
// become '?', and long texts are cut.
std::string Shown(std::string_view text) {
  std::string out(text.substr(0, MAX_SHOWN_TEXT));
  for (char& c : out) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters;
    // as unsigned they are kept, as UTF-8 text needs.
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
  // Reached only by a value with no row in the table; every procedure that RestorableCommands
  // handles has one.
  return PROCEDURES[0];
}

bool Fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

// Needs out.procedure and out.procedureName set beforehand, as PlanRestore does. One refused
// report refuses the whole list, and out.reports is assigned only after all have passed, so a
// failure leaves it as it was.
bool ReadReports(const std::vector<OutputReportBytes>& list, const char* key, RestorePlan& out,
                 std::string& error) {
  if (list.empty()) {
    return Fail(error, std::string("its \"") + key + "\" is empty: nothing to restore");
  }
  if (list.size() > MAX_RESTORE_REPORTS) {
    return Fail(error,
                std::string("its \"") + key + "\" has more reports than any procedure stores");
  }
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!Allowed(out.procedure, list[k])) {
      return Fail(error, std::string("report ") + std::to_string(k + 1) + " of \"" + key +
                             "\" is not a store command of a " + out.procedureName + " run");
    }
  }
  out.reports = list;
  return true;
}

// The state before a fine tune or an LED setup, as its record keeps it, checked value by value:
// every value the reports send was known, and the reports send exactly those values.
bool CheckBefore(const ServiceRecord& record, std::string& error) {
  if (!record.parametersBefore) {
    return Fail(error, "the record has no \"parameters_before\"");
  }
  PanelParameters before;
  // Gives nothing both when the name is missing and when it is held without a value; the first
  // entry of a name counts.
  auto value = [&](std::string_view name) -> std::optional<std::int32_t> {
    for (const NamedValue& v : *record.parametersBefore) {
      if (v.name == name) {
        return v.value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v.value))
                       : std::nullopt;
      }
    }
    return std::nullopt;
  };
  const char* procedure = record.procedure == RecordProcedure::FineTune ? "fine tune" : "LED setup";
  const std::vector<OutputReportBytes> none;
  // A missing list reads as empty here so that an unknown parameter is reported first: that
  // message names the cause, the one about the missing list does not.
  const auto& reports = record.restoreBeforeReports ? *record.restoreBeforeReports : none;
  bool referencePixels = false;
  // The values of every store the procedure made (those the undo puts back).
  for (const auto* list : {&record.restoreReports, &reports}) {
    for (const OutputReportBytes& stored : *list) {
      referencePixels = referencePixels || stored[2] == STORE_REFERENCE_PIXELS;
      // Byte 2 is the store type, which gives the parameters the store carries. Because the stores
      // that were made are walked too, each parameter they changed must be known, even one the
      // undo list leaves out.
      for (const std::string_view name : ParametersOfStore(stored[2])) {
        const std::optional<std::int32_t> v = value(name);
        if (!v) {
          return Fail(error, "the panel's " + std::string(name) + " before the " + procedure +
                                 " is not known (the panel had not reported it): the record "
                                 "cannot put the earlier state back");
        }
        *ParameterField(before, name) = *v;
      }
    }
  }
  if (!record.restoreBeforeReports) {
    return Fail(error, "the record has no \"restore_before_reports\"");
  }
  // The panel reports as its offsets the reference pixels less the bases it was given.
  if (referencePixels &&
      (static_cast<std::int64_t>(before.refPixel_L) - before.ledBase_L != before.Nled_L ||
       static_cast<std::int64_t>(before.refPixel_R) - before.ledBase_R != before.Nled_R)) {
    // For example, a reference pixel of 100 with a base of 40 needs an offset of 60. The
    // subtraction is done in 64 bits so that 32-bit values cannot overflow it.
    return Fail(error,
                "its \"parameters_before\" are unusable: the reference pixels less the LED bases "
                "do not give the offsets the panel had (" +
                    std::to_string(before.Nled_L) + ", " + std::to_string(before.Nled_R) +
                    "), as records of earlier Quorix versions have it; it cannot put them back");
  }
  const OutputPayload payload{nullptr, nullptr, nullptr, nullptr, &before, 0};
  // Each undo report is rebuilt from the parameters and compared whole, so one differing byte
  // refuses it, as does a store type that carries no parameters. An empty list passes this loop
  // and is refused later by ReadReports.
  for (std::size_t k = 0; k < reports.size(); ++k) {
    OutputReportBytes expected{};
    BuildOutputReport(reports[k][1], reports[k][2], payload, expected);
    if (ParametersOfStore(reports[k][2]).empty() || expected != reports[k]) {
      return Fail(error, "report " + std::to_string(k + 1) +
                             " of \"restore_before_reports\" does not send the "
                             "\"parameters_before\"");
    }
  }
  return true;
}

}  // namespace

// The spans point at the constant arrays above, so they stay valid after the return. A value
// outside the enum gets an empty span, which makes Allowed refuse every report.
std::span<const OutputCommand> RestorableCommands(RecordProcedure procedure) {
  switch (procedure) {
    case RecordProcedure::NinePoint:
      return NINE_POINT_STORES;
    case RecordProcedure::FineTune:
      return FINE_TUNE_STORES;
    case RecordProcedure::LedSetup:
      return LED_SETUP_STORES;
    case RecordProcedure::ShortcutAreas:
    case RecordProcedure::ClearShortcut:
      return AREA_STORES;
    case RecordProcedure::Restore:
      return EVERY_STORE;
  }
  return {};
}

bool ReadRestorePlan(std::string_view text, bool before, RestorePlan& out, std::string& error) {
  ServiceRecord record;
  return ReadServiceRecord(text, record, error) && PlanRestore(record, before, out, error);
}

// The facts go into out before the checks, since ReadReports needs the procedure and its name;
// after a failure they are filled in although no reports were accepted. out.file is left to the
// caller.
bool PlanRestore(const ServiceRecord& record, bool before, RestorePlan& out, std::string& error) {
  out.procedure = record.procedure;
  out.procedureName = ProcedureName(record.procedure);
  out.time = record.time;
  out.panelSerial = record.panel.serial;
  out.panelProduct = record.panel.product;
  out.screenName = record.screen.name;
  out.screenWidth = record.screen.width;
  out.screenHeight = record.screen.height;
  out.before = before;
  if (before && out.procedure != RecordProcedure::FineTune &&
      out.procedure != RecordProcedure::LedSetup) {
    return Fail(error, "--before needs a record of a fine tune or an LED setup; this one is of a " +
                           out.procedureName + " run");
  }
  if (before) {
    // CheckBefore must run first: it fails when the list is missing, so the dereference finds a
    // value. The outcome is not checked on this path, only on the one below.
    return CheckBefore(record, error) &&
           ReadReports(*record.restoreBeforeReports, "restore_before_reports", out, error);
  }
  if (record.outcome != RecordOutcome::Stored) {
    return Fail(error, std::string("the record's stores did not all reach the panel (outcome ") +
                           OutcomeName(record.outcome) + "): it holds nothing whole to put back");
  }
  return ReadReports(record.restoreReports, "restore_reports", out, error);
}

std::string ReportCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " report" : " reports");
}

ShownRestoreFacts ShowRestoreFacts(const RestorePlan& plan) {
  ShownRestoreFacts facts{Shown(plan.time), Shown(plan.panelSerial), Shown(plan.panelProduct), ""};
  // Without a name the size is dropped too and the screen stays empty, which RestoreQuestion
  // prints as unknown.
  if (!plan.screenName.empty()) {
    facts.screen = Shown(plan.screenName) + " (" + std::to_string(plan.screenWidth) + " x " +
                   std::to_string(plan.screenHeight) + ")";
  }
  return facts;
}

std::string RestoreQuestion(const RestorePlan& plan) {
  const ShownRestoreFacts facts = ShowRestoreFacts(plan);
  std::string text = "Restore ";
  text += plan.before ? NameOf(plan.procedure).before : NameOf(plan.procedure).what;
  text += " of " + facts.time + "\n  panel: serial ";
  text += facts.serial.empty() ? "unknown" : facts.serial;
  if (!facts.product.empty()) {
    text += ", " + facts.product;
  }
  text += "\n  screen: ";
  text += facts.screen.empty() ? "unknown" : facts.screen;
  text += "\n" + ReportCount(plan.reports.size()) + (plan.reports.size() == 1 ? " goes" : " go") +
          " to the attached panel.";
  return text;
}

// An empty result means there is no objection. The raw serials are compared and Shown shapes only
// the message, so two serials that print alike after cutting still count as different.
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
