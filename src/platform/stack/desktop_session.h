// Which desktop this session runs (stack/desktop_session.h), from the process's environment.
#pragma once

#include "stack/desktop_session.h"

namespace quorix {

SessionEnvironment CurrentSessionEnvironment();
DesktopSession CurrentDesktopSession();

}  // namespace quorix
