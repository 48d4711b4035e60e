// The dialog's texts (UTF-8, with Windows line breaks) as Qt shows them.
#pragma once

#include <QString>
#include <string>

namespace quorix {

// UTF-8 to QString; each line break "\r\n", "\n\r" or a lone "\r" becomes "\n".
QString ToDisplayText(const std::string& utf8);

}  // namespace quorix
