/*
 * Builds the texts of the button, the result line and the details box from constant tables that
 * hold one UTF-8 string per language. Each lookup goes through Text, which picks the column by
 * language; the public functions then fill in the %1 and %2 places. The map line escapes the
 * screen name and the reason for HTML, while the details are joined with plain newlines.
 */
#include "platform/qt/system_check/system_check_texts.h"

#include <array>
#include <cstddef>

namespace quorix {
namespace {

using Texts = std::array<const char*, 3>;

// Indexed by the value of SystemCheckText, so the rows must keep the enum's order: MapButton is 4,
// the last row. A new enumerator needs its row at the same place and a larger array size.
constexpr std::array<Texts, 5> kFixed = {{
    // Button
    {"System check", "系统检查", "系統檢查"},
    // Idle
    {"Finds system settings that move the panel's touches.", "查找会移动触控屏触摸的系统设置。",
     "尋找會移動觸控面板觸控位置的系統設定。"},
    // Running
    {"Checking...", "正在检查...", "正在檢查..."},
    // DetailsTitle
    {"System check", "系统检查", "系統檢查"},
    // MapButton
    {"Put the touch on this screen", "将触摸放到此屏幕", "將觸控放到此螢幕"},
}};

// %1: the screen; %2: why not.
constexpr Texts kMapped = {"The touch was put on the screen %1.", "已将触摸放到屏幕 %1。",
                           "已將觸控放到螢幕 %1。"};
// Each translation must keep both places, since the two are filled by one call.
constexpr Texts kNotMapped = {"The touch could not be put on the screen %1: %2",
                              "无法将触摸放到屏幕 %1：%2", "無法將觸控放到螢幕 %1：%2"};

constexpr Texts kNothingFound = {
    "Nothing found: no system setting moves the panel's touches.",
    "未发现任何设置：没有系统设置移动触控屏的触摸。",
    "未發現任何設定：沒有系統設定會移動觸控面板的觸控位置。",
};
constexpr Texts kNoPanel = {"No panel attached: nothing to check.", "未连接触控屏：无可检查。",
                            "未連接觸控面板：沒有可檢查的項目。"};
// %1: how many findings.
constexpr Texts kFound = {
    "Found %1 setting(s) that move the panel's touches: <a href=\"details\">details</a>",
    "发现 %1 项会移动触控屏触摸的设置：<a href=\"details\">详情</a>",
    "發現 %1 項會移動觸控面板觸控位置的設定：<a href=\"details\">詳細資料</a>",
};
constexpr Texts kIntro = {
    "The system applies these on top of the panel's calibrated touches:",
    "系统在触控屏校准后的触摸上另外应用了以下设置：",
    "系統在觸控面板校準後的觸控位置上另外套用了以下設定：",
};
constexpr Texts kRight = {"Set right:", "设置正确：", "設定正確："};
constexpr Texts kSetIn = {"Set in:", "设置位置：", "設定位置："};
constexpr Texts kUndo = {"To undo:", "撤销方法：", "復原方法："};

// The index is not range-checked here: LanguageColumn has to give 0, 1 or 2.
QString Text(const Texts& texts, Language language) {
  return QString::fromUtf8(texts[LanguageColumn(language)]);
}

}  // namespace

QString SystemCheckTextFor(SystemCheckText which, Language language) {
  return Text(kFixed[static_cast<std::size_t>(which)], language);
}

QString SystemCheckResultLine(const StackScan& scan, Language language) {
  // Asked before the findings: a scan without a panel and with no findings would otherwise read as
  // a good result.
  if (!scan.panelFound) {
    return Text(kNoPanel, language);
  }
  if (scan.findings.empty()) {
    return Text(kNothingFound, language);
  }
  return Text(kFound, language).arg(scan.findings.size());
}

QString SystemCheckMapLine(const std::string& screen, const MapOutcome& outcome,
                           Language language) {
  const QString name = QString::fromStdString(screen).toHtmlEscaped();
  if (outcome.status == MAP_DONE) {
    return Text(kMapped, language).arg(name);
  }
  // The reason is the first error, else the first output line; with neither it is empty and the
  // text ends after the colon.
  const std::string why = !outcome.errors.empty()  ? outcome.errors.front()
                          : !outcome.lines.empty() ? outcome.lines.front()
                                                   : std::string();
  // Both places are filled in one pass, so a screen name that itself contains "%2" is not taken
  // for the place of the reason.
  return Text(kNotMapped, language).arg(name, QString::fromStdString(why).toHtmlEscaped());
}

QString SystemCheckDetails(const StackScan& scan, Language language) {
  QString text = Text(kIntro, language);
  // One block per finding, set off by a blank line: what it is, then where it is set, then how to
  // undo it.
  for (const StackFinding& f : scan.findings) {
    text += QStringLiteral("\n\n") + QString::fromStdString(f.what) + QStringLiteral("\n") +
            Text(kSetIn, language) + QStringLiteral(" ") + QString::fromStdString(f.where) +
            QStringLiteral("\n") + Text(kUndo, language) + QStringLiteral(" ") +
            QString::fromStdString(f.undo);
  }
  // The heading appears only when there are lines to go under it.
  if (!scan.right.empty()) {
    text += QStringLiteral("\n\n") + Text(kRight, language);
    for (const std::string& line : scan.right) {
      text += QStringLiteral("\n") + QString::fromStdString(line);
    }
  }
  return text;
}

}  // namespace quorix
