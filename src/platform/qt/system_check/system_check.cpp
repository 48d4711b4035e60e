/*
 * Runs the system check, and the mapping of touches that can follow it, on a background thread and
 * shows the results in a line under a button and in a details box. One thread member serves both
 * jobs, and its being joinable is also the sign that work is under way: it stays so until the
 * queued result is handled on the GUI thread and joins it. A check goes from Run to Finish; a
 * mapping goes through MapFinished into a new Run. The background work uses copies of the
 * callables and the screen name, so the results are stored and shown on the GUI thread.
 */
#include "platform/qt/system_check/system_check.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/qt/system_check/system_check_texts.h"

namespace quorix {
namespace {

// Room between the button and what is above and below it, and the width of the line.
constexpr int GAP = 6;
constexpr int LINE_WIDTH = 110;
constexpr int LINE_HEIGHT = 80;

}  // namespace

SystemCheck::SystemCheck(QWidget& window)
    : QObject(&window),
      m_window(window),
      m_button(new QPushButton(&window)),
      m_line(new QLabel(&window)) {
  m_button->hide();
  m_line->hide();
  m_line->setWordWrap(true);
  m_line->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // Rich text lets the line hold links and a line break, so plain texts put into it have to be
  // escaped first.
  m_line->setTextFormat(Qt::RichText);
  m_line->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(m_button, &QPushButton::clicked, this, [this] { Run(); });
  connect(m_line, &QLabel::linkActivated, this, [this] { ShowDetails(); });
}

// Waits for work still under way, because destroying a joinable std::thread ends the program.
SystemCheck::~SystemCheck() {
  if (m_thread.joinable()) {
    m_thread.join();
  }
}

void SystemCheck::SetLanguage(Language language, const QRect& above) {
  m_language = language;
  m_button->setText(SystemCheckTextFor(SystemCheckText::Button, language));
  // The button keeps the right edge of `above` and grows to the left when its text needs more
  // room. QRect::right() is x + width - 1, hence the + 1: with `above` at x 100 and 80 wide, a 120
  // wide button starts at 179 + 1 - 120 = 60 and also ends at 180.
  const int width = std::max(above.width(), m_button->sizeHint().width());
  m_button->setGeometry(above.right() + 1 - width, above.bottom() + 1 + GAP, width, above.height());
  m_line->setGeometry(above.right() + 1 - LINE_WIDTH, m_button->geometry().bottom() + 1 + GAP,
                      LINE_WIDTH, LINE_HEIGHT);
  ShowResult();
  // An open box implies a stored scan, since ShowDetails creates it only when there is one; m_last
  // can be read here without a test.
  if (m_details != nullptr) {
    m_details->setWindowTitle(SystemCheckTextFor(SystemCheckText::DetailsTitle, language));
    m_details->setText(SystemCheckDetails(*m_last, language));
  }
}

QMessageBox* SystemCheck::Details() const {
  return m_details;
}

void SystemCheck::Run() {
  // Work is still under way; assigning to a joinable std::thread would end the program.
  if (m_thread.joinable()) {
    return;
  }
  m_button->setEnabled(false);
  // The name is asked for here, on the calling thread, and handed to the new one as a copy.
  const std::string screen = m_screenName ? m_screenName() : std::string();
  m_thread = std::thread([this, scan = m_scan, screen] {
    StackScan result = scan ? scan() : ScanStack(screen);
    // Delivered on the GUI thread; dropped when this object is gone by then.
    QMetaObject::invokeMethod(
        this, [this, result = std::move(result)] { Finish(result); }, Qt::QueuedConnection);
  });
  ShowResult();
}

bool SystemCheck::MapWanted() const {
  if (!m_last) {
    return false;
  }
  return std::any_of(m_last->findings.begin(), m_last->findings.end(),
                     [](const StackFinding& f) { return f.mapFixes; });
}

QPushButton* SystemCheck::MapButton() const {
  return m_details != nullptr ? m_mapButton.data() : nullptr;
}

// Needs a finished check with a finding that mapping fixes, and takes the panel's screen from that
// check.
void SystemCheck::MapToPanelScreen() {
  if (m_thread.joinable() || !MapWanted()) {
    return;
  }
  m_button->setEnabled(false);
  const std::string screen = m_last->desktop.panelScreen;
  Map map = m_map;
  if (!map) {
    // The entry that maps again at log-in runs quorix-ctl beside this program when it is there.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/quorix-ctl");
    const std::string ctl = QFileInfo(beside).isExecutable() ? beside.toStdString() : "quorix-ctl";
    map = [ctl](const std::string& name) { return MapTouches({name, true, ctl}); };
  }
  m_thread = std::thread([this, map, screen] {
    MapOutcome outcome = map(screen);
    QMetaObject::invokeMethod(
        this,
        [this, screen, outcome = std::move(outcome)] {
          // Joined before MapFinished, whose Run would otherwise see a joinable thread and return
          // without checking.
          m_thread.join();
          MapFinished(screen, outcome);
        },
        Qt::QueuedConnection);
  });
  ShowResult();
}

void SystemCheck::MapFinished(const std::string& screen, const MapOutcome& outcome) {
  m_lastMap = std::make_pair(screen, outcome);
  // The check runs again by itself: what it finds now is the map's outcome.
  Run();
}

void SystemCheck::Finish(const StackScan& scan) {
  // Has to come before ShowResult, which shows the running text for as long as the thread is
  // joinable.
  m_thread.join();  // it has handed over its result
  m_last = scan;
  m_button->setEnabled(true);
  ShowResult();
  if (!scan.findings.empty()) {
    ShowDetails();
  }
}

// Running work comes first, then the last result, then the idle text. After a mapping, its outcome
// stands above the result of the check.
void SystemCheck::ShowResult() {
  if (m_thread.joinable()) {
    m_line->setText(SystemCheckTextFor(SystemCheckText::Running, m_language).toHtmlEscaped());
  } else if (m_last) {
    QString text = SystemCheckResultLine(*m_last, m_language);
    if (m_lastMap) {
      text = SystemCheckMapLine(m_lastMap->first, m_lastMap->second, m_language) +
             QStringLiteral("<br>") + text;
    }
    m_line->setText(text);
  } else {
    m_line->setText(SystemCheckTextFor(SystemCheckText::Idle, m_language).toHtmlEscaped());
  }
}

void SystemCheck::ShowDetails() {
  if (!m_last || m_last->findings.empty()) {
    return;
  }
  if (m_details == nullptr) {
    // The box deletes itself when closed, so a later call may have to build a new one; while it is
    // open, it is reused with new text.
    auto* box =
        new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::Ok, &m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details = box;
  }
  m_details->setWindowTitle(SystemCheckTextFor(SystemCheckText::DetailsTitle, m_language));
  m_details->setText(SystemCheckDetails(*m_last, m_language));
  // The button follows the latest scan: added when a finding can be fixed by mapping, taken away
  // when none can.
  if (MapWanted() && m_mapButton == nullptr) {
    m_mapButton = m_details->addButton(SystemCheckTextFor(SystemCheckText::MapButton, m_language),
                                       QMessageBox::ActionRole);
    connect(m_mapButton, &QPushButton::clicked, this, [this] { MapToPanelScreen(); });
  } else if (!MapWanted() && m_mapButton != nullptr) {
    m_details->removeButton(m_mapButton);
    // removeButton does not delete the button, so that is done here, once control is back in the
    // event loop.
    m_mapButton->deleteLater();
  }
  m_details->show();
  m_details->raise();
}

}  // namespace quorix
