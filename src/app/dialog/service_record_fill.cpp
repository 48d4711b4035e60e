// The service record of each procedure that stores something in the panel: the reports it sent,
// what they put back, and the data they came from.
#include <algorithm>

#include "app/dialog/dialog.h"
#include "app/texts/record_texts.h"
#include "base/int32_math.h"
#include "calibration/quadrant_solve.h"
#include "records/record_parameters.h"

namespace quorix {
namespace {

// A record never grows past this many reports (a procedure sends a handful).
constexpr std::size_t RECORD_REPORTS_MAX = 256;

// The parameters the panel held when the procedure started, as far as they are known: what it
// reported of itself, with each reference pixel derived as the panel derives its offset from it
// (base + offset), and the LED bases and the geometry file's values the program computes with
// (the panel does not report those). Without a report of the panel since it was opened, what it
// reports is not known.
std::vector<NamedValue> KnownBefore(const PanelParameters& host, bool reported) {
  PanelParameters p = host;
  p.refPixel_L = WrapAdd(p.ledBase_L, p.Nled_L);
  p.refPixel_R = WrapAdd(p.ledBase_R, p.Nled_R);
  std::vector<NamedValue> values = ParameterValues(p);
  if (!reported) {
    for (NamedValue& v : values) {
      if (v.name != "ledBase_L" && v.name != "ledBase_R" && v.name != "Lprime" &&
          v.name != "Hprime") {
        v.value.reset();
      }
    }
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
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const auto shown = ShownFineTuneTarget(targets, i);
    out.push_back({shown[0], shown[1]});
  }
  return out;
}

bool IsStore(const OutputBytes& report) {
  return report[1] == COMMAND_STORE;
}

// The reports that put back the parameters before the procedure: each parameter store it made,
// built from the values before it. None when a value one of them needs is not known.
std::optional<std::vector<OutputBytes>> BeforeReports(const ServiceRecord& record) {
  PanelParameters before;
  for (const NamedValue& v : *record.parametersBefore) {
    std::int32_t* field = ParameterField(before, v.name);
    if (field != nullptr && v.value) {
      *field = static_cast<std::int32_t>(*v.value);
    }
  }
  const OutputPayload earlier{nullptr, nullptr, nullptr, nullptr, &before, 0};
  std::vector<OutputBytes> reports;
  for (const OutputBytes& stored : record.restoreReports) {
    for (const std::string_view name : ParametersOfStore(stored[2])) {
      const auto known =
          std::find_if(record.parametersBefore->begin(), record.parametersBefore->end(),
                       [&](const NamedValue& v) { return v.name == name && v.value.has_value(); });
      if (known == record.parametersBefore->end()) {
        return std::nullopt;
      }
    }
    OutputBytes undo{};
    BuildOutputReport(COMMAND_STORE, stored[2], earlier, undo);
    reports.push_back(undo);
  }
  return reports;
}

}  // namespace

void Dialog::StartRecord() {
  std::lock_guard<std::mutex> lock(m_sendLock);
  m_recordReports.clear();
  m_recordPanelBefore = g_panel;
  m_recordPanelReported = m_panelReported;
}

void Dialog::NotePanelReport() {
  m_panelReported = true;
  std::lock_guard<std::mutex> lock(m_sendLock);
  if (std::any_of(m_recordReports.begin(), m_recordReports.end(),
                  [](const SentReport& s) { return IsStore(s.bytes); })) {
    return;
  }
  // Until the procedure's first store, what the panel reports is still what it held before.
  PanelParameters& before = m_recordPanelBefore;
  before.L_end = g_panel.L_end;
  before.L_start = g_panel.L_start;
  before.R_end = g_panel.R_end;
  before.R_start = g_panel.R_start;
  before.L1 = g_panel.L1;
  before.H1 = g_panel.H1;
  before.Nled_L = g_panel.Nled_L;
  before.Nled_R = g_panel.Nled_R;
  before.deviceWords = g_panel.deviceWords;
  m_recordPanelReported = true;
}

void Dialog::NoteSentReport(const std::array<std::uint8_t, REPORT_SIZE>& report, bool accepted) {
  if (m_recordSink != nullptr && m_recordReports.size() < RECORD_REPORTS_MAX) {
    m_recordReports.push_back({report, accepted});
  }
}

RecordPanel Dialog::RecordedPanel() const {
  return {g_deviceInfo.path,          g_deviceInfo.vendorId, g_deviceInfo.productId,
          g_deviceInfo.versionNumber, g_deviceInfo.serial,   g_deviceInfo.manufacturer,
          g_deviceInfo.product};
}

void Dialog::KeepRestoreRecord(const RestorePlan& plan, const RestoreOutcome& outcome) {
  if (m_recordSink == nullptr || outcome.sent.empty()) {
    return;
  }
  ServiceRecord record = RestoreServiceRecord(plan, outcome, RecordedPanel());
  std::string error;
  if (!m_recordSink->KeepRecord(record, error)) {
    m_host.Message(MessageIcon::Error, FormatRecordFailure(m_language, error));
  }
}

void Dialog::KeepRecord(RecordProcedure procedure) {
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
  record.outcome = OutcomeOfReports(record.reports);
  for (const SentReport& sent : record.reports) {
    if (!IsStore(sent.bytes) || !sent.accepted) {
      continue;
    }
    record.restoreReports.push_back(sent.bytes);
    if (sent.bytes[2] == STORE_OS_MODE) {
      record.systemMode = sent.bytes[6];
    }
  }
  switch (procedure) {
    case RecordProcedure::NinePoint:
      record.targets = Points(g_calibrationTargets.data(), NINE_POINTS);
      record.measured = Points(m_ninePoint.View().measured.data(), NINE_POINTS);
      record.coefficients = m_quadCoef;
      break;
    case RecordProcedure::FineTune:
      record.targets = Points(g_fineTuneTargets);
      record.measured = Points(m_fineTune.View().points.data(), m_fineTune.View().points.size());
      [[fallthrough]];
    case RecordProcedure::LedSetup:
      record.parametersBefore = KnownBefore(m_recordPanelBefore, m_recordPanelReported);
      record.parametersAfter = ParameterValues(g_panel);
      record.restoreBeforeReports = BeforeReports(record);
      break;
    case RecordProcedure::ShortcutAreas:
    case RecordProcedure::ClearShortcut: {
      const bool cleared = procedure == RecordProcedure::ClearShortcut;
      const ShortcutRun& shortcut = m_shortcut.View();
      const std::size_t areas = cleared || shortcut.corners == 8 ? 2 : 1;
      record.areas.emplace();
      for (std::size_t a = 0; a < areas; ++a) {
        record.areas->push_back({m_areaCoef[a], cleared
                                                    ? std::vector<RecordPoint>{}
                                                    : Points(shortcut.points.data() + 4 * a, 4)});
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
