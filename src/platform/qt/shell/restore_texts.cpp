/*
 * Holds the restore's wording in three languages and builds the question from a plan. The question
 * is a template whose five places are filled with texts from the same table and with facts taken
 * from the plan, so every language keeps its own word order.
 */
#include "platform/qt/shell/restore_texts.h"

#include <array>
#include <cstddef>

#include "app/texts/text_table.h"

namespace quorix {
namespace {

// One row a text, in the order of RestoreText.
constexpr std::array<TextRow<RestoreText>, 18> kTexts = {{
    {RestoreText::Question, "Restore %1 of %2\n  panel: %3\n  screen: %4\n%5",
     "恢复%1（记录时间 %2）？\n  触控屏：%3\n  屏幕：%4\n%5",
     "還原%1（紀錄時間 %2）？\n  觸控面板：%3\n  螢幕：%4\n%5"},
    {RestoreText::PanelSerial, "serial %1", "序列号 %1", "序號 %1"},
    {RestoreText::Unknown, "unknown", "未知", "未知"},
    {RestoreText::OneReportGoes, "1 report goes to the attached panel.",
     "将向已连接的触控屏发送 1 个报告。", "將向已連接的觸控面板傳送 1 個報告。"},
    {RestoreText::ReportsGo, "%1 reports go to the attached panel.",
     "将向已连接的触控屏发送 %1 个报告。", "將向已連接的觸控面板傳送 %1 個報告。"},
    {RestoreText::NinePointWhat, "the nine-point calibration", "九点校准", "九點校準"},
    {RestoreText::FineTuneWhat, "the parameters of the fine tune", "基准精校的参数",
     "基準精校的參數"},
    {RestoreText::LedSetupWhat, "the parameters of the LED setup", "LED 设定的参数",
     "LED 設定的參數"},
    {RestoreText::ShortcutAreasWhat, "the shortcut areas", "快捷区", "快速鍵區域"},
    {RestoreText::ClearShortcutWhat, "the cleared shortcut areas", "已清除的快捷区",
     "已清除的快速鍵區域"},
    {RestoreText::RestoreWhat, "what the restore put back", "那次恢复写回的内容",
     "那次還原寫回的內容"},
    {RestoreText::FineTuneBefore, "the parameters as they were before the fine tune",
     "基准精校之前的参数", "基準精校之前的參數"},
    {RestoreText::LedSetupBefore, "the parameters as they were before the LED setup",
     "LED 设定之前的参数", "LED 設定之前的參數"},
    {RestoreText::Restored, "The record was restored.", "服务记录已恢复到触控屏。",
     "服務紀錄已還原到觸控面板。"},
    {RestoreText::RestoredByRunningCopy, "The running Quorix restored the record.",
     "正在运行的 Quorix 已恢复该服务记录。", "執行中的 Quorix 已還原該服務紀錄。"},
    {RestoreText::NotRestored, "The record was not restored: %1", "服务记录未恢复：%1",
     "服務紀錄未還原：%1"},
    {RestoreText::NotPrivate, "%1 is not a private directory of this user",
     "%1 不是此用户的私有目录", "%1 不是此使用者的私人目錄"},
    {RestoreText::NoAnswer, "no answer from the running Quorix", "正在运行的 Quorix 没有应答",
     "執行中的 Quorix 沒有回應"},
}};
// Checked while compiling: a new RestoreText needs its row at the same place in the table and a
// larger array size.
static_assert(RowsFollowIds(kTexts));

// Picks the text for what the plan writes. With `before`, every procedure other than LedSetup gets
// the fine tune's wording.
RestoreText WhatIsPutBack(const RestorePlan& plan) {
  if (plan.before) {
    return plan.procedure == RecordProcedure::LedSetup ? RestoreText::LedSetupBefore
                                                       : RestoreText::FineTuneBefore;
  }
  // Adds the procedure's number to the first of the six "What" texts: 0 gives NinePointWhat, 2
  // gives LedSetupWhat. The enum must therefore follow RecordProcedure's order; a seventh
  // procedure without a text of its own would land on FineTuneBefore.
  return static_cast<RestoreText>(static_cast<int>(RestoreText::NinePointWhat) +
                                  static_cast<int>(plan.procedure));
}

}  // namespace

QString RestoreTextFor(RestoreText text, Language language) {
  return QString::fromUtf8(TextIn(kTexts, text, language));
}

// An empty serial or screen is shown as "unknown", an empty product is left out, and the time is
// put in as it comes.
QString RestoreQuestionFor(const RestorePlan& plan, Language language) {
  const ShownRestoreFacts facts = ShowRestoreFacts(plan);
  const QString unknown = RestoreTextFor(RestoreText::Unknown, language);
  QString panel = RestoreTextFor(RestoreText::PanelSerial, language)
                      .arg(facts.serial.empty() ? unknown : QString::fromStdString(facts.serial));
  // Serial 123 with product X reads "serial 123, X" in English.
  if (!facts.product.empty()) {
    panel += ", " + QString::fromStdString(facts.product);
  }
  const std::size_t count = plan.reports.size();
  // The singular has a text of its own; any other count, zero included, takes the plural one.
  const QString reports =
      count == 1
          ? RestoreTextFor(RestoreText::OneReportGoes, language)
          : RestoreTextFor(RestoreText::ReportsGo, language).arg(static_cast<qulonglong>(count));
  // All five values go into one arg call, which replaces the places in a single pass. With chained
  // calls, a "%1" inside a product or screen name would be taken for a place to fill.
  return RestoreTextFor(RestoreText::Question, language)
      .arg(RestoreTextFor(WhatIsPutBack(plan), language), QString::fromStdString(facts.time), panel,
           facts.screen.empty() ? unknown : QString::fromStdString(facts.screen), reports);
}

}  // namespace quorix
