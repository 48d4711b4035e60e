/*
 * Picks the status line for a link state from a table with one row a state and one text a
 * language, and fills in the device node where the row has a place for it. The text for a command
 * that needs the panel comes from a separate array, indexed by language alone.
 */
#include "platform/qt/window/status_texts.h"

#include <array>
#include <cstddef>

#include "app/texts/text_table.h"

namespace quorix {
namespace {

// One row a state, in the order of LinkState; "%1" is the node.
constexpr std::array<TextRow<LinkState>, 5> kTexts = {{
    {LinkState::NoPanel,
     "No panel connected. Plug in the panel, or start with --virtual-panel to try the demo.",
     "未连接触控屏。请接上触控屏，或以 --virtual-panel 启动演示。",
     "未連接觸控面板。請接上觸控面板，或以 --virtual-panel 啟動示範。"},
    {LinkState::Open, "Panel: %1", "触控屏：%1", "觸控面板：%1"},
    {LinkState::OpenFailed,
     "Panel at %1 cannot be opened: no access (install the udev rule, or run as root).",
     "无法打开触控屏 %1：没有访问权限（请安装 udev 规则，或以 root 运行）。",
     "無法開啟觸控面板 %1：沒有存取權限（請安裝 udev 規則，或以 root 執行）。"},
    {LinkState::Virtual, "Virtual panel: press and hold the mouse on a target to touch it.",
     "虚拟触控屏：在目标上按住鼠标即可触摸。", "虛擬觸控面板：在目標上按住滑鼠即可觸控。"},
    {LinkState::Closed, "The panel is closed: Open USB (quorix-ctl open-usb) opens it again.",
     "触控屏已关闭：“打开 USB”（quorix-ctl open-usb）可重新打开。",
     "觸控面板已關閉：「開啟 USB」（quorix-ctl open-usb）可重新開啟。"},
}};
// The row order is checked at compile time, so a failed check stops the build.
static_assert(RowsFollowIds(kTexts));

// English, Simplified Chinese, Traditional Chinese: the order has to match LanguageColumn, whose
// result is used as the index without a range check.
constexpr std::array<const char*, 3> kPanelNeeded = {
    "This needs the panel, which is closed: open it first (Open USB, quorix-ctl open-usb).",
    "此操作需要触控屏，但触控屏已关闭：请先打开（“打开 USB”，quorix-ctl open-usb）。",
    "此操作需要觸控面板，但觸控面板已關閉：請先開啟（「開啟 USB」，quorix-ctl open-usb）。",
};

}  // namespace

QString ConnectionStatusText(LinkState state, const QString& node, Language language) {
  QString text = QString::fromUtf8(TextIn(kTexts, state, language));
  // Only the Open and OpenFailed rows hold "%1"; calling arg on a text without a marker would make
  // Qt log a warning.
  return text.contains(QLatin1String("%1")) ? text.arg(node) : text;
}

QString PanelNeededText(Language language) {
  return QString::fromUtf8(kPanelNeeded[LanguageColumn(language)]);
}

bool PanelUsable(LinkState state) {
  return state == LinkState::Open || state == LinkState::Virtual;
}

}  // namespace quorix
