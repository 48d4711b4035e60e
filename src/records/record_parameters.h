// The panel's parameters as a record names them ("ledBase_L", ..., "deviceWord5"), and the values
// each parameter store sends, so that a record's earlier state can be checked before it is sent.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/panel_parameters.h"
#include "records/service_record.h"

namespace quorix {

// Every parameter by its record name, in the order a record lists them.
std::vector<NamedValue> ParameterValues(const PanelParameters& p);

// The field of p named `name`; nullptr for a name no parameter has.
std::int32_t* ParameterField(PanelParameters& p, std::string_view name);

// The parameters whose values the store of sub-type `type` sends (0x02: the reference pixels and
// the LED bases, with the offsets they give; 0x06: the panel parameters). Empty for other types.
std::span<const std::string_view> ParametersOfStore(std::uint8_t type);

}  // namespace quorix
