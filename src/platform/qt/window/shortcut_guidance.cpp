/*
 * Chooses one line of text from the paint state by priority: how a shortcut run ended, then the
 * corner it wants next, then how an LED setup ended. ShortcutGuidance covers the first two, and
 * ProcedureStatusLine turns to the LED outcome only when that gives an empty line.
 */
#include "platform/qt/window/shortcut_guidance.h"

#include <array>
#include <cstddef>

#include "platform/qt/displays/guidance_texts.h"

namespace quorix {

QString ShortcutGuidance(const PaintState& state, Language language) {
  switch (state.shortcutOutcome) {
    case ShortcutOutcome::Stored:
      return GuidanceTextFor(GuidanceText::ShortcutStored, language);
    case ShortcutOutcome::Failed:
      return GuidanceTextFor(GuidanceText::ShortcutFailed, language);
    case ShortcutOutcome::None:
      break;
  }
  // An index equal to shortcutCorners means no corner is left to ask for; a negative one must not
  // reach the array lookup below.
  if (!state.shortcutCollecting || state.shortcutCorner < 0 ||
      state.shortcutCorner >= state.shortcutCorners) {
    return {};
  }
  // Each area's corners in the order the run records them.
  static constexpr std::array<GuidanceText, 4> corners = {
      GuidanceText::UpperLeft, GuidanceText::UpperRight, GuidanceText::LowerRight,
      GuidanceText::LowerLeft};
  // Counts from 0 across all areas, four corners each: 6 of 8 gives area 6 / 4 + 1 = 2, LowerRight
  // (6 % 4 = 2) and corner 7 of 8.
  const int corner = state.shortcutCorner;
  return GuidanceTextFor(GuidanceText::ShortcutCorner, language)
      .arg(corner / 4 + 1)
      .arg(GuidanceTextFor(corners[static_cast<std::size_t>(corner % 4)], language))
      .arg(corner + 1)
      .arg(state.shortcutCorners);
}

QString ProcedureStatusLine(const PaintState& state, Language language) {
  QString line = ShortcutGuidance(state, language);
  if (!line.isEmpty()) {
    return line;
  }
  switch (state.ledOutcome) {
    case LedOutcome::Stored:
      return GuidanceTextFor(GuidanceText::LedStored, language);
    case LedOutcome::Refused:
      return GuidanceTextFor(GuidanceText::LedRefused, language);
    case LedOutcome::Failed:
      return GuidanceTextFor(GuidanceText::LedFailed, language);
    case LedOutcome::None:
      break;
  }
  return {};
}

}  // namespace quorix
