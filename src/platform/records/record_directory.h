// The directory of the service records: $XDG_DATA_HOME/quorix/records, or
// ~/.local/share/quorix/records when XDG_DATA_HOME is unset or empty.
#pragma once

#include <string>

namespace quorix {

// The directory from the environment; "" when neither XDG_DATA_HOME nor HOME is set.
std::string RecordDirectory();

// Makes directory and its missing parents, each new one with mode 0700. False with the reason in
// error when it is not a writable directory afterwards.
bool EnsureDirectory(const std::string& directory, std::string& error);

}  // namespace quorix
