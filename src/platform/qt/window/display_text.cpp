/*
 * Converts UTF-8 text and reduces its line breaks to "\n".
 */
#include "platform/qt/window/display_text.h"

namespace quorix {

QString ToDisplayText(const std::string& utf8) {
  QString text = QString::fromStdString(utf8);
  // The pairs go before the lone "\r"; otherwise "\r\n" would become two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace quorix
