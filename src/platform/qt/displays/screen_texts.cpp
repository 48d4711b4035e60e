/*
 * Holds the texts of the screen choice in three languages and looks one up by id and language.
 * Markers stay in for the caller: ScreenRow takes name, model, width, height, x and y in that
 * order. An & marks the shortcut letter of a button, which the Chinese texts append in brackets.
 */
#include "platform/qt/displays/screen_texts.h"

#include <array>
#include <cstddef>

#include "app/texts/text_table.h"

namespace quorix {
namespace {

// One row a text, in the order of ScreenText.
constexpr std::array<TextRow<ScreenText>, 9> kTexts = {{
    {ScreenText::ChooserTitle, "The panel's screen", "触摸屏所在的屏幕", "觸控面板所在的螢幕"},
    {ScreenText::ChooserHint, "Which screen carries the touch panel? The targets are shown on it.",
     "触摸屏装在哪个屏幕上？校准点将显示在该屏幕上。",
     "觸控面板裝在哪個螢幕上？校準點將顯示在該螢幕上。"},
    {ScreenText::ScreenRow, "%1 \u2014 %2 \u2014 %3 \u00d7 %4 at %5, %6",
     "%1 \u2014 %2 \u2014 %3 \u00d7 %4，位置 %5, %6",
     "%1 \u2014 %2 \u2014 %3 \u00d7 %4，位置 %5, %6"},
    {ScreenText::UseScreen, "&Use this screen", "使用此屏幕(&U)", "使用此螢幕(&U)"},
    {ScreenText::IdentifyByTouch, "&Identify by touch", "触摸识别(&I)", "觸控識別(&I)"},
    {ScreenText::Cancel, "Cancel", "取消", "取消"},
    {ScreenText::TouchThisScreen, "Touch this screen (%1)", "请触摸此屏幕（%1）",
     "請觸碰此螢幕（%1）"},
    {ScreenText::IdentifyEsc,
     "The prompt moves to the next screen after a few seconds \u2014 Esc cancels",
     "几秒后提示将移到下一个屏幕 \u2014 按 Esc 取消",
     "幾秒後提示將移到下一個螢幕 \u2014 按 Esc 取消"},
    {ScreenText::ScreenGone,
     "The touch panel's screen went away: the calibration has been cancelled. The screen is "
     "asked for again at the next start.",
     "触摸屏所在的屏幕已断开：校准已取消。下次开始时将重新选择屏幕。",
     "觸控面板所在的螢幕已中斷連線：校準已取消。下次開始時將重新選擇螢幕。"},
}};
// Checked while compiling: a new text needs its row at its enumerator's position and a larger
// array size.
static_assert(RowsFollowIds(kTexts));

}  // namespace

QString ScreenTextFor(ScreenText text, Language language) {
  // Makes a new string, so filling the markers does not touch the table.
  return QString::fromUtf8(TextIn(kTexts, text, language));
}

}  // namespace quorix
