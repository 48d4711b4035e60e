#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/NAME/) from the golden scenarios.

    fuzz/make_corpus.py
"""
import hashlib
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
GOLDEN = ROOT / "tests" / "golden"
CORPUS = ROOT / "fuzz" / "corpus"

# Command ids in the order of dialog_fuzz.cpp's table.
COMMANDS = [1007, 1035, 1025, 1011, 1020, 1008, 1021, 1026, 1028, 1027, 1009, 1010, 1012,
            10000, 10010, 0]

VENDOR_DESCRIPTOR = "0600ff0901a101150026ff007508954009018102954009019102c0"
TOUCH_DESCRIPTOR = (
    "050d0904a1018501050d0922a1020942150025017501950181029507810309517508950181020501267f0775"
    "1095010930810226370409318102c0050d0922a1020942150025017501950181029507810309517508950181"
    "020501267f07751095010930810226370409318102c0050d0954250275089501810285030955b102c0050109"
    "01a10185020901a100050d094215002501750195018102950781030501267f07751095010930810226370409"
    "318102c0c0")


def save(target, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


def steps(script):
    """(kind, value) pairs of a scenario: ("command", id) or ("report", bytes)."""
    out = []
    for line in script.read_text().splitlines():
        words = line.split("#")[0].split()
        times = 1
        if words[:1] == ["repeat"]:
            times, words = int(words[1]), words[2:]
        if words[:1] == ["command"]:
            out.append(("command", int(words[1], 0)))
        elif words[:1] == ["report"]:
            out += [("report", bytes.fromhex("".join(words[1:])))] * times
    return out


def dialog_seed(script):
    data = bytearray()
    for kind, value in steps(script):
        if kind == "command" and value in COMMANDS:
            data += bytes([1, COMMANDS.index(value)])
        elif kind == "report" and len(value) == 65:
            data += bytes([0]) + value
    return bytes(data)


def main():
    for name in ["nine_point_english", "fine_tune_accepted", "led_setup", "shortcut_areas",
                 "shortcut_four_corners", "device_changes", "maintenance_refused_starts"]:
        script = GOLDEN / f"{name}.scn"
        save("dialog", dialog_seed(script))
        reports = [v for k, v in steps(script) if k == "report"]
        for report in reports[:: max(1, len(reports) // 8)]:
            save("input_report", bytes([0]) + report)
    lines = set()
    for script in sorted(GOLDEN.glob("*.scn")):
        for line in script.read_text().splitlines():
            if line.strip() and not line.startswith("#"):
                lines.add(line.split()[0] + " " + " ".join(line.split()[1:])[:200])
    for line in sorted(lines)[:80]:
        save("scenario_line", line.encode())
    # Lines at the format's limits, and recordings' lines, which the goldens do not hold.
    for line in [b"repeat 0x10 repeat 3 report 00f1 02 # nested",
                 b"repeat 100000000 report " + b"a5" * 4096,
                 b"repeat -0 repeat 100000001 report 00",
                 b"# recorded by quorix-record\nrepeat 3 report 00 21 ff\nreport\nbad line",
                 b"panel virtual 0xFFFFFFFFFF rotate=1.5\tnoise=0 stored=50,40"]:
        save("scenario_line", line)
    for para in GOLDEN.glob("*.files/para1.txt"):
        save("geometry_text", para.read_bytes())
    for request in [b"calibrate\n", b"1007\r\n", b"shortcut-8", b"65535", b"-1\n", b"quit"]:
        save("control_request", request)
    # The report descriptors of the panel's vendor and touch interfaces (sim/vendor_interface.cpp,
    # sim/touch_interface.cpp), a numbered look-alike and a long item.
    for hexed in [VENDOR_DESCRIPTOR, TOUCH_DESCRIPTOR, "8501" + VENDOR_DESCRIPTOR,
                  "fe0210aabb" + VENDOR_DESCRIPTOR[:20]]:
        save("report_descriptor", bytes.fromhex(hexed))
    for text in [b"L=4800, L'=100, H=2850, H'=160", b"L=1,L'=2,H=3,H'=4",
                 b"L=  -12 , L'=+7, H=99999999999, H'=1", b"L=2147483647, L'=-2147483648"]:
        save("geometry_text", text)
    # Service records: the restore goldens' fixtures (a nine-point record, refused ones).
    for record in sorted(GOLDEN.glob("restore_*.files/*.json")):
        save("restore_record", record.read_bytes())
    store = "00f0020000" + "01f4" * 30
    save("restore_record", (
        '{"format": "quorix-service-record", "version": 1, "procedure": "fine-tune", '
        '"time": "2026-12-16T14:30:05Z", "panel": {"serial": "A1B2", "product": "P"}, '
        f'"screen": null, "restore_reports": ["{store}"], '
        f'"restore_before_reports": ["{store[:-4]}0000"]}}').encode())
    record_seeds()


def record_seeds():
    """The golden service records, and variants with every optional field a procedure writes."""
    for record in GOLDEN.glob("*.expect/*.json"):
        text = record.read_bytes()
        save("record_reader", text)
        nine = json.loads(text)
    hexed = nine["reports"][0]["hex"]
    tune = dict(nine, procedure="fine-tune", system_mode=None, targets=[[15.5, 15]],
                measured=[[400, 380]], parameters_before={"Nled_L": 45, "Nled_R": 26},
                parameters_after={"Nled_L": 52, "Nled_R": 37}, restore_before_reports=[hexed])
    del tune["coefficients"]
    save("record_reader", json.dumps(tune).encode())
    cleared = dict(tune, procedure="clear-shortcut", targets=[], measured=[],
                   areas=[{"coefficients": [None] * 8, "corners": []}])
    del cleared["parameters_before"], cleared["parameters_after"]
    save("record_reader", json.dumps(cleared).encode())
    verified = dict(nine, verification={
        "tolerance_px": 12.0, "pass": False, "mean_px": 3.1, "worst_px": 15.2,
        "desktop_moves_touch": True, "misclicks": 1,
        "crosses": [{"target": [480, 270], "desktop": [483, 272], "predicted": [482, 271],
                     "error_px": 3.6, "error_mm": None}]})
    save("record_reader", json.dumps(verified).encode())
    restored = dict(cleared, procedure="restore",
                    restored_from="2026-01-01T00-00-00Z-nine-point.json")
    save("record_reader", json.dumps(restored, indent=1).encode())


if __name__ == "__main__":
    main()
