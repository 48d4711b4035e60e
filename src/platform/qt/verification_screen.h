// The screen the verification display covers: the one the nine-point targets went up on.
#pragma once

#include <functional>

class QScreen;

namespace quorix {

// The screen of the targets (the panel's screen once the application says which; the primary
// screen before); null when there is none. GUI thread.
QScreen* VerificationScreen();
// Where VerificationScreen looks from now on (the application: the panel's screen).
void SetVerificationScreenSource(std::function<QScreen*()> source);

}  // namespace quorix
