// Building and writing output reports.
//
// The link's Write is synchronous: it returns once the report has been handed to the device (or
// refused), so no write is ever left pending and the next report may reuse the buffer at once.
// g_writePending is therefore 1 only while a write is in progress.
#include "app/quorix_dlg.h"

namespace quorix {

int CQuorixDlg::SendCommand(std::uint8_t code, std::uint8_t type) {
  std::lock_guard<std::mutex> lock(m_sendLock);
  g_outputReport.fill(0);
  OutputPayload payload{
      &m_quadCoef, &m_quadCoefReserved, &m_areaCoef, &m_areaCoefReserved, &g_panel, g_osMode};
  std::array<std::uint8_t, REPORT_SIZE> report{};
  BuildOutputReport(code, type, payload, report);
  std::copy(report.begin(), report.end(), g_outputReport.begin());
  g_writePending = 1;
  const bool accepted = m_link.Write(g_outputReport.data(), REPORT_SIZE);
  g_writePending = 0;
  return accepted ? 1 : 0;
}

int CQuorixDlg::SendSequence(std::initializer_list<OutputCommand> commands) {
  int accepted = 0;
  for (const OutputCommand& command : commands) {
    m_host.Pause(100);
    if (!SendCommand(command)) {
      break;
    }
    ++accepted;
  }
  return accepted;
}

}  // namespace quorix
