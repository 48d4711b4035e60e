// Parsing and running scenario scripts.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "scripted_platform.h"
#include "sim/panel_config.h"
#include "sim/panel_device.h"

namespace quorix::replay {

// One parsed directive.
struct Directive {
  enum class Kind {
    Screen,
    LangId,
    Interface,
    PanelPresent,
    PanelAbsent,
    PanelVirtual,
    Writes,
    Opens,
    Answer,
    Os,
    Command,
    Report,
    Repeat,
    Arrive,
    Remove,
    Close,
    Trace,
    DumpParams,
    DumpCoef,
    Touch,
    Touch2,
    Lift,
    Probe
  };
  Kind kind = Kind::Close;
  std::vector<std::int64_t> numbers;
  std::vector<std::uint8_t> bytes;
  std::string path;
  bool hasPath = false;
  bool flag = false;
  std::shared_ptr<Directive> repeated;      // for Repeat
  std::shared_ptr<sim::PanelConfig> panel;  // for PanelVirtual

  bool IsEnvironment() const { return kind <= Kind::Os; }
  // A directive that touches the virtual panel or asks it, or a repeat of one.
  bool UsesVirtualPanel() const {
    return kind == Kind::Touch || kind == Kind::Touch2 || kind == Kind::Lift ||
           kind == Kind::Probe ||
           (kind == Kind::Repeat && repeated && repeated->UsesVirtualPanel());
  }
  // A dump, or a repeat of one: the only directives allowed after close.
  bool IsDump() const {
    return kind == Kind::DumpParams || kind == Kind::DumpCoef ||
           (kind == Kind::Repeat && repeated && repeated->IsDump());
  }
};

// Splits a line into directive tokens (comments and blanks removed) and parses it. Returns false
// with a reason when the line is malformed. An empty line gives true with *empty set.
bool ParseLine(const std::string& line, Directive& out, bool* empty, std::string* reason);

class Session {
 public:
  explicit Session(std::ostream& out);
  ~Session();
  // Runs one parsed directive; false with a reason when it may not run here.
  bool Run(const Directive& d, std::string* reason);
  // Called at the end of the script. A script without a dialog directive never starts the
  // dialog, so its transcript is empty.
  void Finish();

 private:
  void EnsureStarted();
  void DumpParams();
  void DumpCoef();
  // Holds the fingers (screen pixels) on the virtual panel for `frames` frames, handing every
  // report of each frame to the dialog.
  void Hold(std::span<const sim::PointD> fingers, std::int64_t frames);
  // Prints where the virtual panel reports a finger held at (x, y).
  void Probe(double x, double y);
  std::string DefaultPath() const;

  std::ostream& m_out;
  Environment m_env;
  ScriptedLink m_link;
  ScriptedHost m_host;
  std::unique_ptr<CQuorixDlg> m_dlg;
  std::unique_ptr<sim::PanelDevice> m_panel;
  std::vector<sim::Report> m_frame;
  bool m_closed = false;
};

// Runs a whole script; returns the exit code (0, or 2 for a malformed directive).
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quorix::replay
