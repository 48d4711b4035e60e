// The panel's touch through the kernel, libinput and a real display server into Quorix's check,
// in the test VM (tests/vm/run_in_vm.sh; ctest vm.desktop_chain). The gadget panel is plugged in,
// a desktop session starts on it (tests/vm/desktop_session.h) and Quorix runs there, driven only
// by the finger on the gadget and by quorix-ctl, as a technician drives it:
//   two screens: the nine-point run on the right-hand screen, picked by identify; its check,
//     where the desktop spreads the touches over both screens, fails and says so, and so does
//     `quorix-ctl check`; `quorix-ctl map` puts the touches on the screen and a second run's
//     check passes; then the latency of touches from the gadget to evdev and to Quorix's window;
//   one screen: the run's check passes at once.
// Exit 0 when everything held, 1 when something did not, 2 for a bad command line, 77 outside
// the VM.
//
//   desktop_chain --session x11 [--session NAME]... [--latency-touches N] [--latency-runs N]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app_process.h"
#include "desktop_session.h"
#include "gadget_panel.h"
#include "panel_app.h"
#include "platform/hidapi_link.h"
#include "screen/target_layout.h"
#include "screen/verification.h"
#include "touch_evdev.h"
#include "touch_times.h"
#include "x_screenshot.h"

namespace quorix::vm {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr int SCREEN_WIDTH = 1920;
constexpr int SCREEN_HEIGHT = 1080;

// The desktop sessions this program knows.
const std::map<std::string, std::function<std::unique_ptr<DesktopSession>()>> SESSIONS = {
    {"x11", MakeXSession},
    {"sway", MakeSwaySession},
};

int g_failures = 0;

bool Expect(bool ok, const std::string& what) {
  if (!ok) {
    ++g_failures;
    std::printf("desktop-chain: FAILED: %s\n", what.c_str());
    std::fflush(stdout);
  }
  return ok;
}

// Seconds since `began`, "12.3".
std::string SecondsSince(std::chrono::steady_clock::time_point began) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  return text;
}

void Say(const std::string& text) {
  std::printf("desktop-chain: %s\n", text.c_str());
  std::fflush(stdout);
}

// Where the panel sees a point of its 1920 x 1080 screen (panel units), as the other VM tests
// touch it.
Point PanelPointOfScreen(Point screen) {
  return {300 + screen.x * 4200 / 1920, 300 + screen.y * 2400 / 1080};
}

