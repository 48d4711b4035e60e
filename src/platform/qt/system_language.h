// The system's default language as a Windows language identifier, which the dialog's language
// choice reads.
#pragma once

#include <QLocale>
#include <cstdint>

namespace quorix {

inline constexpr std::uint16_t LANGUAGE_ID_ENGLISH_US = 0x0409;

// Chinese in mainland China 0x0804, Singapore 0x1004, Taiwan 0x0404, Hong Kong or Macao 0x0C04;
// every other locale 0x0409.
std::uint16_t WindowsLanguageId(const QLocale& locale);

}  // namespace quorix
