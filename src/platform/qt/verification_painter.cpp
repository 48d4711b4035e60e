/*
 * Paints the verification display in one of two forms, chosen by the picture's results flag: a
 * single cross with its guidance, or the results panel with all the crosses. PaintVerification
 * fills the background first and then hands over to one painter. Sizes follow the client area with
 * lower limits for the text, so the layout scales with the screen. The painter's pen and font are
 * left changed afterwards.
 */
#include "platform/qt/verification_painter.h"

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

// Starts from the painter's current font, so the family carries over; sizes under 8 pixels are
// raised to 8.
QFont SizedFont(const QPainter& painter, int pixels, bool bold) {
  QFont font = painter.font();
  font.setPixelSize(std::max(pixels, 8));
  font.setBold(bold);
  return font;
}

void PaintCross(QPainter& painter, QSize client, const VerificationPicture& picture) {
  DrawCross(painter, picture.cross, CROSS_ARM, CROSS_COLOUR);
  painter.setPen(QPen(CROSS_COLOUR, 1));
  painter.drawEllipse(picture.cross, 4.0, 4.0);
  // The guidance sits in the lower fifth, clear of every cross.
  const int line = std::max(client.height() / 40, 12);
  painter.setFont(SizedFont(painter, line, false));
  // At a client height of 1080 a line is 27 pixels, the text starts at 950.4 and the box is 67.5
  // high.
  const QRectF text(0, client.height() * 0.88, client.width(), 2.5 * line);
  painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, picture.guidance);
  if (!picture.misclick.isEmpty()) {
    painter.setPen(VERIFICATION_FAIL_COLOUR);
    // One and a half lines lower, so that it clears a guidance text of one line.
    painter.drawText(text.translated(0, 1.5 * line), Qt::AlignHCenter | Qt::AlignTop,
                     picture.misclick);
  }
}

void PaintResults(QPainter& painter, QSize client, const VerificationPicture& picture) {
  const QRectF panel = ResultsPanelRect(client);
  // Filled before the crosses, so that any cross or error line reaching into the panel is drawn
  // over it.
  painter.fillRect(panel, PANEL_COLOUR);
  // Where each touch landed, its error drawn magnified from the cross.
  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    const QPointF c = picture.crosses[k];
    DrawCross(painter, c, CROSS_ARM / 2, MUTED_COLOUR);
    // Only the offset from the cross is scaled: a touch 3 pixels to the right ends 3 times
    // ERROR_VECTOR_SCALE to the right, and an exact hit stays on the cross.
    const QPointF end = c + (picture.desktop[k] - c) * ERROR_VECTOR_SCALE;
    painter.setPen(QPen(picture.pass ? VERIFICATION_PASS_COLOUR : VERIFICATION_FAIL_COLOUR, 2));
    painter.drawLine(c, end);
  }
  const double pad = panel.height() / 24;
  const int line = std::max(client.height() / 50, 12);
  // The area still free: its top moves down after each text, so the order of drawing is the order
  // on the panel.
  QRectF area = panel.adjusted(pad, pad, -pad, -pad);

  painter.setPen(CROSS_COLOUR);
  painter.setFont(SizedFont(painter, line, true));
  painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, picture.title);
  area.setTop(area.top() + 1.6 * line);

  // At a client height of 1080 the verdict is 90 pixels high and the lines start 117 below its
  // top.
  const int verdictSize = std::max(client.height() / 12, 24);
  painter.setFont(SizedFont(painter, verdictSize, true));
  painter.setPen(picture.pass ? VERIFICATION_PASS_COLOUR : VERIFICATION_FAIL_COLOUR);
  painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, picture.verdict);
  area.setTop(area.top() + 1.3 * verdictSize);

  painter.setPen(CROSS_COLOUR);
  painter.setFont(SizedFont(painter, line, false));
  for (const QString& text : picture.lines) {
    QRectF used;
    // Long lines wrap, so the height actually used comes back in used and sets where the next line
    // starts; an empty text still takes one line.
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
    area.setTop(area.top() + std::max(used.height(), 1.0 * line) + 0.3 * line);
  }
}

}  // namespace

QRectF ResultsPanelRect(QSize client) {
  // Between the crosses: below the top one, between the quadrant centres' columns.
  const double w = client.width() * 0.40;
  // On a 1920 by 1080 client the panel is 768 wide and 669.6 high, from x 576 and y 248.4 down to
  // 918, which ends above the guidance row at 950.4.
  const double h = client.height() * 0.62;
  return {(client.width() - w) / 2, client.height() * 0.23, w, h};
}

void PaintVerification(QPainter& painter, QSize client, const VerificationPicture& picture) {
  painter.fillRect(QRect(QPoint(0, 0), client), VERIFICATION_BACKGROUND);
  if (picture.results) {
    PaintResults(painter, client, picture);
  } else {
    PaintCross(painter, client, picture);
  }
}

}  // namespace quorix
