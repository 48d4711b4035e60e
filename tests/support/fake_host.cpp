/*
 * Turns the dialog's window calls into lines of the event log and finds message boxes again by
 * parsing those lines. Message texts are kept nowhere else, so the format Message writes and the
 * one MessageText takes apart must change together.
 */
#include "support/fake_host.h"

#include <chrono>
#include <optional>
#include <thread>

namespace quorix::test_support {
namespace {

// The text of a "message ICON TEXT" line.
std::optional<std::string_view> MessageText(std::string_view line) {
  constexpr std::string_view kMessage = "message ";
  if (line.substr(0, kMessage.size()) != kMessage) {
    return std::nullopt;
  }
  // The icon word ends at the first space after the prefix: in "message error Calibration failed"
  // that is position 13, so the text starts at 14 and keeps its own spaces.
  const std::size_t icon = line.find(' ', kMessage.size());
  if (icon == std::string_view::npos) {
    return std::nullopt;
  }
  return line.substr(icon + 1);
}

// The word for a message box's icon.
const char* IconName(MessageIcon icon) {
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

}  // namespace

void FakeHost::SetCaption(int id, const std::string& text) {
  m_log.Add("caption " + std::to_string(id) + " " + text);
}

void FakeHost::ShowControl(int id) {
  m_log.Add("show " + std::to_string(id));
}

void FakeHost::HideControl(int id) {
  m_log.Add("hide " + std::to_string(id));
}

void FakeHost::EnableControl(int id) {
  m_log.Add("enable " + std::to_string(id));
}

void FakeHost::DisableControl(int id) {
  m_log.Add("disable " + std::to_string(id));
}

void FakeHost::Message(MessageIcon icon, const std::string& text) {
  m_log.Add(std::string("message ") + IconName(icon) + " " + text);
}

void FakeHost::Pause(int ms) {
  // Logged before the wait, so another thread sees the pause as it begins.
  m_log.Add("pause " + std::to_string(ms));
  if (realPauses) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

bool FakeHost::HasMessage(std::string_view text, std::size_t from) const {
  // The texts compared below are views into this copy, so it has to outlive the loop.
  const Log lines = m_log.Lines();
  for (std::size_t k = from; k < lines.size(); ++k) {
    if (MessageText(lines[k]) == text) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> FakeHost::Messages() const {
  std::vector<std::string> texts;
  for (const std::string& line : m_log.Lines()) {
    if (const std::optional<std::string_view> text = MessageText(line)) {
      texts.emplace_back(*text);
    }
  }
  return texts;
}

}  // namespace quorix::test_support
