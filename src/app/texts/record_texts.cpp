/*
 * Picks the service records' wording by language, joining a std::string where a reason or
 * directory goes in and returning a literal where the text is fixed. Each switch leaves English to
 * the return after it, so a value outside the enum reads as English too; having no default label,
 * it lets the compiler warn about a language that was added but not handled.
 */
#include "app/texts/record_texts.h"

namespace quorix {

std::string FormatRecordFailure(Language language, const std::string& reason) {
  switch (language) {
    case Language::SimplifiedChinese:
      return "无法写入服务记录：" + reason + "。触控屏保留已存储的数据。";
    case Language::TraditionalChinese:
      return "無法寫入服務紀錄：" + reason + "。觸控面板保留已儲存的資料。";
    case Language::English:
      break;
  }
  return "The service record could not be written: " + reason +
         ". The panel keeps what was stored.";
}

// The pointer is to a string literal, valid for the whole run and not to be freed.
const char* OpenRecordMenuText(Language language) {
  switch (language) {
    case Language::SimplifiedChinese:
      return "打开最新服务记录";
    case Language::TraditionalChinese:
      return "開啟最新的服務紀錄";
    case Language::English:
      break;
  }
  return "Open the latest service record";
}

std::string FormatNoRecord(Language language, const std::string& directory) {
  switch (language) {
    case Language::SimplifiedChinese:
      return "尚无服务记录（" + directory + "）。";
    case Language::TraditionalChinese:
      return "尚無服務紀錄（" + directory + "）。";
    case Language::English:
      break;
  }
  return "No service record yet (" + directory + ").";
}

const char* SiteLabelText(Language language) {
  switch (language) {
    case Language::SimplifiedChinese:
      return "地点：";
    case Language::TraditionalChinese:
      return "地點：";
    case Language::English:
      break;
  }
  return "Site:";
}

const char* TechnicianLabelText(Language language) {
  switch (language) {
    case Language::SimplifiedChinese:
      return "技术员：";
    case Language::TraditionalChinese:
      return "技術人員：";
    case Language::English:
      break;
  }
  return "Technician:";
}

}  // namespace quorix
