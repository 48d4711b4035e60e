// Building and writing output reports.
//
// The link's Write is synchronous: it returns once the report has been handed to the device (or
// refused), so no write is ever left pending and each report is built afresh.
#include "app/dialog/dialog.h"
#include "device/report_run.h"

namespace quorix {

bool Dialog::SendCommand(OutputCommand command) {
  std::lock_guard<std::mutex> lock(m_sendLock);
  OutputPayload payload{
      &m_quadCoef, &m_quadCoefReserved, &m_areaCoef, &m_areaCoefReserved, &g_panel, g_osMode};
  std::array<std::uint8_t, REPORT_SIZE> report{};
  BuildOutputReport(command.code, command.type, payload, report);
  const bool accepted = m_link.Write(report.data(), REPORT_SIZE);
  NoteSentReport(report, accepted);
  return accepted;
}

int Dialog::SendSequence(std::initializer_list<OutputCommand> commands) {
  return static_cast<int>(SendReportRun(
      commands.size(), [this](int ms) { m_host.Pause(ms); },
      [&](std::size_t k) { return SendCommand(commands.begin()[k]); }));
}

}  // namespace quorix
