// Runs the verification after every nine-point run that the panel stored: opens the full-screen
// verification display on the targets' screen, feeds it the panel's own touches (the dialog's
// latest touches carried by the sets just stored), runs the stack check off the GUI thread when
// the desktop moves the touch, and starts a new run on "Calibrate again". Lives on the GUI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

#include "app/texts/texts.h"
#include "app/worker/dialog_worker.h"
#include "platform/qt/check/verification_options.h"
#include "platform/qt/check/verification_window.h"

class QScreen;

namespace quorix {

namespace sim {
class VirtualPanelLink;
}
class MainWindow;

class VerificationController : public QObject {
 public:
  // virtualPanel: when not null, its calibrated output plays the desktop and the mouse on the
  // display touches it.
  VerificationController(DialogWorker& worker, MainWindow& window,
                         sim::VirtualPanelLink* virtualPanel, const VerificationOptions& options,
                         Language language);
  ~VerificationController() override;

  // Thread-safe (the dialog host calls it on the worker thread): queues the verification of the
  // sets just stored.
  void NinePointStored(const std::array<CoefficientSet, 4>& sets);
  // Opens the display now; without sets there is no prediction (misclicks are judged by the
  // desktop point).
  void Start(std::optional<std::array<CoefficientSet, 4>> sets);

  // Called with every finished verification and whether it was accepted (a record takes it).
  void SetResultListener(std::function<void(const VerificationResult&, bool accepted)> listener);
  // Called when a procedure started meanwhile ended the check before its results were up.
  void SetAbandonedListener(std::function<void()> listener);
  // The display while it is up, or null.
  VerificationWindow* Display() const { return m_display; }
  // Where the display goes: the screen of the targets (the panel's screen once the application
  // says which). Without a source, or when it gives none, the primary screen.
  void SetScreenSource(std::function<QScreen*()> source);

 private:
  void End(bool accepted, bool again);
  // A procedure was started (from quorix-ctl: the window is blocked meanwhile) over the check.
  void GiveWay();
  void RunStackCheck();

  DialogWorker& m_worker;
  MainWindow& m_window;
  sim::VirtualPanelLink* m_virtualPanel;
  VerificationOptions m_options;
  Language m_language;
  QPointer<VerificationWindow> m_display;
  // The display whose check keeps the window's commands blocked (compared, never followed).
  const QObject* m_blockingDisplay = nullptr;
  std::function<void(const VerificationResult&, bool)> m_listener;
  std::function<void()> m_abandoned;
  std::function<QScreen*()> m_screen;
};

}  // namespace quorix
