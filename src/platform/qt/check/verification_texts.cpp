/*
 * Holds what the calibration check says on screen, in English and in simplified and traditional
 * Chinese, and hands out one text at a time as a QString. The table is fixed at compile time, so a
 * lookup changes nothing and keeps no state. Texts come out with their place marks %1 to %3 still
 * in them; the window fills these with QString::arg, so each translation must carry the same marks
 * with the same meaning, while their order in the sentence is free.
 */
#include "platform/qt/check/verification_texts.h"

#include <array>
#include <cstddef>

#include "app/texts/text_table.h"

namespace quorix {
namespace {

// One row a text, in the order of VerificationText.
constexpr std::array<TextRow<VerificationText>, 21> kTexts = {{
    {VerificationText::Cross,
     "Check: touch the middle of the cross and lift \u2014 %1 of %2 \u2014 Esc cancels",
     "检验：触摸十字的中心后抬起 \u2014 第 %1 个，共 %2 个 \u2014 按 Esc 取消",
     "檢驗：觸碰十字的中心後抬起 \u2014 第 %1 個，共 %2 個 \u2014 按 Esc 取消"},
    {VerificationText::Misclick,
     "That touch was too far from the cross and was ignored: touch the middle of the cross",
     "该触摸离十字太远，已忽略：请触摸十字的中心", "該次觸控離十字太遠，已忽略：請觸碰十字的中心"},
    {VerificationText::Title, "Calibration check", "校正检验", "校正檢驗"},
    {VerificationText::CrossErrorPx, "Cross %1: %2 px", "十字 %1：%2 像素", "十字 %1：%2 像素"},
    {VerificationText::CrossErrorMm, "Cross %1: %2 px (%3 mm)", "十字 %1：%2 像素（%3 毫米）",
     "十字 %1：%2 像素（%3 公釐）"},
    {VerificationText::Summary, "Mean %1 px, worst %2 px, tolerance %3 px",
     "平均 %1 像素，最大 %2 像素，容差 %3 像素", "平均 %1 像素，最大 %2 像素，容差 %3 像素"},
    {VerificationText::Pass, "Pass", "通过", "通過"},
    {VerificationText::Fail, "Fail", "未通过", "未通過"},
    {VerificationText::Misclicks, "%1 touch(es) far from the cross ignored",
     "已忽略 %1 次远离十字的触摸", "已忽略 %1 次遠離十字的觸控"},
    {VerificationText::CrossNotReached, "Cross %1: the touch did not reach this screen",
     "十字 %1：触摸没有到达这个屏幕", "十字 %1：觸控沒有到達這個螢幕"},
    {VerificationText::NotReached,
     "%1 touch(es) did not reach this screen: the desktop put them on another screen or spread "
     "them over several",
     "%1 次触摸没有到达这个屏幕：桌面系统把它们放到了另一个屏幕上，或分散到了多个屏幕上",
     "%1 次觸控沒有到達這個螢幕：桌面系統把它們放到了另一個螢幕上，或分散到了多個螢幕上"},
    {VerificationText::DesktopMovesTouch,
     "The desktop moves the touch after the panel (a transformation of its own, or the panel "
     "mapped to another screen): the panel itself puts the touches where they belong.",
     "桌面系统在触控屏之后移动了触摸位置（它自己的变换，或触控屏被映射到另一个屏幕）：触控屏本身"
     "给出的位置是正确的。",
     "桌面系統在觸控面板之後移動了觸控位置（它自己的轉換，或觸控面板被對應到另一個螢幕）：觸控面板"
     "本身給出的位置是正確的。"},
    {VerificationText::StackChecking, "Looking for system settings that move the touch\u2026",
     "正在查找移动触摸位置的系统设置\u2026", "正在尋找會移動觸控位置的系統設定\u2026"},
    {VerificationText::StackNothingFound,
     "The stack check found nothing. Run quorix-ctl check for the details.",
     "触控栈检查未发现问题。详情请运行 quorix-ctl check。",
     "觸控堆疊檢查未發現問題。詳情請執行 quorix-ctl check。"},
    {VerificationText::StackNoPanel,
     "The stack check found no panel attached (quorix-ctl check looks again).",
     "触控栈检查未找到已连接的触控屏（quorix-ctl check 可再次检查）。",
     "觸控堆疊檢查未找到已連接的觸控面板（quorix-ctl check 可再次檢查）。"},
    {VerificationText::StackFindings, "The stack check found %1 setting(s) that move the touch:",
     "触控栈检查发现 %1 项移动触摸的设置：", "觸控堆疊檢查發現 %1 項會移動觸控的設定："},
    {VerificationText::Accept, "Accept", "接受", "接受"},
    {VerificationText::CalibrateAgain, "Calibrate again", "重新校正", "重新校正"},
    {VerificationText::MapHere, "Put the touch on this screen", "将触摸放到此屏幕",
     "將觸控放到此螢幕"},
    {VerificationText::Mapping, "Putting the touch on this screen\u2026",
     "正在将触摸放到此屏幕\u2026", "正在將觸控放到此螢幕\u2026"},
    {VerificationText::MapFailed, "The touch could not be put on this screen: %1",
     "无法将触摸放到此屏幕：%1", "無法將觸控放到此螢幕：%1"},
}};
// Stops the build when a row is out of step with the enum, for example when Fail is put above Pass
// here but not in VerificationText. A new text needs its enumerator and its row at the same place,
// and the array's count of 21 raised with them.
static_assert(RowsFollowIds(kTexts));

}  // namespace

// The window also uses two of these texts to find lines again: it looks for StackChecking and
// Mapping among the shown lines by comparing whole strings. Both must therefore stay free of place
// marks and differ from each other in each language.
QString VerificationTextFor(VerificationText text, Language language) {
  return QString::fromUtf8(TextIn(kTexts, text, language));
}

}  // namespace quorix
