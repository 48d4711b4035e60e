/*
 * Works out the guidance line from the paint state, finds a free place for it and paints it. Paint
 * reduces the state to a Guidance first; when that, the language or the client size differs from
 * the last paint, it builds the text, fits the font and searches for a place. Otherwise it paints
 * from the kept values. A valid current target takes precedence over an LED step.
 */
#include "platform/qt/displays/guidance_line.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <array>

#include "platform/qt/displays/corner_arrows.h"
#include "platform/qt/displays/guidance_texts.h"
#include "platform/qt/displays/target_painter.h"

namespace quorix {
namespace {

constexpr int FONT_PIXELS = 20;
constexpr int SMALLEST_FONT_PIXELS = 11;
constexpr int PADDING = 8;
constexpr int SEARCH_STEP = 4;

// The four corner squares count as taken whether or not an LED setup is running.
bool ClearOfTargets(const PaintState& state, QSize client, const QRect& place) {
  if (const std::optional<TargetView>& view = state.shownTargets) {
    for (int i = 0; i <= view->last; ++i) {
      if (TargetRect(state, *view, i).intersects(place)) {
        return false;
      }
    }
  }
  const int n = CORNER_ARROW_SIZE;
  const int w = client.width();
  const int h = client.height();
  for (const QRect& arrow : {QRect(0, 0, n, n), QRect(0, h - n, n, n), QRect(w - n, h - n, n, n),
                             QRect(w - n, 0, n, n)}) {
    if (arrow.intersects(place)) {
      return false;
    }
  }
  return true;
}

}  // namespace

Guidance GuidanceFor(const PaintState& state) {
  if (const std::optional<TargetView>& view = state.shownTargets;
      view && view->current >= 0 && view->current <= view->last) {
    // `last` is an index, so the count is one more: current 2 and last 8 give step 2 and count 9,
    // which GuidanceString shows as 3 of 9.
    return {Guidance::Kind::Target, view->current, view->last + 1};
  }
  if (state.ledStep != LedStep::Off) {
    // The step's value doubles as the corner index, so each value other than Off must lie between
    // 0 and LED_CORNERS - 1: GuidanceString indexes its table of corner names with it.
    return {Guidance::Kind::LedCorner, static_cast<int>(state.ledStep), LED_CORNERS};
  }
  return {};
}

QString GuidanceString(const Guidance& guidance, Language language) {
  static constexpr std::array<GuidanceText, LED_CORNERS> corners = {
      GuidanceText::UpperLeft, GuidanceText::LowerLeft, GuidanceText::LowerRight,
      GuidanceText::UpperRight};
  switch (guidance.kind) {
    case Guidance::Kind::Target:
      // Each arg fills the lowest-numbered marker still left, so the order of these calls must
      // follow the numbering in the text.
      return GuidanceTextFor(GuidanceText::Target, language)
          .arg(guidance.step + 1)
          .arg(guidance.count);
    case Guidance::Kind::LedCorner:
      return GuidanceTextFor(GuidanceText::LedCorner, language)
          .arg(GuidanceTextFor(corners[static_cast<std::size_t>(guidance.step)], language))
          .arg(guidance.step + 1);
    case Guidance::Kind::None:
      break;
  }
  return {};
}

QFont GuidanceFont() {
  QFont font = QGuiApplication::font();
  font.setPixelSize(FONT_PIXELS);
  return font;
}

QRect GuidanceRect(const PaintState& state, QSize client, QSize text) {
  const int width = text.width() + 2 * PADDING;
  const int height = text.height() + PADDING;
  const int x = (client.width() - width) / 2;
  // A text 24 high makes a box 32 high; in a client 1080 high the search starts at 270 - 16 = 254
  // and tries 258, 262 and so on. Only when nothing below is free does it go up from 250. With no
  // free place at all the result is an empty rectangle.
  const int start = client.height() / 4 - height / 2;
  // Down from a quarter of the height, then up from it.
  for (int y = start; y + height <= client.height(); y += SEARCH_STEP) {
    const QRect place(x, y, width, height);
    if (ClearOfTargets(state, client, place)) {
      return place;
    }
  }
  for (int y = start - SEARCH_STEP; y >= 0; y -= SEARCH_STEP) {
    const QRect place(x, y, width, height);
    if (ClearOfTargets(state, client, place)) {
      return place;
    }
  }
  return {};
}

void GuidanceLine::Paint(QPainter& painter, QSize client, const PaintState& state,
                         Language language) {
  const Guidance guidance = GuidanceFor(state);
  // The first paint always enters here, because m_language holds no value yet.
  if (guidance != m_guidance || language != m_language || client != m_client) {
    m_guidance = guidance;
    m_language = language;
    m_client = client;
    m_text = GuidanceString(guidance, language);
    // One line across the screen, between the corner arrows: smaller type when it is too long.
    const int room = client.width() - 2 * CORNER_ARROW_SIZE - 2 * PADDING;
    // Back to full size first, since an earlier text may have left the font smaller.
    m_font.setPixelSize(FONT_PIXELS);
    QSize text = QFontMetrics(m_font).size(0, m_text);
    // A client 1024 wide leaves 1024 - 96 - 16 = 912 for the text. At the smallest size the loop
    // stops even if the text is still too wide; the search for a place then has to keep it off the
    // arrows.
    while (text.width() > room && m_font.pixelSize() > SMALLEST_FONT_PIXELS) {
      m_font.setPixelSize(m_font.pixelSize() - 1);
      text = QFontMetrics(m_font).size(0, m_text);
    }
    m_place = m_text.isEmpty() ? QRect() : GuidanceRect(state, client, text);
  }
  // Covers both a state without guidance and a screen with no free place.
  if (m_place.isEmpty()) {
    return;
  }
  const bool dark = state.ninePointCollecting;
  painter.save();
  painter.setFont(m_font);
  painter.fillRect(m_place, dark ? QColor(60, 66, 73) : QColor(255, 255, 255));
  painter.setPen(dark ? QColor(255, 255, 255) : QColor(0, 0, 0));
  painter.drawText(m_place, Qt::AlignCenter, m_text);
  painter.restore();
}

}  // namespace quorix
