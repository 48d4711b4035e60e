/*
 * Keeps the wording of the PDF in a table built at compile time, with one row per RecordPdfText
 * holding the English, simplified Chinese and traditional Chinese text. RecordPdfTextFor picks the
 * wording for a language and returns it with its %1, %2 and so on still in place, for the caller
 * to fill. A new text needs an enum value, a row at the same position and a larger array size.
 */
#include "platform/qt/records/record_pdf_texts.h"

#include <array>
#include <cstddef>

#include "app/texts/text_table.h"

namespace quorix {
namespace {

// One row a text, in the order of RecordPdfText.
constexpr std::array<TextRow<RecordPdfText>, 27> kTexts = {{
    {RecordPdfText::DocumentTitle, "Quorix calibration record %1", "Quorix 校准记录 %1",
     "Quorix 校準紀錄 %1"},
    {RecordPdfText::Heading, "Touch panel calibration", "触摸屏校准", "觸控面板校準"},
    {RecordPdfText::Time, "Time (UTC): %1", "时间（UTC）：%1", "時間（UTC）：%1"},
    {RecordPdfText::Host, "Host: %1", "主机：%1", "主機：%1"},
    {RecordPdfText::Panel, "Panel: %1", "触摸屏：%1", "觸控面板：%1"},
    {RecordPdfText::Serial, "Serial: %1", "序列号：%1", "序號：%1"},
    {RecordPdfText::Screen, "Screen: %1  %2 x %3 at %4, %5, scale %6",
     "屏幕：%1  %2 x %3，位置 %4, %5，缩放 %6", "螢幕：%1  %2 x %3，位置 %4, %5，縮放 %6"},
    {RecordPdfText::SystemMode, "System mode: %1", "系统模式：%1", "系統模式：%1"},
    {RecordPdfText::Pass, "Pass", "通过", "通過"},
    {RecordPdfText::Fail, "Fail", "未通过", "未通過"},
    {RecordPdfText::NotVerified, "Not verified", "未检验", "未檢驗"},
    {RecordPdfText::Summary, "Mean %1 px, worst %2 px, tolerance %3 px",
     "平均 %1 像素，最大 %2 像素，容差 %3 像素", "平均 %1 像素，最大 %2 像素，容差 %3 像素"},
    {RecordPdfText::Misclicks, ", %1 misclick(s) ignored", "，已忽略 %1 次误触",
     "，已忽略 %1 次誤觸"},
    {RecordPdfText::NotReached, ", %1 touch(es) did not reach the screen",
     "，%1 次触摸没有到达屏幕", "，%1 次觸控沒有到達螢幕"},
    {RecordPdfText::DesktopMovesTouch,
     "The desktop moves the touch after the panel (a transformation of its own, or the panel "
     "mapped to another screen).",
     "桌面系统在触摸屏之后移动了触摸位置（它自己的变换，或触摸屏被映射到另一个屏幕）。",
     "桌面系統在觸控面板之後移動了觸控位置（它自己的轉換，或觸控面板被對應到另一個螢幕）。"},
    {RecordPdfText::TouchPutOnScreen,
     "Before this check the touch was put on the screen %1, where the desktop had moved it from.",
     "本次检验前，已将桌面移走的触摸放回屏幕 %1。", "本次檢驗前，已將桌面移走的觸控放回螢幕 %1。"},
    {RecordPdfText::ScaleBar, "10 px of error (vectors drawn %1 times as long)",
     "10 像素误差（向量放大 %1 倍绘制）", "10 像素誤差（向量放大 %1 倍繪製）"},
    {RecordPdfText::LegendDesktop, "where the desktop put the touch", "桌面系统给出的触摸位置",
     "桌面系統給出的觸控位置"},
    {RecordPdfText::LegendPredicted, "where the panel's reports put it", "触摸屏报告给出的位置",
     "觸控面板回報給出的位置"},
    {RecordPdfText::CrossColumn, "Cross", "十字", "十字"},
    {RecordPdfText::TargetColumn, "Target", "目标", "目標"},
    {RecordPdfText::DesktopColumn, "Desktop", "桌面", "桌面"},
    {RecordPdfText::PredictedColumn, "Predicted", "预测", "預測"},
    {RecordPdfText::ErrorPxColumn, "Error px", "误差（像素）", "誤差（像素）"},
    {RecordPdfText::ErrorMmColumn, "Error mm", "误差（毫米）", "誤差（公釐）"},
    {RecordPdfText::ScreenPxColumn, "Screen px", "屏幕像素", "螢幕像素"},
    {RecordPdfText::MeasuredColumn, "Panel (measured)", "触摸屏（实测）", "觸控面板（實測）"},
}};
// Evaluated while compiling, so a table that does not pass never gets into a program.
static_assert(RowsFollowIds(kTexts));

// MeasuredColumn is the last id, with value 26, so the table must have 27 rows. A text added after
// it must take its place in this check, or the count no longer covers the whole enum.
static_assert(kTexts.size() == static_cast<std::size_t>(RecordPdfText::MeasuredColumn) + 1,
              "one row per text");

}  // namespace

// The wordings are stored as UTF-8, which the Chinese ones need to be decoded from.
QString RecordPdfTextFor(RecordPdfText text, Language language) {
  return QString::fromUtf8(TextIn(kTexts, text, language));
}

}  // namespace quorix
