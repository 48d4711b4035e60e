/*
 * Gives the words for the procedure that a cancel ended; None and values outside the enum both
 * reach the return after the switch and read "no procedure".
 */
#include "app/worker/cancel_job.h"

namespace quorix {

const char* RunningProcedureName(RunningProcedure procedure) {
  switch (procedure) {
    case RunningProcedure::NinePoint:
      return "the nine-point calibration";
    case RunningProcedure::FineTune:
      return "the twelve-point fine tune";
    case RunningProcedure::Shortcut:
      return "the teaching of the shortcut areas";
    case RunningProcedure::LedSetup:
      return "the LED parameter setup";
    case RunningProcedure::None:
      break;
  }
  return "no procedure";
}

}  // namespace quorix
