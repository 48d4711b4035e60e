// sway 1.7 (wlroots 0.15) as the desktop of the test VM: wlroots' headless backend gives the
// screens, its libinput backend reads the gadget's touch interface as on a real desktop. What it
// takes inside the VM's bare initramfs, each found by trying:
// - sway refuses to run as root (it checks that it cannot get root back), so it runs as user
//   1000, with its own XDG_RUNTIME_DIR; the clients (the VM's program: root) get the Wayland
//   socket and sway's IPC socket by absolute path and a runtime directory of their own.
// - The libinput backend needs a session. libseat's "noop" backend (0.7.0) never enables the
//   seat (wlroots gives up after waiting 10 s for it) and names it "noop", which is no udev
//   seat; the "builtin" one runs seatd inside sway: LIBSEAT_BACKEND=builtin with SEATD_VTBOUND=0,
//   as the VM has no virtual terminal to follow. Its seatd opens the input devices as user 1000, so
//   the session opens /dev/input/event* to every user.
// - WLR_RENDERER=pixman (no GPU), WLR_HEADLESS_OUTPUTS=N for the screens, sway's config sets
//   their mode and position.
// - Not WLR_LIBINPUT_NO_DEVICES=1: with it wlroots leaves the devices libinput found at start
//   unread until some input event wakes it (sway listed no input at all); without it sway needs
//   an input device at start, and the gadget's touch interface is one.
// - wlroots makes its keymap files with shm_open: /dev/shm must be a tmpfs.
// What sway then does with the panel, as seen in the VM: the touch interface is two input devices
// of type "touch" with the same identifier (vendor:product:name); without map_to_output an
// absolute touch spreads over the whole layout (both outputs), with it over that output only;
// sway's IPC (get_inputs, get_config) does not tell whether a device is mapped.
#include "desktop_session.h"
#include "support/sway_exec.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace quorix::vm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uid_t DESKTOP_USER = 1000;
constexpr const char* DESKTOP_RUNTIME_DIR = "/run/user/1000";
constexpr const char* CLIENT_RUNTIME_DIR = "/run/user/0";
constexpr int SCREEN_WIDTH = 1920;
constexpr int SCREEN_HEIGHT = 1080;
// Under software emulation sway takes a few seconds to start, and udev as long to hand it the
// touch interface.
constexpr auto START_LIMIT = 60s;

