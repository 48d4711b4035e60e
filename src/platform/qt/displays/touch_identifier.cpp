/*
 * Shows full-screen prompts, one at a time, and ends by signalling the picked screen or that the
 * search was given up. ScreenIdentify decides: Start, Poll, Cancel and ScreensChanged each hand it
 * an event and pass the action it returns to Follow, which shows and hides the prompts, stops the
 * timer and emits the signals. m_screens and m_prompts run in parallel under the index
 * ScreenIdentify gives, so both are rebuilt before Follow is called.
 */
#include "platform/qt/displays/touch_identifier.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/worker/dialog_worker.h"
#include "platform/qt/common/log_categories.h"
#include "platform/qt/common/virtual_touch.h"
#include "platform/qt/displays/screen_texts.h"

namespace quorix {
namespace {

const QColor PROMPT_BACKGROUND{83, 92, 101};
const QColor PROMPT_TEXT{255, 255, 255};

// One screen's "Touch this screen": frameless, covering the screen; Esc cancels.
class PromptWindow : public QWidget {
 public:
  PromptWindow(TouchIdentifier& identifier, QScreen* screen, Language language)
      : m_identifier(identifier),
        m_title(ScreenTextFor(ScreenText::TouchThisScreen, language).arg(screen->name())),
        m_hint(ScreenTextFor(ScreenText::IdentifyEsc, language)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(m_title);
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setScreen(screen);
    setGeometry(screen->geometry());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), PROMPT_BACKGROUND);
    painter.setPen(PROMPT_TEXT);
    QFont font = painter.font();
    // The text grows with the screen: at a height of 1080 the title gets 1080 / 14 = 77 pixels and
    // the hint 1080 / 40 = 27. The minimums take over below heights of 224 and 480.
    font.setPixelSize(std::max(16, height() / 14));
    painter.setFont(font);
    QRect upper = rect();
    upper.setBottom(height() / 2);
    painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, m_title);
    font.setPixelSize(std::max(12, height() / 40));
    painter.setFont(font);
    QRect lower = rect();
    lower.setTop(height() / 2 + height() / 20);
    painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_hint);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      // Follow hides the prompts here rather than deleting them, since this window's key handler
      // is still running.
      m_identifier.Cancel();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  TouchIdentifier& m_identifier;
  QString m_title;
  QString m_hint;
};

}  // namespace

TouchIdentifier::TouchIdentifier(DialogWorker& worker, sim::VirtualPanelLink* virtualPanel,
                                 Language language)
    : m_worker(worker), m_virtualPanel(virtualPanel), m_language(language) {
  m_poll.setInterval(IDENTIFY_POLL_MS);
  m_poll.setTimerType(Qt::PreciseTimer);
  connect(&m_poll, &QTimer::timeout, this, [this] { Poll(); });
  connect(qApp, &QGuiApplication::screenAdded, this, [this] { ScreensChanged(); });
  connect(qApp, &QGuiApplication::screenRemoved, this, [this] {
    // The list is read once the screen is gone.
    QMetaObject::invokeMethod(
        this, [this] { ScreensChanged(); }, Qt::QueuedConnection);
  });
}

TouchIdentifier::~TouchIdentifier() {
  // The prompts have no parent that would delete them. A slot whose window was not made holds
  // null, which delete accepts.
  for (const QPointer<QWidget>& prompt : m_prompts) {
    delete prompt.data();
  }
}

void TouchIdentifier::Start() {
  m_clock.start();
  m_screens.clear();
  for (QScreen* screen : QGuiApplication::screens()) {
    m_screens.append(screen);
  }
  m_prompts = QList<QPointer<QWidget>>(m_screens.size());
  // The timer starts before Follow, so that an action that ends the search at once also stops it.
  m_poll.start();
  Follow(m_identify.Start(static_cast<int>(m_screens.size()), m_clock.elapsed(),
                          m_worker.LatestTouches().frame));
}

QWidget* TouchIdentifier::Prompt() const {
  const int k = m_identify.Showing();
  return k >= 0 && k < m_prompts.size() ? m_prompts[k].data() : nullptr;
}

void TouchIdentifier::Cancel() {
  Follow(m_identify.Escape());
}

void TouchIdentifier::Poll() {
  const TouchSample touches = m_worker.LatestTouches();
  IdentifyAction action = m_identify.Touches(touches.frame, touches.count);
  // Touches come before the clock: when a touch and the end of a waiting time fall in the same
  // poll, the touch is acted on.
  if (action == IdentifyAction::None) {
    action = m_identify.Tick(m_clock.elapsed());
  }
  Follow(action);
}

void TouchIdentifier::ScreensChanged() {
  // The old windows belong to indexes of the old list. They go first, and Follow makes new ones
  // for the new list as needed.
  for (const QPointer<QWidget>& prompt : m_prompts) {
    delete prompt.data();
  }
  m_screens.clear();
  for (QScreen* screen : QGuiApplication::screens()) {
    m_screens.append(screen);
  }
  m_prompts = QList<QPointer<QWidget>>(m_screens.size());
  Follow(m_identify.ScreensChanged(static_cast<int>(m_screens.size()), m_clock.elapsed()));
}

QString TouchIdentifier::ScreenName(int k) const {
  const QScreen* screen = m_screens.value(k).data();
  return screen != nullptr ? screen->name() : QStringLiteral("?");
}

void TouchIdentifier::Follow(IdentifyAction action) {
  switch (action) {
    case IdentifyAction::None:
      return;
    case IdentifyAction::ShowPrompt: {
      const int k = m_identify.Showing();
      if (m_prompts[k] == nullptr && m_screens[k] != nullptr) {
        auto* prompt = new PromptWindow(*this, m_screens[k].data(), m_language);
        if (m_virtualPanel != nullptr) {
          new VirtualPanelFinger(*m_virtualPanel, *prompt);
        }
        m_prompts[k] = prompt;
      }
      // The slot is still null when the screen went away before its window was made.
      if (QWidget* prompt = m_prompts[k].data()) {
        prompt->showFullScreen();
        prompt->raise();
        prompt->activateWindow();
      }
      for (int other = 0; other < m_prompts.size(); ++other) {
        if (other != k && m_prompts[other] != nullptr) {
          m_prompts[other]->hide();
        }
      }
      qCDebug(lcScreens).noquote() << "identify shows the prompt on" << ScreenName(k);
      return;
    }
    case IdentifyAction::Pick:
    case IdentifyAction::GiveUp:
      break;
  }
  // The timer stops and the prompts hide before the signal, so a receiver that calls Start again
  // does not have its new run undone here.
  m_poll.stop();
  for (const QPointer<QWidget>& prompt : m_prompts) {
    if (prompt != nullptr) {
      prompt->hide();
    }
  }
  if (action == IdentifyAction::Pick) {
    qCDebug(lcScreens).noquote() << "identify picked" << ScreenName(m_identify.Picked());
    // The pointer is null if the picked screen has been removed since.
    emit Picked(m_screens.value(m_identify.Picked()).data());
  } else {
    emit GaveUp();
  }
}

}  // namespace quorix
