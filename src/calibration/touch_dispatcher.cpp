// The per-frame engine of the guided procedures: triangulate, record, release, finish.
#include "app/quorix_dlg.h"
#include "app/texts.h"
#include "base/int32_math.h"
#include "calibration/mapping.h"

namespace quorix {
namespace {

// Corners of each quadrant set: top-left, top-right, bottom-right, bottom-left target indexes.
constexpr int kQuadCorners[4][4] = {{0, 1, 4, 5}, {1, 2, 3, 4}, {5, 4, 7, 6}, {4, 3, 8, 7}};

// The comparisons are strict, so equal coordinates in a compared pair fail. Mirrored or rotated
// corners can still give a solvable system, which the singularity check in ComputeMapping would
// let through.
bool CornersOrdered(const Point& tl, const Point& tr, const Point& br, const Point& bl) {
  return tr.x > tl.x && br.x > tl.x && tr.x > bl.x && br.x > bl.x && br.y > tl.y && bl.y > tl.y &&
         br.y > tr.y && bl.y > tr.y;
}

// For example, 100 on a screen 1280 wide gives 100 * 1919 / 1280 = 149.9, cut to 149.
std::int32_t ScaleToReference(std::int32_t v, std::int32_t max, std::int32_t screen) {
  return TruncToInt32(static_cast<double>(v) * (static_cast<double>(max) / screen));
}

}  // namespace

int CQuorixDlg::Triangulate(ShadowList& left, ShadowList& right, TouchPoints& touch) {
  return quorix::Triangulate(g_triangulation, g_panel, left, right, touch);
}

// One touch counts toward the hold or records, no touch moves a recorded target on, and two or
// more touches do neither.
void CQuorixDlg::HandleTouchFrame() {
  ShadowList tracedLeft;
  ShadowList tracedRight;
  // Copied before Triangulate, which takes the lists by non-const reference, so the trace gets
  // them as they came in.
  if (m_trace != nullptr) {
    tracedLeft = m_shadowLeft;
    tracedRight = m_shadowRight;
  }
  m_touch = TouchPoints{};
  m_touchCount = Triangulate(m_shadowLeft, m_shadowRight, m_touch);
  // A coordinate of 0 is moved to 1 because the ready test below takes 0 as no position; a touch
  // on that edge would otherwise never be recorded.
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
        // The guard keeps an index of -1 from writing outside the array.
        if (i >= 0 && i < 9) {
          g_measuredPoints[i] = p;
        }
        // Stays set until SelectProcedure clears it, so the next frame without touch advances. A
        // finger left down is recorded again into the same entry after another full hold.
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
          // The point is kept together with the shadow lists it came from, as they stand after
          // Triangulate.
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
    // Index 8 is excluded because NinePointStep treats it as a restart: lifting the finger from
    // the last target would begin a new run.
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
    // The last capture is excluded for the same reason: FineTuneStep restarts from index 11.
    if (m_fineTuneActive && m_pointTaken && m_fineTuneIndex != FINE_TUNE_CAPTURES - 1) {
      FineTuneStep();
    }
  }

  if (m_trace != nullptr) {
    m_trace->TouchFrameHandled(tracedLeft, tracedRight, m_touchCount, m_touch);
  }
}

// Solves all four quadrants from the recorded touches and sends the result only if each one
// succeeded. A failed run can still have replaced some sets in m_quadCoef.
void CQuorixDlg::FinishNinePointRun() {
  for (std::size_t k = 0; k < g_calibrationTargets.size(); ++k) {
    g_referenceTargets[k].x =
        ScaleToReference(g_calibrationTargets[k].x, REFERENCE_MAX_X, m_screenWidth);
    g_referenceTargets[k].y =
        ScaleToReference(g_calibrationTargets[k].y, REFERENCE_MAX_Y, m_screenHeight);
  }
  bool failed = false;
  for (int set = 0; set < 4; ++set) {
    Point source[4];
    Point destination[4];
    for (int c = 0; c < 4; ++c) {
      source[c] = g_measuredPoints[kQuadCorners[set][c]];
      destination[c] = g_referenceTargets[kQuadCorners[set][c]];
    }
    if (!CornersOrdered(source[0], source[1], source[2], source[3])) {
      failed = true;
      continue;
    }
    // A singular system leaves the set as it was; the run then fails instead of sending it.
    if (ComputeMapping(destination, source, m_quadCoef[set]) != MAPPING_SOLVED) {
      failed = true;
    }
  }
  m_ninePointRunning = 0;
  m_ninePointCollecting = 0;
  // Must follow the scaling above, because it reads the screen size again and overwrites the
  // targets the run was made with.
  LayoutCalibrationTargets();

  if (!failed) {
    bool sent = false;
    m_host.Pause(100);
    // Each command goes out only after the one before it was accepted, so a single refusal leaves
    // sent false and skips the rest.
    if (SendCommand(0xF0, 0x00)) {
      m_host.Pause(100);
      if (SendCommand(0xF0, 0x01)) {
        m_host.Pause(100);
        if (SendCommand(0xF0, 0x10)) {
          m_host.Pause(100);
          sent = true;
        }
      }
    }
    if (sent) {
      m_host.Message(MessageIcon::Information,
                     Text(g_osMode == 1 ? TextId::CalDoneWin7 : TextId::CalDoneXp, m_language));
    } else {
      // The mapping did not reach the panel: say so rather than report success.
      m_host.Message(MessageIcon::Error, Text(TextId::CommFail, m_language));
    }
    // Runs whether or not the commands got through; it is the counterpart of NoteTouchOutputOff at
    // the start of the run.
    if (m_touchOutputOn == 0) {
      ToggleTouchOutput();
    }
  } else {
    m_host.Message(MessageIcon::Error, Text(TextId::CalFailed, m_language));
  }
  LeaveFullScreen();
  m_host.RequestRepaint();
}

}  // namespace quorix
