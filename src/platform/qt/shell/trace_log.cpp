/*
 * Writes each procedure change it is given as one debug message to the trace category.
 */
#include "platform/qt/shell/trace_log.h"

#include "platform/qt/common/log_categories.h"

namespace quorix {

bool TraceLog::Wanted() {
  return lcTrace().isDebugEnabled();
}

void TraceLog::ProcedureChanged(const ProcedureTransition& transition) {
  // noquote keeps QDebug from putting quotation marks around the text.
  qCDebug(lcTrace).noquote() << QString::fromStdString(Describe(transition));
}

}  // namespace quorix
