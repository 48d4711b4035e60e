/*
 * Holds the guidance texts in three languages and looks one up by id and language. Each row has
 * the id, then English, Simplified Chinese and Traditional Chinese. Markers such as %1 stay in the
 * returned string for the caller to fill, so a marker must mean the same in each language of a
 * row. The corner names are fragments put into the %1 or %2 of other rows; the Chinese sentences
 * supply the word for corner themselves.
 */
#include "platform/qt/displays/guidance_texts.h"

#include <array>
#include <cstddef>

#include "app/texts/text_table.h"

namespace quorix {
namespace {

// One row a text, in the order of GuidanceText.
constexpr std::array<TextRow<GuidanceText>, 13> kTexts = {{
    {GuidanceText::Target,
     "Touch the middle of the cross and hold until a disc covers it \u2014 %1 of %2 \u2014 Esc "
     "cancels",
     "触摸十字的中心并按住，直到圆点盖住它 \u2014 第 %1 个，共 %2 个 \u2014 按 Esc 取消",
     "觸碰十字的中心並按住，直到圓點蓋住它 \u2014 第 %1 個，共 %2 個 \u2014 按 Esc 取消"},
    {GuidanceText::LedCorner,
     "Hold a finger on the %1 corner of the screen, where the arrow points, until the arrow "
     "turns green \u2014 corner %2 of 4 \u2014 Esc cancels",
     "触摸屏幕的%1角（箭头所指处）并按住，直到箭头变绿 \u2014 第 %2 个角，共 4 个 \u2014 按 "
     "Esc 取消",
     "用手指按住螢幕的%1角（箭頭所指處），直到箭頭變綠 \u2014 第 %2 個角，共 4 個 \u2014 按 "
     "Esc 取消"},
    {GuidanceText::UpperLeft, "upper-left", "左上", "左上"},
    {GuidanceText::LowerLeft, "lower-left", "左下", "左下"},
    {GuidanceText::LowerRight, "lower-right", "右下", "右下"},
    {GuidanceText::UpperRight, "upper-right", "右上", "右上"},
    {GuidanceText::SystemChoice,
     "On Linux: Win7+Android gives multi-touch, WinXP a single-touch pointer.",
     "在 Linux 上：Win7+Android 提供多点触控，WinXP 提供单点触控指针。",
     "在 Linux 上：Win7+Android 提供多點觸控，WinXP 提供單點觸控指標。"},
    {GuidanceText::ShortcutCorner,
     "Shortcut area %1: touch its %2 corner and hold \u2014 corner %3 of %4 \u2014 Esc cancels",
     "快捷区 %1：触摸它的%2角并按住 \u2014 第 %3 个角，共 %4 个 \u2014 按 Esc 取消",
     "快速鍵區域 %1：觸碰它的%2角並按住 \u2014 第 %3 個角，共 %4 個 \u2014 按 Esc 取消"},
    {GuidanceText::ShortcutStored, "Shortcut areas stored", "快捷区已存储", "快速鍵區域已儲存"},
    {GuidanceText::ShortcutFailed, "Storing the shortcut areas failed", "快捷区存储失败",
     "快速鍵區域儲存失敗"},
    {GuidanceText::LedStored, "LED parameters stored", "LED 参数已存储", "LED 參數已儲存"},
    {GuidanceText::LedRefused, "The panel refused the LED parameters", "触控屏拒绝了 LED 参数",
     "觸控面板拒絕了 LED 參數"},
    {GuidanceText::LedFailed, "LED setup failed: the corners do not fit para1.txt, nothing stored",
     "LED 参数设定失败：四个角与 para1.txt 不符，未存储",
     "LED 參數設定失敗：四個角與 para1.txt 不符，未儲存"},
}};
// Checked while compiling: a new text needs its enumerator and its row at the same position, and
// the array size of 13 raised with them.
static_assert(RowsFollowIds(kTexts));

}  // namespace

QString GuidanceTextFor(GuidanceText text, Language language) {
  // Decodes the row as UTF-8, so the literals above must be compiled to UTF-8. The result is a
  // string of its own, and filling its markers leaves the table unchanged.
  return QString::fromUtf8(TextIn(kTexts, text, language));
}

}  // namespace quorix
