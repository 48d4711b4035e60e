/*
 * Runs the check on screen: takes touches and mouse presses as one kind of input, hands each
 * completed one to the verification and shows either a cross or the results. A press goes through
 * Down, Move and Up, with the predictor sampled on the way; beside it Watch polls the panel and
 * starts a wait that ends in NotReached when the desktop sends nothing. Both ways meet in Judged,
 * which picks ShowCross or ShowResults. What is shown is kept in m_picture, and a change to it
 * raises the revision and calls update().
 */
#include "platform/qt/check/verification_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTouchEvent>
#include <algorithm>
#include <utility>

#include "platform/qt/check/verification_texts.h"
#include "platform/qt/common/log_categories.h"

namespace quorix {
namespace {

constexpr int SAMPLE_PERIOD_MS = 5;
constexpr int WATCH_PERIOD_MS = 20;
// How long the desktop's event for a touch may come before the panel's report of it, and after
// the panel's lift, before the touch counts as not reached: far more than any desktop's delay.
constexpr qint64 DESKTOP_EARLY_MS = 500;
constexpr int DESKTOP_LATE_MS = 600;

QString Number(double v) {
  return QString::number(v, 'f', 1);
}

QPointF ToQt(ScreenPointD p) {
  return {p.x, p.y};
}

void LogTouch(const QTouchEvent& touch) {
  if (!lcTouch().isDebugEnabled() || touch.points().isEmpty()) {
    return;
  }
  const char* kind = touch.type() == QEvent::TouchBegin    ? "begin"
                     : touch.type() == QEvent::TouchUpdate ? "update"
                                                           : "end";
  const QPointF at = touch.points().front().position();
  qCDebug(lcTouch, "%s %.1f %.1f t=%lld", kind, at.x(), at.y(),
          static_cast<long long>(MonotonicNs()));
}

}  // namespace

VerificationWindow::VerificationWindow(const VerificationSetup& setup, Predictor predictor,
                                       DesktopPoint desktop, QWidget* parent)
    : QWidget(parent),
      m_setup(setup),
      m_verification(setup.screen.width(), setup.screen.height(), setup.tolerancePx,
                     setup.mmPerPixelX, setup.mmPerPixelY),
      m_predictor(std::move(predictor)),
      m_desktop(std::move(desktop)) {
  setAttribute(Qt::WA_AcceptTouchEvents);
  // Qt no longer clears the background before a paint, so whatever the painter leaves out keeps
  // its old pixels.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setWindowTitle(VerificationTextFor(VerificationText::Title, setup.language));
  m_accept = new QPushButton(VerificationTextFor(VerificationText::Accept, setup.language), this);
  m_again =
      new QPushButton(VerificationTextFor(VerificationText::CalibrateAgain, setup.language), this);
  m_map = new QPushButton(VerificationTextFor(VerificationText::MapHere, setup.language), this);
  m_accept->hide();
  m_again->hide();
  m_map->hide();
  connect(m_map, &QPushButton::clicked, this, [this] { emit MapWanted(); });
  connect(m_accept, &QPushButton::clicked, this, [this] { emit Accepted(); });
  connect(m_again, &QPushButton::clicked, this, [this] { emit CalibrateAgain(); });
  m_sampler.setInterval(SAMPLE_PERIOD_MS);
  connect(&m_sampler, &QTimer::timeout, this, [this] { Sample(); });
  // Must run before the first touch or poll, since elapsed() means nothing on a timer that was
  // never started.
  m_clock.start();
  m_watch.setInterval(WATCH_PERIOD_MS);
  connect(&m_watch, &QTimer::timeout, this, [this] { Watch(); });
  m_desktopWait.setSingleShot(true);
  m_desktopWait.setInterval(DESKTOP_LATE_MS);
  connect(&m_desktopWait, &QTimer::timeout, this, [this] { NotReached(); });
  // Watch calls the predictor without testing it, and an empty std::function throws; so the timer
  // runs only when there is one.
  if (m_predictor) {
    m_watch.start();
  }
  resize(setup.screen);
  ShowCross();
}

void VerificationWindow::ShowMapLine(const QString& text, bool busy) {
  // What the map said before (that it was running) gives way to what it says now.
  const qsizetype running =
      m_picture.lines.lastIndexOf(VerificationTextFor(VerificationText::Mapping, m_setup.language));
  // Found by its text, so the line must have been added in the same language; -1 means no map was
  // running.
  if (running >= 0) {
    m_picture.lines.removeAt(running);
  }
  m_picture.lines.append(text);
  m_map->setEnabled(!busy);
  ++m_picture.revision;
  update();
}

void VerificationWindow::ShowStackCheck(const QString& text) {
  // One line each: the findings come as lines of their own, in place of the line that said the
  // check was running (lines added meanwhile stay after them).
  const QStringList lines = text.split(QLatin1Char('\n'));
  // Only the first answer replaces the waiting line. A later one, or one that finds no such line,
  // is added at the end.
  const qsizetype at = m_stackLinePending ? m_picture.lines.lastIndexOf(VerificationTextFor(
                                                VerificationText::StackChecking, m_setup.language))
                                          : -1;
  if (at >= 0) {
    m_picture.lines.removeAt(at);
    for (qsizetype k = 0; k < lines.size(); ++k) {
      m_picture.lines.insert(at + k, lines[k]);
    }
  } else {
    m_picture.lines.append(lines);
  }
  m_stackLinePending = false;
  ++m_picture.revision;
  update();
}

bool VerificationWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      const auto* touch = static_cast<QTouchEvent*>(event);
      LogTouch(*touch);
      if (m_verification.State() != VerificationState::ShowingCross && !m_down) {
        // The results: a touch left alone comes back as a mouse click, on the buttons too.
        event->ignore();
        return false;
      }
      if (touch->points().isEmpty()) {
        return true;
      }
      // Only the first point counts; further fingers do not move the touch.
      const QPointF at = touch->points().front().position();
      if (event->type() == QEvent::TouchBegin) {
        Down();
      } else if (event->type() == QEvent::TouchUpdate) {
        Move();
      } else {
        Up(at);
      }
      // An accepted touch is not sent again by Qt as a mouse press, which would count the same
      // touch twice.
      event->accept();
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        Down();
      } else if (event->type() == QEvent::MouseMove) {
        Move();
      } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        Up(mouse->position());
      }
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

