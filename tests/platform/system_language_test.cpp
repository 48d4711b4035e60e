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
    Language language;  // what the dialog makes of it
  };
  const Case cases[] = {
      {"zh_CN", 0x0804, Language::SimplifiedChinese},
      {"zh_SG", 0x1004, Language::SimplifiedChinese},
      {"zh_TW", 0x0404, Language::TraditionalChinese},
      {"zh_HK", 0x0C04, Language::TraditionalChinese},
      {"zh_MO", 0x0C04, Language::TraditionalChinese},
      {"zh_Hant_TW", 0x0404, Language::TraditionalChinese},
      {"zh", 0x0804, Language::SimplifiedChinese},  // Chinese alone means mainland China
      {"en_US", 0x0409, Language::English},
      {"en_GB", 0x0409, Language::English},
      {"ja_JP", 0x0409, Language::English},
      {"de_CH", 0x0409, Language::English},
      {"C", 0x0409, Language::English},
  };
  for (const Case& c : cases) {
    const std::uint16_t id = WindowsLanguageId(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(id, c.id) << c.locale;
    EXPECT_EQ(ChooseLanguage(id), c.language) << c.locale;
  }
}

}  // namespace
}  // namespace quorix
