/*
 * Draws a ServiceRecord as a one-page A4 PDF and returns its bytes. DrawRecordPdf works down the
 * page with a running y: title and facts, the verdict at the top right, the verification summary,
 * the picture of the screen, then the tables. Each block moves y past itself, so a block added or
 * left out shifts those below it. The helpers paint with the pen and font they find or set on the
 * shared painter, so the order of calls matters.
 */
#include "platform/qt/record_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace quorix {
namespace {

// Error vectors are drawn this many times their length.
constexpr double MAGNIFY = 20.0;
// Painter units are dots of 1/300 inch. Text of 10 points is about 42 dots high, which the line
// step of 55 and the row height of 50 leave room for.
constexpr int DPI = 300;

// QString::number ignores the user's locale, so the decimal separator is a point: 12.34 becomes
// "12.3".
QString Number(double v, int decimals = 1) {
  return QString::number(v, 'f', decimals);
}

QString PointText(const RecordPoint& p) {
  return Number(p.x, 0) + ", " + Number(p.y, 0);
}

// The screen as a rectangle within `area`, keeping its proportions.
QRectF ScreenRect(const ServiceRecord& r, const QRectF& area) {
  // A width or height of zero counts as 1, which keeps the divisions here and in DrawScreen
  // defined.
  const double w = std::max(1, r.screen.width);
  const double h = std::max(1, r.screen.height);
  // The smaller ratio fits both sides: a 1000 x 500 screen in an area of 2000 x 1200 gets min(2,
  // 2.4) = 2 and is drawn 2000 x 1000, at the area's top left.
  const double scale = std::min(area.width() / w, area.height() / h);
  return {area.left(), area.top(), w * scale, h * scale};
}

void DrawCross(QPainter& p, QPointF at, double size) {
  p.drawLine(at - QPointF(size, 0), at + QPointF(size, 0));
  p.drawLine(at - QPointF(0, size), at + QPointF(0, size));
}

void DrawScreen(QPainter& p, const ServiceRecord& r, const QRectF& area) {
  const QRectF screen = ScreenRect(r, area);
  const double scale = screen.width() / std::max(1, r.screen.width);
  // Points count from the screen's own top left corner; its position on the desktop is not
  // subtracted.
  auto map = [&](const RecordPoint& pt) {
    return QPointF(screen.left() + pt.x * scale, screen.top() + pt.y * scale);
  };
  p.setPen(QPen(Qt::black, 4));
  p.setBrush(QColor(245, 245, 245));
  p.drawRect(screen);
  // Without a brush the circles stay outlines, and what lies beneath them remains visible.
  p.setBrush(Qt::NoBrush);
  // The nine targets: circles.
  p.setPen(QPen(QColor(90, 90, 90), 3));
  for (const RecordPoint& t : r.targets) {
    p.drawEllipse(map(t), 14, 14);
  }
  if (!r.verification) {
    return;
  }
  // Each cross, and the error vectors from it to where the desktop put the touch (red) and
  // where the panel's own reports predict it (blue), magnified.
  for (const RecordCross& c : r.verification->crosses) {
    const QPointF at = map(c.target);
    // Set again for each cross, because the vectors of the one before leave their own colour in
    // the pen.
    p.setPen(QPen(Qt::black, 4));
    DrawCross(p, at, 24);
    auto vector = [&](const RecordPoint& to, QColor colour) {
      // Only the error is magnified, not the position. At a scale of 2, an error of 3 px to the
      // right is drawn 3 * 2 * 20 = 120 dots long, starting at the cross.
      const QPointF d((to.x - c.target.x) * scale * MAGNIFY, (to.y - c.target.y) * scale * MAGNIFY);
      p.setPen(QPen(colour, 5));
      p.drawLine(at, at + d);
      p.drawEllipse(at + d, 6, 6);
    };
    vector(c.desktop, QColor(200, 30, 30));
    // Drawn last, so blue covers red where the two agree.
    vector(c.predicted, QColor(30, 60, 200));
  }
  // The scale bar: 10 px of error as drawn.
  const double bar = 10 * scale * MAGNIFY;
  // The bar uses the same factors as the vectors, so they can be measured against it: at a scale
  // of 2 it is 10 * 2 * 20 = 400 dots long.
  const QPointF start(screen.left(), screen.bottom() + 60);
  p.setPen(QPen(Qt::black, 5));
  p.drawLine(start, start + QPointF(bar, 0));
  p.drawLine(start + QPointF(0, -15), start + QPointF(0, 15));
  p.drawLine(start + QPointF(bar, -15), start + QPointF(bar, 15));
  p.drawText(start + QPointF(bar + 30, 15),
             QString("10 px of error (vectors drawn %1 times as long; red: desktop, blue: "
                     "predicted)")
                 .arg(MAGNIFY, 0, 'f', 0));
}

// Rows of text in columns starting at the given x positions.
void DrawTable(QPainter& p, double top, const std::vector<double>& columns,
               const std::vector<QStringList>& rows, double rowHeight) {
  double y = top;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    QFont font = p.font();
    // Row 0 is the heading. The painter's font carries over between rows, so bold is set or
    // cleared for each and cleared again at the end.
    font.setBold(i == 0);
    p.setFont(font);
    // Cells beyond the given columns are left out, and a short row leaves its last columns blank.
    for (int k = 0; k < rows[i].size() && k < static_cast<int>(columns.size()); ++k) {
      p.drawText(QPointF(columns[static_cast<std::size_t>(k)], y), rows[i][k]);
    }
    y += rowHeight;
  }
  QFont font = p.font();
  font.setBold(false);
  p.setFont(font);
}

