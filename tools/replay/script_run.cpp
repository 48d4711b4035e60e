// Running scenario scripts against a fresh dialog.
#include <cstdio>

#include "app/dialog/dialog_test_peer.h"
#include "device/panel_identity.h"
#include "records/restore_file.h"
#include "replay_records.h"
#include "script.h"

namespace quorix::replay {
namespace {

// Takes the first of each identifier list, and a path made from the position, such as "hid-0".
HidInterfaceInfo PanelInterface(std::size_t position) {
  const DeviceIdentifiers ids;
  return HidInterfaceInfo{ids.vendorIds[0], ids.productIds[0], ids.versionNumbers[0],
                          "hid-" + std::to_string(position)};
}

// 17 significant digits are enough to read back exactly the same double.
std::string FormatDouble(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

// The link and the host keep references to m_env, so the scene set later by directives reaches
// them without being passed on. A script starts with one panel present, "hid-0".
Session::Session(std::ostream& out) : m_out(out), m_link(m_env, out), m_host(m_env, out) {
  m_env.interfaces.push_back(PanelInterface(0));
}

Session::~Session() = default;

// Creates the dialog at the first directive that needs it, so environment lines before that shape
// what it finds on starting. The frame trace and record sink are attached before OnInitDialog, so
// they are in place while it runs. The sink is null without a `records` directive.
void Session::EnsureStarted() {
  if (m_dlg) {
    return;
  }
  m_dlg = std::make_unique<Dialog>(m_link, m_host);
  m_dlg->SetFrameTrace(&m_host);
  m_dlg->SetRecordSink(m_records.get());
  m_dlg->OnInitDialog();
}

// The fallback gives `arrive` and `remove` a path even after `panel absent` has emptied the list.
std::string Session::DefaultPath() const {
  return m_env.interfaces.empty() ? "hid-0" : m_env.interfaces.front().path;
}

// Sorts a directive by what it needs: scene and `records` lines take effect without starting the
// dialog, the rest start it and run d.count times. A refusal sets the reason and ends the script
// in RunScript.
bool Session::Run(const Step& step, std::string* reason) {
  const scenario::Directive& d = step.directive;
  // Dumps stay allowed, because closing keeps the dialog object and its state.
  if (m_closed && !d.IsDump()) {
    *reason = "directive after close";
    return false;
  }
  if (d.IsEnvironment()) {
    SetScene(step);
    return true;
  }
  if (d.kind == scenario::DirectiveKind::Records) {
    m_records = MakeReplayRecordSink(std::string(d.path), m_env, m_out);
    // A running dialog gets the new sink at once; otherwise EnsureStarted hands it over.
    if (m_dlg) {
      m_dlg->SetRecordSink(m_records.get());
    }
    return true;
  }
  // Checked before the dialog starts, so a refused directive adds no start-up lines to the
  // transcript. RunOnce relies on this when it uses m_panel.
  if (d.UsesVirtualPanel() && !m_panel) {
    *reason = "no virtual panel";
    return false;
  }
  EnsureStarted();
  for (std::uint64_t k = 0; k < d.count; ++k) {
    if (!RunOnce(d, reason)) {
      return false;
    }
  }
  return true;
}

void Session::SetScene(const Step& step) {
  using K = scenario::DirectiveKind;
  const scenario::Directive& d = step.directive;
  switch (d.kind) {
    case K::Screen:
      m_env.screenWidth = static_cast<int>(d.numbers[0]);
      m_env.screenHeight = static_cast<int>(d.numbers[1]);
      break;
    case K::LangId:
      m_env.langId = static_cast<std::uint16_t>(d.numbers[0]);
      break;
    case K::Interface: {
      HidInterfaceInfo info;
      info.vendorId = static_cast<std::uint16_t>(d.numbers[0]);
      info.productId = static_cast<std::uint16_t>(d.numbers[1]);
      info.versionNumber = static_cast<std::uint16_t>(d.numbers[2]);
      // The default path is numbered by the interfaces already listed: with one present, the next
      // is "hid-1".
      info.path =
          d.hasPath ? std::string(d.path) : "hid-" + std::to_string(m_env.interfaces.size());
      m_env.interfaces.push_back(info);
      break;
    }
    case K::PanelPresent:
      // Adds to the list rather than replacing it: next to the initial panel this one is "hid-1",
      // after `panel absent` it is "hid-0".
      m_env.interfaces.push_back(PanelInterface(m_env.interfaces.size()));
      break;
    case K::PanelAbsent:
      m_env.interfaces.clear();
      break;
    case K::Opens:
      m_env.opensAccepted = d.flag;
      break;
    case K::PanelVirtual:
      m_panel = std::make_unique<sim::PanelDevice>(step.panel);
      // The link holds only a plain pointer, so it must be given each new panel; the session keeps
      // ownership.
      m_link.SetPanel(m_panel.get());
      break;
    case K::Writes:
      m_env.writesAccepted = d.flag;
      break;
    case K::Answer:
      m_env.answerYes = d.flag;
      break;
    case K::Os:
      m_env.osChoice = static_cast<int>(d.numbers[0]);
      break;
    default:
      break;
  }
}

bool Session::RunOnce(const scenario::Directive& d, std::string* reason) {
  using K = scenario::DirectiveKind;
  // Run checks this once per directive, but a repeated `close` closes in its first round and must
  // be stopped here in the second.
  if (m_closed && !d.IsDump()) {
    *reason = "directive after close";
    return false;
  }
  switch (d.kind) {
    case K::Command:
      m_dlg->OnCommand(static_cast<int>(d.numbers[0]));
      break;
    case K::Report:
      m_dlg->OnInputReport(d.bytes.data(), d.length);
      break;
    case K::Arrive:
      m_dlg->OnDeviceChange(DeviceChangeEvent::Arrival,
                            d.hasPath ? std::string(d.path) : DefaultPath());
      break;
    case K::Remove:
      m_dlg->OnDeviceChange(DeviceChangeEvent::RemoveComplete,
                            d.hasPath ? std::string(d.path) : DefaultPath());
      break;
    case K::Close:
      m_dlg->OnDestroy();
      m_closed = true;
      break;
    case K::Trace:
      m_host.SetTrace(d.flag);
      // Turning the trace off also detaches the procedure trace; turning it on does not attach it
      // again.
      if (!d.flag) {
        m_dlg->SetProcedureTrace(nullptr);
      }
      break;
    case K::TraceProcedures:
      m_dlg->SetProcedureTrace(&m_host);
      break;
    case K::DumpParams:
      DumpParams();
      break;
    case K::DumpCoef:
      DumpCoef();
      break;
    case K::DumpPanel:
      DumpPanel();
      break;
    case K::Touch: {
      const sim::PointD finger{static_cast<double>(d.numbers[0]),
                               static_cast<double>(d.numbers[1])};
      // The span refers to the local finger, which lives until Hold returns.
      Hold(std::span(&finger, 1), d.numbers[2]);
      break;
    }
    case K::Touch2: {
      const sim::PointD fingers[2] = {
          {static_cast<double>(d.numbers[0]), static_cast<double>(d.numbers[1])},
          {static_cast<double>(d.numbers[2]), static_cast<double>(d.numbers[3])}};
      Hold(fingers, d.numbers[4]);
      break;
    }
    case K::Lift:
      // No fingers: the frames pass with nothing touching the panel.
      Hold({}, d.numbers[0]);
      break;
    case K::Probe:
      Probe(static_cast<double>(d.numbers[0]), static_cast<double>(d.numbers[1]));
      break;
    case K::Verify:
      Verify();
      break;
    case K::Restore:
      Restore(std::string(d.path), d.numbers[0] != 0, d.numbers[1] != 0);
      break;
    default:
      break;
  }
  return true;
}

void Session::Finish() {}

// A refusal, whether from reading the file or from the dialog, is a transcript line and not an
// error, so the script goes on.
void Session::Restore(const std::string& file, bool before, bool force) {
  RestorePlan plan;
  std::string error;
  if (!ReadRestoreFile(file, before, plan, error)) {
    m_out << "restore refused " << error << '\n';
    return;
  }
  const RestoreOutcome outcome = m_dlg->Restore(plan, force);
  if (!outcome.refusal.empty()) {
    m_out << "restore refused " << outcome.refusal << '\n';
  }
}

// Run starts the dialog before any dump, so m_dlg is set here, also after `close`.
void Session::DumpParams() {
  const PanelParameters& p = DialogTestPeer::State(*m_dlg).g_panel;
  m_out << "params " << p.ledBase_L << ' ' << p.ledBase_R << ' ' << p.L_end << ' ' << p.L_start
        << ' ' << p.R_end << ' ' << p.R_start << ' ' << p.Lprime << ' ' << p.L1 << ' ' << p.H1
        << ' ' << p.Hprime << ' ' << p.Nled_L << ' ' << p.Nled_R;
  for (std::int32_t w : p.deviceWords) {
    m_out << ' ' << w;
  }
  m_out << ' ' << p.refPixel_L << ' ' << p.refPixel_R << '\n';
}

void Session::DumpCoef() {
  auto line = [this](const char* kind, std::size_t k, const CoefficientSet& set) {
    m_out << "coef " << kind << ' ' << k;
    for (double c : set) {
      m_out << ' ' << FormatDouble(c);
    }
    m_out << '\n';
  };
  const DialogState& state = DialogTestPeer::State(*m_dlg);
  for (std::size_t k = 0; k < state.m_quadCoef.size(); ++k) {
    line("quad", k, state.m_quadCoef[k]);
  }
  for (std::size_t k = 0; k < state.m_areaCoef.size(); ++k) {
    line("area", k, state.m_areaCoef[k]);
  }
}

// Parses and runs one line at a time, so everything before a refused line has already taken effect
// and stands in the transcript. The directive's texts are views of `line`, which must stay
// unchanged until Run returns.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err) {
  Session session(out);
  std::string line;
  int number = 0;
  // Holds a report's bytes in place: one for the whole script.
  const auto step = std::make_unique<Step>();
  while (std::getline(in, line)) {
    // Blank lines count too, so the number in the error matches the file.
    ++number;
    bool empty = false;
    std::string reason;
    // An empty line is accepted but not run; when parsing fails, Run is not reached.
    if (!ParseLine(line, *step, &empty, &reason) || (!empty && !session.Run(*step, &reason))) {
      // Flushed first, so the transcript is out before the error when both streams share a
      // terminal.
      out.flush();
      err << "quorix-replay: line " << number << ": " << reason << ": " << line << '\n';
      return 2;
    }
  }
  session.Finish();
  out.flush();
  return 0;
}

}  // namespace quorix::replay