// Runs a shell command; its standard output, and its exit status in *status.
std::string Capture(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status != nullptr) {
      *status = -1;
    }
    return out;
  }
  std::array<char, 4096> chunk{};
  std::size_t length = 0;
  while ((length = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) {
    out.append(chunk.data(), length);
  }
  const int ended = pclose(pipe);
  if (status != nullptr) {
    *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
  }
  return out;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string LastLines(const std::string& text, int count) {
  std::size_t at = text.size();
  for (int k = 0; k <= count && at > 0; ++k) {
    at = text.rfind('\n', at - 1);
    if (at == std::string::npos) {
      return text;
    }
  }
  return text.substr(at + 1);
}

class SwaySession final : public DesktopSession {
 public:
  ~SwaySession() override { Stop(); }

  std::string Name() const override { return "sway"; }

  bool Start(int screens) override {
    Stop();
    m_error.clear();
    m_screens = screens;
    if (!Prepare()) {
      return false;
    }
    m_pid = fork();
    if (m_pid == 0) {
      RunSway();
    }
    if (m_pid < 0) {
      return Fail("fork failed");
    }
    m_socket = std::string(DESKTOP_RUNTIME_DIR) + "/sway-ipc." + std::to_string(DESKTOP_USER) +
               "." + std::to_string(m_pid) + ".sock";
    const auto deadline = std::chrono::steady_clock::now() + START_LIMIT;
    while (!OutputsLaidOut()) {
      if (Ended() || std::chrono::steady_clock::now() > deadline) {
        return Fail("sway did not lay out " + std::to_string(screens) + " outputs");
      }
      std::this_thread::sleep_for(100ms);
    }
    while (!HasTouchInput()) {
      if (Ended() || std::chrono::steady_clock::now() > deadline) {
        return Fail("sway has no touch input device:\n" + Swaymsg("-t get_inputs"));
      }
      std::this_thread::sleep_for(100ms);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(DESKTOP_RUNTIME_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) {
        m_display = entry.path().string();
      }
    }
    return !m_display.empty() || Fail("sway made no Wayland socket");
  }

  std::vector<std::string> ScreenNames() const override {
    std::vector<std::string> names;
    for (int k = 1; k <= m_screens; ++k) {
      names.push_back("HEADLESS-" + std::to_string(k));
    }
    return names;
  }

  std::vector<std::string> ClientEnvironment() const override {
    return {"WAYLAND_DISPLAY=" + m_display, std::string("XDG_RUNTIME_DIR=") + CLIENT_RUNTIME_DIR,
            "XDG_SESSION_TYPE=wayland",     "XDG_CURRENT_DESKTOP=sway",
            "SWAYSOCK=" + m_socket,         "QT_QPA_PLATFORM=wayland"};
  }

  // The floating window of the highest id (sway numbers its containers as they come): its
  // content's place, the container's rectangle less its border and title.
  std::optional<Place> NewestDialogPlace() const override {
    int status = 0;
    const nlohmann::json tree =
        nlohmann::json::parse(Swaymsg("-r -t get_tree", &status), nullptr, false);
    if (status != 0 || !tree.is_object()) {
      return std::nullopt;
    }
    std::optional<Place> place;
    long newest = -1;
    std::vector<const nlohmann::json*> nodes = {&tree};
    while (!nodes.empty()) {
      const nlohmann::json& node = *nodes.back();
      nodes.pop_back();
      if (node.value("type", "") == "floating_con" && node.value("id", -1L) > newest &&
          node.contains("rect") && node.contains("window_rect")) {
        newest = node.value("id", -1L);
        const nlohmann::json& rect = node["rect"];
        const nlohmann::json& window = node["window_rect"];
        place = Place{rect.value("x", 0) + window.value("x", 0),
                      rect.value("y", 0) + window.value("y", 0)};
      }
      for (const char* children : {"nodes", "floating_nodes"}) {
        if (node.contains(children) && node[children].is_array()) {
          for (const nlohmann::json& child : node[children]) {
            nodes.push_back(&child);
          }
        }
      }
    }
    return place;
  }

  void Stop() override {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      const auto deadline = std::chrono::steady_clock::now() + 10s;
      while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          kill(m_pid, SIGKILL);
          waitpid(m_pid, nullptr, 0);
          break;
        }
        std::this_thread::sleep_for(20ms);
      }
      m_pid = -1;
    }
    if (!m_directory.empty()) {
      std::error_code ignored;
      fs::remove_all(m_directory, ignored);
      m_directory.clear();
    }
    m_display.clear();
    m_socket.clear();
  }

  std::string Error() const override { return m_error; }

 private:
  // The runtime directories, the input devices opened to the desktop user, the config.
  bool Prepare() {
    fs::create_directories("/dev/shm");
    mount("shm", "/dev/shm", "tmpfs", 0, "mode=1777");  // fails harmlessly when mounted already
    for (const auto& [dir, owner] :
         {std::pair{DESKTOP_RUNTIME_DIR, DESKTOP_USER}, std::pair{CLIENT_RUNTIME_DIR, uid_t{0}}}) {
      fs::create_directories(dir);
      if (chown(dir, owner, owner) != 0 || chmod(dir, 0700) != 0) {
        return Fail(std::string("cannot set up ") + dir);
      }
    }
    // The input devices there now (the gadget is plugged in before the session starts), once
    // udev has handled them: libinput takes only those udev has.
    if (std::system("udevadm settle --timeout=10") != 0) {
      return Fail("udev is still busy with the input devices");
    }
    std::error_code error;
    for (const fs::directory_entry& node : fs::directory_iterator("/dev/input", error)) {
      if (node.path().filename().string().rfind("event", 0) == 0) {
        fs::permissions(node.path(),
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read |
                            fs::perms::others_write,
                        error);
      }
    }
    char pattern[] = "/tmp/quorix-sway.XXXXXX";
    if (mkdtemp(pattern) == nullptr || chown(pattern, DESKTOP_USER, DESKTOP_USER) != 0) {
      return Fail("no folder for sway's config");
    }
    m_directory = pattern;
    // No bar, no wallpaper, no X server: nothing but the outputs.
    std::ofstream config(m_directory + "/config");
    config << "xwayland disable\n";
    for (int k = 0; k < m_screens; ++k) {
      config << "output HEADLESS-" << k + 1 << " mode " << SCREEN_WIDTH << 'x' << SCREEN_HEIGHT
             << " position " << k * SCREEN_WIDTH << " 0\n";
    }
    return static_cast<bool>(config.flush());
  }

  // In the child: sway as the desktop user, its errors into the folder's log.
  [[noreturn]] void RunSway() {
    test::ExecSwayAs(DESKTOP_USER, m_directory + "/log", m_directory + "/config",
                     {"HOME=" + m_directory, std::string("XDG_RUNTIME_DIR=") + DESKTOP_RUNTIME_DIR,
                      "WLR_BACKENDS=headless,libinput", "WLR_RENDERER=pixman",
                      "WLR_HEADLESS_OUTPUTS=" + std::to_string(m_screens),
                      "LIBSEAT_BACKEND=builtin", "SEATD_VTBOUND=0"});
  }

  std::string Swaymsg(const std::string& arguments, int* status = nullptr) const {
    return Capture("SWAYSOCK=" + m_socket + " swaymsg " + arguments + " 2>&1", status);
  }

  nlohmann::json Query(const std::string& type) const {
    int status = 0;
    const std::string out = Swaymsg("-r -t " + type, &status);
    nlohmann::json answer = nlohmann::json::parse(out, nullptr, false);
    return status == 0 && answer.is_array() ? answer : nlohmann::json::array();
  }

  // Every output active, 1920 x 1080, left to right in the order of their names.
  bool OutputsLaidOut() const {
    if (!fs::exists(m_socket)) {
      return false;
    }
    const nlohmann::json outputs = Query("get_outputs");
    const std::vector<std::string> names = ScreenNames();
    int laidOut = 0;
    for (const nlohmann::json& o : outputs) {
      const nlohmann::json& r = o.value("rect", nlohmann::json::object());
      for (std::size_t k = 0; k < names.size(); ++k) {
        laidOut += o.value("name", "") == names[k] && o.value("active", false) &&
                   r.value("x", -1) == static_cast<int>(k) * SCREEN_WIDTH &&
                   r.value("y", -1) == 0 && r.value("width", 0) == SCREEN_WIDTH &&
                   r.value("height", 0) == SCREEN_HEIGHT;
      }
    }
    return laidOut == m_screens && static_cast<int>(outputs.size()) == m_screens;
  }

  bool HasTouchInput() const {
    for (const nlohmann::json& input : Query("get_inputs")) {
      if (input.value("type", "") == "touch") {
        return true;
      }
    }
    return false;
  }

  bool Ended() {
    if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
      m_pid = -1;
    }
    return m_pid <= 0;
  }

  bool Fail(const std::string& why) {
    m_error = why;
    if (!m_directory.empty()) {
      const std::string log = LastLines(ReadText(m_directory + "/log"), 20);
      if (!log.empty()) {
        m_error += "\nsway's log ends:\n" + log;
      }
    }
    Stop();
    return false;
  }

  pid_t m_pid = -1;
  int m_screens = 0;
  std::string m_directory;  // sway's config and log, its HOME
  std::string m_socket;     // sway's IPC
  std::string m_display;    // the Wayland socket, absolute
  std::string m_error;
};

}  // namespace

std::unique_ptr<DesktopSession> MakeSwaySession() {
  return std::make_unique<SwaySession>();
}

}  // namespace quorix::vm
