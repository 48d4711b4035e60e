// Every caption and message of the user interface in English, Simplified Chinese and
// Traditional Chinese (UTF-8), with the helpers that fill in their numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/panel_parameters.h"
#include "base/version.h"

namespace quorix {

// The user interface's languages.
enum class Language : std::int8_t { English = 0, SimplifiedChinese = 1, TraditionalChinese = 2 };

// The column of language in a table of texts laid out English, Simplified Chinese, Traditional
// Chinese; a value outside the three reads as English.
constexpr std::size_t LanguageColumn(Language language) {
  switch (language) {
    case Language::SimplifiedChinese:
      return 1;
    case Language::TraditionalChinese:
      return 2;
    case Language::English:
      break;
  }
  return 0;
}

enum class TextId {
  // Main dialog and start-up.
  Title,  // format: "%0.2f" takes APP_VERSION
  Calibrate,
  NinePointStart,
  FineTuneStart,
  Shortcut8Start,
  ClearShortcut,
  AutoSet,
  TouchOff,
  TouchOn,
  SetSystem,
  DisplayPara,
  OsGroup,
  RotateGroup,
  Shortcut4Button,
  AskCalibrateCaption,
  AskCalibrateText,
  AboutMenu,
  SingleInstance,
  // About box.
  AboutCaption,
  AboutVersion,  // format: "%0.2f" takes APP_VERSION
  AboutOk,
  // Operating-system choice and nine-point calibration.
  ChooseOs,
  SetFail,
  CommFail,
  NinePointStep,  // format: "%d" takes the target number
  NinePointSecond,
  CalDoneWin7,
  CalDoneXp,
  CalFailed,
  // Fine tune.
  FineTuneStep,  // format: "%d" takes the target number
  FineTuneSecond,
  FineDone,
  FineFailed,
  LogOpenFailCaption,
  LogOpenFailText,  // format: "%s" the file name, then "%s" the system's error text
  // Shortcut-key areas.
  Shortcut8Step,  // format: "%d" takes the corner number
  Shortcut8First,
  Shortcut8Second,
  Shortcut4Step,  // format: "%d" takes the corner number
  Shortcut4First,
  Shortcut4Second,
  ClearShortcutAsk,
  // Parameter display.
  PanelParameters,  // format: eight "%4d"
  // Device access.
  OpenFailed,  // format: "%s" the interface's path, then "%s" the system's reason
};

inline constexpr std::size_t TEXT_ID_COUNT = static_cast<std::size_t>(TextId::OpenFailed) + 1;

// The text (or format) of id in the language; an unknown id gives "".
const char* Text(TextId id, Language language);

// Fills the one "%d" of NinePointStep, FineTuneStep, Shortcut8Step and Shortcut4Step with value;
// any other id gives its text unchanged.
std::string FormatText(TextId id, Language language, int value);

// The window title with the version, e.g. "Norvane - Calibration Software V2.07".
std::string FormatTitle(Language language);

// The About box's version line, "Calibration Software Ver2.07" in English.
std::string FormatAboutVersion(Language language);

// The Display Para message: L_start, L_end, R_start, R_end, L1, H1, Nled_L, Nled_R.
std::string FormatPanelParameters(const PanelParameters& p);

// The text of the message shown when the fine-tune log cannot be opened.
std::string FormatLogOpenFailure(Language language, const std::string& fileName,
                                 const std::string& errorText);

// The message shown when the panel was found at path but could not be opened, with the system's
// reason and what to do about it.
std::string FormatOpenFailure(Language language, const std::string& path,
                              const std::string& reason);

// The language for the system's default language ID: 0x0804 and 0x1004 give Simplified
// Chinese, 0x0404 and 0x0C04 Traditional Chinese, anything else English.
Language ChooseLanguage(std::uint16_t systemLanguageId);

}  // namespace quorix
