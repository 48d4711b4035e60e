// The command-line options of the verification after a nine-point run: --no-verify skips it,
// --tolerance PX sets the worst error that passes.
#pragma once

#include <QCommandLineParser>

#include "screen/verification.h"

namespace quorix {

struct VerificationOptions {
  bool enabled = true;
  double tolerancePx = DEFAULT_VERIFICATION_TOLERANCE;
  // --verify-demo (not listed in --help): for screenshots with the virtual panel, the
  // verification display opens at start and the mouse touches each cross by itself.
  bool demo = false;
};

void AddVerificationOptions(QCommandLineParser& parser);
// Reads them after parser.process; exits with a message on a malformed tolerance.
VerificationOptions ReadVerificationOptions(const QCommandLineParser& parser);

}  // namespace quorix
