/*
 * Turns a filled record into ordered JSON text. WriteServiceRecord adds the top-level keys one by
 * one, and ordered_json keeps that order, so moving an assignment moves its key in the output. The
 * small helpers each turn one kind of value into a Json node, with coordinates, errors and
 * coefficients going through Number. The dumped text passes last through CompactLists, which works
 * on the characters of the dump and not on the tree.
 */
#include "records/record_writer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "records/report_hex.h"

namespace quorix {
namespace {

using Json = nlohmann::ordered_json;

// A value that JSON cannot hold (the NaN of a cleared coefficient) is written as null.
Json Number(double value) {
  return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json PointJson(const RecordPoint& p) {
  return Json::array({Number(p.x), Number(p.y)});
}

Json PointsJson(const std::vector<RecordPoint>& points) {
  Json list = Json::array();
  for (const RecordPoint& p : points) {
    list.push_back(PointJson(p));
  }
  return list;
}

Json SetJson(const CoefficientSet& set) {
  Json list = Json::array();
  for (double v : set) {
    list.push_back(Number(v));
  }
  return list;
}

// A value that is not known stays in the object as null, so its name is kept. A name given twice
// keeps its first place and takes the later value.
Json ParametersJson(const std::vector<NamedValue>& values) {
  Json object = Json::object();
  for (const NamedValue& v : values) {
    object[v.name] = v.value ? Json(*v.value) : Json(nullptr);
  }
  return object;
}

Json HexList(const std::vector<OutputBytes>& reports) {
  Json list = Json::array();
  for (const OutputBytes& r : reports) {
    list.push_back(ReportToHex(r));
  }
  return list;
}

Json VerificationJson(const RecordVerification& v) {
  Json crosses = Json::array();
  for (const RecordCross& c : v.crosses) {
    // Without a measured point, desktop and both errors are null. Only these entries carry the
    // "reached" key; its absence means the cross was reached.
    if (!c.reached) {
      crosses.push_back({{"target", PointJson(c.target)},
                         {"desktop", nullptr},
                         {"predicted", PointJson(c.predicted)},
                         {"error_px", nullptr},
                         {"error_mm", nullptr},
                         {"reached", false}});
      continue;
    }
    crosses.push_back({{"target", PointJson(c.target)},
                       {"desktop", PointJson(c.desktop)},
                       {"predicted", PointJson(c.predicted)},
                       {"error_px", Number(c.errorPx)},
                       {"error_mm", c.errorMm ? Number(*c.errorMm) : Json(nullptr)}});
  }
  Json j = {{"tolerance_px", Number(v.tolerancePx)},
            {"pass", v.pass},
            {"mean_px", Number(v.meanPx)},
            {"worst_px", Number(v.worstPx)},
            {"desktop_moves_touch", v.desktopMovesTouch},
            {"crosses", crosses},
            {"misclicks", v.misclicks}};
  if (v.desktopMap) {
    j["desktop_map"] = {{"screen", v.desktopMap->screen},
                        {"before", v.desktopMap->before},
                        {"set", v.desktopMap->set},
                        {"after", v.desktopMap->after}};
  }
  return j;
}

// Puts every list of plain values on one line ("[1.0, 2.0]"): points and coefficient sets read
// at a glance. The text of strings is left alone.
std::string CompactLists(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {  // a string, escapes included, copied as it is
      const std::size_t start = i++;
      while (i < text.size() && text[i] != '"') {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string.
        i += text[i] == '\\' ? 2 : 1;
      }
      // ++i steps past the closing quote before the length is taken: for "ab" starting at 0 the
      // quote is at 3, i becomes 4 and four characters are copied.
      out.append(text, start, ++i - start);
      continue;
    }
    if (c == '[') {
      // The first bracket, brace or quote after '[' decides: only ']' means a list of plain
      // values. A list of points, objects or hex strings meets something else first, so just its
      // '[' is copied and inner lists get their own turn.
      const std::size_t end = text.find_first_of("[]{\"", i + 1);
      if (end != std::string::npos && text[end] == ']') {
        out += '[';
        bool space = false;
        for (std::size_t k = i + 1; k < end; ++k) {
          const char v = text[k];
          if (v == ' ' || v == '\n') {
            space = true;
            continue;
          }
          // Whitespace survives as one space after a comma and is dropped elsewhere, so the line
          // breaks and indents next to the brackets vanish.
          if (space && out.back() == ',') {
            out += ' ';
          }
          space = false;
          out += v;
        }
        out += ']';
        i = end + 1;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace

std::string WriteServiceRecord(const ServiceRecord& r) {
  Json j;
  j["format"] = RECORD_FORMAT;
  j["version"] = RECORD_VERSION;
  j["procedure"] = ProcedureName(r.procedure);
  j["outcome"] = OutcomeName(r.outcome);
  j["time"] = r.time;
  j["host"] = r.host;
  j["quorix_version"] = r.quorixVersion;
  // An unset site or technician leaves its key out, whereas system_mode and verification are
  // always written, as null when unset.
  if (r.site) {
    j["site"] = CleanRecordName(*r.site);
  }
  if (r.technician) {
    j["technician"] = CleanRecordName(*r.technician);
  }
  j["panel"] = {{"node", r.panel.node},
                {"vendor_id", r.panel.vendorId},
                {"product_id", r.panel.productId},
                {"release", r.panel.release},
                {"serial", r.panel.serial},
                {"manufacturer", r.panel.manufacturer},
                {"product", r.panel.product}};
  j["screen"] = {{"name", r.screen.name},     {"width", r.screen.width},
                 {"height", r.screen.height}, {"x", r.screen.x},
                 {"y", r.screen.y},           {"scale", Number(r.screen.scale)}};
  j["system_mode"] = r.systemMode ? Json(*r.systemMode) : Json(nullptr);
  j["targets"] = PointsJson(r.targets);
  j["measured"] = PointsJson(r.measured);
  if (r.coefficients) {
    Json sets = Json::array();
    for (const CoefficientSet& set : *r.coefficients) {
      sets.push_back(SetJson(set));
    }
    j["coefficients"] = sets;
  }
  if (r.parametersBefore) {
    j["parameters_before"] = ParametersJson(*r.parametersBefore);
  }
  if (r.parametersAfter) {
    j["parameters_after"] = ParametersJson(*r.parametersAfter);
  }
  if (r.areas) {
    Json areas = Json::array();
    for (const RecordArea& a : *r.areas) {
      areas.push_back(
          {{"coefficients", SetJson(a.coefficients)}, {"corners", PointsJson(a.corners)}});
    }
    j["areas"] = areas;
  }
  Json reports = Json::array();
  for (const SentReport& s : r.reports) {
    reports.push_back({{"hex", ReportToHex(s.bytes)}, {"accepted", s.accepted}});
  }
  j["reports"] = reports;
  j["restore_reports"] = HexList(r.restoreReports);
  // Three cases: a list when the undo reports are held, null when only the earlier parameters are,
  // and no key when neither is.
  if (r.restoreBeforeReports) {
    j["restore_before_reports"] = HexList(*r.restoreBeforeReports);
  } else if (r.parametersBefore) {
    // A value the earlier state needs was not known: the record cannot put that state back.
    j["restore_before_reports"] = nullptr;
  }
  if (r.restoredFrom) {
    j["restored_from"] = *r.restoredFrom;
  }
  j["verification"] = r.verification ? VerificationJson(*r.verification) : Json(nullptr);
  if (r.verificationAbandoned) {
    j["verification_abandoned"] = true;
  }
  // The strings must be valid UTF-8, because dump in its default mode throws on others. The dump
  // ends without a newline, so one is added.
  return CompactLists(j.dump(2)) + "\n";
}

}  // namespace quorix
