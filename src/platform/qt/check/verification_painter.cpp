/*
 * Paints either the cross to touch or the results, whichever the picture asks for. Paint first
 * lets Prepare renew the fonts and laid-out texts if needed, then fills the background and calls
 * one of the two drawing methods. Both read what Prepare left in the members, so neither may run
 * before it. The height of the client sets the font sizes, and the results' lines shrink further
 * when the panel is too low for them.
 */
#include "platform/qt/check/verification_painter.h"

#include <QFont>
#include <QPen>
#include <algorithm>

namespace quorix {
namespace {

constexpr int CROSS_ARM = 20;
const QColor CROSS_COLOUR{255, 255, 255};
const QColor MUTED_COLOUR{170, 176, 182};
const QColor PANEL_COLOUR{60, 66, 72, 235};

void DrawCross(QPainter& painter, QPointF at, int arm, const QColor& colour) {
  painter.setPen(QPen(colour, 2));
  painter.drawLine(QPointF(at.x() - arm, at.y()), QPointF(at.x() + arm, at.y()));
  painter.drawLine(QPointF(at.x(), at.y() - arm), QPointF(at.x(), at.y() + arm));
}

QFont SizedFont(const QFont& base, int pixels, bool bold) {
  QFont font = base;
  // Qt needs a pixel size above zero; the floor of 8 holds that for a tiny client.
  font.setPixelSize(std::max(pixels, 8));
  font.setBold(bold);
  return font;
}

int LineHeight(QSize client) {
  // A client 1080 high gives 21; below 650 the floor of 12 applies.
  return std::max(client.height() / 50, 12);
}

// Plain text keeps Qt from reading a "<" in the text as markup. A width of -1 means no wrapping.
// Preparing with the font makes size() valid before the first paint, so the text must later be
// drawn with that same font.
QStaticText Laid(const QString& text, const QFont& font, double width = -1) {
  QStaticText laid(text);
  laid.setTextFormat(Qt::PlainText);
  laid.setTextWidth(width);
  laid.prepare(QTransform(), font);
  return laid;
}

// The smallest line height the results' lines shrink to.
constexpr int MIN_RESULT_LINE = 9;

// From one of the results' lines to the next.
double LineAdvance(const QStaticText& text, int line) {
  return std::max(text.size().height(), 1.0 * line) + 0.3 * line;
}

// Centred across `width`, its top at y.
QPointF Centred(const QStaticText& text, double width, double y) {
  return {(width - text.size().width()) / 2, y};
}

}  // namespace

QRectF ResultsPanelRect(QSize client) {
  // Between the crosses: below the top one, between the quadrant centres' columns.
  const double w = client.width() * 0.40;
  // On a 1920 x 1080 client the panel is 768 wide and 669.6 high, with its corner at (576, 248.4).
  const double h = client.height() * 0.62;
  return {(client.width() - w) / 2, client.height() * 0.23, w, h};
}

void VerificationPainter::Prepare(const QPainter& painter, QSize client,
                                  const VerificationPicture& picture) {
  // The revision and the client size are the whole key: a text changed without a new revision
  // would go on showing its old layout. The member starts at -1, so a first picture of revision 0
  // is laid out.
  if (picture.revision == m_revision && client == m_client) {
    return;
  }
  m_revision = picture.revision;
  m_client = client;
  const int line = LineHeight(client);
  m_lineFont = SizedFont(painter.font(), line, false);
  m_titleFont = SizedFont(painter.font(), line, true);
  m_verdictFont = SizedFont(painter.font(), std::max(client.height() / 12, 24), true);
  m_guidance = Laid(picture.guidance, m_lineFont);
  m_misclick = Laid(picture.misclick, m_lineFont);
  m_title = Laid(picture.title, m_titleFont);
  m_verdict = Laid(picture.verdict, m_verdictFont);
  const QRectF panel = ResultsPanelRect(client);
  // Takes off the left and right padding, each a 24th of the panel's height as in PaintResults.
  const double width = panel.width() - panel.height() / 12;
  // The lines take a smaller font until they fit in the panel (the stack check may add many).
  const double room = panel.height() * (1.0 - 1.0 / 12) - 1.9 * line - m_verdict.size().height();
  // The room above mirrors the steps of PaintResults: padding at top and bottom, 1.6 lines for the
  // title, the verdict and 0.3 line after it. Change both together. From 21 the size goes 18, 16,
  // 14, 12, 10, 9 and stops there even if the lines are still too high, which also ends the loop.
  for (m_resultLine = line;; m_resultLine = m_resultLine * 9 / 10) {
    const QFont font = SizedFont(painter.font(), m_resultLine, false);
    // A smaller font wraps differently, so each round lays out all the lines anew.
    m_lines.clear();
    double height = 0;
    for (const QString& text : picture.lines) {
      m_lines.push_back(Laid(text, font, width));
      height += LineAdvance(m_lines.back(), m_resultLine);
    }
    if (height <= room || m_resultLine <= MIN_RESULT_LINE) {
      m_resultFont = font;
      break;
    }
  }
}

void VerificationPainter::PaintCross(QPainter& painter, QSize client,
                                     const VerificationPicture& picture) {
  DrawCross(painter, picture.cross, CROSS_ARM, CROSS_COLOUR);
  painter.setPen(QPen(CROSS_COLOUR, 1));
  painter.drawEllipse(picture.cross, 4.0, 4.0);
  // The guidance sits in the lower eighth, clear of every cross.
  const double y = client.height() * 0.88;
  painter.setFont(m_lineFont);
  painter.drawStaticText(Centred(m_guidance, client.width(), y), m_guidance);
  if (!picture.misclick.isEmpty()) {
    painter.setPen(VERIFICATION_FAIL_COLOUR);
    painter.drawStaticText(Centred(m_misclick, client.width(), y + 1.5 * LineHeight(client)),
                           m_misclick);
  }
}

void VerificationPainter::PaintResults(QPainter& painter, QSize client,
                                       const VerificationPicture& picture) {
  const QRectF panel = ResultsPanelRect(client);
  // Where each touch landed, its error drawn magnified from the cross (under the panel: a long
  // one must not cross its text).
  const QColor verdictColour = picture.pass ? VERIFICATION_PASS_COLOUR : VERIFICATION_FAIL_COLOUR;
  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    const QPointF c = picture.crosses[k];
    DrawCross(painter, c, CROSS_ARM / 2, MUTED_COLOUR);
    const QPointF end = c + (picture.desktop[k] - c) * ERROR_VECTOR_SCALE;
    painter.setPen(QPen(verdictColour, 2));
    painter.drawLine(c, end);
  }
  painter.fillRect(panel, PANEL_COLOUR);
  const double pad = panel.height() / 24;
  const int line = LineHeight(client);
  double y = panel.top() + pad;

  painter.setPen(CROSS_COLOUR);
  painter.setFont(m_titleFont);
  painter.drawStaticText(Centred(m_title, client.width(), y), m_title);
  y += 1.6 * line;

  painter.setFont(m_verdictFont);
  painter.setPen(verdictColour);
  painter.drawStaticText(Centred(m_verdict, client.width(), y), m_verdict);
  y += m_verdict.size().height() + 0.3 * line;

  painter.setPen(CROSS_COLOUR);
  painter.setFont(m_resultFont);
  for (const QStaticText& text : m_lines) {
    painter.drawStaticText(QPointF(panel.left() + pad, y), text);
    y += LineAdvance(text, m_resultLine);
  }
}

void VerificationPainter::Paint(QPainter& painter, QSize client,
                                const VerificationPicture& picture) {
  Prepare(painter, client, picture);
  painter.fillRect(QRect(QPoint(0, 0), client), VERIFICATION_BACKGROUND);
  if (picture.results) {
    PaintResults(painter, client, picture);
  } else {
    PaintCross(painter, client, picture);
  }
}

}  // namespace quorix
