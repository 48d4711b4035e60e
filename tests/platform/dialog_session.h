// One running dialog as the program wires it (host, worker, window) on a link of the tests' own,
// and a helper that answers the boxes the worker opens.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

#include "app/dialog/control_ids.h"
#include "app/worker/dialog_worker.h"
#include "platform/qt/window/about_box.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/qt_dialog_host.h"
#include "platform/watched_link.h"
#include "qt_test_application.h"
#include "sim/virtual_link.h"

namespace quorix::test_support {

// How a session starts, beyond its link.
struct SessionOptions {
  bool automatic = true;  // questions answered yes, messages written to standard error
  sim::VirtualPanelLink* virtualPanel = nullptr;
  Language language = Language::English;
  bool service = false;  // --service
};

// One running dialog: host, worker and window as the program wires them, the link watched for
// the status line as the program watches the panel's.
struct Session {
  Session(IHidLink& link, bool automatic, sim::VirtualPanelLink* virtualPanel = nullptr)
      : Session(link, SessionOptions{automatic, virtualPanel}) {}
  Session(IHidLink& link, const SessionOptions& options)
      : host(options.language),
        watched(link, options.virtualPanel != nullptr),
        worker(watched, host),
        window(worker, options.virtualPanel) {
    if (options.automatic) {
      host.AnswerAutomatically(true);
    }
    host.AttachWindow(&window);
    window.SetLanguage(host.Language());
    if (options.virtualPanel != nullptr) {
      window.SetConnectionStatus(LinkState::Virtual, QString());
    }
    watched.SetListener(window.LinkListener());
    if (options.service) {
      window.EnableServiceMode();
    }
    QObject::connect(&window, &MainWindow::Closed, [this] { closed = true; });
    worker.Start();
    window.show();
    // Start-up shows the Calibrate button last.
    EXPECT_TRUE(WaitUntil(
        [this] { return window.IsInitialised() && !window.Control(IDC_CALIBRATE)->isHidden(); }));
  }
  ~Session() {
    if (!closed) {
      window.close();
      EXPECT_TRUE(WaitUntil([this] { return closed; }));
    }
  }
  bool Visible(int id) const { return !window.Control(id)->isHidden(); }
  QString Caption(int id) const {
    return static_cast<QAbstractButton*>(window.Control(id))->text();
  }
  // Runs a command and waits until the worker has handled it and its window operations are done.
  void Run(int id) {
    const std::uint64_t before = worker.EventsHandled();
    window.RunCommand(id);
    EXPECT_TRUE(WaitUntil([&] { return worker.EventsHandled() > before; }));
    QCoreApplication::processEvents();
  }

  QtDialogHost host;
  WatchedLink watched;
  DialogWorker worker;
  MainWindow window;
  bool closed = false;
};

// Answers the boxes that the worker opens, in order, and notes what they said.
class BoxAnswerer {
 public:
  struct Seen {
    QString title;
    QString text;
  };
  BoxAnswerer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(5);
  }
  // The next message box is closed with `button`; an About box is always accepted.
  void Answer(QMessageBox::StandardButton button) { m_answers.push_back(button); }
  void CloseWindowAtNextBox(MainWindow* window) { m_closeInstead = window; }
  const std::vector<Seen>& Boxes() const { return m_seen; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == m_handled) {
      return;
    }
    m_handled = modal;
    if (m_closeInstead != nullptr) {
      m_closeInstead->close();
      return;
    }
    if (auto* about = qobject_cast<AboutBox*>(modal)) {
      m_seen.push_back({about->windowTitle(), about->VersionText() + "|" + about->NoticeText()});
      about->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      m_seen.push_back({box->windowTitle(), box->text()});
      const auto button = m_answers.empty() ? QMessageBox::Ok : m_answers.front();
      if (!m_answers.empty()) {
        m_answers.pop_front();
      }
      box->button(button)->click();
    }
  }

  QTimer m_timer;
  QPointer<QWidget> m_handled;  // a later box may reuse the address of a closed one
  std::deque<QMessageBox::StandardButton> m_answers;
  std::vector<Seen> m_seen;
  MainWindow* m_closeInstead = nullptr;
};

}  // namespace quorix::test_support
