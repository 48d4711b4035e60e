#include "platform/qt/check/verification_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTouchEvent>
#include <algorithm>
#include <utility>

#include "platform/qt/check/verification_texts.h"

namespace quorix {
namespace {

constexpr int SAMPLE_PERIOD_MS = 5;

QString Number(double v) {
  return QString::number(v, 'f', 1);
}

QPointF ToQt(ScreenPointD p) {
  return {p.x, p.y};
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
  resize(setup.screen);
  ShowCross();
}

void VerificationWindow::ShowMapLine(const QString& text, bool busy) {
  // What the map said before (that it was running) gives way to what it says now.
  const qsizetype running =
      m_picture.lines.lastIndexOf(VerificationTextFor(VerificationText::Mapping, m_setup.language));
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
      if (m_verification.State() != VerificationState::ShowingCross && !m_down) {
        // The results: a touch left alone comes back as a mouse click, on the buttons too.
        event->ignore();
        return false;
      }
      if (touch->points().isEmpty()) {
        return true;
      }
      const QPointF at = touch->points().front().position();
      if (event->type() == QEvent::TouchBegin) {
        Down();
      } else if (event->type() == QEvent::TouchUpdate) {
        Move();
      } else {
        Up(at);
      }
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
  m_predicted.reset();
  Sample();
  m_sampler.start();
}

void VerificationWindow::Move() {
  if (m_down) {
    Sample();
  }
}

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
  const std::optional<ScreenPointD> desktop = m_desktop ? m_desktop(event) : event;
  if (!desktop) {
    return;  // the desktop got no touch: the cross stays
  }
  VerificationTouch touch;
  touch.desktop = *desktop;
  touch.hasPredicted = m_predicted.has_value();
  touch.predicted = m_predicted.value_or(ScreenPointD{});
  const TouchVerdict verdict = m_verification.Touch(touch);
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
  m_picture.guidance = VerificationTextFor(VerificationText::Cross, m_setup.language)
                           .arg(m_verification.CrossIndex() + 1)
                           .arg(VERIFICATION_CROSSES);
  ++m_picture.revision;
  update();
}

void VerificationWindow::ShowResults() {
  const VerificationResult& r = m_verification.Result();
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
    p.desktop[k] = ToQt(r.desktop[k]);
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
    m_sampler.stop();
    m_verification.Cancel();
    emit Cancelled();
  } else {
    emit Accepted();  // Esc on the results leaves them as Accept does
  }
}

}  // namespace quorix
