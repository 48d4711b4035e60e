/*
 * Maps a locale to a user interface language, first by its language and then, for Chinese, by its
 * territory alone, without looking at the script.
 */
#include "platform/qt/window/system_language.h"

namespace quorix {

Language LanguageOf(const QLocale& locale) {
  if (locale.language() != QLocale::Chinese) {
    return Language::English;
  }
  switch (locale.territory()) {
    case QLocale::China:
    case QLocale::Singapore:
      return Language::SimplifiedChinese;
    case QLocale::Taiwan:
    case QLocale::HongKong:
    case QLocale::Macao:
      return Language::TraditionalChinese;
    default:
      return Language::English;
  }
}

}  // namespace quorix
