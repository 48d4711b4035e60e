// The screen the verification display covers: the one the nine-point targets went up on.
#pragma once

class QScreen;

namespace quorix {

// The screen of the targets (the primary screen); null when there is none.
QScreen* VerificationScreen();

}  // namespace quorix
