// Whether the tests run under continuous integration (CI=true), where a tool a test needs being
// missing is a failure rather than a reason to skip.
#pragma once

#include <cstdlib>
#include <string_view>

namespace quorix::test {

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace quorix::test
