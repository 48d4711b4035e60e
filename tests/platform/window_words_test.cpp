// Every text of the window, its boxes, the chooser, the check, the System check, the sensor view,
// the records' PDF and the restore's question and boxes, in the three languages: the English has no
// Chinese left in it, the Chinese is not the English (names and numbers aside), and the Traditional
// Chinese is in Taiwan's words, not the mainland's.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "app/texts/record_texts.h"
#include "app/texts/texts.h"
#include "platform/qt/check/verification_texts.h"
#include "platform/qt/displays/guidance_texts.h"
#include "platform/qt/displays/screen_texts.h"
#include "platform/qt/records/record_pdf_texts.h"
#include "platform/qt/sensor_view/sensor_view_texts.h"
#include "platform/qt/shell/restore_texts.h"
#include "platform/qt/system_check/system_check_texts.h"
#include "platform/qt/window/about_box.h"
#include "platform/qt/window/status_texts.h"
#include "platform/qt/window/window_texts.h"

namespace quorix {
namespace {

struct Row {
  QString name;
  QString english, simplified, traditional;
};

template <typename Id, typename Lookup>
void AddTable(std::vector<Row>& rows, const char* table, int count, Lookup lookup) {
  for (int i = 0; i < count; ++i) {
    const Id id = static_cast<Id>(i);
    rows.push_back({QString("%1 %2").arg(table).arg(i), lookup(id, Language::English),
                    lookup(id, Language::SimplifiedChinese),
                    lookup(id, Language::TraditionalChinese)});
  }
}

std::vector<Row> AllTexts() {
  std::vector<Row> rows;
  AddTable<TextId>(rows, "dialog", static_cast<int>(TEXT_ID_COUNT),
                   [](TextId id, Language l) { return QString::fromUtf8(Text(id, l)); });
  AddTable<ScreenText>(rows, "chooser", static_cast<int>(ScreenText::ScreenGone) + 1,
                       ScreenTextFor);
  AddTable<VerificationText>(rows, "check", static_cast<int>(VerificationText::CalibrateAgain) + 1,
                             VerificationTextFor);
  AddTable<SystemCheckText>(rows, "system check",
                            static_cast<int>(SystemCheckText::DetailsTitle) + 1,
                            SystemCheckTextFor);
  AddTable<GuidanceText>(rows, "guidance", static_cast<int>(GuidanceText::ShortcutFailed) + 1,
                         GuidanceTextFor);
  AddTable<ViewText>(rows, "sensor view", static_cast<int>(ViewText::RecordingMalformed) + 1,
                     ViewTextFor);
  AddTable<RecordPdfText>(rows, "pdf", static_cast<int>(RecordPdfText::MeasuredColumn) + 1,
                          RecordPdfTextFor);
  AddTable<LinkState>(rows, "status", static_cast<int>(LinkState::Closed) + 1,
                      [](LinkState s, Language l) { return ConnectionStatusText(s, "node", l); });
  AddTable<int>(rows, "panel needed", 1, [](int, Language l) { return PanelNeededText(l); });
  AddTable<int>(rows, "about notice", 1, [](int, Language l) { return AboutNotice(l); });
  const auto records = [](int which, Language language) {
    switch (which) {
      case 0:
        return QString::fromStdString(FormatRecordFailure(language, "full"));
      case 1:
        return QString::fromUtf8(OpenRecordMenuText(language));
      case 2:
        return QString::fromStdString(FormatNoRecord(language, "/records"));
      case 3:
        return QString::fromUtf8(SiteLabelText(language));
      default:
        return QString::fromUtf8(TechnicianLabelText(language));
    }
  };
  AddTable<int>(rows, "records", 5, records);
  AddTable<WindowText>(rows, "window", static_cast<int>(WindowText::CheckAbandoned) + 1,
                       WindowTextFor);
  AddTable<RestoreText>(rows, "restore", static_cast<int>(RestoreText::NoAnswer) + 1,
                        RestoreTextFor);
  AddTable<bool>(rows, "restore question", 2, [](bool before, Language l) {
    RestorePlan plan;
    plan.procedure = RecordProcedure::FineTune;
    plan.before = before;
    plan.time = "2026-12-16T14:30:05Z";
    plan.reports.resize(2);
    return RestoreQuestionFor(plan, l);
  });
  return rows;
}

bool HasChinese(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) {
      return true;
    }
  }
  return false;
}

// The same in every language: the parameters' own names.
bool LanguageNeutral(const Row& row) {
  const QString english = row.english;
  for (const char* name : {"L_start:%4d"}) {
    if (english.startsWith(QString::fromUtf8(name))) {
      return true;
    }
  }
  return false;
}

TEST(WindowWordsTest, EveryTextIsInEveryLanguage) {
  for (const Row& row : AllTexts()) {
    SCOPED_TRACE(row.name.toStdString());
    EXPECT_FALSE(HasChinese(row.english)) << row.english.toStdString();
    if (!LanguageNeutral(row)) {
      EXPECT_NE(row.simplified, row.english);
      EXPECT_NE(row.traditional, row.english);
    }
  }
}

TEST(WindowWordsTest, TraditionalChineseIsInTaiwansWords) {
  // Mainland words (in either script) and simplified characters that a reader in Taiwan would
  // stumble over, with what Taiwan says instead.
  const char* const MAINLAND[] = {
      "屏幕",                                        // 螢幕
      "觸控屏",   "触控屏",                          // 觸控面板
      "程序",                                        // 程式 (a program), 作業 (a procedure)
      "默認",     "默认",                            // 預設
      "文件",                                        // 檔案
      "信息",                                        // 訊息
      "軟件",     "软件",                            // 軟體
      "設置",     "设置",                            // 設定
      "鼠標",     "鼠标",                            // 滑鼠
      "打開",     "打开",                            // 開啟
      "菜單",     "菜单",                            // 選單
      "網絡",     "网络",                            // 網路
      "數據",     "数据",                            // 資料
      "視頻",     "视频",                            // 視訊
      "內存",     "内存",                            // 記憶體
      "快捷",                                        // 快速鍵
      "通信",                                        // 通訊
      "操作系統",                                    // 作業系統
      "查找",                                        // 尋找
      "幀",                                          // 影格
      "映射",                                        // 對應
      "键",       "屏",     "设", "据", "过", "这",  // simplified characters
  };
  for (const Row& row : AllTexts()) {
    for (const char* word : MAINLAND) {
      EXPECT_FALSE(row.traditional.contains(QString::fromUtf8(word)))
          << row.name.toStdString() << ": " << row.traditional.toStdString() << " has " << word;
    }
  }
}

}  // namespace
}  // namespace quorix
