// For screenshots (--verify-demo with the virtual panel): the verification display opens at
// start, without a nine-point run, and the mouse touches each cross by itself, a little off.
#pragma once

namespace quorix {

class VerificationController;

void StartVerificationDemo(VerificationController& controller);

}  // namespace quorix
