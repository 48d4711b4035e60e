/*
 * Looks up the main window's own texts in a table with one row a text and one column a language,
 * and returns them decoded from UTF-8.
 */
#include "platform/qt/window/window_texts.h"

#include <array>
#include <cstddef>

#include "app/texts/text_table.h"

namespace quorix {
namespace {

// One row a text, in the order of WindowText.
constexpr std::array<TextRow<WindowText>, 5> kTexts = {{
    {WindowText::OpenUsbEntry, "Open USB (the panel)", "打开 USB（触控屏）",
     "開啟 USB（觸控面板）"},
    {WindowText::CloseUsbEntry, "Close USB (the panel)", "关闭 USB（触控屏）",
     "關閉 USB（觸控面板）"},
    {WindowText::CalibrateOpenedPanel, "The panel was closed: Calibrate opened it again.",
     "触控屏曾关闭：屏幕校准已重新打开它。", "觸控面板曾關閉：螢幕校準已重新開啟它。"},
    {WindowText::EndQuestion, "End Quorix?", "退出 Quorix？", "結束 Quorix？"},
    {WindowText::CheckAbandoned,
     "The check of the calibration was ended: another procedure was started. The service record "
     "notes the check as abandoned.",
     "校准检查已结束：另一个程序已开始。服务记录将此检查记为已放弃。",
     "校準檢查已結束：另一項作業已開始。服務紀錄將此檢查記為已放棄。"},
}};
// A new WindowText needs its row at the same position as in the enum, and the array size of 5
// raised with it.
static_assert(RowsFollowIds(kTexts));

}  // namespace

QString WindowTextFor(WindowText text, Language language) {
  return QString::fromUtf8(TextIn(kTexts, text, language));
}

}  // namespace quorix
