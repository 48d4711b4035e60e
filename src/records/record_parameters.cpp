/*
 * Ties the names used in a record to the fields of PanelParameters. ParameterValues goes from
 * fields to names for writing, ParameterField from a name to its field for reading, and
 * ParametersOfStore lists the names one store covers. The names are plain strings repeated in
 * these places, so a new or renamed parameter has to be changed in all of them alike.
 */
#include "records/record_parameters.h"

#include <string>

#include "device/output_report.h"

namespace quorix {
namespace {

// The reference pixels go to the panel with the LED bases, and the panel takes the offsets it
// reports from them (reference pixel - base): a record of them needs the offsets too.
constexpr std::string_view REFERENCE_STORE[] = {"refPixel_L", "refPixel_R", "ledBase_L",
                                                "ledBase_R",  "Nled_L",     "Nled_R"};
constexpr std::string_view PARAMETER_STORE[] = {
    "L1",          "H1",          "Nled_L",      "Nled_R",      "deviceWord0",
    "deviceWord1", "deviceWord2", "deviceWord3", "deviceWord4", "deviceWord5",
    "L_start",     "L_end",       "R_start",     "R_end"};

}  // namespace

std::vector<NamedValue> ParameterValues(const PanelParameters& p) {
  std::vector<NamedValue> values = {{"ledBase_L", p.ledBase_L},
                                    {"ledBase_R", p.ledBase_R},
                                    {"L_end", p.L_end},
                                    {"L_start", p.L_start},
                                    {"R_end", p.R_end},
                                    {"R_start", p.R_start},
                                    {"Lprime", p.Lprime},
                                    {"L1", p.L1},
                                    {"H1", p.H1},
                                    {"Hprime", p.Hprime},
                                    {"Nled_L", p.Nled_L},
                                    {"Nled_R", p.Nled_R},
                                    {"refPixel_L", p.refPixel_L},
                                    {"refPixel_R", p.refPixel_R}};
  // The device words follow the named fields and are numbered from 0.
  for (std::size_t i = 0; i < p.deviceWords.size(); ++i) {
    values.push_back({"deviceWord" + std::to_string(i), p.deviceWords[i]});
  }
  return values;
}

std::int32_t* ParameterField(PanelParameters& p, std::string_view name) {
  std::int32_t* const fields[] = {
      &p.ledBase_L, &p.ledBase_R, &p.L_end,  &p.L_start, &p.R_end,  &p.R_start,    &p.Lprime,
      &p.L1,        &p.H1,        &p.Hprime, &p.Nled_L,  &p.Nled_R, &p.refPixel_L, &p.refPixel_R};
  // Runs parallel to `fields`: the index of a name is the index of its pointer, so both lists must
  // keep the same order and length.
  constexpr std::string_view NAMES[] = {
      "ledBase_L", "ledBase_R", "L_end",  "L_start", "R_end",  "R_start",    "Lprime",
      "L1",        "H1",        "Hprime", "Nled_L",  "Nled_R", "refPixel_L", "refPixel_R"};
  for (std::size_t i = 0; i < std::size(NAMES); ++i) {
    if (name == NAMES[i]) {
      return fields[i];
    }
  }
  constexpr std::string_view WORD = "deviceWord";
  // "deviceWord5" is the ten letters of WORD plus one digit, giving index 5; "deviceWord12" is one
  // character too long and matches nothing. A single digit reaches ten words at most.
  if (name.size() == WORD.size() + 1 && name.substr(0, WORD.size()) == WORD) {
    const char digit = name.back();
    // The digit is checked against the array's size before it is used as an index.
    if (digit >= '0' && digit < static_cast<char>('0' + p.deviceWords.size())) {
      return &p.deviceWords[static_cast<std::size_t>(digit - '0')];
    }
  }
  return nullptr;
}

// The spans refer to constant arrays of static lifetime, so a caller may keep them.
std::span<const std::string_view> ParametersOfStore(std::uint8_t type) {
  switch (type) {
    case STORE_REFERENCE_PIXELS:
      return REFERENCE_STORE;
    case STORE_PANEL_PARAMETERS:
      return PARAMETER_STORE;
    default:
      return {};
  }
}

}  // namespace quorix
