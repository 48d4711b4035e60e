/*
 * Holds the view's wording as one compile-time table with a row for each ViewText and a column for
 * each language, and looks it up for the painter and the window. The strings keep their numbered
 * markers; whoever asks for a text fills them in. Since markers go by number, a translation may
 * place them in another order without any change to the callers.
 */
#include "platform/qt/sensor_view/sensor_view_texts.h"

#include <array>
#include <cstddef>

#include "app/texts/text_table.h"

namespace quorix {
namespace {

// One row a text, in the order of ViewText.
constexpr std::array<TextRow<ViewText>, 26> kTexts = {{
    {ViewText::Title, "Sensor view", "传感器视图", "感測器視圖"},
    {ViewText::Button, "Sensor View", "传感器视图", "感測器視圖"},
    {ViewText::RefusedBusy,
     "The sensor view cannot be opened while a procedure runs. Finish or leave the procedure "
     "first.",
     "程序运行期间无法打开传感器视图。请先完成或退出该程序。",
     "有作業進行時無法開啟感測器視圖。請先完成或結束該作業。"},
    {ViewText::ShowProfiles, "Light profiles", "光强曲线", "光強曲線"},
    {ViewText::ShowPanelSpans, "Panel's shadows", "触控屏报告的阴影", "觸控面板回報的陰影"},
    {ViewText::Rebuild, "New references", "重建参考", "重建參考"},
    {ViewText::PlayAgain, "Play again", "重新播放", "重新播放"},
    {ViewText::BuildingReferences, "Building references: do not touch the panel (%1 frames to go).",
     "正在建立参考：请勿触摸触控屏（还需 %1 帧）。",
     "正在建立參考：請勿觸碰觸控面板（還需 %1 個影格）。"},
    {ViewText::ProfilesRefused,
     "The panel did not enter its profile mode: showing the shadows it reports.",
     "触控屏未进入曲线模式：显示其报告的阴影。", "觸控面板未進入曲線模式：顯示其回報的陰影。"},
    {ViewText::PanelSpansMode,
     "Showing the shadows the panel reports (no light profiles in this mode).",
     "显示触控屏报告的阴影（此模式下无光强曲线）。",
     "顯示觸控面板回報的陰影（此模式下無光強曲線）。"},
    {ViewText::PanelGone, "The panel is gone: waiting for it to come back.",
     "触控屏已断开：等待重新连接。", "觸控面板已中斷連線：等待重新連線。"},
    {ViewText::Waiting, "Waiting for the panel's first frame.", "等待触控屏的第一帧。",
     "等待觸控面板的第一個影格。"},
    {ViewText::NoCalibration, "No calibration stored since the program started.",
     "自程序启动以来未存储校准。", "自程式啟動以來未儲存校正。"},
    {ViewText::CalibrationHeading, "Where the stored calibration puts the touches",
     "存储的校准将触摸点置于屏幕何处", "儲存的校正將觸控點置於螢幕何處"},
    {ViewText::Left, "Left", "左", "左"},
    {ViewText::Right, "Right", "右", "右"},
    {ViewText::Health, "%1: light %2 / %3 / %4 % of reference (min / mean / max)",
     "%1：光强为参考的 %2 / %3 / %4 %（最小 / 平均 / 最大）",
     "%1：光強為參考的 %2 / %3 / %4 %（最小 / 平均 / 最大）"},
    {ViewText::Darkest, "darkest run %1-%2 at %3 %", "最暗区段 %1-%2，%3 %",
     "最暗區段 %1-%2，%3 %"},
    {ViewText::NoDarkRun, "no dark pixel", "无暗像素", "無暗像素"},
    {ViewText::FrameRate, "%1 frames/s", "%1 帧/秒", "%1 影格/秒"},
    {ViewText::Blocked,
     "Warning: %1 sensor's light is far below its reference over pixels %2-%3: blocked or "
     "dirty?",
     "警告：%1传感器在像素 %2-%3 的光强远低于参考：被遮挡或脏污？",
     "警告：%1感測器在像素 %2-%3 的光強遠低於參考：被遮擋或髒污？"},
    {ViewText::Touch, "touch %1 at %2, %3", "触摸 %1 位于 %2, %3", "觸控 %1 位於 %2, %3"},
    {ViewText::TouchOnScreen, "touch %1 on screen at %2, %3", "触摸 %1 在屏幕 %2, %3",
     "觸控 %1 在螢幕 %2, %3"},
    {ViewText::Recording, "Recording %1: frame %2, read %3 of %4",
     "记录 %1：第 %2 帧，读取 %3 / %4", "錄製檔 %1：第 %2 個影格，已讀取 %3 / %4"},
    {ViewText::RecordingUnreadable, "Cannot read the recording %1.", "无法读取记录 %1。",
     "無法讀取錄製檔 %1。"},
    {ViewText::RecordingMalformed, "Line %1 of the recording cannot be read; it is skipped.",
     "记录的第 %1 行无法读取，已跳过。", "錄製檔的第 %1 行無法讀取，已略過。"},
}};
// Checked while compiling, so a table that fails the test stops the build. A new text needs a
// value in ViewText, a row at the same place and a higher count in the array's type; with the
// count raised but the row forgotten, the array itself would still compile, with an empty last
// row.
static_assert(RowsFollowIds(kTexts));

}  // namespace

// Decodes the UTF-8 row into a new QString on each call. With 10, 24 and 55 as arguments, the
// English Darkest row becomes "darkest run 10-24 at 55 %"; the last percent sign stays because no
// digit follows it.
QString ViewTextFor(ViewText id, Language language) {
  return QString::fromUtf8(TextIn(kTexts, id, language));
}

}  // namespace quorix
