/*
 * Shows either the live panel or a recording, driven by one timer. Each Tick takes the latest
 * picture from a tap and repaints if there is a new one. A live window shares its tap and follows
 * notices, which open the tap and set buttons and state line, while its mode button posts requests
 * to the worker. A playback window owns its tap and feeds it from the player just before taking
 * the picture. Closing ends a live view on both sides, tap and worker.
 */
#include "platform/qt/sensor_view/sensor_view_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "app/worker/dialog_worker.h"
#include "platform/qt/common/app_icon.h"
#include "platform/qt/common/virtual_touch.h"
#include "platform/qt/sensor_view/sensor_view_texts.h"

namespace quorix {
namespace {

constexpr int FRAME_ALLOWANCE_WIDTH = 16;
constexpr int FRAME_ALLOWANCE_HEIGHT = 48;

constexpr int BUTTON_WIDTH = 150;
constexpr int BUTTON_HEIGHT = 28;

}  // namespace

SensorViewWindow::SensorViewWindow(DialogWorker& worker, SensorViewTap& tap, Language language,
                                   sim::VirtualPanelLink* virtualPanel)
    : m_worker(&worker), m_tap(&tap), m_language(language), m_live(true) {
  if (virtualPanel != nullptr) {
    m_finger = new VirtualPanelFinger(*virtualPanel, *this);
  }
  CreateControls();
  StartFrameTimer();
}

// m_tap points at the window's own tap, so the drawing path is the same as for a live view.
// Restart opens that tap before the timer can tick.
SensorViewWindow::SensorViewWindow(Recording recording, const QString& name, Language language)
    : m_tap(&m_ownTap),
      m_language(language),
      m_player(std::move(recording)),
      m_recordingName(QFileInfo(name).fileName()) {
  CreateControls();
  Restart();
  StartFrameTimer();
}

SensorViewWindow::~SensorViewWindow() {
  // Covers a live window destroyed without a close event; after closeEvent the tap is closed
  // already.
  if (m_live && !m_ended) {
    m_tap->Close();
  }
}

void SensorViewWindow::CreateControls() {
  setWindowIcon(AppIcon());
  setWindowTitle(ViewTextFor(ViewText::Title, m_language));
  // Paint fills the whole window, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(SENSOR_VIEW_WIDTH, SENSOR_VIEW_HEIGHT);
  setMinimumSize(640, 480);
  const int y = (SENSOR_VIEW_TOOLBAR_HEIGHT - BUTTON_HEIGHT) / 2;
  m_modeButton = new QPushButton(this);
  m_modeButton->setGeometry(8, y, BUTTON_WIDTH, BUTTON_HEIGHT);
  m_rebuildButton = new QPushButton(ViewTextFor(ViewText::Rebuild, m_language), this);
  m_rebuildButton->setGeometry(16 + BUTTON_WIDTH, y, BUTTON_WIDTH, BUTTON_HEIGHT);
  connect(m_rebuildButton, &QPushButton::clicked, this, [this] { m_tap->RebuildReferences(); });
  if (m_live) {
    m_modeButton->setText(ViewTextFor(ViewText::ShowPanelSpans, m_language));
    m_modeButton->setEnabled(false);  // until the view is open
    connect(m_modeButton, &QPushButton::clicked, this, [this] {
      const bool profiles = m_notice.mode == SensorViewMode::Profiles;
      // Stays disabled until Notice answers, so a second click cannot post another request
      // meanwhile. The button's text names the mode it leads to, not the current one.
      m_modeButton->setEnabled(false);
      m_worker->PostSensorView(profiles ? SensorViewRequest::OpenShadowReports
                                        : SensorViewRequest::OpenProfiles);
    });
  } else {
    m_modeButton->setText(ViewTextFor(ViewText::PlayAgain, m_language));
    connect(m_modeButton, &QPushButton::clicked, this, [this] { Restart(); });
  }
  m_overlay.language = m_language;
  UpdateStateLine();
}

void SensorViewWindow::StartFrameTimer() {
  // Used when there is no screen or it reports no usable rate.
  double rate = 60.0;
  if (const QScreen* s = screen(); s != nullptr && s->refreshRate() > 1.0) {
    rate = s->refreshRate();
    m_overlay.screen = s->size();
  }
  m_frameTimer.setTimerType(Qt::PreciseTimer);
  // One tick per screen refresh, in whole milliseconds: 60 Hz gives 16, 144 Hz gives 6, and 300 Hz
  // is held at 4.
  m_frameTimer.setInterval(std::max(4, static_cast<int>(1000.0 / rate)));
  connect(&m_frameTimer, &QTimer::timeout, this, [this] { Tick(); });
  m_frameTimer.start();
  m_rateClock.start();
}

void SensorViewWindow::Notice(const SensorViewNotice& notice) {
  // A notice that arrives after closing must not open the tap again.
  if (!m_live || m_ended) {
    return;
  }
  m_notice = notice;
  m_noticed = true;
  switch (notice.kind) {
    case SensorViewNoticeKind::Opened:
    case SensorViewNoticeKind::PanelBack:
      // The picture and rate counts start over with the tap, so frames from before the reopening
      // do not enter the new rate.
      m_tap->Open(notice.panel, notice.calibrationKnown ? &notice.calibration : nullptr);
      m_seen = 0;
      m_rateFrames = 0;
      m_rateClock.restart();
      m_overlay.framesPerSecond = 0.0;
      break;
    case SensorViewNoticeKind::EndedByProcedure:
    case SensorViewNoticeKind::Closed:
    case SensorViewNoticeKind::RefusedBusy:
      // closeEvent does the rest; returning here leaves the buttons of a closing window alone.
      close();
      return;
    case SensorViewNoticeKind::PanelGone:
      // The tap stays as it is, so the last picture remains on view under the state line's
      // warning.
      break;
  }
  const bool profiles = notice.mode == SensorViewMode::Profiles;
  m_modeButton->setText(
      ViewTextFor(profiles ? ViewText::ShowPanelSpans : ViewText::ShowProfiles, m_language));
  m_modeButton->setEnabled(true);
  m_rebuildButton->setEnabled(profiles);
  UpdateStateLine();
  // Shows the change at once instead of at the next timeout.
  Tick();
}

void SensorViewWindow::Restart() {
  m_player.Restart();
  m_ownTap.Open(PanelParameters{}, nullptr);
  m_seen = 0;
  m_playClock.start();
  m_rateClock.restart();
  m_rateFrames = 0;
}

void SensorViewWindow::PlayRecording() {
  // The player gets the milliseconds since Restart and hands the recorded bytes to the tap through
  // this callback.
  m_player.Play(m_playClock.elapsed(), [this](const std::uint8_t* data, std::size_t length) {
    m_ownTap.Feed(data, length);
  });
}

void SensorViewWindow::Tick() {
  if (!m_live) {
    PlayRecording();
  }
  if (m_tap->TakeLatest(m_picture, m_seen)) {
    UpdateFrameRate();
    UpdateStateLine();
    update();
  }
}

void SensorViewWindow::UpdateFrameRate() {
  const qint64 elapsed = m_rateClock.elapsed();
  // Measured over at least a second: 125 more frames in 1250 ms give 100.0. A count below the
  // remembered one means that counting began anew, so the rate shows 0 and the measurement
  // restarts.
  if (elapsed >= 1000 || m_picture.frames < m_rateFrames) {
    m_overlay.framesPerSecond =
        m_picture.frames >= m_rateFrames
            ? static_cast<double>(m_picture.frames - m_rateFrames) * 1000.0 / elapsed
            : 0.0;
    m_rateFrames = m_picture.frames;
    m_rateClock.restart();
  }
}

// The first condition that holds decides the line, so the order is a ranking: a missing panel
// hides the mode, and the mode hides the building of references. With profiles running normally
// the text stays empty and PaintFigures leaves the line out.
void SensorViewWindow::UpdateStateLine() {
  QString state;
  bool warning = false;
  if (!m_live) {
    state = ViewTextFor(ViewText::Recording, m_language)
                .arg(m_recordingName)
                .arg(m_picture.frames)
                .arg(m_player.ReadsPlayed())
                .arg(m_player.Source().totalReads);
    // Zero stands for no malformed line.
    if (m_player.Source().firstMalformedLine != 0) {
      state += QStringLiteral("  ") + ViewTextFor(ViewText::RecordingMalformed, m_language)
                                          .arg(m_player.Source().firstMalformedLine);
      warning = true;
    }
  } else if (!m_noticed) {
    state = ViewTextFor(ViewText::Waiting, m_language);
  } else if (!m_notice.panelOpen || m_notice.kind == SensorViewNoticeKind::PanelGone) {
    state = ViewTextFor(ViewText::PanelGone, m_language);
    warning = true;
  } else if (m_notice.mode == SensorViewMode::ShadowReports) {
    state =
        ViewTextFor(m_notice.profilesRefused ? ViewText::ProfilesRefused : ViewText::PanelSpansMode,
                    m_language);
    warning = m_notice.profilesRefused;
  } else if (!m_picture.referencesReady) {
    // Until a positive count is known, 5 is shown.
    state = ViewTextFor(ViewText::BuildingReferences, m_language)
                .arg(m_picture.referenceFramesLeft > 0 ? m_picture.referenceFramesLeft : 5);
  } else if (m_picture.source == FrameSource::None) {
    state = ViewTextFor(ViewText::Waiting, m_language);
  }
  m_overlay.state = state;
  m_overlay.stateIsWarning = warning;
}

void SensorViewWindow::Render(QPainter& painter, QSize size) {
  m_painter.Paint(painter, size, m_picture, m_overlay);
}

void SensorViewWindow::PlaceCentredOn(const QScreen* screen) {
  // Without a given screen the primary one is taken; with no screen at all, size and place stay
  // unchanged.
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
  }
  if (screen == nullptr) {
    return;
  }
  const QRect area = screen->availableGeometry();
  // Room for the frame that the window system adds around the client, title bar included.
  const QSize room = area.size() - QSize(FRAME_ALLOWANCE_WIDTH, FRAME_ALLOWANCE_HEIGHT);
  // Each side is limited separately: an area of 1366 x 768 leaves room for 1350 x 720.
  const QSize fitted = QSize(SENSOR_VIEW_WIDTH, SENSOR_VIEW_HEIGHT).boundedTo(room);
  resize(fitted);
  move(area.x() + (area.width() - fitted.width()) / 2,
       area.y() + (area.height() - fitted.height()) / 2);
}

void SensorViewWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SensorViewWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Render(painter, size());
}

void SensorViewWindow::closeEvent(QCloseEvent* event) {
  // Stopped first, so no further Tick reads the tap once it is closed.
  m_frameTimer.stop();
  if (m_finger != nullptr) {
    m_finger->Stop();
  }
  if (m_live && !m_ended) {
    m_tap->Close();
    // However the window closes, the panel leaves its profile mode through the worker.
    m_worker->PostSensorView(SensorViewRequest::Close);
  }
  // Set before the signal goes out, so a handler that closes the window again causes neither a
  // second request nor a second Ended.
  const bool first = !m_ended;
  m_ended = true;
  event->accept();
  if (first) {
    emit Ended();
  }
}

}  // namespace quorix
