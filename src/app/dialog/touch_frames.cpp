// The per-frame engine of the guided procedures: triangulate, record, release, finish.
#include "app/quorix_dlg.h"

namespace quorix {
int CQuorixDlg::Triangulate(ShadowList& left, ShadowList& right, TouchPoints& touch) {
  return quorix::Triangulate(g_triangulation, g_panel, left, right, touch);
}

void CQuorixDlg::HandleTouchFrame() {
  ShadowList tracedLeft;
  ShadowList tracedRight;
  if (m_trace != nullptr) {
    tracedLeft = m_shadowLeft;
    tracedRight = m_shadowRight;
  }
  m_touch = TouchPoints{};
  m_touchCount = Triangulate(m_shadowLeft, m_shadowRight, m_touch);
  if (m_touchCount > 0) {
    if (m_touch.x1 == 0)
      m_touch.x1 = 1;
    if (m_touch.y1 == 0)
      m_touch.y1 = 1;
  }
  if (m_touchCount > 1) {
    if (m_touch.x2 == 0)
      m_touch.x2 = 1;
    if (m_touch.y2 == 0)
      m_touch.y2 = 1;
  }
  const Point p{m_touch.x1, m_touch.y1};

  if (m_touchCount == 1) {
    const bool ready = m_holdFrames >= RECORD_HOLD_FRAMES && p.x != 0 && p.y != 0;
    if (m_ninePointCollecting) {
      if (ready) {
        const std::int32_t i = m_pointIndex;
        if (i >= 0 && i < 9) {
          g_measuredPoints[i] = p;
        }
        m_pointTaken = 1;
        m_host.RequestRepaint();
        if (i == 8) {
          FinishNinePointRun();
        }
        m_holdFrames = 0;
      } else {
        ++m_holdFrames;
      }
    }
    if (m_shortcutActive) {
      if (ready) {
        RecordShortcutCorner(p);
        m_holdFrames = 0;
      } else {
        ++m_holdFrames;
      }
    }
    if (m_fineTuneActive) {
      if (ready) {
        const std::int32_t i = m_fineTuneIndex;
        if (i >= 0 && i < FINE_TUNE_CAPTURES) {
          g_fineTunePoints[i] = p;
          g_fineTuneShadowLeft[i] = m_shadowLeft;
          g_fineTuneShadowRight[i] = m_shadowRight;
        }
        m_pointTaken = 1;
        m_host.RequestRepaint();
        if (i == FINE_TUNE_CAPTURES - 1) {
          FinishFineTune();
        }
        m_holdFrames = 0;
      } else {
        ++m_holdFrames;
      }
    }
  } else if (m_touchCount == 0) {
    if (m_ninePointRunning && m_pointTaken && m_pointIndex != 8) {
      NinePointStep();
    }
    if (m_shortcutActive && m_pointTaken && m_shortcutIndex != m_shortcutCorners - 1) {
      if (m_shortcutCorners == 4) {
        ShortcutStep4();
      } else {
        ShortcutStep8();
      }
    }
    if (m_fineTuneActive && m_pointTaken && m_fineTuneIndex != FINE_TUNE_CAPTURES - 1) {
      FineTuneStep();
    }
  }

  if (m_trace != nullptr) {
    m_trace->TouchFrameHandled(tracedLeft, tracedRight, m_touchCount, m_touch);
  }
}

}  // namespace quorix
