// quorix-ctl restore RECORD.json [--before] [--force] [--yes] [--site NAME] [--technician NAME]:
// puts back into the panel what a service record says was stored. The restore's own record names
// the site and technician given here when the panel is opened here; when Quorix runs, it sends
// the reports and its record names those of its window.
#pragma once

namespace quorix {

// Runs the restore for the arguments after "restore". Exit status: 0 restored, 1 not restored
// (not confirmed, no panel, another panel without --force, refused by the panel or by Quorix),
// 2 the file is no record to restore or the arguments are wrong.
int RunRestore(int argc, char** argv);

}  // namespace quorix