Point Rounded(ScreenPointD p) {
  return {static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
}

// "quorix.check: verification pass=0 mean=12.34 worst=56.78 reached=3/5 moves-touch=1"
struct CheckLine {
  bool pass = false;
  double mean = 0;
  double worst = 0;
  int reached = 0;
  int crosses = 0;
  bool movesTouch = false;
};

std::optional<CheckLine> ParseCheckLine(const std::string& line) {
  const std::size_t at = line.find("quorix.check: verification ");
  if (at == std::string::npos) {
    return std::nullopt;
  }
  CheckLine c;
  int pass = -1;
  int moves = -1;
  if (std::sscanf(line.c_str() + at,
                  "quorix.check: verification pass=%d mean=%lf worst=%lf reached=%d/%d "
                  "moves-touch=%d",
                  &pass, &c.mean, &c.worst, &c.reached, &c.crosses, &moves) != 6) {
    return std::nullopt;
  }
  c.pass = pass == 1;
  c.movesTouch = moves == 1;
  return c;
}

// "quorix.touch: begin 812 344 t=123456789": the event's kind and when Quorix handled it.
struct TouchLine {
  std::string kind;
  double x = 0;
  double y = 0;
  std::chrono::steady_clock::time_point handled;
};

std::optional<TouchLine> ParseTouchLine(const std::string& line) {
  const std::size_t at = line.find("quorix.touch: ");
  if (at == std::string::npos) {
    return std::nullopt;
  }
  char kind[16] = {};
  TouchLine t;
  long long ns = 0;
  if (std::sscanf(line.c_str() + at, "quorix.touch: %15s %lf %lf t=%lld", kind, &t.x, &t.y, &ns) !=
      4) {
    return std::nullopt;
  }
  t.kind = kind;
  t.handled = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
  return t;
}

// "quorix.trace: nine-point Collecting -> Collecting (target 0 -> 1) on input report"
struct NinePointLine {
  std::string before;
  std::string after;
  int targetBefore = -1;
  int targetAfter = -1;
};

std::optional<NinePointLine> ParseNinePointLine(const std::string& line) {
  const std::size_t at = line.find("quorix.trace: nine-point ");
  if (at == std::string::npos) {
    return std::nullopt;
  }
  char before[32] = {};
  char after[32] = {};
  NinePointLine n;
  const int read =
      std::sscanf(line.c_str() + at, "quorix.trace: nine-point %31s -> %31s (target %d -> %d)",
                  before, after, &n.targetBefore, &n.targetAfter);
  if (read < 2) {
    return std::nullopt;
  }
  n.before = before;
  n.after = after;
  return n;
}

// "quorix.screens: box on RIGHT-1: button "OK" at 2927,558, 180,97 in the box": a message box's
// button, where Qt puts it on the desktop and where it is inside the box.
struct BoxButton {
  std::string label;
  int x = 0;
  int y = 0;
  int inBoxX = 0;
  int inBoxY = 0;
};

std::optional<BoxButton> ParseBoxLine(const std::string& line) {
  const std::size_t at = line.find("quorix.screens: box on ");
  const std::size_t open = line.find(": button \"", at);
  const std::size_t close = open == std::string::npos ? open : line.find("\" at ", open + 10);
  BoxButton b;
  if (at == std::string::npos || close == std::string::npos ||
      std::sscanf(line.c_str() + close, "\" at %d,%d, %d,%d in the box", &b.x, &b.y, &b.inBoxX,
                  &b.inBoxY) != 4) {
    return std::nullopt;
  }
  b.label = line.substr(open + 10, close - open - 10);
  return b;
}

// The quorix stderr lines worth showing as they come: all but the stream of touch events.
bool Shown(const std::string& line) {
  return line.find("quorix.touch: ") == std::string::npos;
}

// Quorix in a desktop session, with a home and XDG folders of its own, and quorix-ctl beside it.
class Quorix {
 public:
  Quorix(const DesktopSession& session, const std::string& tag) {
    const std::string root = "/tmp/quorix-desktop-" + tag;
    std::filesystem::remove_all(root);
    for (const char* dir : {"home", "runtime", "data", "state", "config"}) {
      std::filesystem::create_directories(root + "/" + dir);
    }
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    // The session's own settings (a Wayland session's runtime folder) go before these.
    m_settings = session.ClientEnvironment();
    for (const std::string& s :
         {"HOME=" + root + "/home", "XDG_RUNTIME_DIR=" + root + "/runtime",
          "XDG_DATA_HOME=" + root + "/data", "XDG_STATE_HOME=" + root + "/state",
          "XDG_CONFIG_HOME=" + root + "/config", std::string("QT_LOGGING_RULES=quorix.*=true"),
          std::string("LANG=C.UTF-8")}) {
      const std::string name = s.substr(0, s.find('=') + 1);
      if (std::none_of(m_settings.begin(), m_settings.end(),
                       [&](const std::string& e) { return e.rfind(name, 0) == 0; })) {
        m_settings.push_back(s);
      }
    }
    m_process = std::make_unique<AppProcess>(std::vector<std::string>{QUORIX_APP},
                                             EnvironmentWith(m_settings), "quorix", Shown);
  }

  ~Quorix() {
    std::string out;
    Ctl({"close"}, out);
    m_process->End(5s);
  }

  AppProcess& Process() { return *m_process; }

  // Runs quorix-ctl with the arguments in Quorix's environment: its exit status.
  int Ctl(const std::vector<std::string>& args, std::string& output) {
    std::vector<std::string> argv = {QUORIX_CTL};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, EnvironmentWith(m_settings), output, 60s);
  }

  // Waits until Quorix answers quorix-ctl.
  bool WaitUntilAnswering(milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string out;
    while (std::chrono::steady_clock::now() < deadline && m_process->Running()) {
      if (Ctl({"show"}, out) == 0) {
        return true;
      }
      std::this_thread::sleep_for(300ms);
    }
    return false;
  }

 private:
  std::vector<std::string> m_settings;
  std::unique_ptr<AppProcess> m_process;
};

