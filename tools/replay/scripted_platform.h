// The scripted device link and dialog host of quorix-replay: every call becomes a transcript line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/dialog/dialog.h"
#include "app/dialog/dialog_host.h"
#include "sim/panel_device.h"

namespace quorix::replay {

// The scene that environment directives set.
struct Environment {
  int screenWidth = 1920;
  int screenHeight = 1080;
  std::uint16_t langId = 0x0409;
  std::vector<HidInterfaceInfo> interfaces;
  bool opensAccepted = true;
  bool writesAccepted = true;
  bool answerYes = true;
  int osChoice = 1;
};

class ScriptedLink : public IHidLink {
 public:
  ScriptedLink(const Environment& env, std::ostream& out) : m_env(env), m_out(out) {}
  std::vector<HidInterfaceInfo> Enumerate() override;
  bool Open(const std::string& path) override;
  std::string OpenError() const override { return m_openError; }
  void Close() override;
  bool Write(const std::uint8_t* report, std::size_t length) override;
  // The virtual panel that receives every accepted output report, or none.
  void SetPanel(sim::PanelDevice* panel) { m_panel = panel; }

 private:
  const Environment& m_env;
  std::ostream& m_out;
  bool m_open = false;
  std::string m_openError;
  sim::PanelDevice* m_panel = nullptr;
};

class ScriptedHost : public IDialogHost, public ITouchFrameTrace, public IProcedureTrace {
 public:
  ScriptedHost(const Environment& env, std::ostream& out) : m_env(env), m_out(out) {}
  void SetTitle(const std::string& text) override;
  void SetCaption(int controlId, const std::string& text) override;
  void ShowControl(int controlId) override;
  void HideControl(int controlId) override;
  void EnableControl(int controlId) override;
  void DisableControl(int controlId) override;
  void WindowFullScreen() override;
  void WindowNormal() override;
  void WindowHidden() override;
  void RequestRepaint() override {}
  void Message(MessageIcon icon, const std::string& text) override;
  bool Question(const std::string& caption, const std::string& text) override;
  void Pause(int ms) override;
  int ScreenWidth() override { return m_env.screenWidth; }
  int ScreenHeight() override { return m_env.screenHeight; }
  Language SystemLanguage() override { return ChooseLanguage(m_env.langId); }
  int ReadOsChoice() override { return m_env.osChoice; }
  // The transcript has no lines for the system menu and the About box.
  void AddSystemMenuEntry(int, const std::string&) override {}
  void ShowAboutBox(const std::string&) override {}

  void TouchFrameHandled(const ShadowList& left, const ShadowList& right, int touchCount,
                         const TouchPoints& touch) override;
  void SetTrace(bool on) { m_trace = on; }
  // A `trace:` line; the dialog is given this host as its procedure trace by `trace procedures`.
  void ProcedureChanged(const ProcedureTransition& transition) override;

 private:
  const Environment& m_env;
  std::ostream& m_out;
  bool m_trace = false;
};

}  // namespace quorix::replay
