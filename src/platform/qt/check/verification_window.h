// The full-screen verification display: one cross at a time, each touch judged by the
// verification, then the results with "Accept" and "Calibrate again". Esc cancels. Where the
// desktop put a touch is the position of the touch or mouse event the window receives (on the
// virtual panel, mapped through its calibrated output); where the panel itself puts it comes from
// the predictor, sampled while the finger is down. The predictor is also watched while a cross is
// shown: a touch that the panel saw but the desktop never delivered to this window (put on
// another screen) counts as not reached. Runs on the GUI thread and never waits on the device.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/texts/texts.h"
#include "platform/qt/check/verification_painter.h"
#include "screen/verification.h"

class QPushButton;

namespace quorix {

struct VerificationSetup {
  QSize screen{1920, 1080};  // the screen the window covers, in its pixels
  double tolerancePx = DEFAULT_VERIFICATION_TOLERANCE;
  double mmPerPixelX = 0.0;  // 0: the screen reports no physical size
  double mmPerPixelY = 0.0;
  Language language = Language::English;
};

class VerificationWindow : public QWidget {
  Q_OBJECT

 public:
  // Where the panel's own latest touch lands on the screen; none while it sees no touch.
  using Predictor = std::function<std::optional<ScreenPointD>()>;
  // Where the desktop put a touch received at a window point; none when it put none.
  using DesktopPoint = std::function<std::optional<ScreenPointD>(ScreenPointD)>;

  VerificationWindow(const VerificationSetup& setup, Predictor predictor, DesktopPoint desktop = {},
                     QWidget* parent = nullptr);

  const Verification& State() const { return m_verification; }
  const VerificationPicture& Picture() const { return m_picture; }
  QPushButton* AcceptButton() const { return m_accept; }
  QPushButton* AgainButton() const { return m_again; }
  // Shown with the results when the desktop moves the touch.
  QPushButton* MapButton() const { return m_map; }
  // The stack check's findings (or that it found nothing), shown under the results.
  void ShowStackCheck(const QString& text);
  // A line under the results (what the map is doing, or why it did not), the map button on
  // again unless `busy`.
  void ShowMapLine(const QString& text, bool busy);

 signals:
  void Accepted();
  void CalibrateAgain();
  void Cancelled();
  // The results are up and the desktop moves the touch: time for the stack check.
  void StackCheckWanted();
  // "Put the touch on this screen".
  void MapWanted();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Down();
  void Move();
  void Up(QPointF at);
  void Sample();
  // The panel's touch while a cross is shown, and the end of the wait for the desktop's.
  void Watch();
  void NotReached();
  bool DesktopTouchedSince(qint64 ms) const;
  void Judged(TouchVerdict verdict);
  void ShowCross();
  void ShowResults();
  void PlaceButtons();

  VerificationSetup m_setup;
  Verification m_verification;
  Predictor m_predictor;
  DesktopPoint m_desktop;
  VerificationPicture m_picture;
  VerificationPainter m_painter;
  QPushButton* m_accept = nullptr;
  QPushButton* m_again = nullptr;
  QPushButton* m_map = nullptr;
  QTimer m_sampler;  // while the finger is down: the panel's latest touch
  bool m_down = false;
  std::optional<ScreenPointD> m_predicted;
  QElapsedTimer m_clock;
  qint64 m_desktopDownAt = -1;  // the last touch the desktop delivered here (m_clock ms)
  QTimer m_watch;               // while a cross is shown: the panel's touch
  bool m_panelDown = false;
  qint64 m_panelDownAt = 0;
  ScreenPointD m_panelAt;
  QTimer m_desktopWait;  // after the panel's touch lifted with none from the desktop
  bool m_stackLinePending = false;
};

}  // namespace quorix
