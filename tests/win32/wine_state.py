#!/usr/bin/env python3
"""What a Wine prefix holds, read from its files (run after `wineserver -w`, which writes the
registry out):

  wine_state.py snapshot PREFIX          every file and folder, every registry key and value name
  wine_state.py uninstall-entries PREFIX the installed programs' entries named Tessary, HKCU and
                                         HKLM, one line each: hive, key, version, publisher, icon,
                                         display icon, install location, estimated size (KiB)
  wine_state.py shortcut FILE.lnk        a shell link's target, working folder and icon
"""
import os
import re
import struct
import sys

HIVES = {"user.reg": "HKCU", "system.reg": "HKLM"}
UNINSTALL = "software\\microsoft\\windows\\currentversion\\uninstall\\"
PRODUCTS = "software\\microsoft\\installer\\products\\"


def unescape(text):
    return re.sub(r"\\(.)", r"\1", text)


def read_registry(path):
    """{key: {value name: value text}} of one .reg file; names as Wine stores them."""
    keys, current = {}, None
    with open(path, encoding="utf-8", errors="replace") as hive:
        for line in hive:
            line = line.rstrip("\n")
            if line.startswith("["):
                current = unescape(line[1:line.rindex("]")])
                keys.setdefault(current, {})
            elif current is not None and line.startswith('"'):
                match = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)$', line)
                if match:
                    keys[current][unescape(match.group(1))] = match.group(2)
            elif current is not None and line.startswith("@="):
                keys[current][""] = line[2:]
    return keys


def text_value(raw):
    match = re.match(r'(?:str\(\d\):)?"((?:[^"\\]|\\.)*)"$', raw or "")
    return unescape(match.group(1)) if match else None


def dword_value(raw):
    match = re.match(r"dword:([0-9a-fA-F]{8})$", raw or "")
    return str(int(match.group(1), 16)) if match else None


def registries(prefix):
    return {hive: read_registry(os.path.join(prefix, name)) for name, hive in HIVES.items()}


def snapshot(prefix):
    for root, dirs, files in os.walk(prefix):
        for name in dirs + files:
            print("file:" + os.path.relpath(os.path.join(root, name), prefix))
    for hive, keys in registries(prefix).items():
        for key, values in keys.items():
            print(f"reg:{hive}\\{key}")
            for name in values:
                print(f"reg:{hive}\\{key}|{name}")


def uninstall_entries(prefix):
    regs = registries(prefix)
    icons = {}
    for hive, keys in regs.items():
        for key, values in keys.items():
            if key.lower().startswith(PRODUCTS) and text_value(values.get("ProductName")):
                icons[text_value(values["ProductName"])] = text_value(values.get("ProductIcon"))
    for hive, keys in regs.items():
        for key, values in sorted(keys.items()):
            if not key.lower().startswith(UNINSTALL):
                continue
            name = text_value(values.get("DisplayName"))
            if name != "Tessary":
                continue
            print("\t".join([hive, key, text_value(values.get("DisplayVersion")) or "",
                             text_value(values.get("Publisher")) or "",
                             icons.get(name) or "",
                             text_value(values.get("DisplayIcon")) or "",
                             text_value(values.get("InstallLocation")) or "",
                             dword_value(values.get("EstimatedSize")) or ""]))


def shortcut(path):
    data = open(path, "rb").read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # an item id list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & 0x2:  # link info, with the target's local path
        size, _, _, _, base = struct.unpack_from("<IIIII", data, at)
        start = at + base
        target = data[start:data.index(b"\0", start)].decode("cp1252")
        at += size
    unicode = bool(flags & 0x80)
    strings = {}
    for bit, label in ((0x4, "name"), (0x8, "relative"), (0x10, "workdir"), (0x20, "arguments"),
                       (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            at += 2
            width = 2 if unicode else 1
            raw = data[at:at + count * width]
            strings[label] = raw.decode("utf-16-le" if unicode else "cp1252")
            at += count * width
    print(f"target={target}")
    print(f"workdir={strings.get('workdir', '')}")
    print(f"icon={strings.get('icon', '')}")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    command, arg = sys.argv[1:]
    {"snapshot": snapshot, "uninstall-entries": uninstall_entries, "shortcut": shortcut}[command](arg)


if __name__ == "__main__":
    main()
