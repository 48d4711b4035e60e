// The picture of the verification display: one cross to touch with its guidance line, or the
// results (Pass or Fail large, each cross's error, mean and worst, what was found). The texts are
// made when the picture changes, not per paint.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "screen/verification.h"

namespace quorix {

inline const QColor VERIFICATION_BACKGROUND{83, 92, 101};
inline const QColor VERIFICATION_PASS_COLOUR{64, 200, 96};
inline const QColor VERIFICATION_FAIL_COLOUR{235, 80, 64};
// Error vectors on the results are drawn this many times their length.
inline constexpr double ERROR_VECTOR_SCALE = 5.0;

struct VerificationPicture {
  int revision = 0;  // changes with every change of the picture
  bool results = false;
  // The cross to touch and the line that says so (and that a touch was ignored).
  QPointF cross;
  QString guidance;
  QString misclick;  // empty unless the last touch was ignored
  // The results: the crosses and where the desktop put each touch.
  std::array<QPointF, VERIFICATION_CROSSES> crosses{};
  std::array<QPointF, VERIFICATION_CROSSES> desktop{};
  bool pass = false;
  QString verdict;  // "Pass" or "Fail"
  QString title;
  QStringList lines;  // per cross, the summary, misclicks, what the desktop does, stack check
};

// The rectangle of the results' text panel, centred on a client of the given size; the buttons
// go below it.
QRectF ResultsPanelRect(QSize client);

// Paints every pixel of a client of the given size. The texts are laid out once for each
// revision of the picture and client size, not per paint.
class VerificationPainter {
 public:
  void Paint(QPainter& painter, QSize client, const VerificationPicture& picture);

 private:
  void Prepare(const QPainter& painter, QSize client, const VerificationPicture& picture);
  void PaintCross(QPainter& painter, QSize client, const VerificationPicture& picture);
  void PaintResults(QPainter& painter, QSize client, const VerificationPicture& picture);

  int m_revision = -1;
  QSize m_client;
  QFont m_lineFont;
  QFont m_titleFont;
  QFont m_verdictFont;
  QStaticText m_guidance;
  QStaticText m_misclick;
  QStaticText m_title;
  QStaticText m_verdict;
  std::vector<QStaticText> m_lines;
  QFont m_resultFont;  // the lines' font, smaller than m_lineFont when they would not fit
  int m_resultLine = 12;
};

}  // namespace quorix
