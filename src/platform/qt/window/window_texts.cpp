#include "platform/qt/window/window_texts.h"

#include <array>
#include <cstddef>

namespace quorix {
namespace {

// Per text: English, Simplified Chinese, Traditional Chinese.
constexpr std::array<std::array<const char*, 3>, 5> kTexts = {{
    // OpenUsbEntry
    {"Open USB (the panel)", "打开 USB（触控屏）", "開啟 USB（觸控面板）"},
    // CloseUsbEntry
    {"Close USB (the panel)", "关闭 USB（触控屏）", "關閉 USB（觸控面板）"},
    // CalibrateOpenedPanel
    {"The panel was closed: Calibrate opened it again.", "触控屏曾关闭：屏幕校准已重新打开它。",
     "觸控面板曾關閉：螢幕校準已重新開啟它。"},
    // EndQuestion
    {"End Quorix?", "退出 Quorix？", "結束 Quorix？"},
    // CheckAbandoned
    {"The check of the calibration was ended: another procedure was started. The service record "
     "notes the check as abandoned.",
     "校准检查已结束：另一个程序已开始。服务记录将此检查记为已放弃。",
     "校準檢查已結束：另一項作業已開始。服務紀錄將此檢查記為已放棄。"},
}};

}  // namespace

QString WindowTextFor(WindowText text, Language language) {
  const std::size_t column = LanguageColumn(language);
  return QString::fromUtf8(kTexts[static_cast<std::size_t>(text)][column]);
}

}  // namespace quorix
