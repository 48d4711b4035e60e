// `quorix-ctl records`: the service records of this user, newest first.
#pragma once

namespace quorix {

// Prints one line per record (time, procedure, panel serial, pass/fail, path) and, on standard
// error, each file of the directory that is no record. Returns 0 (also when there are none).
int RunRecordList();

}  // namespace quorix
