// Reading a service record for a restore: what the record says was stored in the panel, checked
// before anything is sent. Pure functions, no I/O: the record is read by the records' one reader
// (records/record_reader.h), which limits its size; this adds what a restore may put back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/report_format.h"
#include "device/output_report.h"
#include "records/service_record.h"

namespace quorix {

// No procedure stores more reports than this; a record that asks for more is refused (it also
// bounds how long a restore takes: 100 ms before each report).
inline constexpr std::size_t MAX_RESTORE_REPORTS = 16;

using OutputReportBytes = OutputBytes;

// The store commands a restore of a record of `procedure` may send: the quadrant sets and the
// system mode of a nine-point run, the parameter stores of a fine tune or an LED setup, the area
// stores of a shortcut run or of Clear Shortcut, and any of those for a record of a restore.
std::span<const OutputCommand> RestorableCommands(RecordProcedure procedure);

// What a restore sends and what its question names.
struct RestorePlan {
  RecordProcedure procedure = RecordProcedure::NinePoint;
  std::string procedureName;  // as the record writes it ("nine-point")
  std::string time;           // the record's time, ISO 8601 UTC
  std::string panelSerial;    // "" when the system did not tell it
  std::string panelProduct;
  std::string screenName;  // "" when the record names no screen
  int screenWidth = 0;
  int screenHeight = 0;
  std::string file;     // the record's file name, without its directory (ReadRestoreFile)
  bool before = false;  // the reports put back the state before the procedure
  std::vector<OutputReportBytes> reports;
};

// What a record read by the records' reader may put back. With `before`, the reports that put back
// the state before the procedure (fine tune and LED setup records only), else those that put back
// what it stored. Returns false with a reason in `error` unless the record's reports are all 65
// bytes with a command its procedure stores (and, with `before`, send exactly its
// "parameters_before"); `out` is then unspecified.
bool PlanRestore(const ServiceRecord& record, bool before, RestorePlan& out, std::string& error);

// A record's text read by the records' reader (ReadServiceRecord), then PlanRestore.
bool ReadRestorePlan(std::string_view text, bool before, RestorePlan& out, std::string& error);

// "1 report", "4 reports".
std::string ReportCount(std::size_t count);

// The record's texts as a question shows them: control characters (which could steer a
// terminal) become '?', long texts are cut; "" for what the record does not tell.
struct ShownRestoreFacts {
  std::string time;
  std::string serial;
  std::string product;
  std::string screen;  // "HDMI-1 (1920 x 1080)"
};
ShownRestoreFacts ShowRestoreFacts(const RestorePlan& plan);

// The question asked before a restore: the record's date, panel and screen, and what is put back
// (in English; the window asks it in its language).
std::string RestoreQuestion(const RestorePlan& plan);

// Empty when the record may be restored to the attached panel (serial `attachedSerial`): the
// serials are equal, or `force` is set. Otherwise why not, naming both serials and --force.
std::string PanelMismatch(const RestorePlan& plan, std::string_view attachedSerial, bool force);

}  // namespace quorix
