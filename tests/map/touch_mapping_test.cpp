// quorix-ctl map's changes to the desktop: GNOME's with the real gsettings (a keyfile backend in
// a scratch directory); sway's with a headless sway of the test's own, and read back as the check
// reads them; sway's failures and weston's, whose udev cannot be used here, with a runner that
// records the argument vectors; the screens as DRM shows them, from a scratch sysfs tree.
#include "platform/stack/touch_mapping.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/stack/stack_scan.h"
#include "stack/expected_mapping.h"
#include "stack/stack_check.h"
#include "support/sway_exec.h"
#include "support/under_ci.h"

namespace quorix {
namespace {

namespace fs = std::filesystem;

// Wipes whatever an earlier run left under the same name, so a test begins with an empty
// directory. The name is not unique to the process, so tests that may run at the same time need
// different names.
fs::path ScratchDirectory(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("quorix-map-test-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Makes the parent directories first, so a test can write "card0-DP-2/status" with no setup.
// Binary mode keeps the zero bytes of an EDID, and the temporary stream is closed at the end of
// the statement, so the next read sees the whole text.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Position and size keep the struct's defaults. The default identity is empty, which is enough
// where a screen is named by its connector, but not for GNOME, which names it by its EDID.
DesktopScreen Screen(const char* connector, EdidIdentity identity = {}) {
  DesktopScreen screen;
  screen.connector = connector;
  screen.identity = std::move(identity);
  return screen;
}

// One touch interface with two input devices. The ids matter to the expected texts: 0x04f3 is 1267
// and 0x3039 is 12345, so sway's identifiers begin with 1267:12345, while GNOME's path is built
// from the same two numbers.
MapPanel Panel() {
  return {0x04f3,
          0x3039,
          {{"/dev/input/event7", "Optical Touch Panel", "", ""},
           {"/dev/input/event8", "Optical Touch Panel Pen", "", ""}}};
}

TEST(TouchMapping, RunsProgramsByTheirArgumentVector) {
  // printf repeats its format for each further argument, so two arguments come back as two pieces
  // ending in a bar. A shell in between would split "a b" and expand $HOME and the backquotes.
  const ProgramRun printed = RunProgram({"printf", "%s|", "a b", "c'd\"$HOME;`x`"});
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(printed.out, "a b|c'd\"$HOME;`x`|");
  const ProgramRun failed = RunProgram({"sh", "-c", "echo why >&2; exit 3"});
  EXPECT_EQ(failed.status, 3);
  EXPECT_EQ(failed.err, "why\n");
  // A program that cannot be started gives -1, which no exit status can be. The autostart test
  // below relies on this to tell a missing validator from one that rejects the file.
  EXPECT_EQ(RunProgram({"quorix-no-such-program"}).status, -1);
}

// Goes through one whole life of the setting: unset, mapped, mapped again, refused for a screen
// without identity, and put back. The same state object is carried through all the steps, as the
// undo needs what the first map saved in it.
TEST(TouchMapping, GnomeOutputIsSetAndPutBackWithTheRealGsettings) {
  const ProgramRun schemas = RunProgram({"gsettings", "list-relocatable-schemas"});
  if (schemas.out.find(GNOME_TOUCHSCREEN_SCHEMA) == std::string::npos) {
    // A missing tool fails the test under CI, where setup is expected to have installed it, and
    // skips it elsewhere.
    if (const char* ci = getenv("CI"); ci != nullptr && std::string(ci) == "true") {
      FAIL() << "gsettings or gsettings-desktop-schemas is missing (scripts/setup.sh)";
    }
    GTEST_SKIP() << "gsettings or gsettings-desktop-schemas is missing";
  }
  const fs::path home = ScratchDirectory("gsettings");
  // The gsettings child processes inherit these two variables. They must be set before the first
  // read or write of a key, or the test would change the settings of the user who runs it.
  setenv("GSETTINGS_BACKEND", "keyfile", 1);
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  const std::string path = GnomeTouchscreenPath(0x04f3, 0x3039);
  // A relocatable schema has no path of its own, so gsettings takes it as SCHEMA:PATH.
  const std::string key = std::string(GNOME_TOUCHSCREEN_SCHEMA) + ":" + path;
  auto output = [&] { return RunProgram({"gsettings", "get", key, "output"}).out; };
  const std::string unmapped = output();

  TouchMapState before;
  const MapStep right = ApplyGnomeMapping(
      RunProgram, path, Screen("RIGHT-1", {"DEL", "DELL U2415", "ABC'1"}), before);
  EXPECT_TRUE(right.set) << right.error;
  // GVariant text puts a string in double quotes when it holds a single quote. The serial ABC'1 is
  // there to show that the value survives this quoting on the way in and out.
  EXPECT_EQ(output(), "['DEL', 'DELL U2415', \"ABC'1\"]\n");
  EXPECT_EQ(right.lines, std::vector<std::string>{"GNOME: touchscreen " + path +
                                                  " mapped to RIGHT-1: ['DEL', 'DELL U2415', "
                                                  "\"ABC'1\"]"});
  // A second map keeps what was there before the first.
  EXPECT_TRUE(
      ApplyGnomeMapping(RunProgram, path, Screen("LEFT-1", {"GSM", "LG", "0x01"}), before).set);
  EXPECT_EQ(output(), "['GSM', 'LG', '0x01']\n");
  // The saved value is gsettings' answer without its final newline, hence the shortened copy of
  // `unmapped`.
  EXPECT_EQ(before.gnome, (GnomeSavedOutput{path, unmapped.substr(0, unmapped.size() - 1)}));
  // A screen without an EDID identity sets nothing.
  const MapStep nameless = ApplyGnomeMapping(RunProgram, path, Screen("DP-9"), before);
  EXPECT_FALSE(nameless.set);
  EXPECT_EQ(nameless.error, "GNOME: DP-9 has no EDID identity to name it by");

  // The undo also empties the saved entry, so a later map would save the value of that time and
  // not this old one.
  EXPECT_TRUE(UndoGnomeMapping(RunProgram, before).set);
  EXPECT_EQ(output(), unmapped);
  EXPECT_FALSE(before.gnome);
  fs::remove_all(home);
}

// The argument vectors a runner was given; each run ends with `status`.
struct RecordingRunner {
  std::vector<std::vector<std::string>> runs;
  int status = 0;
  // The returned function holds a pointer to this recorder, so the recorder must stay in place and
  // outlive it.
  ProgramRunner Runner() {
    return [this](const std::vector<std::string>& argv) {
      runs.push_back(argv);
      // The error text ends in a newline as a real program's would; the expected step error has
      // none, which shows that it is trimmed.
      return ProgramRun{status, "", status == 0 ? "" : "Error: no output RIGHT-1\n"};
    };
  }
};

// The expected runs are the same for both cases: a failure on the first device does not stop the
// attempt on the second, and the two failures give one error. After a failure no lines are printed
// and nothing is recorded for the check.
TEST(TouchMapping, SwayMapsEachInputDeviceOfThePanel) {
  struct Case {
    int status;
    bool set;
    std::vector<std::string> lines;
    std::string error;
    std::optional<SwaySetMap> recorded;  // for the check: sway cannot report it back
  };
  const std::string socket = "/run/user/1000/sway-ipc.1000.812.sock";
  const Case cases[] = {
      {0,
       true,
       {"sway: input 1267:12345:Optical_Touch_Panel mapped to RIGHT-1",
        "sway: input 1267:12345:Optical_Touch_Panel_Pen mapped to RIGHT-1",
        "sway: to keep it, add to sway's config (~/.config/sway/config):",
        "  input \"1267:12345:Optical_Touch_Panel\" map_to_output RIGHT-1",
        "  input \"1267:12345:Optical_Touch_Panel_Pen\" map_to_output RIGHT-1"},
       "",
       SwaySetMap{socket,
                  {{"1267:12345:Optical_Touch_Panel", "RIGHT-1"},
                   {"1267:12345:Optical_Touch_Panel_Pen", "RIGHT-1"}}}},
      {1, false, {}, "sway: swaymsg failed: Error: no output RIGHT-1", std::nullopt},
  };
  for (const Case& c : cases) {
    RecordingRunner runner{{}, c.status};
    TouchMapState state;
    const MapStep step =
        ApplySwayMapping(runner.Runner(), Panel(), Screen("RIGHT-1"), socket, state);
    EXPECT_EQ(step.set, c.set);
    EXPECT_EQ(step.lines, c.lines);
    EXPECT_EQ(step.error, c.error);
    EXPECT_EQ(state.sway, c.recorded);
    EXPECT_EQ(
        runner.runs,
        (std::vector<std::vector<std::string>>{
            {"swaymsg", "input", "1267:12345:Optical_Touch_Panel", "map_to_output", "RIGHT-1"},
            {"swaymsg", "input", "1267:12345:Optical_Touch_Panel_Pen", "map_to_output",
             "RIGHT-1"}}));
  }
}

using test::UnderCi;

// sway with two headless outputs side by side and no input device, in a scratch runtime
// directory; as the user nobody when the test runs as root, as sway refuses root.
class HeadlessSway {
 public:
  // Returns with m_pid at -1 and the reason in m_why when a step fails, as a skip needs to be
  // decided by the test and not here. When it returns with a positive m_pid, sway has already
  // answered on its socket.
  HeadlessSway() {
    const uid_t user = geteuid() == 0 ? 65534 : geteuid();
    m_dir = ScratchDirectory("sway");
    Write(m_dir / "config",
          "output HEADLESS-1 mode 1920x1080 position 0 0\n"
          "output HEADLESS-2 mode 1920x1080 position 1920 0\n");
    // The runtime directory has to belong to the user sway runs as and be closed to others, so
    // this comes before the fork.
    if (chown(m_dir.c_str(), user, user) != 0 || chmod(m_dir.c_str(), 0700) != 0) {
      m_why = "cannot give " + m_dir.string() + " to uid " + std::to_string(user);
      return;
    }
    m_pid = fork();
    if (m_pid < 0) {
      m_why = "fork failed";
      return;
    }
    // The child becomes sway under the pid that fork returned, which is why the parent can work
    // out the socket's name from m_pid.
    if (m_pid == 0) {
      test::ExecSwayAs(
          user, (m_dir / "log").string(), (m_dir / "config").string(),
          {"XDG_RUNTIME_DIR=" + m_dir.string(), "HOME=" + m_dir.string(), "WLR_BACKENDS=headless",
           "WLR_RENDERER=pixman", "WLR_HEADLESS_OUTPUTS=2", "WLR_LIBINPUT_NO_DEVICES=1"});
    }
    // With uid 1000 and pid 812 this is sway-ipc.1000.812.sock in the scratch directory.
    m_socket =
        (m_dir / ("sway-ipc." + std::to_string(user) + "." + std::to_string(m_pid) + ".sock"))
            .string();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // An answer to get_outputs shows that sway is listening, which the mere presence of the socket
    // file would not. A swaymsg that cannot be run also counts as no answer and ends at the
    // deadline.
    while (RunProgram({"swaymsg", "-s", m_socket, "-t", "get_outputs"}).status != 0) {
      // With WNOHANG, waitpid gives 0 while sway runs and its pid once it has ended. In the second
      // case the process is reaped here and must not be signalled or waited for again.
      const bool ended = waitpid(m_pid, nullptr, WNOHANG) == m_pid;
      if (ended || std::chrono::steady_clock::now() > deadline) {
        if (!ended) {
          kill(m_pid, SIGTERM);
          waitpid(m_pid, nullptr, 0);
        }
        // Marks the process as gone for Started() and the destructor, since the pid may be given
        // to another process from now on.
        m_pid = -1;
        m_why = "sway did not start: " + Read(m_dir / "log");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~HeadlessSway() {
    // The guard matters: kill with -1 would signal every process this user may signal.
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      // Waits for sway to end before its directory, with the log and the socket, is removed.
      waitpid(m_pid, nullptr, 0);
    }
    fs::remove_all(m_dir);
  }
  bool Started() const { return m_pid > 0; }
  const std::string& Socket() const { return m_socket; }
  const std::string& Why() const { return m_why; }

 private:
  fs::path m_dir;
  pid_t m_pid = -1;
  std::string m_socket;
  std::string m_why;
};

TEST(TouchMapping, SwaysMapIsReadBackByTheCheck) {
  if (access("/usr/bin/sway", X_OK) != 0) {
    if (UnderCi()) {
      FAIL() << "sway is missing (scripts/setup.sh)";
    }
    GTEST_SKIP() << "sway is missing";
  }
  const HeadlessSway sway;
  if (!sway.Started()) {
    if (UnderCi()) {
      FAIL() << sway.Why();
    }
    GTEST_SKIP() << sway.Why();
  }
  // The map and undo commands run swaymsg without -s, so this variable is what leads them to the
  // test's sway and not to one the user is running.
  setenv("SWAYSOCK", sway.Socket().c_str(), 1);
  std::vector<std::string> identifiers;
  for (const PanelInputDevice& d : Panel().devices) {
    identifiers.push_back(SwayInputIdentifier(Panel().vendorId, Panel().productId, d.name));
  }
  const std::string spread =
      "its touches are spread over the whole desktop of 2 screens (HEADLESS-1, HEADLESS-2), not "
      "only the panel's screen HEADLESS-2";
  struct Case {
    const char* name;
    const char* mapTo;  // nullptr: map --undo
    std::string socket;
    std::string finding;  // a part of each input device's finding; empty for none
    std::string right;    // a part of each input device's right line; empty for none
  };
  // The order of the cases counts, as `state` is carried from one to the next. The last one undoes
  // the map that the third set, after which nothing may be left recorded.
  const Case cases[] = {
      {"mapped to the panel's screen", "HEADLESS-2", sway.Socket(), "",
       "mapped to HEADLESS-2, the panel's screen"},
      {"mapped to the other screen", "HEADLESS-1", sway.Socket(),
       "mapped to HEADLESS-1, not the panel's screen HEADLESS-2", ""},
      // A sway started again has another socket, and forgot the map.
      {"mapped in a sway that has ended", "HEADLESS-2", "/run/user/1000/sway-ipc.1000.1.sock",
       spread, ""},
      {"put back", nullptr, sway.Socket(), spread, ""},
  };
  TouchMapState state;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both calls go to the real socket. The case's own socket is passed just to the scan below, so
    // in the third case the recorded map belongs to a socket other than the one being checked, and
    // is disregarded.
    const MapStep step = c.mapTo != nullptr ? ApplySwayMapping(RunProgram, Panel(), Screen(c.mapTo),
                                                               sway.Socket(), state)
                                            : UndoSwayMapping(RunProgram, sway.Socket(), state);
    ASSERT_TRUE(step.set) << step.error;
    EXPECT_EQ(step.error, "");
    StackScan scan;
    scan.desktop.panelScreen = "HEADLESS-2";
    ScanSway(RunProgram, identifiers, c.socket, state, scan);
    // Both of the panel's devices are reported, so there are two findings or none, and likewise
    // two right lines or none.
    ASSERT_EQ(scan.findings.size(), c.finding.empty() ? 0u : identifiers.size());
    for (const StackFinding& f : scan.findings) {
      EXPECT_NE(f.what.find(c.finding), std::string::npos) << f.what;
      EXPECT_EQ(f.undo, "quorix-ctl map --screen HEADLESS-2");
    }
    ASSERT_EQ(scan.right.size(), c.right.empty() ? 0u : identifiers.size());
    for (const std::string& line : scan.right) {
      EXPECT_NE(line.find(c.right), std::string::npos) << line;
    }
  }
  EXPECT_FALSE(state.sway.has_value());
  unsetenv("SWAYSOCK");
}

TEST(TouchMapping, WestonsRuleIsWrittenAsRootElsePrinted) {
  const fs::path dir = ScratchDirectory("weston");
  const fs::path rule = dir / "rules.d" / "99-quorix-touch-output.rules";
  // The pass that must not write comes first; after the other one, the rule file would already
  // exist.
  for (const bool write : {false, true}) {
    RecordingRunner runner;
    const MapStep step =
        ApplyWestonMapping(runner.Runner(), Panel(), Screen("RIGHT-1"), write, rule);
    EXPECT_EQ(step.set, write);
    EXPECT_EQ(fs::exists(rule), write);
    if (write) {
      // The test does not create rules.d, so the file's presence also shows that the missing
      // directory is made.
      EXPECT_EQ(Read(rule), WestonOutputRule(0x04f3, 0x3039, Screen("RIGHT-1")));
      // The reload has to come before the trigger, or the input devices would be processed again
      // under the old rules.
      EXPECT_EQ(runner.runs,
                (std::vector<std::vector<std::string>>{
                    {"udevadm", "control", "--reload"},
                    {"udevadm", "trigger", "--subsystem-match=input", "--action=change"}}));
    } else {
      EXPECT_TRUE(runner.runs.empty());
      EXPECT_EQ(step.error, "weston: not set here (the udev rule needs root)");
      // Stops the test before lines[1] is read from a list that is too short.
      ASSERT_GE(step.lines.size(), 2u);
      const std::string line = WestonOutputRule(0x04f3, 0x3039, Screen("RIGHT-1"));
      // The rule ends in a newline for the file; printed, it is indented by two spaces and has
      // none.
      EXPECT_EQ(step.lines[1], "  " + line.substr(0, line.size() - 1));
    }
  }
  fs::remove_all(dir);
}

TEST(TouchMapping, DrmShowsTheConnectedConnectorsWithTheirIdentity) {
  const fs::path drm = ScratchDirectory("drm");
  // A base block: Dell's PNP code, product 0xa0b1, serial 0x01020304, no descriptors.
  std::string edid(128, '\0');
  // Product and serial are stored low byte first, so b1 a0 stands for 0xa0b1 and 04 03 02 01 for
  // 0x01020304.
  const unsigned char fixed[16] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00,
                                   0x10, 0xac, 0xb1, 0xa0, 0x04, 0x03, 0x02, 0x01};
  edid.replace(0, 16, reinterpret_cast<const char*>(fixed), 16);
  // The 128 bytes of a block must add up to a multiple of 256. The bytes after these 16 are zero,
  // so summing the 16 is enough.
  unsigned sum = 0;
  for (const unsigned char c : fixed) {
    sum += c;
  }
  // The sum is 2065, which leaves 17 over a multiple of 256, so the last byte is 239. The outer
  // remainder turns 256 into 0 for a sum that needs no correction.
  edid[127] = static_cast<char>((256 - sum % 256) % 256);
  Write(drm / "card0-eDP-1" / "status", "connected\n");
  Write(drm / "card0-eDP-1" / "edid", edid);
  Write(drm / "card0-DP-2" / "status", "connected\n");
  // A connected screen whose EDID is empty still counts as a screen, with an empty identity.
  Write(drm / "card0-DP-2" / "edid", "");
  Write(drm / "card0-HDMI-A-1" / "status", "disconnected\n");
  // The card itself and the render node are no connectors. They get a "connected" status here so
  // that they can be left out by their names alone.
  Write(drm / "card0" / "status", "connected\n");
  Write(drm / "renderD128" / "status", "connected\n");
  const Desktop desktop = DrmDesktopScreens(drm);
  ASSERT_EQ(desktop.screens.size(), 2u);
  // DP-2 was written second but comes first: the result is in order of name, not in whatever order
  // the directory is read.
  EXPECT_EQ(desktop.screens[0].connector, "DP-2");
  EXPECT_EQ(desktop.screens[0].identity, EdidIdentity{});
  EXPECT_EQ(desktop.screens[1].connector, "eDP-1");
  // With no descriptors to give a model name or a serial text, the two numbers stand in for them
  // in hexadecimal.
  EXPECT_EQ(desktop.screens[1].identity, (EdidIdentity{"DEL", "0xa0b1", "0x01020304"}));
  fs::remove_all(drm);
}

TEST(TouchMapping, TheAutostartEntryIsOneThatDesktopsRead) {
  const fs::path dir = ScratchDirectory("autostart");
  // The second path has a space and the third a dollar sign and one backslash, characters that an
  // Exec line must quote or escape.
  for (const char* program : {"/usr/bin/quorix-ctl", "/opt/my tools/quorix-ctl", "/x/a$b\\c"}) {
    const fs::path entry = dir / std::string(TOUCH_MAP_AUTOSTART_FILE);
    ASSERT_TRUE(WriteTextFile(entry, TouchMapAutostartEntry(program, "RIGHT-1")));
    const ProgramRun checked = RunProgram({"desktop-file-validate", entry.string()});
    // A negative status means the validator could not be started, so nothing was checked.
    if (checked.status < 0) {
      GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is missing";
    }
    EXPECT_EQ(checked.status, 0) << program << ": " << checked.out << checked.err;
  }
  fs::remove_all(dir);
}

TEST(TouchMapping, TheStateFileGoesWithItsLastEntry) {
  const fs::path dir = ScratchDirectory("state");
  const fs::path path = dir / "quorix" / "touch-map.json";
  // A missing file is an empty state, while the broken JSON at the end gives no state at all, so a
  // caller can tell "nothing saved" from "cannot be read".
  EXPECT_EQ(LoadTouchMapState(path), TouchMapState{});
  const TouchMapState kept{
      {{"Optical Touch Panel", "1 0 0 0 1 0 0 0 1"}}, std::nullopt, std::nullopt, {}};
  ASSERT_TRUE(SaveTouchMapState(path, kept));
  EXPECT_EQ(LoadTouchMapState(path), kept);
  // Saving an empty state removes the file instead of writing an empty one.
  ASSERT_TRUE(SaveTouchMapState(path, {}));
  EXPECT_FALSE(fs::exists(path));
  Write(path, "{");
  EXPECT_EQ(LoadTouchMapState(path), std::nullopt);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quorix
