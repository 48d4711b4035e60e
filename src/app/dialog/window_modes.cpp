// The dialog's two window modes: the normal window and the full-screen target display.
#include "app/dialog/control_ids.h"
#include "app/dialog/dialog.h"
#include "app/texts/texts.h"

namespace quorix {

void Dialog::EnterFullScreen() {
  m_host.HideControl(IDC_CALIBRATE);
  m_host.WindowFullScreen();
  if (m_drawOffsetY > 0) {
    m_savedDrawOffsetY = m_drawOffsetY;
  }
  m_drawOffsetY = 0;
}

void Dialog::LeaveFullScreen() {
  m_host.ShowControl(IDC_CALIBRATE);
  // The touch output comes back on, unless the user had switched it off.
  if (m_touchOutputWanted && SendCommand(CMD_TOUCH_OUTPUT_ON)) {
    m_touchOutputOn = true;
    m_host.SetCaption(IDC_TOUCH_OUTPUT, Text(TextId::TouchOff, m_language));
  }
  m_host.WindowNormal();
  m_drawOffsetY = m_savedDrawOffsetY;
}

bool Dialog::TargetsShown() const {
  return m_ninePoint.View().state == NinePointState::Collecting || m_fineTune.Collecting();
}

void Dialog::RestoreTouchOutput() {
  if (m_touchOutputWanted && !m_touchOutputOn) {
    ToggleTouchOutput();
  }
}

void Dialog::ToggleTouchOutput() {
  if (m_touchOutputOn) {
    if (SendCommand(CMD_TOUCH_OUTPUT_OFF)) {
      m_host.Pause(100);
      m_touchOutputOn = false;
      m_host.SetCaption(IDC_TOUCH_OUTPUT, Text(TextId::TouchOn, m_language));
      m_host.EnableControl(IDC_DISPLAY_PARA);
    }
  } else {
    if (SendCommand(CMD_TOUCH_OUTPUT_ON)) {
      m_touchOutputOn = true;
      m_host.SetCaption(IDC_TOUCH_OUTPUT, Text(TextId::TouchOff, m_language));
      m_host.DisableControl(IDC_DISPLAY_PARA);
    }
  }
}

}  // namespace quorix
