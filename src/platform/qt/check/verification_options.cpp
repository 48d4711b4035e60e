/*
 * Adds the check's options to a parser and turns the parsed values into VerificationOptions, with
 * the option names shared by both steps; adding has to come before the parser processes the
 * arguments, reading after it.
 */
#include "platform/qt/check/verification_options.h"

#include <cstdio>
#include <cstdlib>

namespace quorix {
namespace {

const QString NO_VERIFY = QStringLiteral("no-verify");
const QString TOLERANCE = QStringLiteral("tolerance");
const QString VERIFY_DEMO = QStringLiteral("verify-demo");

}  // namespace

void AddVerificationOptions(QCommandLineParser& parser) {
  parser.addOption(QCommandLineOption(
      NO_VERIFY, QStringLiteral("Skip the check of five crosses after a nine-point calibration.")));
  parser.addOption(QCommandLineOption(
      TOLERANCE, QStringLiteral("Largest error in pixels that the check passes (default 12)."),
      "px"));
  QCommandLineOption demo(VERIFY_DEMO, QStringLiteral("Show the check at start."));
  demo.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(demo);
}

VerificationOptions ReadVerificationOptions(const QCommandLineParser& parser) {
  VerificationOptions options;
  options.enabled = !parser.isSet(NO_VERIFY);
  options.demo = parser.isSet(VERIFY_DEMO);
  if (parser.isSet(TOLERANCE)) {
    bool ok = false;
    options.tolerancePx = parser.value(TOLERANCE).toDouble(&ok);
    if (!ok || !(options.tolerancePx > 0.0) || options.tolerancePx > 10000.0) {
      std::fprintf(stderr, "--tolerance takes pixels, more than 0\n");
      std::exit(1);
    }
  }
  return options;
}

}  // namespace quorix
