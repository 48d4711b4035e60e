// quorix-ctl restore RECORD.json [--before] [--force] [--yes]: puts back into the panel what a
// service record says was stored.
#pragma once

namespace quorix {

// Runs the restore for the arguments after "restore". Exit status: 0 restored, 1 not restored
// (not confirmed, no panel, another panel without --force, refused by the panel or by Quorix),
// 2 the file is no record to restore or the arguments are wrong.
int RunRestore(int argc, char** argv);

}  // namespace quorix