void VerificationWindow::Down() {
  if (m_verification.State() != VerificationState::ShowingCross) {
    return;
  }
  m_down = true;
  m_desktopDownAt = m_clock.elapsed();
  m_desktopWait.stop();
  // Forgets the touch before, so that its panel point cannot be paired with this one when the
  // predictor stays silent.
  m_predicted.reset();
  // Sampled at once, as a short tap may end before the timer first fires.
  Sample();
  m_sampler.start();
}

void VerificationWindow::Move() {
  if (m_down) {
    Sample();
  }
}

// Keeps the last point when the predictor has none: the panel may report the lift before the
// desktop does, and Up still needs where the finger was.
void VerificationWindow::Sample() {
  if (const std::optional<ScreenPointD> p = m_predictor ? m_predictor() : std::nullopt) {
    m_predicted = p;
  }
}

void VerificationWindow::Up(QPointF at) {
  if (!m_down) {
    return;
  }
  m_down = false;
  m_sampler.stop();
  Sample();
  const ScreenPointD event{at.x(), at.y()};
  // Without a mapping function the event's own position in the window is taken as the desktop's
  // point.
  const std::optional<ScreenPointD> desktop = m_desktop ? m_desktop(event) : event;
  if (!desktop) {
    return;  // the desktop got no touch: the cross stays
  }
  VerificationTouch touch;
  touch.desktop = *desktop;
  // When this is false, the predicted point below is only a default filler.
  touch.hasPredicted = m_predicted.has_value();
  touch.predicted = m_predicted.value_or(ScreenPointD{});
  Judged(m_verification.Touch(touch));
}

void VerificationWindow::Watch() {
  // The poll ends itself once no cross is shown, and nothing starts it again.
  if (m_verification.State() != VerificationState::ShowingCross) {
    m_watch.stop();
    return;
  }
  const std::optional<ScreenPointD> panel = m_predictor();
  if (panel) {
    if (!m_panelDown) {
      m_panelDown = true;
      m_panelDownAt = m_clock.elapsed();
      m_desktopWait.stop();
    }
    // Renewed at each poll because the predictor gives nothing after the lift; NotReached judges
    // this last point.
    m_panelAt = *panel;
  } else if (m_panelDown) {
    m_panelDown = false;
    // With the panel's touch first seen at 10000 ms, a desktop press at 9600 counts as the same
    // touch, as 9600 is past 9500. One at 9400 does not, and the wait begins.
    if (!m_down && !DesktopTouchedSince(m_panelDownAt - DESKTOP_EARLY_MS)) {
      m_desktopWait.start();
    }
  }
}

// The test for 0 keeps "no touch yet" (-1) from counting as one: a panel touch at 300 ms asks for
// -200, and -1 would pass the second test alone.
bool VerificationWindow::DesktopTouchedSince(qint64 ms) const {
  return m_desktopDownAt >= 0 && m_desktopDownAt >= ms;
}

// Checks everything again, as things may have changed during the wait: Esc, for one, ends the
// check without stopping this timer.
void VerificationWindow::NotReached() {
  if (m_verification.State() != VerificationState::ShowingCross || m_down || m_panelDown ||
      DesktopTouchedSince(m_panelDownAt - DESKTOP_EARLY_MS)) {
    return;
  }
  Judged(m_verification.Unreached(m_panelAt));
}

// The misclick line is set or cleared on each verdict, so it lasts only until the next judged
// touch.
void VerificationWindow::Judged(TouchVerdict verdict) {
  m_picture.misclick = verdict == TouchVerdict::Misclick
                           ? VerificationTextFor(VerificationText::Misclick, m_setup.language)
                           : QString();
  if (m_verification.State() == VerificationState::Finished) {
    ShowResults();
  } else {
    ShowCross();
  }
}

