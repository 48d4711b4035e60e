// quorix --restore FILE [--before] [--force]: the record is read and the question asked before
// the program starts. When another copy runs, it owns the panel and the restore is handed to it;
// otherwise this program's dialog worker sends the reports once it runs, and a message box tells
// how it went.
#pragma once

#include <memory>
#include <string>

#include "app/texts/texts.h"
#include "app/worker/restore_job.h"
#include "platform/qt/shell/launch_options.h"

namespace quorix {

struct RestoreStart {
  // The exit status when the program ends here: 2 the file is no record to restore, 1 not
  // restored (not confirmed, refused), 0 restored by the running copy. -1: go on starting.
  int exitStatus = -1;
  // Set when this program restores: post it to the worker once it runs.
  std::shared_ptr<RestoreJob> job;
};

// Does nothing (exitStatus -1, no job) without --restore. Its boxes speak `language` (0 English,
// 1 Simplified, 2 Traditional Chinese).
RestoreStart PrepareRestore(const LaunchOptions& options, const std::string& controlDirectory,
                            Language language);

}  // namespace quorix
