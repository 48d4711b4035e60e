#include "app/record_texts.h"

namespace quorix {

std::string FormatRecordFailure(Language language, const std::string& reason) {
  switch (language) {
    case Language::SimplifiedChinese:
      return "无法写入服务记录：" + reason + "。触控屏保留已存储的数据。";
    case Language::TraditionalChinese:
      return "無法寫入服務記錄：" + reason + "。觸控屏保留已儲存的資料。";
    case Language::English:
      break;
  }
  return "The service record could not be written: " + reason +
         ". The panel keeps what was stored.";
}

}  // namespace quorix
