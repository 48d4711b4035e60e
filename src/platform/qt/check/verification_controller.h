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
#include "platform/stack/stack_scan.h"
#include "platform/stack/touch_map_run.h"
#include "records/service_record.h"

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
  // What the stack check and "Put the touch on this screen" run, given the display's screen
  // (ScanStack, and MapTouches kept across log-ins, unless replaced, e.g. by a test).
  void SetScan(std::function<StackScan(const std::string& screen)> scan);
  void SetMap(std::function<MapOutcome(const std::string& screen)> map);
  // Called when the touch was put on the check's screen, before the check runs again: the
  // record of the run takes it with the check that follows.
  void SetMapListener(std::function<void(const RecordDesktopMap&)> listener);

 private:
  void End(bool accepted, bool again);
  // A procedure was started (from quorix-ctl: the window is blocked meanwhile) over the check.
  void GiveWay();
  void RunStackCheck();
  // "Put the touch on this screen": the map off the GUI thread, the stack check before and
  // after it, then the check again on the same sets.
  void MapToDisplayScreen();
  std::string DisplayScreenName() const;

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
  std::function<StackScan(const std::string&)> m_scan;
  std::function<MapOutcome(const std::string&)> m_map;
  std::function<void(const RecordDesktopMap&)> m_mapListener;
  std::optional<std::array<CoefficientSet, 4>> m_sets;  // those the check runs on
};

}  // namespace quorix
