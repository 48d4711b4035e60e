// The language of the user interface for the system's locale.
#pragma once

#include <QLocale>

#include "app/texts/texts.h"

namespace quorix {

// Chinese in mainland China or Singapore: Simplified Chinese; in Taiwan, Hong Kong or Macao:
// Traditional Chinese; every other locale: English.
Language LanguageOf(const QLocale& locale);

}  // namespace quorix
