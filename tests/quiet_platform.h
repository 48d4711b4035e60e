// A panel link and a dialog host that do nothing but count, for tests and benchmarks that drive
// the dialog logic without looking at what it shows. Both are called on the dialog's owner thread
// only; read their counters after that thread has stopped.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "app/platform_interfaces.h"

namespace quorix::test_support {

// One panel interface that always opens; writes are accepted while it is open.
class QuietLink : public IHidLink {
 public:
  std::vector<HidInterfaceInfo> Enumerate() override {
    return {HidInterfaceInfo{0x1737, 0x1129, 0x0100, "hid-0"}};
  }
  bool Open(const std::string&) override { return ++opens, open = true; }
  void Close() override { open = false; }
  bool Write(const std::uint8_t* report, std::size_t) override {
    ++writes;
    lastCode = report[1];
    lastType = report[2];
    return open;
  }
  int opens = 0;
  int writes = 0;
  bool open = false;
  std::uint8_t lastCode = 0;
  std::uint8_t lastType = 0;
};

// A 1920 x 1080 screen, English, "Win7+Android" chosen, every question answered Yes.
class QuietHost : public IDialogHost {
 public:
  void SetTitle(const std::string&) override {}
  void SetCaption(int, const std::string&) override {}
  void ShowControl(int) override {}
  void HideControl(int) override {}
  void EnableControl(int) override {}
  void DisableControl(int) override {}
  void WindowFullScreen() override {}
  void WindowNormal() override {}
  void WindowHidden() override {}
  void RequestRepaint() override { ++repaints; }
  void Message(MessageIcon, const std::string&) override { ++messages; }
  bool Question(const std::string&, const std::string&) override { return true; }
  void Pause(int) override { std::this_thread::yield(); }
  int ScreenWidth() override { return 1920; }
  int ScreenHeight() override { return 1080; }
  std::uint16_t SystemLanguageId() override { return 0x0409; }
  int ReadOsChoice() override { return 1; }
  void AddSystemMenuEntry(int, const std::string&) override {}
  void ShowAboutBox(const std::string&) override {}
  int repaints = 0;
  int messages = 0;
};

}  // namespace quorix::test_support
