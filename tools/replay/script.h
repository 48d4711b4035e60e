// Parsing and running scenario scripts.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/record_file_sink.h"
#include "scenario/scenario_reader.h"
#include "scripted_platform.h"
#include "sim/panel_config.h"
#include "sim/panel_device.h"

namespace quorix::replay {

// One line of a script as quorix-replay runs it: the directive (its texts are views of the
// line) and, for `panel virtual`, the panel it describes.
struct Step {
  scenario::Directive directive;
  sim::PanelConfig panel;
};

// Reads one line (comments and blanks removed). Returns false with a reason when the line is
// malformed. An empty line gives true with *empty set.
bool ParseLine(std::string_view line, Step& out, bool* empty, std::string* reason);

class Session {
 public:
  explicit Session(std::ostream& out);
  ~Session();
  // Runs one parsed line; false with a reason when its directive may not run here.
  bool Run(const Step& step, std::string* reason);
  // Called at the end of the script. A script without a dialog directive never starts the
  // dialog, so its transcript is empty.
  void Finish();

 private:
  // Sets the scene: an environment directive.
  void SetScene(const Step& step);
  // Runs a dialog directive once.
  bool RunOnce(const scenario::Directive& d, std::string* reason);
  void EnsureStarted();
  void DumpParams();
  void DumpCoef();
  // What the virtual panel holds of the parameters the host stored in it.
  void DumpPanel();
  // Holds the fingers (screen pixels) on the virtual panel for `frames` frames, handing every
  // report of each frame to the dialog.
  void Hold(std::span<const sim::PointD> fingers, std::int64_t frames);
  // Prints where the virtual panel reports a finger held at (x, y).
  void Probe(double x, double y);
  // Runs the verification with a finger on each cross and prints its lines.
  void Verify();
  // Restores the service record `file` into the panel the dialog opened.
  void Restore(const std::string& file, bool before, bool force);
  std::string DefaultPath() const;

  std::ostream& m_out;
  Environment m_env;
  ScriptedLink m_link;
  ScriptedHost m_host;
  std::unique_ptr<Dialog> m_dlg;
  std::unique_ptr<sim::PanelDevice> m_panel;
  std::unique_ptr<RecordFileSink> m_records;
  std::vector<sim::Report> m_frame;
  bool m_closed = false;
};

// Runs a whole script; returns the exit code (0, or 2 for a malformed directive).
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quorix::replay
