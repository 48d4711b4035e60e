/*
 * Chooses each service-record message by a switch on the language and splices the caller's reason
 * or directory in unchanged.
 */
#include "app/record_texts.h"

namespace quorix {

std::string FormatRecordFailure(Language language, const std::string& reason) {
  switch (language) {
    case Language::SimplifiedChinese:
      return "无法写入服务记录：" + reason + "。触控屏保留已存储的数据。";
    case Language::TraditionalChinese:
      return "無法寫入服務記錄：" + reason + "。觸控屏保留已儲存的資料。";
    // English breaks out to the return after the switch, so a value outside the enumeration also
    // gets the English text and no path ends without a return.
    case Language::English:
      break;
  }
  return "The service record could not be written: " + reason +
         ". The panel keeps what was stored.";
}

// Returns a string literal: the pointer stays valid for the whole program and must not be freed.
const char* OpenRecordMenuText(Language language) {
  switch (language) {
    case Language::SimplifiedChinese:
      return "打开最新服务记录";
    case Language::TraditionalChinese:
      return "開啟最新服務記錄";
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
      return "尚無服務記錄（" + directory + "）。";
    case Language::English:
      break;
  }
  return "No service record yet (" + directory + ").";
}

}  // namespace quorix
