/*
 * Turns the JSON text of a service record into a ServiceRecord, or into an error text that names
 * the faulty field. LoadServiceRecord reads a bounded amount from a file and passes it to
 * ReadServiceRecord, which checks size, NUL bytes and nesting before it parses. Reader then walks
 * the document: Record reads the header, panel and screen, then the lists and the optional parts,
 * using small typed readers that stop at the first false. The output is filled along the way, so
 * it is complete only when the result is true.
 */
#include "records/record_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "base/regular_file.h"
#include "records/record_parameters.h"
#include "records/report_hex.h"

namespace quorix {
namespace {

// Ordered: a record read back keeps its parameters in the order they were written.
using Json = nlohmann::ordered_json;

// A record nests a few levels deep; anything deeper is not one of ours, and refusing it before
// parsing keeps the parser's work bounded.
constexpr int MAX_NESTING = 32;

// Looks the name up in a throwaway PanelParameters, so that the list of valid names is kept in
// ParameterField alone.
bool KnownParameter(std::string_view name) {
  PanelParameters any;
  return ParameterField(any, name) != nullptr;
}

// "2026-12-16T14:30:05Z": the form every record's time has (its file name is made of it).
bool IsRecordTime(std::string_view t) {
  // A 'd' stands for one digit and any other character for itself. A fraction of a second or an
  // offset such as +00:00 in place of the Z changes the length and is refused.
  constexpr std::string_view FORM = "dddd-dd-ddTdd:dd:ddZ";
  if (t.size() != FORM.size()) {
    return false;
  }
  for (std::size_t i = 0; i < FORM.size(); ++i) {
    const bool digit = t[i] >= '0' && t[i] <= '9';
    if (FORM[i] == 'd' ? !digit : t[i] != FORM[i]) {
      return false;
    }
  }
  return true;
}

// The deepest nesting of arrays and objects in text, outside strings; stops counting past limit.
int NestingDepth(std::string_view text, int limit) {
  // For {"a":[1,"]"]} the result is 2: the bracket inside the string is not counted.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string,
      // and the second backslash of a pair does not escape what follows.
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
      // Stops at limit + 1, which is enough for the caller's comparison: with a limit of 32 the
      // result is at most 33.
      if (deepest > limit) {
        break;
      }
    } else if (c == ']' || c == '}') {
      // Unbalanced text can take this below zero; that does no harm here, because `deepest` never
      // falls and the parser judges the syntax later.
      --depth;
    }
  }
  return deepest;
}

// Walks the parsed document; the first fault stops it and names the field.
class Reader {
 public:
  // Keeps a reference to the caller's error text, which has to outlive the reader.
  explicit Reader(std::string& error) : m_error(error) {}

  // Returns false in every case, so that a check can end in `return Fail(...)` or `condition ||
  // Fail(...)`.
  bool Fail(const std::string& field, const char* what) {
    m_error = field + ": " + what;
    return false;
  }

