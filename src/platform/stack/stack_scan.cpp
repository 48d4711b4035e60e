/*
 * Runs the whole stack check for one panel: it finds the panel, gathers its input devices and asks
 * each desktop layer which screen the touch is mapped to. Everything collects in one StackScan,
 * where findings holds what the checks report, right what they found in order, and looked a line
 * on what was or was not examined. The screens in scan.desktop are shared by the steps and may be
 * replaced on the way, so the order of the steps decides which list each one judges by.
 */
#include "platform/stack/stack_scan.h"

#include <optional>

#include "device/panel_identity.h"
#include "platform/hidapi_link.h"
#include "platform/stack/desktop_session.h"
#include "platform/stack/kwin_input.h"
#include "platform/stack/program_run.h"
#include "platform/stack/stack_probe.h"
#include "platform/stack/touch_mapping.h"
#include "platform/stack/x_desktop_probe.h"
#include "platform/stack/x_input_probe.h"
#include "stack/expected_mapping.h"

namespace quorix {
namespace {

std::string FirstLine(const ProgramRun& run) {
  // The error output is preferred, and standard output serves when it is empty.
  const std::string& text = run.err.empty() ? run.out : run.err;
  return run.status < 0 ? "swaymsg could not be run" : text.substr(0, text.find('\n'));
}

}  // namespace

void ScanSway(const ProgramRunner& run, const std::vector<std::string>& identifiers,
              const std::string& socket, const std::optional<TouchMapState>& state,
              StackScan& scan) {
  // With -r swaymsg prints the raw JSON that the parser needs.
  const ProgramRun outputs = run({"swaymsg", "-t", "get_outputs", "-r"});
  const std::optional<Desktop> desktop =
      outputs.status == 0 ? ParseSwayOutputs(outputs.out) : std::nullopt;
  if (!desktop) {
    scan.looked.push_back("sway: outputs not read (" + FirstLine(outputs) + ")");
  } else {
    // Screens already found through X11 are kept; sway's own list steps in only when there are
    // none, so the mapping check below has screens to compare with.
    if (!scan.desktop.desktop || scan.desktop.desktop->screens.empty()) {
      scan.desktop.desktop = desktop;
    }
    std::string names;
    for (const DesktopScreen& s : desktop->screens) {
      names += (names.empty() ? "" : ", ") + s.connector;
    }
    scan.looked.push_back("sway outputs: " + (names.empty() ? std::string("none") : names) +
                          (scan.desktop.panelScreen.empty()
                               ? std::string("; the panel's screen not named")
                               : "; the panel's: " + scan.desktop.panelScreen));
  }
  SwayMappingView view;
  view.identifiers = identifiers;
  const ProgramRun config = run({"swaymsg", "-t", "get_config", "-r"});
  // A config that could not be read stays apart from one without map lines: the view then holds no
  // value instead of an empty text.
  view.config = config.status == 0 ? SwayConfigText(config.out) : std::nullopt;
  scan.looked.push_back(view.config ? "sway: its config's map_to_output lines (not those of the "
                                      "files it includes)"
                                    : "sway: config not read (" + FirstLine(config) + ")");
  // No state at all means the file could not be read, which is reported. A state without a sway
  // entry, or with one from another socket, just leaves runTime empty.
  if (!state) {
    // A map set at run time ends with the sway process that took it. The socket tells whether the
    // saved map belongs to the sway now running, so one from an earlier session is not counted.
    scan.looked.push_back("sway: " + TouchMapStatePath().string() + " not readable");
  } else if (state->sway && state->sway->socket == socket) {
    view.runTime = state->sway->inputs;
  }
  scan.looked.push_back("sway: a map set while it runs is known only when quorix-ctl map set it (" +
                        std::string(view.runTime.empty() ? "none" : "set") + ")");
  const MappingFindings found = FindSwayMappingFindings(view, scan.desktop);
  scan.findings.insert(scan.findings.end(), found.findings.begin(), found.findings.end());
  scan.right.insert(scan.right.end(), found.right.begin(), found.right.end());
}

void ScanKde(const ProgramRunner& run, const Desktop& drm, StackScan& scan) {
  // KWin names its outputs by their connectors, as DRM does; Xwayland's RandR may not.
  if (!drm.screens.empty()) {
    scan.desktop.desktop = drm;
  }
  std::string error;
  const std::vector<KwinInputDeviceView> views = ReadKwinInputDevices(run, scan.devices, error);
  // An error is left only when none of the devices answered. If some did, the check goes on with
  // their views, and the others carry no output name.
  if (!error.empty()) {
    scan.looked.push_back("KDE: KWin's input devices not read (" + error + ")");
    return;
  }
  scan.looked.push_back("KDE: KWin's screen for each input device of the panel");
  const MappingFindings found = FindKdeMappingFindings(views, scan.desktop);
  scan.findings.insert(scan.findings.end(), found.findings.begin(), found.findings.end());
  scan.right.insert(scan.right.end(), found.right.begin(), found.right.end());
}

StackScan ScanStack(const std::string& panelScreen) {
  StackScan scan;
  scan.desktop.panelScreen = panelScreen;
  HidapiLink link;
  const std::vector<HidInterfaceInfo> interfaces = link.Enumerate();
  // Default identifiers are passed, so the choice among the interfaces is left to
  // ChoosePanelInterface. Without a panel the scan ends here, before any desktop is looked at.
  const std::optional<std::size_t> chosen = ChoosePanelInterface(DeviceIdentifiers{}, interfaces);
  if (!chosen) {
    return scan;
  }
  const HidInterfaceInfo& panel = interfaces[*chosen];
  scan.panelFound = true;
  scan.panelPath = panel.path;
  scan.devices = PanelInputDevices(panel.path);
  // This assigns the list where the later steps append to it, so it has to stay ahead of them or
  // their findings would be lost.
  scan.findings = FindStackFindings(scan.devices, UdevRulesNamingStackProperties(), panelScreen);
  auto add = [&](const MappingFindings& more) {
    scan.findings.insert(scan.findings.end(), more.findings.begin(), more.findings.end());
    scan.right.insert(scan.right.end(), more.right.begin(), more.right.end());
  };
  const DesktopSession session = CurrentDesktopSession();
  scan.looked.push_back("Desktop: " + DesktopKindName(session.kind) +
                        (session.onX11 && session.kind != DesktopKind::X11 ? " on X11" : ""));
  // Has to be filled before the X mapping check below, which compares against these screens.
  scan.desktop.desktop = XDesktopScreens();
  if (scan.desktop.desktop) {
    std::string names;
    for (const DesktopScreen& s : scan.desktop.desktop->screens) {
      names += (names.empty() ? "" : ", ") + s.connector;
    }
    scan.looked.push_back("X11 screens: " + (names.empty() ? std::string("none") : names) +
                          (panelScreen.empty() ? std::string("; the panel's screen not named")
                                               : "; the panel's: " + panelScreen));
  }
  std::vector<std::string> nodes;
  for (const PanelInputDevice& d : scan.devices) {
    nodes.push_back(d.node);
  }
  // Runs before the sway and KDE steps, as those may put another list of screens in scan.desktop
  // while X's input devices must be judged by X's own.
  if (const auto x = PanelXInputDevices(nodes)) {
    add(FindXMappingFindings(*x, scan.desktop));
    scan.looked.push_back("X11: " + std::to_string(x->size()) + " input device" +
                          (x->size() == 1 ? "" : "s") + " of the panel");
  } else {
    scan.looked.push_back("X11: no display, not checked");
  }
  // A session on X11 is left to the X check above; swaymsg is asked only where sway runs the
  // session itself.
  if (session.kind == DesktopKind::Sway && !session.onX11) {
    std::vector<std::string> identifiers;
    for (const PanelInputDevice& d : scan.devices) {
      // sway knows an input by vendor, product and name rather than by event node, so an
      // identifier is built for each device.
      identifiers.push_back(SwayInputIdentifier(panel.vendorId, panel.productId, d.name));
    }
    ScanSway(RunProgram, identifiers, CurrentSessionEnvironment().swaySocket.value_or(""),
             LoadTouchMapState(TouchMapStatePath()), scan);
  }
  // The screens come from DRM here because ScanKde compares connector names.
  if (session.kind == DesktopKind::Kde && !session.onX11) {
    ScanKde(RunProgram, DrmDesktopScreens(), scan);
  }
  const std::string gnomePath = GnomeTouchscreenPath(panel.vendorId, panel.productId);
  // Asked whatever the desktop is, since the settings can be present outside a GNOME session; a
  // missing gsettings or schema only adds a line to looked.
  if (const auto output = GnomeTouchscreenOutput(gnomePath)) {
    add(FindGnomeMappingFindings(*output, gnomePath, scan.desktop));
    scan.looked.push_back("GNOME: touchscreen output " + *output);
  } else {
    scan.looked.push_back("GNOME: no touchscreen settings, not checked");
  }
  return scan;
}

}  // namespace quorix