std::vector<QStringList> CrossRows(const RecordVerification& v) {
  std::vector<QStringList> rows = {
      {"Cross", "Target", "Desktop", "Predicted", "Error px", "Error mm"}};
  int k = 1;
  for (const RecordCross& c : v.crosses) {
    rows.push_back({QString::number(k++), PointText(c.target), PointText(c.desktop),
                    PointText(c.predicted), Number(c.errorPx),
                    c.errorMm ? Number(*c.errorMm) : QString("-")});
  }
  return rows;
}

std::vector<QStringList> TargetRows(const ServiceRecord& r) {
  std::vector<QStringList> rows = {{"Target", "Screen px", "Panel (measured)"}};
  for (std::size_t k = 0; k < r.targets.size(); ++k) {
    // There may be fewer measured points than targets; those without one get a dash.
    rows.push_back({QString::number(k + 1), PointText(r.targets[k]),
                    k < r.measured.size() ? PointText(r.measured[k]) : QString("-")});
  }
  return rows;
}

}  // namespace

QByteArray DrawRecordPdf(const ServiceRecord& r) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  // Page size, margins and resolution are set before the painter begins, and the width and height
  // read below depend on them.
  writer.setResolution(DPI);
  writer.setTitle("Quorix calibration record " + QString::fromStdString(r.time));
  writer.setCreator(QString("Quorix ") + QString::fromStdString(r.quorixVersion));
  QPainter p(&writer);
  const double width = writer.width();
  QFont font("Sans");
  font.setPointSizeF(10);
  p.setFont(font);

  QFont title = font;
  title.setPointSizeF(18);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QPointF(0, 80), "Touch panel calibration");
  p.setFont(font);
  const QString panel = QString::fromStdString(
      r.panel.product.empty() ? r.panel.node : r.panel.product + " (" + r.panel.node + ")");
  // Names are joined on rather than passed through arg, so a percent sign in one is not taken for
  // a place marker. A system mode of 1 reads Win7+Android, any other value WinXP, and a missing
  // one a dash.
  const QStringList facts = {
      "Time (UTC): " + QString::fromStdString(r.time) + "    Host: " +
          QString::fromStdString(r.host) + "    Quorix " + QString::fromStdString(r.quorixVersion),
      "Panel: " + panel +
          "    Serial: " + QString::fromStdString(r.panel.serial.empty() ? "-" : r.panel.serial),
      "Screen: " + QString::fromStdString(r.screen.name) + "  " +
          QString("%1 x %2 at %3, %4, scale %5")
              .arg(r.screen.width)
              .arg(r.screen.height)
              .arg(r.screen.x)
              .arg(r.screen.y)
              .arg(r.screen.scale, 0, 'g', 3) +
          "    System mode: " +
          (r.systemMode ? (*r.systemMode == 1 ? "Win7+Android" : "WinXP") : QString("-"))};
  double y = 170;
  for (const QString& line : facts) {
    p.drawText(QPointF(0, y), line);
    y += 55;
  }

  // The verdict, large, at the top right.
  QFont verdict = font;
  // "Not verified" is longer than "Pass" or "Fail" and gets a smaller size to share the same 40 %
  // of the width.
  verdict.setPointSizeF(r.verification ? 40 : 24);
  verdict.setBold(true);
  p.setFont(verdict);
  QString word = "Not verified";
  QColor colour(110, 110, 110);
  if (r.verification) {
    word = r.verification->pass ? "Pass" : "Fail";
    colour = r.verification->pass ? QColor(20, 140, 40) : QColor(200, 30, 30);
  }
  p.setPen(colour);
  p.drawText(QRectF(width * 0.6, 0, width * 0.4, 160), Qt::AlignRight | Qt::AlignVCenter, word);
  // Pen and font go back to normal here, as the lines that follow rely on them.
  p.setPen(Qt::black);
  p.setFont(font);
  if (r.verification) {
    const RecordVerification& v = *r.verification;
    QString summary = QString("Mean %1 px, worst %2 px, tolerance %3 px")
                          .arg(Number(v.meanPx), Number(v.worstPx), Number(v.tolerancePx));
    if (v.misclicks > 0) {
      summary += QString(", %1 misclick(s) ignored").arg(v.misclicks);
    }
    p.drawText(QPointF(0, y), summary);
    y += 55;
    if (v.desktopMovesTouch) {
      p.setPen(QColor(200, 30, 30));
      p.drawText(QPointF(0, y),
                 "The desktop moves the touch after the panel (a transformation of its own, or "
                 "the panel mapped to another screen).");
      p.setPen(Qt::black);
      y += 55;
    }
  }

  y += 30;
  const QRectF area(0, y, width, writer.height() * 0.42);
  DrawScreen(p, r, area);
  // DrawScreen returns nothing, so the rectangle is worked out again from the same area. The 180
  // dots clear the scale bar, which lies 60 below the screen.
  y = ScreenRect(r, area).bottom() + 180;
  constexpr double ROW = 50;
  if (r.verification) {
    const std::vector<QStringList> rows = CrossRows(*r.verification);
    DrawTable(p, y, {0, 0.1 * width, 0.3 * width, 0.5 * width, 0.7 * width, 0.85 * width}, rows,
              ROW);
    // One row more than was drawn leaves a gap before the next table: nine crosses and the heading
    // take 11 * 50 = 550 dots.
    y += ROW * static_cast<double>(rows.size() + 1);
  }
  DrawTable(p, y, {0, 0.15 * width, 0.45 * width}, TargetRows(r), ROW);
  // Ending the painter makes the writer finish the document, so the bytes are complete before they
  // are returned.
  p.end();
  return bytes;
}

}  // namespace quorix