  // The path comes with its trailing dot, so "panel." and "node" give "panel.node" in the message.
  // The pointer leads into the parsed document and is valid only as long as that is.
  const Json* Field(const Json& object, const char* key, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end()) {
      Fail(path + key, "missing");
      return nullptr;
    }
    return &*it;
  }

  bool String(const Json& object, const char* key, const std::string& path, std::string& out) {
    const Json* v = Field(object, key, path);
    if (v == nullptr) {
      return false;
    }
    // The type is checked before get, which would throw on a mismatch; the readers below keep to
    // the same order.
    if (!v->is_string()) {
      return Fail(path + key, "not a string");
    }
    out = v->get<std::string>();
    return true;
  }

  template <typename T>
  bool Integer(const Json& v, const std::string& field, T& out) {
    // A number written with a fraction or exponent, even 1.0, is held as floating point and
    // refused here.
    if (!v.is_number_integer()) {
      return Fail(field, "not an integer");
    }
    // The parser stores non-negative integers as unsigned, so both storage kinds are handled. For
    // a 32-bit signed T, 3000000000 exceeds 2147483647 and is out of range here.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
        return Fail(field, "out of range");
      }
      out = static_cast<T>(u);
      return true;
    }
    const auto s = v.get<std::int64_t>();
    // The upper limit is compared only for positive values: cast to unsigned, -1 would become a
    // huge number and be refused even where T allows it. For an unsigned T the lower limit is 0,
    // which refuses it.
    if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (s > 0 && static_cast<std::uint64_t>(s) >
                      static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
      return Fail(field, "out of range");
    }
    out = static_cast<T>(s);
    return true;
  }

  template <typename T>
  bool Integer(const Json& object, const char* key, const std::string& path, T& out) {
    const Json* v = Field(object, key, path);
    return v != nullptr && Integer(*v, path + key, out);
  }

  // A USB id or release number: 0 .. 0xFFFF.
  bool Word(const Json& object, const char* key, const std::string& path, std::uint32_t& out) {
    // Reading into 16 bits lets Integer do the range check: 65535 passes, 65536 and -1 are out of
    // range. Only then is the value widened.
    std::uint16_t word = 0;
    if (!Integer(object, key, path, word)) {
      return false;
    }
    out = word;
    return true;
  }

  // A number; null only where nullMeans says what it stands for.
  bool Number(const Json& v, const std::string& field, double& out, const double* nullMeans) {
    // With a null pointer for nullMeans, a JSON null falls through to the type check and is
    // reported as not a number.
    if (v.is_null() && nullMeans != nullptr) {
      out = *nullMeans;
      return true;
    }
    if (!v.is_number()) {
      return Fail(field, "not a number");
    }
    out = v.get<double>();
    // A number too large for a double parses as infinity, which no record holds.
    return std::isfinite(out) || Fail(field, "not a finite number");
  }

  bool Number(const Json& object, const char* key, const std::string& path, double& out) {
    const Json* v = Field(object, key, path);
    // Passes no meaning for null, so a field read by its key must hold a real number.
    return v != nullptr && Number(*v, path + key, out, nullptr);
  }

  bool Bool(const Json& object, const char* key, const std::string& path, bool& out) {
    const Json* v = Field(object, key, path);
    if (v == nullptr) {
      return false;
    }
    if (!v->is_boolean()) {
      return Fail(path + key, "not true or false");
    }
    out = v->get<bool>();
    return true;
  }

  bool Point(const Json& v, const std::string& field, RecordPoint& out) {
    if (!v.is_array() || v.size() != 2) {
      return Fail(field, "not a pair of numbers");
    }
    // Both coordinates are reported under the point's own name, without telling which one was at
    // fault.
    return Number(v[0], field, out.x, nullptr) && Number(v[1], field, out.y, nullptr);
  }

  bool Points(const Json& v, const std::string& field, std::vector<RecordPoint>& out) {
    if (!v.is_array()) {
      return Fail(field, "not a list");
    }
    // Sized first and then filled in place; after a fault the remaining entries hold default
    // values.
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!Point(v[i], field + "[" + std::to_string(i) + "]", out[i])) {
        return false;
      }
    }
    return true;
  }

  // Eight numbers; null stands for a cleared coefficient (NaN).
  bool Set(const Json& v, const std::string& field, CoefficientSet& out) {
    // The length has to match exactly, so a short list is refused and not padded.
    if (!v.is_array() || v.size() != out.size()) {
      return Fail(field, "not a list of 8 coefficients");
    }
    const double cleared = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (!Number(v[i], field, out[i], &cleared)) {
        return false;
      }
    }
    return true;
  }

  bool Hex(const Json& v, const std::string& field, OutputBytes& out) {
    // The string test has to come first, since get_ref throws on another type. A wrong type and
    // bad digits give the same message.
    if (!v.is_string() || !ReportFromHex(v.get_ref<const std::string&>(), out)) {
      return Fail(field, "not a report of 130 hex digits");
    }
    return true;
  }

  bool HexList(const Json& v, const std::string& field, std::vector<OutputBytes>& out) {
    if (!v.is_array()) {
      return Fail(field, "not a list");
    }
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!Hex(v[i], field + "[" + std::to_string(i) + "]", out[i])) {
        return false;
      }
    }
    return true;
  }

  bool Parameters(const Json& v, const std::string& field, std::vector<NamedValue>& out) {
    if (!v.is_object()) {
      return Fail(field, "not an object");
    }
    out.clear();
    for (const auto& [name, value] : v.items()) {
      const std::string at = field + "." + name;
      // One unknown name refuses the whole record, so a misspelt parameter is not dropped in
      // silence.
      if (!KnownParameter(name)) {
        return Fail(at, "not a parameter of the panel");
      }
      // Starts without a value and stays so for null: {"L1": null} keeps the entry L1 and marks
      // its value as not known, which differs from leaving the name out.
      NamedValue entry{name, std::nullopt};
      if (!value.is_null()) {
        std::int32_t number = 0;
        if (!Integer(value, at, number)) {
          return false;
        }
        entry.value = number;
      }
      out.push_back(entry);
    }
    return true;
  }

  bool Object(const Json* v, const std::string& field) {
    // A null pointer means Field has already written its message, so this returns false without
    // replacing "missing" by "not an object".
    return v != nullptr && (v->is_object() || Fail(field, "not an object"));
  }

  bool Panel(const Json& j, RecordPanel& p) {
    const Json* v = Field(j, "panel", "");
    if (!Object(v, "panel")) {
      return false;
    }
    const std::string at = "panel.";
    // The chain stops at the first reader that fails, so the message of that one stands.
    return String(*v, "node", at, p.node) && Word(*v, "vendor_id", at, p.vendorId) &&
           Word(*v, "product_id", at, p.productId) && Word(*v, "release", at, p.release) &&
           String(*v, "serial", at, p.serial) && String(*v, "manufacturer", at, p.manufacturer) &&
           String(*v, "product", at, p.product);
  }

  bool Screen(const Json& j, RecordScreen& s) {
    const Json* v = Field(j, "screen", "");
    if (!Object(v, "screen")) {
      return false;
    }
    const std::string at = "screen.";
    if (!String(*v, "name", at, s.name) || !Integer(*v, "width", at, s.width) ||
        !Integer(*v, "height", at, s.height) || !Integer(*v, "x", at, s.x) ||
        !Integer(*v, "y", at, s.y) || !Number(*v, "scale", at, s.scale)) {
      return false;
    }
    // Zero is accepted for both sizes. The position is not checked, because a screen may lie left
    // of or above the origin and have negative coordinates.
    if (s.width < 0 || s.height < 0) {
      return Fail(s.width < 0 ? "screen.width" : "screen.height", "out of range");
    }
    // A scale of zero is refused along with negative ones, unlike the sizes.
    return s.scale > 0 || Fail("screen.scale", "out of range");
  }

  bool Coefficients(const Json& v, std::array<CoefficientSet, 4>& out) {
    // The outer list must have exactly as many sets as the array, and Set checks the length of
    // each in turn.
    if (!v.is_array() || v.size() != out.size()) {
      return Fail("coefficients", "not a list of 4 sets");
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (!Set(v[i], "coefficients[" + std::to_string(i) + "]", out[i])) {
        return false;
      }
    }
    return true;
  }

  bool Areas(const Json& v, std::vector<RecordArea>& out) {
    if (!v.is_array()) {
      return Fail("areas", "not a list");
    }
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::string at = "areas[" + std::to_string(i) + "]";
      if (!v[i].is_object()) {
        return Fail(at, "not an object");
      }
      const Json* set = Field(v[i], "coefficients", at + ".");
      const Json* corners = Field(v[i], "corners", at + ".");
      // The pointers are tested before they are dereferenced; the order of the conditions matters.
      if (set == nullptr || corners == nullptr ||
          !Set(*set, at + ".coefficients", out[i].coefficients) ||
          !Points(*corners, at + ".corners", out[i].corners)) {
        return false;
      }
    }
    return true;
  }

  bool Reports(const Json& v, std::vector<SentReport>& out) {
    if (!v.is_array()) {
      return Fail("reports", "not a list");
    }
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::string at = "reports[" + std::to_string(i) + "]";
      if (!v[i].is_object()) {
        return Fail(at, "not an object");
      }
      const Json* hex = Field(v[i], "hex", at + ".");
      // `accepted` is required beside the bytes: the outcome may have to be worked out from these
      // entries later.
      if (hex == nullptr || !Hex(*hex, at + ".hex", out[i].bytes) ||
          !Bool(v[i], "accepted", at + ".", out[i].accepted)) {
        return false;
      }
    }
    return true;
  }

  bool Cross(const Json& v, const std::string& at, RecordCross& c) {
    if (!v.is_object()) {
      return Fail(at, "not an object");
    }
    // All four are looked up before it is known which are needed. For a cross that was not
    // reached, a lookup may leave "missing" in the error text although the cross is accepted, so
    // the text counts only when the result is false.
    const Json* target = Field(v, "target", at + ".");
    const Json* desktop = Field(v, "desktop", at + ".");
    const Json* predicted = Field(v, "predicted", at + ".");
    const Json* mm = Field(v, "error_mm", at + ".");
    // Clears the entry, so that fields not read below have their defaults. A record without
    // "reached" takes the default of RecordCross.
    c = RecordCross{};
    if (const auto it = v.find("reached"); it != v.end()) {
      if (!it->is_boolean()) {
        return Fail(at + ".reached", "not true or false");
      }
      c.reached = it->get<bool>();
    }
    if (!c.reached) {
      // The desktop put the touch off the screen: no desktop point, no error.
      return target != nullptr && predicted != nullptr &&
             Point(*target, at + ".target", c.target) &&
             Point(*predicted, at + ".predicted", c.predicted);
    }
    // A reached cross needs all four fields to be present, even though error_mm may be null.
    if (target == nullptr || desktop == nullptr || predicted == nullptr || mm == nullptr ||
        !Point(*target, at + ".target", c.target) || !Point(*desktop, at + ".desktop", c.desktop) ||
        !Point(*predicted, at + ".predicted", c.predicted) ||
        !Number(v, "error_px", at + ".", c.errorPx)) {
      return false;
    }
    // Null leaves the error in millimetres empty, while error_px above must be a number.
    c.errorMm.reset();
    if (!mm->is_null()) {
      double value = 0;
      if (!Number(*mm, at + ".error_mm", value, nullptr)) {
        return false;
      }
      c.errorMm = value;
    }
    return true;
  }

  bool Verification(const Json& v, RecordVerification& out) {
    if (!v.is_object()) {
      return Fail("verification", "not an object or null");
    }
    const std::string at = "verification.";
    const Json* crosses = Field(v, "crosses", at);
    // Takes an object only; the null that stands for no verification is handled in Record before
    // this is called.
    if (!Number(v, "tolerance_px", at, out.tolerancePx) || !Bool(v, "pass", at, out.pass) ||
        !Number(v, "mean_px", at, out.meanPx) || !Number(v, "worst_px", at, out.worstPx) ||
        !Bool(v, "desktop_moves_touch", at, out.desktopMovesTouch) ||
        !Integer(v, "misclicks", at, out.misclicks) || crosses == nullptr) {
      return false;
    }
    if (!crosses->is_array()) {
      return Fail("verification.crosses", "not a list");
    }
    out.crosses.resize(crosses->size());
    for (std::size_t i = 0; i < crosses->size(); ++i) {
      if (!Cross((*crosses)[i], at + "crosses[" + std::to_string(i) + "]", out.crosses[i])) {
        return false;
      }
    }
    // An absent desktop_map is fine and leaves the optional empty. When present it is the last
    // thing read, so its result is the result of the whole.
    if (const auto it = v.find("desktop_map"); it != v.end()) {
      return DesktopMap(*it, out.desktopMap.emplace());
    }
    return true;
  }

  bool Lines(const Json& object, const char* key, const std::string& path,
             std::vector<std::string>& out) {
    const Json* v = Field(object, key, path);
    if (v == nullptr) {
      return false;
    }
    if (!v->is_array()) {
      return Fail(path + key, "not a list");
    }
    for (const Json& line : *v) {
      if (!line.is_string()) {
        return Fail(path + key, "not a list of strings");
      }
      // Appends without clearing, which relies on `out` being empty at the start; DesktopMap gets
      // a newly made object, so it is.
      out.push_back(line.get<std::string>());
    }
    return true;
  }

  bool DesktopMap(const Json& v, RecordDesktopMap& out) {
    const std::string at = "verification.desktop_map.";
    if (!v.is_object()) {
      return Fail("verification.desktop_map", "not an object");
    }
    return String(v, "screen", at, out.screen) && Lines(v, "before", at, out.before) &&
           Lines(v, "set", at, out.set) && Lines(v, "after", at, out.after);
  }

  bool Header(const Json& j, ServiceRecord& r) {
    std::string format;
    // Format and version are checked before other fields, so that a foreign file is reported as
    // such and not by the first field it happens to lack.
    if (!String(j, "format", "", format)) {
      return false;
    }
    if (format != RECORD_FORMAT) {
      return Fail("format", "not a Quorix service record");
    }
    int version = 0;
    if (!Integer(j, "version", "", version)) {
      return false;
    }
    if (version != RECORD_VERSION) {
      // The message spells out the version number, so it has to be kept in step with
      // RECORD_VERSION.
      return Fail("version", "not a version this program reads (1)");
    }
    std::string procedure;
    if (!String(j, "procedure", "", procedure)) {
      return false;
    }
    // The name goes through a local string because the record holds the procedure as a value and
    // not as text.
    if (!ProcedureFromName(procedure, r.procedure)) {
      return Fail("procedure", "unknown");
    }
    if (!String(j, "time", "", r.time)) {
      return false;
    }
    if (!IsRecordTime(r.time)) {
      return Fail("time", "not a UTC time like 2026-12-16T14:30:05Z");
    }
    if (!String(j, "host", "", r.host) || !String(j, "quorix_version", "", r.quorixVersion) ||
        !Name(j, "site", r.site) || !Name(j, "technician", r.technician)) {
      return false;
    }
    return Outcome(j, r);
  }

  // A name a person gave, when the record has it: kept clean (CleanRecordName), whatever the
  // file holds.
  bool Name(const Json& j, const char* key, std::optional<std::string>& out) {
    // An absent name is no fault and leaves the optional empty; one that is present must be a
    // string.
    const auto it = j.find(key);
    if (it == j.end()) {
      return true;
    }
    if (!it->is_string()) {
      return Fail(key, "not a string");
    }
    out = CleanRecordName(it->get<std::string>());
    return true;
  }

  // Records written before the outcome was kept get it from their reports (see Record).
  bool Outcome(const Json& j, ServiceRecord& r) {
    const auto it = j.find("outcome");
    if (it == j.end()) {
      // Only notes the absence: the reports are not read yet at this point, so Record works the
      // outcome out at its end.
      m_outcomeGiven = false;
      return true;
    }
    m_outcomeGiven = true;
    if (!it->is_string()) {
      return Fail("outcome", "not a string");
    }
    // An outcome that is present but unknown is a fault; it is not replaced by one worked out from
    // the reports.
    return OutcomeFromName(it->get_ref<const std::string&>(), r.outcome) ||
           Fail("outcome", "not stored, failed or cancelled");
  }

  bool Record(const Json& j, ServiceRecord& r) {
    if (!j.is_object()) {
      return Fail("record", "not a JSON object");
    }
    if (!Header(j, r) || !Panel(j, r.panel) || !Screen(j, r.screen)) {
      return false;
    }
    const Json* mode = Field(j, "system_mode", "");
    const Json* targets = Field(j, "targets", "");
    const Json* measured = Field(j, "measured", "");
    const Json* reports = Field(j, "reports", "");
    const Json* restore = Field(j, "restore_reports", "");
    const Json* verification = Field(j, "verification", "");
    // These six must be present in every record, though system_mode and verification may be null.
    // Checking them together lets the code below dereference them freely.
    if (mode == nullptr || targets == nullptr || measured == nullptr || reports == nullptr ||
        restore == nullptr || verification == nullptr) {
      return false;
    }
    r.systemMode.reset();
    // Null leaves the mode empty, meaning not known; otherwise only 0 and 1 are accepted.
    if (!mode->is_null()) {
      std::int32_t value = 0;
      if (!Integer(*mode, "system_mode", value)) {
        return false;
      }
      if (value != 0 && value != 1) {
        return Fail("system_mode", "not 0, 1 or null");
      }
      r.systemMode = value;
    }
    if (!Points(*targets, "targets", r.targets) || !Points(*measured, "measured", r.measured)) {
      return false;
    }
    // Target i belongs to measured point i, so lists of different length cannot be paired. Two
    // empty lists pass.
    if (r.targets.size() != r.measured.size()) {
      return Fail("measured", "not as many points as targets");
    }
    r.verificationAbandoned = false;
    if (const auto it = j.find("verification_abandoned"); it != j.end()) {
      if (!it->is_boolean()) {
        return Fail("verification_abandoned", "not true or false");
      }
      r.verificationAbandoned = it->get<bool>();
    }
    // The verification is created only when the field is not null, because the right side of ||
    // runs only then; a null leaves the optional empty.
    if (!Optionals(j, r) || !Reports(*reports, r.reports) ||
        !HexList(*restore, "restore_reports", r.restoreReports) ||
        !(verification->is_null() || Verification(*verification, r.verification.emplace()))) {
      return false;
    }
    // Has to come after Reports has filled the list, since the outcome is derived from it.
    if (!m_outcomeGiven) {
      r.outcome = OutcomeOfReports(r.reports);
    }
    return true;
  }

  // The fields that only some procedures have.
  bool Optionals(const Json& j, ServiceRecord& r) {
    // In this method emplace makes the value before it is filled, so a field that is present but
    // empty differs from an absent one: "areas": [] gives an empty list, no "areas" gives no list.
    if (const auto it = j.find("coefficients"); it != j.end()) {
      if (!Coefficients(*it, r.coefficients.emplace())) {
        return false;
      }
    }
    if (const auto it = j.find("parameters_before"); it != j.end()) {
      if (!Parameters(*it, "parameters_before", r.parametersBefore.emplace())) {
        return false;
      }
    }
    if (const auto it = j.find("parameters_after"); it != j.end()) {
      if (!Parameters(*it, "parameters_after", r.parametersAfter.emplace())) {
        return false;
      }
    }
    if (const auto it = j.find("areas"); it != j.end()) {
      if (!Areas(*it, r.areas.emplace())) {
        return false;
      }
    }
    // null: a value the earlier state needs was not known (parameters_before says which).
    if (const auto it = j.find("restore_before_reports"); it != j.end() && !it->is_null()) {
      if (!HexList(*it, "restore_before_reports", r.restoreBeforeReports.emplace())) {
        return false;
      }
    }
    if (const auto it = j.find("restored_from"); it != j.end()) {
      if (!it->is_string()) {
        return Fail("restored_from", "not a string");
      }
      r.restoredFrom = it->get<std::string>();
    }
    return true;
  }

 private:
  std::string& m_error;
  bool m_outcomeGiven = false;
};

}  // namespace

