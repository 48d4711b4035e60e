/*
 * Stands in for the device and the window by writing each request to the transcript and answering
 * from the shared Environment. The dialog calls the link to find, open and write to the panel, and
 * the host to show things and ask questions. Accepted writes also go on to the virtual panel, if
 * one is set. Both classes only read the Environment, so a changed scene applies from the next
 * call.
 */
#include "scripted_platform.h"

#include "transcript.h"

namespace quorix::replay {

std::vector<HidInterfaceInfo> ScriptedLink::Enumerate() {
  return m_env.interfaces;
}

bool ScriptedLink::Open(const std::string& path) {
  if (!m_env.opensAccepted) {
    // Kept for OpenError, which the caller can ask after the refusal.
    m_openError = "Permission denied";
    m_out << "open " << path << " refused\n";
    return false;
  }
  m_open = true;
  m_out << "open " << path << '\n';
  return true;
}

void ScriptedLink::Close() {
  // Only an open link prints "closed", so closing twice gives one line.
  if (m_open) {
    m_open = false;
    m_out << "closed\n";
  }
}

bool ScriptedLink::Write(const std::uint8_t* report, std::size_t length) {
  // Needs both an open link and a scene that accepts writes. A refused report is still printed,
  // but does not reach the panel.
  const bool accepted = m_open && m_env.writesAccepted;
  // Printed before the panel receives it, so the line comes ahead of anything that follows from
  // the report.
  m_out << "send " << Hex(report, length) << (accepted ? " ok" : " refused") << '\n';
  if (accepted && m_panel != nullptr) {
    m_panel->Receive(report, length);
  }
  return accepted;
}

void ScriptedHost::SetTitle(const std::string& text) {
  m_out << "title " << Quoted(text) << '\n';
}

void ScriptedHost::SetCaption(int controlId, const std::string& text) {
  m_out << "caption " << controlId << ' ' << Quoted(text) << '\n';
}

void ScriptedHost::ShowControl(int controlId) {
  m_out << "show " << controlId << '\n';
}
void ScriptedHost::HideControl(int controlId) {
  m_out << "hide " << controlId << '\n';
}
void ScriptedHost::EnableControl(int controlId) {
  m_out << "enable " << controlId << '\n';
}
void ScriptedHost::DisableControl(int controlId) {
  m_out << "disable " << controlId << '\n';
}
void ScriptedHost::WindowFullScreen() {
  m_out << "window fullscreen\n";
}
void ScriptedHost::WindowNormal() {
  m_out << "window normal\n";
}
void ScriptedHost::WindowHidden() {
  m_out << "window hidden\n";
}

void ScriptedHost::Message(MessageIcon icon, const std::string& text) {
  const char* name = "ok";
  switch (icon) {
    case MessageIcon::None:
      name = "ok";
      break;
    case MessageIcon::Information:
      name = "info";
      break;
    case MessageIcon::Error:
      name = "error";
      break;
    case MessageIcon::Question:
      name = "question";
      break;
  }
  m_out << "message " << name << ' ' << Quoted(text) << '\n';
}

// Question and scripted answer share one line, and the same answer is returned to the dialog.
bool ScriptedHost::Question(const std::string& caption, const std::string& text) {
  m_out << "question " << Quoted(caption) << ' ' << Quoted(text) << ' '
        << (m_env.answerYes ? "yes" : "no") << '\n';
  return m_env.answerYes;
}

void ScriptedHost::Pause(int ms) {
  m_out << "sleep " << ms << '\n';
}

void ScriptedHost::TouchFrameHandled(const ShadowList& left, const ShadowList& right,
                                     int touchCount, const TouchPoints& touch) {
  // Frames are printed only between `trace` on and off, as they would otherwise swamp the
  // transcript.
  if (!m_trace) {
    return;
  }
  m_out << "frame";
  // The first eight entries of each side, left and right parted by a bar.
  for (int k = 0; k < 8; ++k) {
    m_out << ' ' << left[k];
  }
  m_out << " |";
  for (int k = 0; k < 8; ++k) {
    m_out << ' ' << right[k];
  }
  m_out << " -> " << touchCount << ' ' << touch.x1 << ' ' << touch.y1 << ' ' << touch.x2 << ' '
        << touch.y2 << '\n';
}

void ScriptedHost::ProcedureChanged(const ProcedureTransition& t) {
  m_out << "trace: " << Describe(t) << '\n';
}

}  // namespace quorix::replay
