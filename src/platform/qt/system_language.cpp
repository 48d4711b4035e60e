/*
 * Picks the identifier by language first and territory second, so Chinese in a territory without a
 * case of its own gets US English.
 */
#include "platform/qt/system_language.h"

namespace quorix {

std::uint16_t WindowsLanguageId(const QLocale& locale) {
  if (locale.language() != QLocale::Chinese) {
    return LANGUAGE_ID_ENGLISH_US;
  }
  switch (locale.territory()) {
    case QLocale::China:
      return 0x0804;
    case QLocale::Singapore:
      return 0x1004;
    case QLocale::Taiwan:
      return 0x0404;
    case QLocale::HongKong:
    case QLocale::Macao:
      return 0x0C04;
    default:
      return LANGUAGE_ID_ENGLISH_US;
  }
}

}  // namespace quorix
