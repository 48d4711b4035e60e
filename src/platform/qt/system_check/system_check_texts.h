// What the System check of --service says, in the dialog's three languages (0 English,
// 1 Simplified Chinese, 2 Traditional Chinese; any other value reads as English). The findings'
// own details stay as the stack check gives them.
#pragma once

#include <QString>

#include "app/texts/texts.h"
#include "platform/stack/stack_scan.h"
#include "platform/stack/touch_map_run.h"

namespace quorix {

enum class SystemCheckText { Button, Idle, Running, DetailsTitle, MapButton };

QString SystemCheckTextFor(SystemCheckText which, Language language);
// The result line: nothing found, no panel, or how many findings with a link ("details") to
// the details.
QString SystemCheckResultLine(const StackScan& scan, Language language);
// What the map did, for the line above the check that followed it: put on the screen, or not
// (with its first error), HTML-escaped.
QString SystemCheckMapLine(const std::string& screen, const MapOutcome& outcome, Language language);
// The details of a scan with findings: each finding, where it is set and how to undo it.
QString SystemCheckDetails(const StackScan& scan, Language language);

}  // namespace quorix
