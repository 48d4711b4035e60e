// Reading one line of a scenario script: the format's reader, and the settings of a realistic
// virtual panel.
#include "scenario/scenario_lexer.h"
#include "script.h"

namespace quorix::replay {

bool ParseLine(std::string_view line, Step& out, bool* empty, std::string* reason) {
  const scenario::LineStatus status = scenario::ReadLine(line, out.directive);
  *empty = status == scenario::LineStatus::Empty;
  bool ok = status != scenario::LineStatus::Malformed;
  if (ok && out.directive.kind == scenario::DirectiveKind::PanelVirtual) {
    out.panel = sim::PanelConfig{};
    out.panel.seed = out.directive.seed;
    scenario::Lexer settings(out.directive.settings);
    while (ok && !settings.AtEnd()) {
      ok = sim::SetPanelSetting(out.panel, settings.Next());
    }
  }
  if (!ok) {
    *reason = "malformed directive";
  }
  return ok;
}

}  // namespace quorix::replay
