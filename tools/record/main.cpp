// quorix-record: records what a panel sends as a scenario script for quorix-replay.
//
//   quorix-record [--virtual-panel] [--profiles] [--seconds N] [--max-reports N] [--path PATH]
//
// Opens the panel's vendor interface as the program does (or the interface at PATH, or with
// --virtual-panel the virtual panel, touched at the centre of a 1920 x 1080 screen) and prints one
// `report` directive per read, a run of identical reads as one `repeat N report HEX` line, under
// a comment header naming the interface. It stops after N seconds (default 10; 0 for no limit),
// after N reads with --max-reports, or on Ctrl+C. Exit 0 when done; 1 when no panel is found or
// it cannot be opened; 2 for a malformed command line. With --profiles the panel is put into its
// parameter-setting mode, (0x02, 0x00), for the recording, so that it streams its light profiles
// (33 + 33 reports a frame) instead of its own shadow reports, and taken out of it, (0x02, 0x01),
// at the end: such a recording shows the sensors' light in the sensor view.
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/dialog/dialog.h"
#include "base/version.h"
#include "device/output_report.h"
#include "device/panel_identity.h"
#include "platform/hidapi_link.h"
#include "read_queue.h"
#include "scenario/scenario_writer.h"
#include "sim/virtual_link.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads waiting to be written; at a report every few milliseconds this covers seconds of delay.
constexpr std::size_t QUEUE_CAPACITY = 1024;
// How often the recorder looks at the interrupt flag while no read arrives.
constexpr std::chrono::milliseconds POLL_PERIOD{50};
// The screen the virtual panel's touch is placed on, and the touch at its centre.
constexpr int VIRTUAL_SCREEN_WIDTH = 1920;
constexpr int VIRTUAL_SCREEN_HEIGHT = 1080;
constexpr long MAX_COUNT = 1000000000;

std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
  g_interrupted.store(true);
}

struct Options {
  bool virtualPanel = false;
  bool profiles = false;
  long seconds = 10;    // 0: no time limit
  long maxReports = 0;  // 0: no limit
  bool pathGiven = false;
  std::string path;
};

constexpr const char* USAGE =
    "Usage: quorix-record [--virtual-panel] [--profiles] [--seconds N] [--max-reports N] "
    "[--path PATH]\n";

void PrintUsage() {
  std::fputs(USAGE, stderr);
}

void PrintHelp() {
  std::fputs(USAGE, stdout);
  std::fputs(
      "Records what a panel sends as a scenario script for quorix-replay: one report line per\n"
      "read, a run of identical reads as one repeat line, under a comment header naming the\n"
      "interface. Stops after N seconds, after N reads, or on Ctrl+C.\n\n"
      "Options:\n"
      "  --virtual-panel    record the virtual panel, touched at the screen centre\n"
      "  --profiles         put the panel into its parameter-setting mode for the recording, so\n"
      "                     that it streams its light profiles (for quorix --sensor-view)\n"
      "  --seconds N        stop after N seconds (default 10, 0 for no limit)\n"
      "  --max-reports N    stop after N reads (default 0, no limit)\n"
      "  --path PATH        record the panel interface at PATH (a hidraw node) instead of the\n"
      "                     first panel found\n"
      "  -h, --help         show this help and end\n"
      "      --version      show the version and end\n\n"
      "Exit status: 0 recorded, 1 no panel found or it cannot be opened, 2 bad options.\n",
      stdout);
}

