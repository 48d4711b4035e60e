// The restore of quorix-ctl. When Quorix runs it owns the panel: the restore is handed to it over
// the control socket and its dialog worker sends the reports. Otherwise the panel is opened here,
// through the same link and panel choice as the application.
#include "ctl/restore.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "device/panel_identity.h"
#include "platform/control/control_socket.h"
#include "platform/control/restore_request.h"
#include "platform/hidapi_link.h"
#include "platform/records/record_directory.h"
#include "platform/records/record_file_sink.h"
#include "records/restore_file.h"
#include "records/restore_send.h"

namespace quorix {
namespace {

// Status 2 is returned only before the request is handed over or a panel opened; status 1 may also
// follow a restore that was partly sent.
constexpr int EXIT_RESTORED = 0;
constexpr int EXIT_NOT_RESTORED = 1;
constexpr int EXIT_BAD_FILE = 2;
constexpr const char* USAGE =
    "restore RECORD.json [--before] [--force] [--yes] [--site NAME] [--technician NAME]";

int Fail(int status, const std::string& why) {
  std::fprintf(stderr, "quorix-ctl: restore: %s\n", why.c_str());
  return status;
}

// Only an answer whose first character is y or Y confirms; an empty line does not, nor does " y".
// At end of input fgets returns null, which counts as no, so a run without input needs --yes.
bool Confirmed(const RestorePlan& plan) {
  std::printf("%s\nRestore? [y/N] ", RestoreQuestion(plan).c_str());
  // The prompt does not end in a newline and could stay in the buffer while fgets waits.
  std::fflush(stdout);
  char answer[16] = {};
  if (std::fgets(answer, sizeof answer, stdin) == nullptr) {
    std::printf("\n");
    return false;
  }
  const std::string_view a(answer);
  return a.starts_with("y") || a.starts_with("Y");
}

// Opens the panel as the application does and sends the plan's reports.
// The restore's own record, as the application writes it; a failure is said, the restore stands.
void KeepRecordHere(const RestorePlan& plan, const RestoreOutcome& outcome,
                    const HidInterfaceInfo& panel, const RecordVisit& visit) {
  // With no report sent there is nothing to record. A restore that failed after some reports goes
  // on and gets its record.
  if (outcome.sent.empty()) {
    return;
  }
  ServiceRecord record =
      RestoreServiceRecord(plan, outcome,
                           {panel.path, panel.vendorId, panel.productId, panel.versionNumber,
                            panel.serial, panel.manufacturer, panel.product});
  RecordFacts facts = SystemRecordFacts([] { return RecordScreen{}; });
  // The callback refers to the caller's `visit`, so the sink that takes `facts` must not outlive
  // this call.
  facts.visit = [&visit] { return visit; };
  RecordFileSink sink(RecordDirectory(), std::move(facts));
  std::string error;
  if (!sink.KeepRecord(record, error)) {
    std::fprintf(stderr, "quorix-ctl: the restore's service record was not written: %s\n",
                 error.c_str());
  }
}

// Chooses the panel and compares its serial with the plan before opening it, so that a refusal
// leaves the panel unopened.
int RestoreHere(const RestorePlan& plan, bool force, const RecordVisit& visit) {
  HidapiLink link;
  const std::vector<HidInterfaceInfo> interfaces = link.Enumerate();
  const auto chosen = ChoosePanelInterface(DeviceIdentifiers{}, interfaces);
  if (!chosen) {
    return Fail(EXIT_NOT_RESTORED, "no panel attached; nothing sent");
  }
  // Refers into `interfaces`, which must stay unchanged until the last use of `panel`.
  const HidInterfaceInfo& panel = interfaces[*chosen];
  if (const std::string mismatch = PanelMismatch(plan, panel.serial, force); !mismatch.empty()) {
    return Fail(EXIT_NOT_RESTORED, mismatch + "; nothing sent");
  }
  if (!link.Open(panel.path)) {
    return Fail(EXIT_NOT_RESTORED, "cannot open " + panel.path + ": " + link.OpenError());
  }
  const RestoreOutcome outcome = SendRestoreReports(
      plan, link, [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
  link.Close();
  // Comes before the outcome is judged, so that a restore that broke off after some reports is
  // recorded too.
  KeepRecordHere(plan, outcome, panel, visit);
  if (const std::string error = RestoreError(outcome); !error.empty()) {
    return Fail(EXIT_NOT_RESTORED, error);
  }
  std::printf("Restored: %s sent to %s\n", ReportCount(outcome.sent.size()).c_str(),
              panel.path.c_str());
  return EXIT_RESTORED;
}

}  // namespace

int RunRestore(int argc, char** argv) {
  RestoreRequest request;
  RecordVisit visit;
  bool visitGiven = false;
  bool yes = false;
  for (int k = 0; k < argc; ++k) {
    const std::string_view a(argv[k]);
    // The conditional below picks the field that is assigned. Without a value after it, the option
    // falls to the last branch and is reported as unexpected.
    if ((a == "--site" || a == "--technician") && k + 1 < argc) {
      (a == "--site" ? visit.site : visit.technician) = argv[++k];
      visitGiven = true;
    } else if (a == "--before") {
      request.before = true;
    } else if (a == "--force") {
      request.force = true;
    } else if (a == "--yes") {
      yes = true;
    } else if (request.path.empty() && !a.starts_with("-")) {
      // The first argument without a leading dash is the path, and a second one is refused; a file
      // named -a.json can be given as ./-a.json.
      request.path = argv[k];
    } else {
      return Fail(EXIT_BAD_FILE, "unexpected argument '" + std::string(a) + "' (" + USAGE + ")");
    }
  }
  if (request.path.empty()) {
    return Fail(EXIT_BAD_FILE, std::string("which record? (") + USAGE + ")");
  }
  std::error_code ignored;
  // The running Quorix may have another working directory, so the path is made absolute: from
  // /home/u, `../r/./a.json` becomes /home/r/a.json.
  request.path = std::filesystem::absolute(request.path, ignored).lexically_normal().string();
  RestorePlan plan;
  std::string error;
  // The record is read here even if Quorix will send it: a bad file ends the run before the
  // question is asked, and the plan is at hand should the panel be opened here.
  if (!ReadRestoreFile(request.path, request.before, plan, error)) {
    return Fail(EXIT_BAD_FILE, error + "; nothing sent");
  }
  if (!yes && !Confirmed(plan)) {
    return Fail(EXIT_NOT_RESTORED, "not confirmed; nothing sent");
  }
  const std::string line = FormatRestoreRequest(request);
  if (line.empty()) {
    return Fail(EXIT_BAD_FILE, "the record's path cannot be handed to Quorix: " + request.path);
  }
  const std::string directory = ControlDirectory();
  std::string reply;
  switch (SendControlRequest(directory, line, reply)) {
    case ControlResult::Done:
      // The count comes from the plan read here, not from Quorix's reply.
      std::printf("Restored: Quorix sent %s\n", ReportCount(plan.reports.size()).c_str());
      if (visitGiven) {
        std::fprintf(stderr,
                     "quorix-ctl: restore: the record of the running Quorix names the site and "
                     "technician of its window; --site and --technician were not used\n");
      }
      return EXIT_RESTORED;
    case ControlResult::NoInstance:
      // The only result that leads to opening the panel here; after the others an instance may be
      // running and own the panel.
      return RestoreHere(plan, request.force, visit);
    case ControlResult::Unsafe:
      return Fail(EXIT_NOT_RESTORED, directory + " is not a private directory of this user");
    case ControlResult::NothingDone:
    case ControlResult::Refused:
      return Fail(EXIT_NOT_RESTORED, "Quorix refused it: " + std::string(ControlReplyText(reply)));
    case ControlResult::Failed:
      break;
  }
  return Fail(EXIT_NOT_RESTORED, "no answer from Quorix; the panel may be partly restored");
}

}  // namespace quorix
