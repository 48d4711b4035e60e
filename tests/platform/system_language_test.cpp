/*
 * Runs a table of Qt locale names through LanguageOf: Chinese splits by region or script, and the
 * other locales listed fall to English.
 */
#include "platform/qt/window/system_language.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "app/texts/texts.h"

namespace quorix {
namespace {

TEST(SystemLanguageTest, LocaleNamesToLanguages) {
  struct Case {
    const char* locale;
    Language language;
  };
  // QLocale parses the name first, so zh_TW and zh_Hant_TW are two spellings of one Taiwan locale
  // and have to give the same language.
  const Case cases[] = {
      {"zh_CN", Language::SimplifiedChinese},
      {"zh_SG", Language::SimplifiedChinese},
      {"zh_TW", Language::TraditionalChinese},
      {"zh_HK", Language::TraditionalChinese},
      {"zh_MO", Language::TraditionalChinese},
      {"zh_Hant_TW", Language::TraditionalChinese},
      {"zh", Language::SimplifiedChinese},  // Chinese alone means mainland China
      {"en_US", Language::English},
      {"en_GB", Language::English},
      {"ja_JP", Language::English},
      {"de_CH", Language::English},
      {"C", Language::English},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageOf(QLocale(QString::fromLatin1(c.locale))), c.language) << c.locale;
  }
}

}  // namespace
}  // namespace quorix