bool ParseCount(const char* text, long* value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > MAX_COUNT) {
    return false;
  }
  *value = v;
  return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--virtual-panel") == 0) {
      options.virtualPanel = true;
    } else if (std::strcmp(argv[i], "--profiles") == 0) {
      options.profiles = true;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
      if (!ParseCount(argv[++i], &options.seconds)) {
        return false;
      }
    } else if (std::strcmp(argv[i], "--max-reports") == 0 && hasValue) {
      if (!ParseCount(argv[++i], &options.maxReports)) {
        return false;
      }
    } else if (std::strcmp(argv[i], "--path") == 0 && hasValue) {
      options.pathGiven = true;
      options.path = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

void PrintHeader(quorix::scenario::Writer& writer, const quorix::HidInterfaceInfo* info,
                 const std::string& path) {
  writer.Comment("recorded by quorix-record");
  if (info != nullptr) {
    char line[64];
    std::snprintf(line, sizeof line, "vendor 0x%04x product 0x%04x version 0x%04x", info->vendorId,
                  info->productId, info->versionNumber);
    writer.Comment(line);
  } else {
    writer.Comment("not in the enumeration");
  }
  writer.Comment("path " + path);
  std::fflush(stdout);
}

const quorix::HidInterfaceInfo* FindByPath(const std::vector<quorix::HidInterfaceInfo>& list,
                                           const std::string& path) {
  for (const quorix::HidInterfaceInfo& info : list) {
    if (info.path == path) {
      return &info;
    }
  }
  return nullptr;
}

// The panel's vendor interface, as the program opens it.
const quorix::HidInterfaceInfo* FindPanel(const std::vector<quorix::HidInterfaceInfo>& list) {
  const std::optional<std::size_t> chosen =
      quorix::ChoosePanelInterface(quorix::DeviceIdentifiers{}, list);
  return chosen ? &list[*chosen] : nullptr;
}

// Writes reads from the queue until the time or count limit is reached or Ctrl+C is pressed.
void Record(const Options& options, quorix::record::ReadQueue& queue,
            quorix::scenario::Writer& writer) {
  quorix::record::Read read;
  const bool timed = options.seconds > 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(options.seconds);
  long recorded = 0;
  while (!g_interrupted.load()) {
    if (options.maxReports > 0 && recorded >= options.maxReports) {
      break;
    }
    const Clock::time_point now = Clock::now();
    if (timed && now >= deadline) {
      break;
    }
    Clock::time_point until = now + POLL_PERIOD;
    if (timed && deadline < until) {
      until = deadline;
    }
    if (queue.PopUntil(until, read)) {
      writer.Add(std::span(read.bytes.data(), read.length));
      ++recorded;
    }
  }
  writer.Comment(std::to_string(recorded) + " reads");
  const std::size_t dropped = queue.Dropped();
  if (dropped > 0) {
    writer.Comment(std::to_string(dropped) + " reads lost: the recorder fell behind");
    std::fprintf(stderr, "quorix-record: %zu reads lost\n", dropped);
  }
  writer.Finish();
}

// Sends one command to the panel; false when it refused it.
bool SendCommand(quorix::IHidLink& link, quorix::OutputCommand command) {
  std::array<std::uint8_t, quorix::REPORT_SIZE> report{};
  quorix::BuildOutputReport(command.code, command.type, quorix::OutputPayload{}, report);
  return link.Write(report.data(), report.size());
}

// Records with the panel in its profile mode when asked; the mode ends with the recording.
void RecordFrom(quorix::IHidLink& link, const Options& options, quorix::record::ReadQueue& queue,
                quorix::scenario::Writer& writer) {
  if (options.profiles) {
    if (SendCommand(link, quorix::CMD_PARAMETER_MODE_ON)) {
      writer.Comment("the panel streams its light profiles (parameter-setting mode)");
    } else {
      std::fprintf(stderr, "quorix-record: the panel refused its profile mode\n");
    }
  }
  Record(options, queue, writer);
  if (options.profiles) {
    SendCommand(link, quorix::CMD_PARAMETER_MODE_OFF);
  }
}

quorix::ReportSink SinkInto(quorix::record::ReadQueue& queue) {
  return [&queue](const std::uint8_t* data, std::size_t length) { queue.Push(data, length); };
}

int RecordVirtualPanel(const Options& options, quorix::record::ReadQueue& queue,
                       quorix::scenario::Writer& writer) {
  quorix::sim::VirtualPanelLink link;
  const std::string path = options.pathGiven ? options.path : quorix::sim::VIRTUAL_PANEL_PATH;
  const std::vector<quorix::HidInterfaceInfo> interfaces = link.Enumerate();
  if (!link.Open(path)) {
    std::fprintf(stderr, "quorix-record: cannot open %s\n", path.c_str());
    return 1;
  }
  link.SetScreenTouch(true, VIRTUAL_SCREEN_WIDTH / 2, VIRTUAL_SCREEN_HEIGHT / 2,
                      VIRTUAL_SCREEN_WIDTH, VIRTUAL_SCREEN_HEIGHT);
  PrintHeader(writer, FindByPath(interfaces, path), path);
  link.StartReading(SinkInto(queue));
  RecordFrom(link, options, queue, writer);
  link.Close();
  return 0;
}

int RecordHardwarePanel(const Options& options, quorix::record::ReadQueue& queue,
                        quorix::scenario::Writer& writer) {
  quorix::HidapiLink link;
  const std::vector<quorix::HidInterfaceInfo> interfaces = link.Enumerate();
  const quorix::HidInterfaceInfo* info =
      options.pathGiven ? FindByPath(interfaces, options.path) : FindPanel(interfaces);
  if (info == nullptr && !options.pathGiven) {
    std::fprintf(stderr, "quorix-record: no panel found\n");
    return 1;
  }
  const std::string path = info != nullptr ? info->path : options.path;
  if (!link.Open(path)) {
    std::fprintf(stderr, "quorix-record: cannot open %s\n", path.c_str());
    return 1;
  }
  PrintHeader(writer, info, path);
  link.StartReading(SinkInto(queue));
  RecordFrom(link, options, queue, writer);
  link.Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintHelp();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("quorix-record (Quorix) %s\n", quorix::APP_VERSION_TEXT);
    return 0;
  }
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    PrintUsage();
    return 2;
  }
  std::signal(SIGINT, OnInterrupt);
  // Outlives the link, whose reader thread pushes into it until the link is gone.
  quorix::record::ReadQueue queue(QUEUE_CAPACITY);
  quorix::scenario::Writer writer(stdout);
  return options.virtualPanel ? RecordVirtualPanel(options, queue, writer)
                              : RecordHardwarePanel(options, queue, writer);
}
