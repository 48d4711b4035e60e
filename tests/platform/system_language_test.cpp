#include "platform/qt/system_language.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "app/texts.h"

namespace quorix {
namespace {

TEST(SystemLanguageTest, LocaleNamesToLanguageIds) {
  struct Case {
    const char* locale;
    std::uint16_t id;
    int language;  // what the dialog makes of it
  };
  const Case cases[] = {
      {"zh_CN", 0x0804, LANGUAGE_SIMPLIFIED_CHINESE},
      {"zh_SG", 0x1004, LANGUAGE_SIMPLIFIED_CHINESE},
      {"zh_TW", 0x0404, LANGUAGE_TRADITIONAL_CHINESE},
      {"zh_HK", 0x0C04, LANGUAGE_TRADITIONAL_CHINESE},
      {"zh_MO", 0x0C04, LANGUAGE_TRADITIONAL_CHINESE},
      {"zh_Hant_TW", 0x0404, LANGUAGE_TRADITIONAL_CHINESE},
      {"zh", 0x0804, LANGUAGE_SIMPLIFIED_CHINESE},  // Chinese alone means mainland China
      {"en_US", 0x0409, LANGUAGE_ENGLISH},
      {"en_GB", 0x0409, LANGUAGE_ENGLISH},
      {"ja_JP", 0x0409, LANGUAGE_ENGLISH},
      {"de_CH", 0x0409, LANGUAGE_ENGLISH},
      {"C", 0x0409, LANGUAGE_ENGLISH},
  };
  for (const Case& c : cases) {
    const std::uint16_t id = WindowsLanguageId(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(id, c.id) << c.locale;
    EXPECT_EQ(ChooseLanguage(id), c.language) << c.locale;
  }
}

}  // namespace
}  // namespace quorix