void VerificationWindow::ShowCross() {
  m_picture.results = false;
  m_picture.cross = ToQt(m_verification.Cross());
  // Each arg() fills the lowest mark left, so the cross number, counted from 1, has to come before
  // the total.
  m_picture.guidance = VerificationTextFor(VerificationText::Cross, m_setup.language)
                           .arg(m_verification.CrossIndex() + 1)
                           .arg(VERIFICATION_CROSSES);
  ++m_picture.revision;
  update();
}

void VerificationWindow::ShowResults() {
  const VerificationResult& r = m_verification.Result();
  qCDebug(lcCheck, "verification pass=%d mean=%.2f worst=%.2f reached=%d/%zu moves-touch=%d",
          r.pass ? 1 : 0, r.meanPx, r.worstPx, static_cast<int>(VERIFICATION_CROSSES) - r.unreached,
          VERIFICATION_CROSSES, r.desktopMovesTouch ? 1 : 0);
  const Language language = m_setup.language;
  VerificationPicture& p = m_picture;
  p.results = true;
  p.pass = r.pass;
  p.verdict =
      VerificationTextFor(r.pass ? VerificationText::Pass : VerificationText::Fail, language);
  p.title = VerificationTextFor(VerificationText::Title, language);
  p.lines.clear();
  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    p.crosses[k] = ToQt(r.crosses[k]);
    // A touch that never arrived has no desktop point to show; the cross itself stands in, and the
    // line below tells of it.
    p.desktop[k] = ToQt(r.reached[k] ? r.desktop[k] : r.crosses[k]);
    if (!r.reached[k]) {
      p.lines.push_back(
          VerificationTextFor(VerificationText::CrossNotReached, language).arg(k + 1));
      continue;
    }
    // The number goes in first as %1, then the pair fills %2 and %3: "Cross 2: 3.4 px (0.9 mm)".
    p.lines.push_back(r.hasMm ? VerificationTextFor(VerificationText::CrossErrorMm, language)
                                    .arg(k + 1)
                                    .arg(Number(r.errorPx[k]), Number(r.errorMm[k]))
                              : VerificationTextFor(VerificationText::CrossErrorPx, language)
                                    .arg(k + 1)
                                    .arg(Number(r.errorPx[k])));
  }
  p.lines.push_back(VerificationTextFor(VerificationText::Summary, language)
                        .arg(Number(r.meanPx), Number(r.worstPx), Number(r.tolerancePx)));
  if (r.misclicks > 0) {
    p.lines.push_back(VerificationTextFor(VerificationText::Misclicks, language).arg(r.misclicks));
  }
  if (r.unreached > 0) {
    p.lines.push_back(VerificationTextFor(VerificationText::NotReached, language).arg(r.unreached));
  }
  // The stack check and the map button are offered only when the check failed and the desktop is
  // what moves the touch; other failures leave just the two usual buttons.
  if (!r.pass && r.desktopMovesTouch) {
    p.lines.push_back(VerificationTextFor(VerificationText::DesktopMovesTouch, language));
    p.lines.push_back(VerificationTextFor(VerificationText::StackChecking, language));
    m_stackLinePending = true;
    m_map->show();
  }
  ++p.revision;
  m_accept->show();
  m_again->show();
  PlaceButtons();
  update();
  // Emitted last because a directly connected slot may call ShowStackCheck at once, which needs
  // the waiting line and its flag in place.
  if (m_stackLinePending) {
    emit StackCheckWanted();
  }
}

void VerificationWindow::PlaceButtons() {
  const QRectF panel = ResultsPanelRect(size());
  const QSize button(std::max(m_accept->sizeHint().width(), m_again->sizeHint().width()) + 24,
                     m_accept->sizeHint().height() + 8);
  const int gap = 24;
  const int y = static_cast<int>(panel.bottom()) + gap;
  const int x = static_cast<int>(panel.center().x());
  m_accept->setGeometry(x - gap / 2 - button.width(), y, button.width(), button.height());
  m_again->setGeometry(x + gap / 2, y, button.width(), button.height());
  // At least as wide as the pair above with its gap. For buttons 120 wide around x = 960, the pair
  // spans 828 to 1092 and this one gets the same 264, unless its text needs more.
  const int mapWidth = std::max(m_map->sizeHint().width() + 24, 2 * button.width() + gap);
  m_map->setGeometry(x - mapWidth / 2, y + button.height() + gap / 2, mapWidth, button.height());
}

void VerificationWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  m_painter.Paint(painter, size(), m_picture);
}

void VerificationWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceButtons();
}

void VerificationWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (m_verification.State() == VerificationState::ShowingCross) {
    // Sampling stops and the verification is cancelled before the signal, so its receivers find
    // the check already ended.
    m_sampler.stop();
    m_verification.Cancel();
    emit Cancelled();
  } else {
    emit Accepted();  // Esc on the results leaves them as Accept does
  }
}

}  // namespace quorix
