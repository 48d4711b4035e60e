// A dialog wired to a recording link and a recording host, with helpers that feed it the shadow
// reports of touches. Link and host write one ordered log, so tests can pin what happens in
// which order: "send f0 00 ok", "pause 100", "message error Calibration failed", "caption 1011
// TurnOn TP", "fullscreen", "normal", "hide 1007", "enable 1020", ...
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/dialog/dialog_test_peer.h"
#include "app/quorix_dlg.h"
#include "sim/virtual_panel.h"

namespace quorix::test_support {

using Log = std::vector<std::string>;

// One HID interface that always opens; writes are logged and accepted while it is open, unless
// refused.
class RecordingLink : public IHidLink {
 public:
  explicit RecordingLink(Log& log) : log_(log) {}

  std::vector<HidInterfaceInfo> Enumerate() override {
    return {HidInterfaceInfo{0x1737, 0x1129, 0x0100, "hid-0"}};
  }
  bool Open(const std::string&) override {
    open = true;
    return true;
  }
  void Close() override { open = false; }
  bool Write(const std::uint8_t* report, std::size_t length) override {
    sim::Report copy{};
    for (std::size_t k = 0; k < length && k < copy.size(); ++k) {
      copy[k] = report[k];
    }
    reports.push_back(copy);
    ++writes;
    const bool accepted =
        open && !refuseAll && writes != refuseWrite && refused.count({report[1], report[2]}) == 0;
    char line[32];
    std::snprintf(line, sizeof line, "send %02x %02x %s", report[1], report[2],
                  accepted ? "ok" : "refused");
    log_.push_back(line);
    return accepted;
  }

  // Refuses every later report with this code and type.
  void Refuse(std::uint8_t code, std::uint8_t type) { refused.insert({code, type}); }

  bool open = false;
  int writes = 0;       // writes so far, refused ones too
  int refuseWrite = 0;  // the write (counting from 1) to refuse; 0 for none
  bool refuseAll = false;
  std::set<std::pair<std::uint8_t, std::uint8_t>> refused;
  std::vector<sim::Report> reports;  // every report written, refused ones too

 private:
  Log& log_;
};

inline const char* IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return "information";
    case MessageIcon::Error:
      return "error";
    case MessageIcon::Question:
      return "question";
    case MessageIcon::None:
      break;
  }
  return "none";
}

// An English system with a 1920 x 1080 screen, "Win7+Android" chosen and questions answered Yes.
class RecordingHost : public IDialogHost {
 public:
  explicit RecordingHost(Log& log) : log_(log) {}

  void SetTitle(const std::string&) override {}
  void SetCaption(int id, const std::string& text) override {
    Add("caption " + std::to_string(id) + " " + text);
  }
  void ShowControl(int id) override { Add("show " + std::to_string(id)); }
  void HideControl(int id) override { Add("hide " + std::to_string(id)); }
  void EnableControl(int id) override { Add("enable " + std::to_string(id)); }
  void DisableControl(int id) override { Add("disable " + std::to_string(id)); }
  void WindowFullScreen() override { Add("fullscreen"); }
  void WindowNormal() override { Add("normal"); }
  void WindowHidden() override { Add("hidden"); }
  void RequestRepaint() override { ++repaints; }
  void Message(MessageIcon icon, const std::string& text) override {
    Add(std::string("message ") + IconName(icon) + " " + text);
  }
  bool Question(const std::string&, const std::string&) override { return answerYes; }
  void Pause(int ms) override { Add("pause " + std::to_string(ms)); }
  int ScreenWidth() override { return screenWidth; }
  int ScreenHeight() override { return screenHeight; }
  std::uint16_t SystemLanguageId() override { return 0x0409; }
  int ReadOsChoice() override { return osChoice; }
  void AddSystemMenuEntry(int, const std::string&) override {}
  void ShowAboutBox(const std::string&) override { Add("about"); }

  int screenWidth = 1920;
  int screenHeight = 1080;
  int osChoice = 1;
  bool answerYes = true;
  int repaints = 0;

 private:
  void Add(std::string line) { log_.push_back(std::move(line)); }
  Log& log_;
};

// True when a recorded point `got` is where the panel was touched, give or take the sensors'
// resolution.
inline bool Near(Point got, Point touched) {
  return std::abs(got.x - touched.x) <= 20 && std::abs(got.y - touched.y) <= 20;
}

// Changes the current directory for the life of the object and restores it afterwards.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& dir)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;
  ~CurrentDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

// The dialog after its initialisation, with the panel open and the log cleared.
class DialogHarness {
 public:
  DialogHarness() : link(log), host(log), dlg(link, host) {
    dlg.OnInitDialog();
    log.clear();
  }

  // Entries of the log that begin with one of the prefixes, in order.
  Log Entries(std::initializer_list<std::string_view> prefixes) const {
    Log out;
    for (const std::string& line : log) {
      for (std::string_view p : prefixes) {
        if (std::string_view(line).substr(0, p.size()) == p) {
          out.push_back(line);
          break;
        }
      }
    }
    return out;
  }
  // Sends, pauses, messages and window changes: what a procedure's end is made of.
  Log Outcome() const { return Entries({"send", "pause", "message", "fullscreen", "normal"}); }

  // `frames` shadow reports in which the panel sees one touch at p (panel coordinates).
  void Hold(Point p, int frames) { Feed(std::span<const Point>(&p, 1), frames); }
  // `frames` shadow reports with two touches.
  void HoldPair(Point a, Point b, int frames) {
    const std::array<Point, 2> both{a, b};
    Feed(both, frames);
  }
  // `frames` shadow reports in which neither sensor sees anything.
  void Lift(int frames = 1) { Feed({}, frames); }
  // Holds p for the 51 frames that record it, then lifts.
  void Tap(Point p) {
    Hold(p, RECORD_HOLD_FRAMES + 1);
    Lift();
  }

  Log log;
  RecordingLink link;
  RecordingHost host;
  CQuorixDlg dlg;
  DialogState& st = DialogTestPeer::State(dlg);  // the dialog's state, for checks
  const PanelParameters panel{};

 private:
  void Feed(std::span<const Point> touches, int frames) {
    const sim::TouchSpans spans = sim::SpansForTouches(touches, panel);
    const sim::Report report = sim::BuildShadowReport(spans.left, spans.right, panel);
    for (int k = 0; k < frames; ++k) {
      dlg.OnInputReport(report.data(), report.size());
    }
  }
};

}  // namespace quorix::test_support
