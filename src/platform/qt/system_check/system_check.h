// The System check among the maintenance controls of --service: a button that runs the stack
// check (the same scan as `quorix-ctl check`) on a thread of its own, and a result line under
// it. With findings the line links to a box that gives each finding, where it is set and how to
// undo it; the box also opens when such a check ends. When the touches do not land on the
// panel's screen, the box offers to put them there ("Put the touch on this screen": the map of
// `quorix-ctl map --persist`), after which the check runs again by itself. The GUI thread never
// waits for the scan or the map.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>
#include <thread>

#include "app/texts/texts.h"
#include "platform/stack/stack_scan.h"
#include "platform/stack/touch_map_run.h"

class QLabel;
class QMessageBox;
class QPushButton;
class QWidget;

namespace quorix {

// The window's ids of the button and the line (clear of the command ids in app/control_ids.h).
inline constexpr int SYSTEM_CHECK_ID = 1068;
inline constexpr int SYSTEM_CHECK_LINE_ID = 1069;

class SystemCheck : public QObject {
  Q_OBJECT

 public:
  using Scan = std::function<StackScan()>;
  // Puts the touches on the named screen (MapTouches, kept across log-ins, unless replaced).
  using Map = std::function<MapOutcome(const std::string& screen)>;

  // The button and the line are children of `window`, hidden until the window shows them.
  explicit SystemCheck(QWidget& window);
  // Waits for a scan still running.
  ~SystemCheck() override;

  // What a check runs (ScanStack unless replaced, e.g. by a test).
  void SetScan(Scan scan) { m_scan = std::move(scan); }
  // The name of the panel's screen when a check starts (empty when not known): ScanStack checks
  // the desktop's mapping of the touches against it.
  void SetPanelScreenName(std::function<std::string()> name) { m_screenName = std::move(name); }
  void SetMap(Map map) { m_map = std::move(map); }
  // The texts in the language, the button right-aligned under `above` (the Sensor View button)
  // and the line under the button.
  void SetLanguage(Language language, const QRect& above);

  QPushButton* Button() const { return m_button; }
  QLabel* ResultLine() const { return m_line; }
  // The details box while it is open, or null.
  QMessageBox* Details() const;
  bool Running() const { return m_thread.joinable(); }

  // Runs the check as clicking the button does (nothing while one runs).
  void Run();
  // Puts the touches on the panel's screen as the details box's button does, then checks again
  // (nothing while a check or a map runs, or when the last check found nothing a map puts
  // right).
  void MapToPanelScreen();
  // The box's button, while the box is open and offers it; else null.
  QPushButton* MapButton() const;

 private:
  void Finish(const StackScan& scan);
  void MapFinished(const std::string& screen, const MapOutcome& outcome);
  bool MapWanted() const;
  void ShowResult();
  void ShowDetails();

  QWidget& m_window;
  QPushButton* m_button;
  QLabel* m_line;
  QPointer<QMessageBox> m_details;
  Scan m_scan;
  Map m_map;
  std::function<std::string()> m_screenName;
  QPointer<QPushButton> m_mapButton;
  // What the last map did (its screen and outcome), shown with the check that follows it.
  std::optional<std::pair<std::string, MapOutcome>> m_lastMap;
  std::thread m_thread;
  std::optional<StackScan> m_last;
  Language m_language = Language::English;
};

}  // namespace quorix
