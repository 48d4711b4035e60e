/*
 * Lays out one service record as a single A4 page and returns the PDF's bytes. DrawRecordPdf works
 * from top to bottom with a running y in dots: heading, facts, name fields, verdict, summary, the
 * sketch of the screen, then the tables. No new page is started, so whatever moves y down also
 * moves all that follows it. The helpers share one painter and may leave their own pen set, so
 * black is set again before the next text. Without a verification, the summary, crosses, scale
 * bar, legend and table of crosses are left out.
 */
#include "platform/qt/records/record_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/texts/record_texts.h"
#include "platform/qt/records/record_pdf_texts.h"

namespace quorix {
namespace {

// Error vectors are drawn this many times their length.
constexpr double MAGNIFY = 20.0;
// The fixed offsets and line widths here are dots at this resolution, while fonts are sized in
// points. At 300 dpi a 55-dot line step is about 4.7 mm; another value would change the spacing
// but not the size of the text.
constexpr int DPI = 300;
// Where the desktop put the touch: a red ring on a wide line; where the panel's reports put it: a
// blue dot on a narrow line, drawn over the red, so both show where they coincide.
const QColor DESKTOP_COLOUR(200, 30, 30);
const QColor PREDICTED_COLOUR(30, 60, 200);
// Widths and radii fit together: a blue line of 4 on a red one of 9 leaves 2.5 dots of red on each
// side, and a dot of radius 6 sits inside the ring of radius 13 with white between them.
constexpr double DESKTOP_LINE = 9;
constexpr double DESKTOP_RING = 13;
constexpr double PREDICTED_LINE = 4;
constexpr double PREDICTED_DOT = 6;

// The PDF's words in the record's language.
struct Words {
  Language language;
  QString operator()(RecordPdfText text) const { return RecordPdfTextFor(text, language); }
};

// Fixed notation with a point as the decimal sign in every language, because QString::number
// ignores the locale: 12.34 gives "12.3", and with no decimals "12".
QString Number(double v, int decimals = 1) {
  return QString::number(v, 'f', decimals);
}

QString PointText(const RecordPoint& p) {
  return Number(p.x, 0) + ", " + Number(p.y, 0);
}

// The screen as a rectangle within `area`, keeping its proportions.
QRectF ScreenRect(const ServiceRecord& r, const QRectF& area) {
  // At least 1, so that a record with a zero screen size does not divide by zero. A 1920 x 1080
  // screen in an area of 2000 x 1200 gets the smaller of 1.042 and 1.111, and so a rectangle of
  // 2000 x 1125.
  const double w = std::max(1, r.screen.width);
  const double h = std::max(1, r.screen.height);
  const double scale = std::min(area.width() / w, area.height() / h);
  return {area.left(), area.top(), w * scale, h * scale};
}

void DrawCross(QPainter& p, QPointF at, double size) {
  p.drawLine(at - QPointF(size, 0), at + QPointF(size, 0));
  p.drawLine(at - QPointF(0, size), at + QPointF(0, size));
}

void DrawDesktopMark(QPainter& p, QPointF from, QPointF to) {
  p.setPen(QPen(DESKTOP_COLOUR, DESKTOP_LINE, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawLine(from, to);
  p.setPen(QPen(DESKTOP_COLOUR, 4));
  // The white fill hides the end of the red line inside the ring, so the ring must come after the
  // line.
  p.setBrush(Qt::white);
  p.drawEllipse(to, DESKTOP_RING, DESKTOP_RING);
  p.setBrush(Qt::NoBrush);
}

void DrawPredictedMark(QPainter& p, QPointF from, QPointF to) {
  p.setPen(QPen(PREDICTED_COLOUR, PREDICTED_LINE, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  p.setPen(Qt::NoPen);
  p.setBrush(PREDICTED_COLOUR);
  p.drawEllipse(to, PREDICTED_DOT, PREDICTED_DOT);
  p.setBrush(Qt::NoBrush);
}

// The cross's number as in the table, on white: above and left of it, or below or right of it
// where the screen's edge is near.
void DrawCrossNumber(QPainter& p, QPointF at, int number, const QRectF& screen) {
  // The font belongs to the shared painter, so bold is switched off again at the end.
  QFont font = p.font();
  font.setBold(true);
  p.setFont(font);
  const QString text = QString::number(number);
  // The box ends 30 dots left of the cross and 30 above it, clear of the arms of 24. The two
  // checks below act separately: for a cross 50 dots from both the left and top edges, the box
  // moves to the right and below.
  QRectF box(at.x() - 110, at.y() - 100, 80, 70);
  if (box.top() < screen.top()) {
    box.moveTop(at.y() + 30);
  }
  if (box.left() < screen.left()) {
    box.moveLeft(at.x() + 30);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 220));
  // Slightly see-through, so vectors already drawn under the number still show faintly.
  p.drawRoundedRect(box.adjusted(10, 5, -10, -5), 10, 10);
  p.setBrush(Qt::NoBrush);
  p.setPen(Qt::black);
  p.drawText(box, Qt::AlignCenter, text);
  font.setBold(false);
  p.setFont(font);
}

void DrawScreen(QPainter& p, const ServiceRecord& r, const QRectF& area, const Words& words) {
  const QRectF screen = ScreenRect(r, area);
  const double scale = screen.width() / std::max(1, r.screen.width);
  // Points are taken as relative to the screen's own top left corner; the screen's position on the
  // desktop is not subtracted.
  auto map = [&](const RecordPoint& pt) {
    return QPointF(screen.left() + pt.x * scale, screen.top() + pt.y * scale);
  };
  p.setPen(QPen(Qt::black, 4));
  p.setBrush(QColor(245, 245, 245));
  p.drawRect(screen);
  p.setBrush(Qt::NoBrush);
  // The nine targets: circles.
  p.setPen(QPen(QColor(90, 90, 90), 3));
  for (const RecordPoint& t : r.targets) {
    p.drawEllipse(map(t), 14, 14);
  }
  if (!r.verification) {
    return;
  }
  // Each cross with its number, and the error vectors from it to where the desktop put the touch
  // and where the panel's own reports predict it, magnified.
  int number = 1;
  for (const RecordCross& c : r.verification->crosses) {
    const QPointF at = map(c.target);
    p.setPen(QPen(Qt::black, 4));
    DrawCross(p, at, 24);
    // The end shows the direction and size of the error, not a place on the screen: with scale 1,
    // a touch 3 px right of its target ends 60 dots right of the cross.
    auto end = [&](const RecordPoint& to) {
      return at +
             QPointF((to.x - c.target.x) * scale * MAGNIFY, (to.y - c.target.y) * scale * MAGNIFY);
    };
    // A touch that never reached the screen has no desktop position to draw, but its predicted
    // mark is still drawn.
    if (c.reached) {
      DrawDesktopMark(p, at, end(c.desktop));
    }
    DrawPredictedMark(p, at, end(c.predicted));
    // Counts unreached crosses too, which keeps the numbers equal to those in CrossRows.
    DrawCrossNumber(p, at, number++, screen);
  }
  // The scale bar: 10 px of error as drawn; then what the two marks mean.
  const double bar = 10 * scale * MAGNIFY;
  const QPointF start(screen.left(), screen.bottom() + 60);
  p.setPen(QPen(Qt::black, 5));
  p.drawLine(start, start + QPointF(bar, 0));
  p.drawLine(start + QPointF(0, -15), start + QPointF(0, 15));
  p.drawLine(start + QPointF(bar, -15), start + QPointF(bar, 15));
  p.drawText(start + QPointF(bar + 30, 15), words(RecordPdfText::ScaleBar).arg(MAGNIFY, 0, 'f', 0));
  // The bar lies 60 dots below the screen and the legend 130; the caller leaves 250 below the same
  // rectangle before its tables, so a taller legend needs a larger gap there.
  const QPointF legend(screen.left(), screen.bottom() + 130);
  DrawDesktopMark(p, legend, legend + QPointF(90, 0));
  p.setPen(Qt::black);
  p.drawText(legend + QPointF(130, 15), words(RecordPdfText::LegendDesktop));
  const QPointF second = legend + QPointF(screen.width() / 2, 0);
  DrawPredictedMark(p, second, second + QPointF(90, 0));
  // DrawPredictedMark leaves no pen set, and QPainter draws no text without one.
  p.setPen(Qt::black);
  p.drawText(second + QPointF(130, 15), words(RecordPdfText::LegendPredicted));
}

// Rows of text in columns starting at the given x positions.
void DrawTable(QPainter& p, double top, const std::vector<double>& columns,
               const std::vector<QStringList>& rows, double rowHeight) {
  // y is the baseline of the row's text, not its top edge. Text is neither wrapped nor cut to its
  // column.
  double y = top;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    QFont font = p.font();
    // The first row is the heading.
    font.setBold(i == 0);
    p.setFont(font);
    // Cells beyond the given columns are dropped, and a short row leaves its last columns blank.
    for (int k = 0; k < rows[i].size() && k < static_cast<int>(columns.size()); ++k) {
      p.drawText(QPointF(columns[static_cast<std::size_t>(k)], y), rows[i][k]);
    }
    y += rowHeight;
  }
  QFont font = p.font();
  font.setBold(false);
  p.setFont(font);
}

std::vector<QStringList> CrossRows(const RecordVerification& v, const Words& words) {
  std::vector<QStringList> rows = {
      {words(RecordPdfText::CrossColumn), words(RecordPdfText::TargetColumn),
       words(RecordPdfText::DesktopColumn), words(RecordPdfText::PredictedColumn),
       words(RecordPdfText::ErrorPxColumn), words(RecordPdfText::ErrorMmColumn)}};
  int k = 1;
  for (const RecordCross& c : v.crosses) {
    // The row stays in the table with dashes for the desktop position and both errors, so the
    // numbering has no gaps. A reached cross can still have a dash for millimetres, as that error
    // is optional.
    if (!c.reached) {
      rows.push_back({QString::number(k++), PointText(c.target), QString("-"),
                      PointText(c.predicted), QString("-"), QString("-")});
      continue;
    }
    rows.push_back({QString::number(k++), PointText(c.target), PointText(c.desktop),
                    PointText(c.predicted), Number(c.errorPx),
                    c.errorMm ? Number(*c.errorMm) : QString("-")});
  }
  return rows;
}

std::vector<QStringList> TargetRows(const ServiceRecord& r, const Words& words) {
  std::vector<QStringList> rows = {{words(RecordPdfText::TargetColumn),
                                    words(RecordPdfText::ScreenPxColumn),
                                    words(RecordPdfText::MeasuredColumn)}};
  // There may be fewer measured points than targets; the rest get a dash.
  for (std::size_t k = 0; k < r.targets.size(); ++k) {
    rows.push_back({QString::number(k + 1), PointText(r.targets[k]),
                    k < r.measured.size() ? PointText(r.measured[k]) : QString("-")});
  }
  return rows;
}

// "Site: NAME" at `at`, or the label and a line to write the name on when the record has none.
// Returns where the next such field may start.
double DrawNameField(QPainter& p, QPointF at, const QString& label,
                     const std::optional<std::string>& name, double lineLength) {
  p.drawText(at, label);
  const double x = at.x() + p.fontMetrics().horizontalAdvance(label) + 20;
  if (name && !name->empty()) {
    const QString text = QString::fromStdString(*name);
    p.drawText(QPointF(x, at.y()), text);
    // A short name takes the same room as an empty line. With x at 120 and a line of 600, the next
    // field may start at 800; a name 700 wide moves that to 900.
    return x + std::max(lineLength, double(p.fontMetrics().horizontalAdvance(text))) + 80;
  }
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(QPointF(x, at.y() + 8), QPointF(x + lineLength, at.y() + 8));
  return x + lineLength + 80;
}

}  // namespace

QByteArray DrawRecordPdf(const ServiceRecord& r, Language language) {
  const Words words{language};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Page size, margins and resolution are set before the painter starts, and the width is read
  // after them, because it is the printable width in dots: 180 mm, or about 2126.
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  writer.setResolution(DPI);
  writer.setTitle(words(RecordPdfText::DocumentTitle).arg(QString::fromStdString(r.time)));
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
  p.drawText(QPointF(0, 80), words(RecordPdfText::Heading));
  p.setFont(font);
  const QString panel = QString::fromStdString(
      r.panel.product.empty() ? r.panel.node : r.panel.product + " (" + r.panel.node + ")");
  const QString gap = "    ";
  // A mode other than 1 is shown as WinXP; only a missing one gives the dash.
  const QString mode =
      r.systemMode ? (*r.systemMode == 1 ? "Win7+Android" : "WinXP") : QString("-");
  // Each chained arg fills the lowest placeholder still left, so the screen's values must come in
  // the order of %1 to %6.
  const QStringList facts = {
      words(RecordPdfText::Time).arg(QString::fromStdString(r.time)) + gap +
          words(RecordPdfText::Host).arg(QString::fromStdString(r.host)) + gap + "Quorix " +
          QString::fromStdString(r.quorixVersion),
      words(RecordPdfText::Panel).arg(panel) + gap +
          words(RecordPdfText::Serial)
              .arg(QString::fromStdString(r.panel.serial.empty() ? "-" : r.panel.serial)),
      words(RecordPdfText::Screen)
              .arg(QString::fromStdString(r.screen.name))
              .arg(r.screen.width)
              .arg(r.screen.height)
              .arg(r.screen.x)
              .arg(r.screen.y)
              .arg(r.screen.scale, 0, 'g', 3) +
          gap + words(RecordPdfText::SystemMode).arg(mode)};
  // Three facts have baselines at 170, 225 and 280; the name fields then stand at 350, and y goes
  // on from 420.
  double y = 170;
  for (const QString& line : facts) {
    p.drawText(QPointF(0, y), line);
    y += 55;
  }
  // Where and by whom: the names given, or lines to write them on.
  y += 15;
  const double next = DrawNameField(
      p, QPointF(0, y), QString::fromUtf8(SiteLabelText(words.language)), r.site, 0.3 * width);
  p.setPen(Qt::black);
  // The technician starts at half the width, or further right when a long site name reaches past
  // it.
  DrawNameField(p, QPointF(std::max(next, 0.5 * width), y),
                QString::fromUtf8(TechnicianLabelText(words.language)), r.technician, 0.25 * width);
  p.setPen(Qt::black);
  y += 70;

  // The verdict, large, at the top right.
  QFont verdict = font;
  verdict.setPointSizeF(r.verification ? 40 : 24);
  verdict.setBold(true);
  p.setFont(verdict);
  QString word = words(RecordPdfText::NotVerified);
  QColor colour(110, 110, 110);
  if (r.verification) {
    // The verdict is the one stored in the record; it is not worked out again from the worst error
    // and the tolerance.
    word = words(r.verification->pass ? RecordPdfText::Pass : RecordPdfText::Fail);
    colour = r.verification->pass ? QColor(20, 140, 40) : QColor(200, 30, 30);
  }
  p.setPen(colour);
  p.drawText(QRectF(width * 0.6, 0, width * 0.4, 160), Qt::AlignRight | Qt::AlignVCenter, word);
  p.setPen(Qt::black);
  p.setFont(font);
  if (r.verification) {
    const RecordVerification& v = *r.verification;
    QString summary = words(RecordPdfText::Summary)
                          .arg(Number(v.meanPx), Number(v.worstPx), Number(v.tolerancePx));
    // These additions bring their own leading comma, so they are appended straight to the summary
    // and left out when the count is zero.
    if (v.misclicks > 0) {
      summary += words(RecordPdfText::Misclicks).arg(v.misclicks);
    }
    const auto unreached = std::count_if(v.crosses.begin(), v.crosses.end(),
                                         [](const RecordCross& c) { return !c.reached; });
    if (unreached > 0) {
      summary += words(RecordPdfText::NotReached).arg(unreached);
    }
    p.drawText(QPointF(0, y), summary);
    y += 55;
    if (v.desktopMovesTouch) {
      p.setPen(DESKTOP_COLOUR);
      p.drawText(QPointF(0, y), words(RecordPdfText::DesktopMovesTouch));
      p.setPen(Qt::black);
      y += 55;
    }
    if (v.desktopMap) {
      p.drawText(
          QPointF(0, y),
          words(RecordPdfText::TouchPutOnScreen).arg(QString::fromStdString(v.desktopMap->screen)));
      y += 55;
    }
  }

  y += 30;
  const QRectF area(0, y, width, writer.height() * 0.40);
  DrawScreen(p, r, area, words);
  // Measured from the drawn rectangle, not from the area, since a wide screen does not use the
  // area's full height.
  y = ScreenRect(r, area).bottom() + 250;
  constexpr double ROW = 50;
  if (r.verification) {
    const std::vector<QStringList> rows = CrossRows(*r.verification, words);
    DrawTable(p, y, {0, 0.1 * width, 0.3 * width, 0.5 * width, 0.7 * width, 0.85 * width}, rows,
              ROW);
    // One row more than the table has, as a gap: nine crosses and the heading make 10 rows, so y
    // moves by 11 x 50 = 550.
    y += ROW * static_cast<double>(rows.size() + 1);
  }
  DrawTable(p, y, {0, 0.15 * width, 0.45 * width}, TargetRows(r, words), ROW);
  // Ending the painter completes the PDF in the buffer. Left to the destructor, that would come
  // after the return value had been taken from bytes.
  p.end();
  return bytes;
}

}  // namespace quorix