// One desktop session with the gadget panel, driven through its runs.
class Chain {
 public:
  Chain(GadgetPanel& gadget, DesktopSession& session, std::string evdevNode)
      : m_gadget(gadget), m_session(session), m_evdevNode(std::move(evdevNode)) {}

  void TwoScreens(int latencyTouches, int latencyRuns);
  void OneScreen();
  // Pictures of the X screen at the check's results go into `dir` (none when empty).
  void TakeScreenshots(std::string dir) { m_shots = std::move(dir); }

 private:
  // Identify by touch: the finger on the panel while the prompt is on `screen`.
  bool Identify(Quorix& q, const std::string& screen);
  // The nine-point run on the panel's screen: started by quorix-ctl (the screen picked by
  // identify first when `identify` names it), the finger held on each target.
  bool NinePointRun(Quorix& q, const std::string& identify);
  // The check that follows a stored run: a touch on each of its crosses; its result.
  std::optional<CheckLine> Check(Quorix& q, std::size_t from);
  void Latency(Quorix& q, int touches, int runs);

  // Touches the button of the message box that `line` announces, where the desktop puts it.
  bool AnswerBox(const std::string& line);
  // Answers the box of line `boxLine` until a line for which `answered` holds comes.
  bool AnswerBoxUntil(AppProcess& p, std::size_t boxLine,
                      const std::function<bool(const std::string&)>& answered);

  // The whole X screen as NAME.ppm, a moment after the check's results came up (the stack check's
  // lines follow them).
  void Shot(const std::string& name);

  std::string Label(const std::string& screens) const {
    return "desktop-chain " + m_session.Name() + " " + screens;
  }

  GadgetPanel& m_gadget;
  DesktopSession& m_session;
  std::string m_evdevNode;
  // How the desktop places the panel's touches now: the screens side by side, the panel's the
  // right-hand one; spread over all of them, or mapped to the panel's.
  int m_screens = 1;
  bool m_spread = false;
  std::string m_shots;
};

void Chain::Shot(const std::string& name) {
  if (m_shots.empty() || m_session.Name() != "x11") {
    return;
  }
  std::string display;
  for (const std::string& setting : m_session.ClientEnvironment()) {
    if (setting.rfind("DISPLAY=", 0) == 0) {
      display = setting.substr(8);
    }
  }
  std::this_thread::sleep_for(2s);
  const std::string path = m_shots + "/" + name + ".ppm";
  Expect(SaveXScreen(display, path), "no picture of the X screen " + display);
}

bool Chain::AnswerBox(const std::string& line) {
  const auto button = ParseBoxLine(line);
  if (!Expect(button.has_value(), "unreadable: " + line)) {
    return false;
  }
  // Under Wayland the desktop places the box, not Qt: where the desktop says it is.
  int atX = button->x;
  int atY = button->y;
  if (const auto box = m_session.NewestDialogPlace()) {
    atX = box->x + button->inBoxX;
    atY = box->y + button->inBoxY;
    Say(m_session.Name() + " puts the box's button \"" + button->label + "\" at " +
        std::to_string(atX) + "," + std::to_string(atY) + " (Qt: " + std::to_string(button->x) +
        "," + std::to_string(button->y) + ")");
  }
  // The panel's calibrated touch at (x, y) of its screen is at (x * screens, y) of a desktop
  // that spreads it, at (x + the screens to its left, y) of one that maps it.
  const int panelLeft = SCREEN_WIDTH * (m_screens - 1);
  if (!Expect(m_spread || atX >= panelLeft,
              "the box (" + line + ") is on another screen than the panel's, out of its reach")) {
    return false;
  }
  const int x = m_spread ? atX / m_screens : atX - panelLeft;
  if (!Expect(m_gadget.TouchOutputOn(), "a message box (" + line +
                                            ") is up while the panel's touch output is off: no "
                                            "touch reaches the desktop to answer it")) {
    return false;
  }
  m_gadget.Touch(PanelPointOfScreen({x, atY}));
  std::this_thread::sleep_for(150ms);
  m_gadget.Lift();
  return true;
}

bool Chain::AnswerBoxUntil(AppProcess& p, std::size_t boxLine,
                           const std::function<bool(const std::string&)>& answered) {
  // The box takes touches a moment after it says where it is.
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::this_thread::sleep_for(attempt == 0 ? 500ms : 1500ms);
    if (!AnswerBox(p.Line(boxLine))) {
      return false;
    }
    if (p.WaitForLine(boxLine + 1, answered, 2s)) {
      return true;
    }
  }
  return Expect(false, "the touch on the box's button did not answer it: " + p.Line(boxLine));
}

