// The procedures' changes written to the quorix.trace logging category, while it is switched on.
#pragma once

#include "app/dialog/procedure_trace.h"

namespace quorix {

class TraceLog final : public IProcedureTrace {
 public:
  // Whether the category is on: set the trace on the worker only then.
  static bool Wanted();
  void ProcedureChanged(const ProcedureTransition& transition) override;
};

}  // namespace quorix
