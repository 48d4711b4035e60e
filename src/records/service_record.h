// A service record: what one procedure stored in the panel, for the technician's files and for a
// later restore. docs/service-records.md describes its JSON form (version 1).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/coefficient_set.h"
#include "base/report_format.h"

namespace quorix {

inline constexpr const char* RECORD_FORMAT = "quorix-service-record";
inline constexpr int RECORD_VERSION = 1;
// A reader refuses larger files before parsing them.
inline constexpr std::size_t RECORD_MAX_BYTES = 1024 * 1024;

enum class RecordProcedure { NinePoint, FineTune, LedSetup, ShortcutAreas, ClearShortcut, Restore };

// "nine-point", "fine-tune", "led-setup", "shortcut-areas", "clear-shortcut", "restore".
const char* ProcedureName(RecordProcedure procedure);
// False when name is none of the names above.
bool ProcedureFromName(std::string_view name, RecordProcedure& out);

// What came of a procedure's stores: all of them reached the panel, one was refused (or none
// reached a panel), or the procedure was given up after its first store.
enum class RecordOutcome { Stored, Failed, Cancelled };

// "stored", "failed", "cancelled".
const char* OutcomeName(RecordOutcome outcome);
// False when name is none of the names above.
bool OutcomeFromName(std::string_view name, RecordOutcome& out);

using OutputBytes = std::array<std::uint8_t, REPORT_SIZE>;

struct RecordPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const RecordPoint&, const RecordPoint&) = default;
};

// One output report as sent, and whether the panel accepted it.
struct SentReport {
  OutputBytes bytes{};
  bool accepted = false;
  friend bool operator==(const SentReport&, const SentReport&) = default;
};

// The panel's interface as the system enumerated it; strings are empty when unknown.
struct RecordPanel {
  std::string node;
  std::uint32_t vendorId = 0;
  std::uint32_t productId = 0;
  std::uint32_t release = 0;
  std::string serial;
  std::string manufacturer;
  std::string product;
  friend bool operator==(const RecordPanel&, const RecordPanel&) = default;
};

// The screen the targets were shown on, in desktop pixels.
struct RecordScreen {
  std::string name;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  double scale = 1.0;
  friend bool operator==(const RecordScreen&, const RecordScreen&) = default;
};

// One parameter as the panel's reports carry it; no value when it is not known (the panel never
// reported it to the program before the procedure).
struct NamedValue {
  std::string name;
  std::optional<std::int64_t> value;
  friend bool operator==(const NamedValue&, const NamedValue&) = default;
};

// One shortcut area as stored: its mapping (a cleared set holds NaN values) and the corners
// touched for it (none when cleared).
struct RecordArea {
  CoefficientSet coefficients{};
  std::vector<RecordPoint> corners;
};

// One verification cross after a nine-point run.
struct RecordCross {
  RecordPoint target;
  RecordPoint desktop;
  RecordPoint predicted;
  double errorPx = 0;
  std::optional<double> errorMm;
  // false: the desktop put the touch somewhere off the check's screen (no desktop point, no
  // error; "reached": false in the file, which older files never hold).
  bool reached = true;
  friend bool operator==(const RecordCross&, const RecordCross&) = default;
};

// The desktop's mapping of the touches put on the panel's screen after a check that failed
// because the desktop moved the touch: the screen, what the stack check said before, what was
// set, and what it said after. The check's own result is the one that followed the map.
struct RecordDesktopMap {
  std::string screen;
  std::vector<std::string> before;
  std::vector<std::string> set;
  std::vector<std::string> after;
  friend bool operator==(const RecordDesktopMap&, const RecordDesktopMap&) = default;
};

struct RecordVerification {
  double tolerancePx = 12.0;
  bool pass = false;
  double meanPx = 0;
  double worstPx = 0;
  bool desktopMovesTouch = false;
  std::vector<RecordCross> crosses;
  std::int32_t misclicks = 0;
  std::optional<RecordDesktopMap> desktopMap;  // absent when the touch was not mapped
  friend bool operator==(const RecordVerification&, const RecordVerification&) = default;
};

struct ServiceRecord {
  RecordProcedure procedure = RecordProcedure::NinePoint;
  RecordOutcome outcome = RecordOutcome::Stored;
  std::string time;  // UTC, "2026-12-16T14:30:05Z"
  std::string host;
  std::string quorixVersion;
  // Where the visit was and who made it, as the technician gave them; absent when not given.
  std::optional<std::string> site;
  std::optional<std::string> technician;
  RecordPanel panel;
  RecordScreen screen;
  std::optional<std::int32_t> systemMode;  // 0 WinXP, 1 Win7+Android
  std::vector<RecordPoint> targets;        // screen pixels
  std::vector<RecordPoint> measured;       // panel coordinates, one per target
  std::optional<std::array<CoefficientSet, 4>> coefficients;
  std::optional<std::vector<NamedValue>> parametersBefore;
  std::optional<std::vector<NamedValue>> parametersAfter;
  std::optional<std::vector<RecordArea>> areas;
  std::vector<SentReport> reports;
  std::vector<OutputBytes> restoreReports;
  std::optional<std::vector<OutputBytes>> restoreBeforeReports;
  std::optional<std::string> restoredFrom;
  std::optional<RecordVerification> verification;
  // Nine-point run: its check was ended unfinished by a procedure started meanwhile.
  bool verificationAbandoned = false;
};

// A site's or technician's name fits this many characters (code points).
inline constexpr std::size_t RECORD_NAME_MAX_CHARS = 120;

// text as a record keeps a name typed by a person or read from a file: valid UTF-8 only, without
// control characters (C0, DEL, C1) and bidirectional overrides, tabs and line breaks as spaces,
// no run of spaces, none at either end, at most RECORD_NAME_MAX_CHARS characters.
std::string CleanRecordName(std::string_view text);

// The file name a record is stored under: its time with ':' as '-', then the procedure, e.g.
// "2026-12-16T14-30-05Z-nine-point" (without ".json"; the PDF takes the same stem).
std::string RecordStem(const ServiceRecord& record);

// The outcome of a procedure that sent `reports`: stored when it sent a store and the panel
// accepted every store it sent, else failed. (Records written before the outcome was kept get it
// this way.)
RecordOutcome OutcomeOfReports(const std::vector<SentReport>& reports);

}  // namespace quorix
