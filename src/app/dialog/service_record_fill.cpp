// The service record of each procedure that stores something in the panel: the reports it sent,
// what they put back, and the data they came from.
#include <algorithm>

#include "app/quorix_dlg.h"
#include "app/record_texts.h"
#include "calibration/quadrant_solve.h"

namespace quorix {
namespace {

// A record never grows past this many reports (a procedure sends a handful).
constexpr std::size_t RECORD_REPORTS_MAX = 256;

std::vector<NamedValue> ParameterValues(const PanelParameters& p) {
  std::vector<NamedValue> values = {{"ledBase_L", p.ledBase_L},
                                    {"ledBase_R", p.ledBase_R},
                                    {"L_end", p.L_end},
                                    {"L_start", p.L_start},
                                    {"R_end", p.R_end},
                                    {"R_start", p.R_start},
                                    {"Lprime", p.Lprime},
                                    {"L1", p.L1},
                                    {"H1", p.H1},
                                    {"Hprime", p.Hprime},
                                    {"Nled_L", p.Nled_L},
                                    {"Nled_R", p.Nled_R},
                                    {"refPixel_L", p.refPixel_L},
                                    {"refPixel_R", p.refPixel_R}};
  for (std::size_t i = 0; i < p.deviceWords.size(); ++i) {
    values.push_back({"deviceWord" + std::to_string(i), p.deviceWords[i]});
  }
  return values;
}

std::vector<RecordPoint> Points(const Point* points, std::size_t count) {
  std::vector<RecordPoint> out;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back({static_cast<double>(points[i].x), static_cast<double>(points[i].y)});
  }
  return out;
}

std::vector<RecordPoint> Points(const FineTuneTargets& targets) {
  std::vector<RecordPoint> out;
  for (const auto& t : targets) {
    out.push_back({t[0], t[1]});
  }
  return out;
}

bool IsStore(const OutputBytes& report) {
  return report[1] == COMMAND_STORE;
}

}  // namespace

void CQuorixDlg::StartRecord() {
  std::lock_guard<std::mutex> lock(m_sendLock);
  m_recordReports.clear();
  m_recordPanelBefore = g_panel;
}

void CQuorixDlg::NoteSentReport(const std::array<std::uint8_t, REPORT_SIZE>& report,
                                bool accepted) {
  if (m_recordSink != nullptr && m_recordReports.size() < RECORD_REPORTS_MAX) {
    m_recordReports.push_back({report, accepted});
  }
}

RecordPanel CQuorixDlg::RecordedPanel() const {
  return {g_deviceInfo.path,          g_deviceInfo.vendorId, g_deviceInfo.productId,
          g_deviceInfo.versionNumber, g_deviceInfo.serial,   g_deviceInfo.manufacturer,
          g_deviceInfo.product};
}

void CQuorixDlg::KeepRestoreRecord(const RestorePlan& plan, const RestoreOutcome& outcome) {
  if (m_recordSink == nullptr || outcome.sent.empty()) {
    return;
  }
  ServiceRecord record = RestoreServiceRecord(plan, outcome, RecordedPanel());
  std::string error;
  if (!m_recordSink->KeepRecord(record, error)) {
    m_host.Message(MessageIcon::Error, FormatRecordFailure(m_language, error));
  }
}

void CQuorixDlg::KeepRecord(RecordProcedure procedure) {
  if (m_recordSink == nullptr) {
    return;
  }
  ServiceRecord record;
  {
    std::lock_guard<std::mutex> lock(m_sendLock);
    record.reports.swap(m_recordReports);
  }
  if (std::none_of(record.reports.begin(), record.reports.end(),
                   [](const SentReport& s) { return IsStore(s.bytes); })) {
    return;
  }
  record.procedure = procedure;
  record.panel = RecordedPanel();
  std::vector<OutputBytes> before;
  const OutputPayload earlier{nullptr, nullptr, nullptr, nullptr, &m_recordPanelBefore, g_osMode};
  for (const SentReport& sent : record.reports) {
    if (!IsStore(sent.bytes) || !sent.accepted) {
      continue;
    }
    record.restoreReports.push_back(sent.bytes);
    if (sent.bytes[2] == STORE_OS_MODE) {
      record.systemMode = sent.bytes[6];
    }
    OutputBytes undo{};
    BuildOutputReport(COMMAND_STORE, sent.bytes[2], earlier, undo);
    before.push_back(undo);
  }
  switch (procedure) {
    case RecordProcedure::NinePoint:
      record.targets = Points(g_calibrationTargets.data(), NINE_POINTS);
      record.measured = Points(m_ninePoint.measured.data(), NINE_POINTS);
      record.coefficients = m_quadCoef;
      break;
    case RecordProcedure::FineTune:
      record.targets = Points(g_fineTuneTargets);
      record.measured = Points(m_fineTune.points.data(), m_fineTune.points.size());
      [[fallthrough]];
    case RecordProcedure::LedSetup:
      record.parametersBefore = ParameterValues(m_recordPanelBefore);
      record.parametersAfter = ParameterValues(g_panel);
      record.restoreBeforeReports = before;
      break;
    case RecordProcedure::ShortcutAreas:
    case RecordProcedure::ClearShortcut: {
      const bool cleared = procedure == RecordProcedure::ClearShortcut;
      const std::size_t areas = cleared || m_shortcut.corners == 8 ? 2 : 1;
      record.areas.emplace();
      for (std::size_t a = 0; a < areas; ++a) {
        record.areas->push_back({m_areaCoef[a], cleared
                                                    ? std::vector<RecordPoint>{}
                                                    : Points(m_shortcut.points.data() + 4 * a, 4)});
      }
      break;
    }
    case RecordProcedure::Restore:
      break;
  }
  std::string error;
  if (!m_recordSink->KeepRecord(record, error)) {
    m_host.Message(MessageIcon::Error, FormatRecordFailure(m_language, error));
  }
}

}  // namespace quorix
