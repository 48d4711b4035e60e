/*
 * Holds the interface's texts in one constant table and looks them up by id and language. Text
 * indexes the table directly, which works because the build checks that the rows follow the enum.
 * The Format functions fetch a printf-style text the same way and fill it in through one helper,
 * so each of them must pass the arguments that its row's conversions expect, in that order and in
 * every language.
 */
#include "app/texts/texts.h"

#include <array>
#include <cstdio>

#include "app/texts/text_table.h"

namespace quorix {

namespace {

// One row per id, in the order of TextId. A text that reads the same in every language
// (names, numbers) appears three times. The Traditional texts are in Taiwan's words (螢幕, 程式,
// 設定, 作業系統, 快速鍵, 資料, 訊息, 記憶體, 軟體, 觸控面板).
constexpr std::array<TextRow<TextId>, TEXT_ID_COUNT> TEXTS{{
    {TextId::Title, "Norvane - Calibration Software V%0.2f", "Norvane - 屏幕校正程序V%0.2f",
     "Norvane - 螢幕校準程式V%0.2f"},
    {TextId::Calibrate, "Calibrate", "屏幕校准", "螢幕校準"},
    {TextId::NinePointStart, "Calibrate-1/9", "屏幕校准-1/9", "螢幕校準-1/9"},
    {TextId::FineTuneStart, "Fine Turn-1/12", "基准精校-1/12", "基準精校-1/12"},
    {TextId::Shortcut8Start, "Shortcut-1/8", "快捷键-1/8", "快速鍵-1/8"},
    {TextId::ClearShortcut, "Clear Shortcut", "清除快捷键", "清除快速鍵"},
    {TextId::AutoSet, "Auto Set Para", "自动设定参数", "自動設定參數"},
    {TextId::TouchOff, "TurnOff TP", "关闭触控屏", "關閉觸控面板"},
    {TextId::TouchOn, "TurnOn TP", "开启触控屏", "開啟觸控面板"},
    {TextId::SetSystem, "Set System", "设置系统", "設定系統"},
    {TextId::DisplayPara, "Display Para", "显示参数", "顯示參數"},
    {TextId::OsGroup, "Windows", "操作系统", "作業系統"},
    {TextId::RotateGroup, "Screen Rotate", "旋转角度", "旋轉角度"},
    {TextId::Shortcut4Button, "Shortcut-1/4", "快捷键-1/4", "快速鍵-1/4"},
    {TextId::AskCalibrateCaption, "Optical TP 9pt calibrate", "光学9点定位程序", "光學9點定位程式"},
    {TextId::AskCalibrateText, "Do you want to calibrate?", "是否需要校正屏幕？",
     "是否需要校正螢幕？"},
    {TextId::AboutMenu, "&About Quorix...", "关于 Quorix(&A)...", "關於 Quorix(&A)..."},
    {TextId::SingleInstance, "Already opened a program! \r\nPlease close the old one and restart!",
     "程序已经打开！\r\n请关闭原来的程序后重新启动！",
     "程式已經開啟！\r\n請關閉原來的程式後重新啟動！"},
    {TextId::AboutCaption, "About Quorix", "关于 Quorix", "關於 Quorix"},
    {TextId::AboutVersion, "Calibration Software Ver%0.2f", "校准软件 Ver%0.2f",
     "校準軟體 Ver%0.2f"},
    {TextId::AboutOk, "OK", "确定", "確定"},
    {TextId::ChooseOs, "Please choose win7 or winXP!", "请选择win7或者winXP!",
     "請選擇win7或者winXP!"},
    {TextId::SetFail, "Set Fail!", "系统设定不成功!", "系統設定不成功!"},
    {TextId::CommFail, "TP communication fail!", "触控屏通信失败！", "觸控面板通訊失敗！"},
    {TextId::NinePointStep, "Calibrate-%d/9", "屏幕校准-%d/9", "螢幕校準-%d/9"},
    {TextId::NinePointSecond, "Calibrate-2/9", "屏幕校准-2/9", "螢幕校準-2/9"},
    {TextId::CalDoneWin7, "Calibration complete", "Win7屏幕校正完成", "Win7螢幕校正完成"},
    {TextId::CalDoneXp, "Calibration complete", "WinXP屏幕校正完成", "WinXP螢幕校正完成"},
    {TextId::CalFailed, "Calibration failed", "屏幕校正失败", "螢幕校正失敗"},
    {TextId::FineTuneStep, "Fine Turn-%d/12", "基准精校-%d/12", "基準精校-%d/12"},
    {TextId::FineTuneSecond, "Fine Turn-2/12", "基准精校-2/12", "基準精校-2/12"},
    {TextId::FineDone, "Fine Turn Completed", "精确校正完成", "精確校正完成"},
    {TextId::FineFailed, "Fine Turn Failed", "精确校正错误", "精確校正錯誤"},
    {TextId::LogOpenFailCaption, "Cannot open the log file", "无法打开日志文件", "無法開啟記錄檔"},
    {TextId::LogOpenFailText,
     "Opening the log file %s failed: the procedure cannot be logged!\n\rThe error was: %s",
     "打开日志文件%s失败，无法记录操作过程！\n\r错误信息为：%s",
     "開啟記錄檔%s失敗，無法記錄操作過程！\n\r錯誤訊息為：%s"},
    {TextId::Shortcut8Step, "Shortcut-%d/8", "快捷键-%d/8", "快速鍵-%d/8"},
    {TextId::Shortcut8First, "Shortcut-1/8", "快捷键-1/8", "快速鍵-1/8"},
    {TextId::Shortcut8Second, "Shortcut-2/8", "快捷键-2/8", "快速鍵-2/8"},
    {TextId::Shortcut4Step, "Shortcut-%d/4", "快捷键-%d/4", "快速鍵-%d/4"},
    {TextId::Shortcut4First, "Shortcut-1/4", "快捷键-1/4", "快速鍵-1/4"},
    {TextId::Shortcut4Second, "Shortcut-2/4", "快捷键-2/4", "快速鍵-2/4"},
    {TextId::ClearShortcutAsk, "Shortcut key data will be removed.\r\nDo you want to proceed?",
     "快捷键数据将被清除\r\n您想要进行吗？", "快速鍵資料將被清除\r\n您要繼續嗎？"},
    {TextId::PanelParameters,
     "L_start:%4d L_end:%4d\n\rR_start:%4d R_end:%4d\n\rL1 H1: %4d %4d\n\rNled_L Nled_R: %4d %4d",
     "L_start:%4d L_end:%4d\n\rR_start:%4d R_end:%4d\n\rL1 H1: %4d %4d\n\rNled_L Nled_R: %4d %4d",
     "L_start:%4d L_end:%4d\n\rR_start:%4d R_end:%4d\n\rL1 H1: %4d %4d\n\rNled_L Nled_R: %4d %4d"},
    {TextId::OpenFailed,
     "The touch panel was found at %s but could not be opened: %s.\n"
     "Give your user access to it with the udev rule 70-quorix-panel.rules (see the README), "
     "or run Quorix as root.",
     "已找到触摸屏 %s，但无法打开：%s。\n"
     "请安装 udev 规则 70-quorix-panel.rules 以允许当前用户访问（见 README），或以 root 身份运行 "
     "Quorix。",
     "已找到觸控面板 %s，但無法開啟：%s。\n"
     "請安裝 udev 規則 70-quorix-panel.rules 以允許目前使用者存取（見 README），或以 root 身分執行 "
     "Quorix。"},
}};

// Calibrate has the value 1, so its row must be TEXTS[1]. A forgotten row is caught as well: the
// array would then end in a zero-filled row, whose id 0 does not match its index.
static_assert(RowsFollowIds(TEXTS), "every text row must sit at the index of its id");

// These four texts hold exactly one "%d" in every language. An id belongs here only if that is
// true of it, because FormatText passes a single int.
bool TakesStepNumber(TextId id) {
  return id == TextId::NinePointStep || id == TextId::FineTuneStep || id == TextId::Shortcut8Step ||
         id == TextId::Shortcut4Step;
}

// printf-style formatting into a string of the exact length; the format comes from the table.
template <typename... Args>
std::string Format(const char* format, Args... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The first pass writes nothing and returns the length needed without the terminator:
  // "Calibrate-%d/9" with 3 gives 13. The compiler's check of non-literal formats is off here, so
  // a wrong conversion in a table row goes unreported and is undefined behaviour at run time.
  const int length = std::snprintf(nullptr, 0, format, args...);
  // A negative length is a formatting error and 0 an empty result; both give an empty string.
  if (length <= 0) {
    return std::string();
  }
  // One char more for the terminator that snprintf writes, 14 for the example of 13; the resize
  // below takes it off again, so that size() counts only the text.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
#pragma GCC diagnostic pop
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

const char* Text(TextId id, Language language) {
  // A negative id turns into a huge unsigned index, so the one comparison below catches values
  // outside the table on both sides.
  const auto index = static_cast<std::size_t>(id);
  if (index >= TEXTS.size()) {
    return "";
  }
  return TEXTS[index].In(language);
}

std::string FormatText(TextId id, Language language, int value) {
  // Other ids skip the formatting, so a text with different conversions comes back with them
  // unfilled: Title keeps its "%0.2f" and needs FormatTitle.
  if (!TakesStepNumber(id)) {
    return Text(id, language);
  }
  return Format(Text(id, language), value);
}

std::string FormatTitle(Language language) {
  // "%0.2f" reads a double from the variable arguments, so the version is cast to exactly that.
  return Format(Text(TextId::Title, language), static_cast<double>(APP_VERSION));
}

std::string FormatAboutVersion(Language language) {
  return Format(Text(TextId::AboutVersion, language), static_cast<double>(APP_VERSION));
}

std::string FormatPanelParameters(const PanelParameters& p) {
  // The three languages share the same format, so English stands for all. Each value is cast to
  // int because "%4d" reads an int; 7 is padded to four places, and a number of more than four
  // digits widens the line instead of being cut.
  return Format(Text(TextId::PanelParameters, Language::English), static_cast<int>(p.L_start),
                static_cast<int>(p.L_end), static_cast<int>(p.R_start), static_cast<int>(p.R_end),
                static_cast<int>(p.L1), static_cast<int>(p.H1), static_cast<int>(p.Nled_L),
                static_cast<int>(p.Nled_R));
}

std::string FormatLogOpenFailure(Language language, const std::string& fileName,
                                 const std::string& errorText) {
  // The name and the error text are arguments, not part of the format, so a percent sign in either
  // is copied as it stands. Both strings outlive the call, which keeps their c_str() pointers
  // valid through the two passes of Format.
  return Format(Text(TextId::LogOpenFailText, language), fileName.c_str(), errorText.c_str());
}

std::string FormatOpenFailure(Language language, const std::string& path,
                              const std::string& reason) {
  // An empty reason would leave a gap after the colon in the message. The words put in its place
  // are English in every language; the local string keeps them alive while Format reads them.
  const std::string why = reason.empty() ? std::string("unknown error") : reason;
  return Format(Text(TextId::OpenFailed, language), path.c_str(), why.c_str());
}

Language ChooseLanguage(std::uint16_t systemLanguageId) {
  // The whole 16-bit ID is compared, not just its primary-language part, so only the four listed
  // values select Chinese; 0x0409, for example, falls to English.
  switch (systemLanguageId) {
    case 0x0804:
    case 0x1004:
      return Language::SimplifiedChinese;
    case 0x0404:
    case 0x0C04:
      return Language::TraditionalChinese;
    default:
      return Language::English;
  }
}

}  // namespace quorix