bool Chain::Identify(Quorix& q, const std::string& screen) {
  const std::size_t from = q.Process().LineCount();
  std::string out;
  const int status = q.Ctl({"identify"}, out);
  if (!Expect(status == 0, "quorix-ctl identify (status " + std::to_string(status) + "): " + out)) {
    return false;
  }
  const auto prompt =
      q.Process().WaitForLine(from, "quorix.screens: identify shows the prompt on " + screen, 60s);
  if (!Expect(prompt.has_value(), "identify showed no prompt on " + screen)) {
    return false;
  }
  m_gadget.Touch(PanelPointOfScreen({SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2}));
  const auto picked = q.Process().WaitForLine(*prompt, "quorix.screens: identify picked ", 30s);
  m_gadget.Lift();
  return Expect(picked.has_value(), "identify picked no screen") &&
         Expect(q.Process().Line(*picked).find("identify picked " + screen) != std::string::npos,
                "identify picked another screen than " + screen + ": " + q.Process().Line(*picked));
}

bool Chain::NinePointRun(Quorix& q, const std::string& identify) {
  AppProcess& p = q.Process();
  const std::size_t from = p.LineCount();
  // Quorix answers quorix-ctl a moment before it has opened the panel.
  std::string out;
  int status = q.Ctl({"calibrate-step"}, out);
  for (int k = 0; k < 100 && status == 1 && out.find("the panel is closed") != std::string::npos;
       ++k) {
    std::this_thread::sleep_for(200ms);
    status = q.Ctl({"calibrate-step"}, out);
  }
  if (!Expect(status == 0,
              "quorix-ctl calibrate-step (status " + std::to_string(status) + "): " + out)) {
    return false;
  }
  if (!identify.empty() && !Identify(q, identify)) {
    return false;
  }
  const auto started = p.WaitForLine(
      from,
      [](const std::string& line) {
        const auto n = ParseNinePointLine(line);
        return n && n->after == "Collecting" && n->targetAfter == 0;
      },
      60s);
  if (!Expect(started.has_value(), "the nine-point run did not start")) {
    return false;
  }
  CalibrationTargets targets{};
  LayoutCalibrationTargets(SCREEN_WIDTH, SCREEN_HEIGHT, targets);
  std::size_t seen = *started + 1;
  for (int k = 0; k < 9; ++k) {
    // A target is recorded after 50 frames with the finger on it (about 250 ms), the run moves
    // on when the finger leaves it; the last one ends the run with the finger still down. Short
    // touches add up, so a touch that was too short is followed by another.
    const auto moved = [k](const std::string& line) {
      const auto n = ParseNinePointLine(line);
      return n && (n->after != "Collecting" || n->targetAfter != k);
    };
    // The last target's recording stores the run and says so in a message box, which holds the
    // run's end until it is answered.
    const auto ended = [&moved](const std::string& line) {
      return moved(line) || line.find("quorix.screens: box on ") != std::string::npos;
    };
    std::optional<std::size_t> next;
    for (int attempt = 0; attempt < 10 && !next; ++attempt) {
      m_gadget.Touch(PanelPointOfScreen(targets[static_cast<std::size_t>(k)]));
      next = k == 8 ? p.WaitForLine(seen, ended, 10s) : p.WaitForLine(seen, moved, 500ms);
      m_gadget.Lift();
      if (next && ParseBoxLine(p.Line(*next))) {
        if (!AnswerBoxUntil(p, *next, moved)) {
          return false;
        }
        next = p.WaitForLine(*next + 1, moved, 1s);
        break;
      }
      if (!next) {
        next = p.WaitForLine(seen, moved, 3s);
      }
    }
    if (!Expect(next.has_value(), "the nine-point run stayed at target " + std::to_string(k))) {
      return false;
    }
    const auto n = ParseNinePointLine(p.Line(*next));
    if (k == 8) {
      return Expect(n->after == "Finished", "the nine-point run ended " + p.Line(*next));
    }
    if (!Expect(
            n->after == "Collecting" && n->targetAfter == k + 1,
            "the nine-point run went from target " + std::to_string(k) + ": " + p.Line(*next))) {
      return false;
    }
    seen = *next + 1;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

std::optional<CheckLine> Chain::Check(Quorix& q, std::size_t from) {
  // The check's window comes up a moment after the run's end. A touch that came before it, or
  // that it did not take, leaves a cross waiting; a touch on another cross than the one shown is
  // a misclick, which the check ignores, so the crosses are touched again in order.
  std::this_thread::sleep_for(1500ms);
  std::optional<std::size_t> line;
  for (int round = 0; round < 3 && !line; ++round) {
    for (const ScreenPointD& cross : VerificationCrosses(SCREEN_WIDTH, SCREEN_HEIGHT)) {
      m_gadget.Touch(PanelPointOfScreen(Rounded(cross)));
      std::this_thread::sleep_for(150ms);
      m_gadget.Lift();
      std::this_thread::sleep_for(700ms);
    }
    line = q.Process().WaitForLine(from, "quorix.check: verification ", 5s);
  }
  if (!Expect(line.has_value(), "the check gave no result")) {
    return std::nullopt;
  }
  const auto check = ParseCheckLine(q.Process().Line(*line));
  Expect(check.has_value(), "unreadable: " + q.Process().Line(*line));
  return check;
}

void PrintCheck(const std::string& label, const CheckLine& c) {
  std::printf("%s mean=%.2f worst=%.2f px reached=%d/%d\n", label.c_str(), c.mean, c.worst,
              c.reached, c.crosses);
  std::fflush(stdout);
}

// quorix-ctl check's exit status and its lines on where the desktop puts the touches.
void PrintCtlCheck(const std::string& label, int status, const std::string& out) {
  std::printf("%s: exit %d\n", label.c_str(), status);
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = std::min(out.find('\n', at), out.size());
    const std::string line = out.substr(at, end - at);
    if (line.find("mapped to ") != std::string::npos ||
        line.find("spread over") != std::string::npos) {
      std::printf("%s:   %s\n", label.c_str(), line.c_str());
    }
    at = end + 1;
  }
  std::fflush(stdout);
}

void Chain::TwoScreens(int latencyTouches, int latencyRuns) {
  const auto began = std::chrono::steady_clock::now();
  if (!Expect(m_session.Start(2), m_session.Name() + " with two screens: " + m_session.Error())) {
    return;
  }
  const std::vector<std::string> names = m_session.ScreenNames();
  if (!Expect(names.size() == 2, "two screens, not " + std::to_string(names.size()))) {
    m_session.Stop();
    return;
  }
  const std::string right = names.back();
  m_screens = 2;
  m_spread = true;
  Say(m_session.Name() + " started: screens " + names.front() + " " + right);
  {
    Quorix q(m_session, m_session.Name() + "-2");
    if (Expect(q.WaitUntilAnswering(90s), "Quorix did not answer quorix-ctl")) {
      std::size_t from = q.Process().LineCount();
      if (NinePointRun(q, right)) {
        if (const auto before = Check(q, from)) {
          PrintCheck(Label("2-screens before-map"), *before);
          Shot("x11-check-before-map");
          Expect(!before->pass, "the check passed though the desktop spreads the touches");
          Expect(before->movesTouch, "the check did not say that the desktop moves the touch");
        }
        std::string out;
        const int checkStatus = q.Ctl({"check", "--screen", right}, out);
        PrintCtlCheck(Label("check before-map"), checkStatus, out);
        Expect(checkStatus == 1 && out.find("spread over the whole desktop") != std::string::npos,
               "quorix-ctl check --screen " + right + " (status " + std::to_string(checkStatus) +
                   ") did not name the spread touches:\n" + out);
        const int mapStatus = q.Ctl({"map", "--screen", right}, out);
        Expect(mapStatus == 0, "quorix-ctl map --screen " + right + " (status " +
                                   std::to_string(mapStatus) + "):\n" + out);
        m_spread = mapStatus != 0;
        from = q.Process().LineCount();
        if (NinePointRun(q, "")) {
          if (const auto after = Check(q, from)) {
            PrintCheck(Label("2-screens after-map"), *after);
            Shot("x11-check-after-map");
            Expect(after->pass, "the check after the map did not pass");
            Expect(after->mean < 3.0, "mean " + std::to_string(after->mean) + " px, not < 3");
            Expect(after->worst <= 12.0, "worst " + std::to_string(after->worst) + " px, > 12");
            const int again = q.Ctl({"check", "--screen", right}, out);
            PrintCtlCheck(Label("check after-map"), again, out);
            Expect(again == 0, "quorix-ctl check --screen " + right + " after the map (status " +
                                   std::to_string(again) + "):\n" + out);
            if (latencyTouches > 0) {
              Latency(q, latencyTouches, latencyRuns);
            }
          }
        }
      }
    }
  }
  m_session.Stop();
  Say(m_session.Name() + " two screens took " + SecondsSince(began) + " s");
}

void Chain::OneScreen() {
  const auto began = std::chrono::steady_clock::now();
  if (!Expect(m_session.Start(1), m_session.Name() + " with one screen: " + m_session.Error())) {
    return;
  }
  m_screens = 1;
  m_spread = false;
  {
    Quorix q(m_session, m_session.Name() + "-1");
    if (Expect(q.WaitUntilAnswering(90s), "Quorix did not answer quorix-ctl")) {
      const std::size_t from = q.Process().LineCount();
      if (NinePointRun(q, "")) {
        if (const auto check = Check(q, from)) {
          PrintCheck(Label("1-screen"), *check);
          Expect(check->pass, "the check on one screen did not pass");
        }
      }
    }
  }
  m_session.Stop();
  Say(m_session.Name() + " one screen took " + SecondsSince(began) + " s");
}

// The value below which `share` of the sorted values lie (nearest rank).
double Percentile(std::vector<double> values, double share) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void PrintLatency(const std::string& what, const std::vector<double>& evdev,
                  const std::vector<double>& quorix) {
  const double e50 = Percentile(evdev, 0.5);
  const double e99 = Percentile(evdev, 0.99);
  const double q50 = Percentile(quorix, 0.5);
  const double q99 = Percentile(quorix, 0.99);
  std::printf(
      "desktop-latency %s: evdev p50=%.2f p99=%.2f ms, quorix p50=%.2f p99=%.2f ms, ratio "
      "p50=%.1f p99=%.1f (%zu touches)\n",
      what.c_str(), e50, e99, q50, q99, e50 > 0 ? q50 / e50 : 0.0, e99 > 0 ? q99 / e99 : 0.0,
      quorix.size());
  std::fflush(stdout);
}

void Chain::Latency(Quorix& q, int touches, int runs) {
  TouchTimes evdev(m_evdevNode);
  if (!Expect(evdev.Ok(), "cannot read " + m_evdevNode)) {
    return;
  }
  AppProcess& p = q.Process();
  // Corners of the results, away from their buttons in the middle.
  const Point places[] = {{150, 150}, {SCREEN_WIDTH - 150, 150}};
  std::vector<double> allEvdev;
  std::vector<double> allQuorix;
  const int perRun = (touches + runs - 1) / runs;
  for (int run = 1; run <= runs; ++run) {
    std::vector<double> toEvdev;
    std::vector<double> toQuorix;
    for (int k = 0; k < perRun; ++k) {
      const std::size_t from = p.LineCount();
      const std::uint64_t begun = m_gadget.TouchesBegun();
      m_gadget.Touch(PanelPointOfScreen(places[k % 2]));
      const bool written = WaitUntil([&] { return m_gadget.TouchesBegun() > begun; }, 2s);
      const auto writtenAt = m_gadget.LastTouchBegunAt();
      const auto atEvdev = written ? evdev.BeganAfter(writtenAt, 2s) : std::nullopt;
      const auto begin = p.WaitForLine(from, "quorix.touch: begin ", 5s);
      m_gadget.Lift();
      if (!Expect(written && atEvdev && begin, "latency touch " + std::to_string(k) + " of run " +
                                                   std::to_string(run) + " did not arrive")) {
        return;
      }
      const auto t = ParseTouchLine(p.Line(*begin));
      if (!Expect(t.has_value(), "unreadable: " + p.Line(*begin))) {
        return;
      }
      toEvdev.push_back(std::chrono::duration<double, std::milli>(*atEvdev - writtenAt).count());
      toQuorix.push_back(std::chrono::duration<double, std::milli>(t->handled - writtenAt).count());
      // The results ignore a touch (Qt makes it a mouse click, which lands on no button), so
      // its end is not logged: the next touch follows once this one has surely ended.
      std::this_thread::sleep_for(50ms);
    }
    PrintLatency("run " + std::to_string(run), toEvdev, toQuorix);
    allEvdev.insert(allEvdev.end(), toEvdev.begin(), toEvdev.end());
    allQuorix.insert(allQuorix.end(), toQuorix.begin(), toQuorix.end());
  }
  PrintLatency("overall", allEvdev, allQuorix);
}

// The input device of the touch interface that reports contacts in slots.
std::string MultiTouchNode(const std::string& touchHidraw) {
  for (const std::string& node : EvdevNodesOf(touchHidraw)) {
    if (EvdevDevice(node).MultiTouch()) {
      return node;
    }
  }
  return "";
}

// What udev says of a node: its properties, one NAME=value a line.
std::string UdevProperties(const std::string& node) {
  std::string out;
  RunProgram({"/bin/sh", "-c",
              "udevadm settle --timeout=10; udevadm info --query=property --name=" + node},
             EnvironmentWith({}), out);
  return out;
}

int Main(int argc, char** argv) {
  std::vector<std::string> sessions;
  int latencyTouches = 500;
  int latencyRuns = 5;
  std::string shots;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--session" && k + 1 < argc) {
      sessions.push_back(argv[++k]);
    } else if (arg == "--latency-touches" && k + 1 < argc) {
      latencyTouches = std::atoi(argv[++k]);
    } else if (arg == "--latency-runs" && k + 1 < argc) {
      latencyRuns = std::max(1, std::atoi(argv[++k]));
    } else if (arg == "--screenshots") {
      // run_in_vm.sh --out brings them back.
      const char* out = std::getenv("QUORIX_VM_OUT");
      shots = out != nullptr ? out : ".";
    } else {
      std::fprintf(stderr,
                   "usage: %s --session x11 [--session NAME]... [--latency-touches N] "
                   "[--latency-runs N] [--screenshots]\n",
                   argv[0]);
      return 2;
    }
  }
  for (const std::string& name : sessions) {
    if (SESSIONS.count(name) == 0) {
      std::fprintf(stderr, "%s: no desktop session %s\n", argv[0], name.c_str());
      return 2;
    }
  }
  if (sessions.empty()) {
    std::fprintf(stderr, "%s: name a desktop session (--session x11)\n", argv[0]);
    return 2;
  }
  const std::string problem = GadgetSupportProblem();
  if (!problem.empty()) {
    std::printf("desktop-chain: needs the test VM (tests/vm/run_in_vm.sh): %s\n", problem.c_str());
    return 77;
  }
  const auto began = std::chrono::steady_clock::now();
  GadgetPanel gadget(GadgetIdentity{});
  if (!Expect(gadget.Plug(), "the gadget: " + gadget.Error())) {
    return 1;
  }
  HidInterfaceInfo vendor;
  HidInterfaceInfo touch;
  if (!Expect(WaitForInterface(GadgetIdentity{}, vendor, &touch), "the gadget's interfaces")) {
    return 1;
  }
  std::string node;
  WaitUntil([&] { return !(node = MultiTouchNode(touch.path)).empty(); });
  if (!Expect(!node.empty(), "no multi-touch input device for " + touch.path)) {
    return 1;
  }
  // Display servers take an input device as a touchscreen when udev marks it as one.
  const std::string properties = UdevProperties(node);
  Expect(properties.find("ID_INPUT_TOUCHSCREEN=1") != std::string::npos,
         "udev does not mark " + node + " as a touchscreen:\n" + properties);
  Say("the panel's touch interface is " + node + " (ID_INPUT_TOUCHSCREEN=1)");

  for (const std::string& name : sessions) {
    const std::unique_ptr<DesktopSession> session = SESSIONS.at(name)();
    Chain chain(gadget, *session, node);
    chain.TakeScreenshots(shots);
    chain.TwoScreens(name == "x11" ? latencyTouches : 0, latencyRuns);
    chain.OneScreen();
  }
  Say("took " + SecondsSince(began) + " s, " + std::to_string(g_failures) + " failure(s)");
  return g_failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quorix::vm

int main(int argc, char** argv) {
  return quorix::vm::Main(argc, argv);
}
