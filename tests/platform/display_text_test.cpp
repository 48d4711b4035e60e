/*
 * Runs ToDisplayText over a table of UTF-8 strings and compares each resulting QString, so both
 * the line-break folding and the decoding of Chinese text are checked.
 */
#include "platform/qt/window/display_text.h"

#include <gtest/gtest.h>

#include "app/texts/texts.h"

namespace quorix {
namespace {

TEST(DisplayTextTest, LineBreaksAndUtf8) {
  struct Case {
    std::string in;
    QString out;
  };
  // "\n\r" folds into one break, while "\n\n" stays two and keeps its empty line.
  const Case cases[] = {
      {Text(TextId::SingleInstance, Language::English),
       QStringLiteral("Already opened a program! \nPlease close the old one and restart!")},
      {"a\n\rb\n\rc", QStringLiteral("a\nb\nc")},
      {"a\rb", QStringLiteral("a\nb")},
      {"a\n\nb", QStringLiteral("a\n\nb")},
      {Text(TextId::Calibrate, Language::SimplifiedChinese), QStringLiteral("屏幕校准")},
      {"", QString()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToDisplayText(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace quorix