bool ReadServiceRecord(std::string_view json, ServiceRecord& out, std::string& error) {
  // Cleared first, so that nothing of an earlier record is left over when the caller reuses the
  // object.
  out = ServiceRecord{};
  // A text of exactly RECORD_MAX_BYTES is accepted. This check comes first and bounds the work of
  // the two scans and the parser below.
  if (json.size() > RECORD_MAX_BYTES) {
    error = "larger than 1 MiB: not a service record";
    return false;
  }
  // JSON text holds no NUL byte; the parser would take one for the end of the text and let
  // anything after it through.
  if (const std::size_t nul = json.find('\0'); nul != std::string_view::npos) {
    error = "not valid JSON: a NUL byte at offset " + std::to_string(nul);
    return false;
  }
  if (NestingDepth(json, MAX_NESTING) > MAX_NESTING) {
    error = "nested too deep: not a service record";
    return false;
  }
  // The last argument turns exceptions off: a syntax error gives a discarded value, which the next
  // line tests. The third would be a parser callback, which is not used.
  const Json parsed = Json::parse(json.begin(), json.end(), nullptr, false);
  if (parsed.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  Reader reader(error);
  return reader.Record(parsed, out);
}

bool LoadServiceRecord(const std::string& path, ServiceRecord& out, std::string& error) {
  int openError = 0;
  // The file is closed by the pointer's deleter on each way out; the deleter is not called when
  // opening failed and the pointer is null.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      OpenRegularFile(path, FileMode::Read, &openError), &std::fclose);
  if (!file) {
    error = "cannot read " + path + ": " + FileErrorText(openError);
    return false;
  }
  // One byte more than a record may have tells an oversized file without reading all of it.
  std::string text(RECORD_MAX_BYTES + 1, '\0');
  const std::size_t length = std::fread(text.data(), 1, text.size(), file.get());
  // fread returns a short count both at the end of the file and on an error, and only ferror tells
  // the two apart.
  if (std::ferror(file.get())) {
    error = "cannot read " + path;
    return false;
  }
  // Cuts off the unused rest of the buffer, whose NUL bytes ReadServiceRecord would otherwise
  // refuse. A file over the limit keeps RECORD_MAX_BYTES + 1 bytes and fails the size check there.
  text.resize(length);
  if (!ReadServiceRecord(text, out, error)) {
    // Puts the path in front of the field's message, since the reader knows only the text.
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace quorix
