#!/usr/bin/env bash
# The version resources of the three Windows programs: the project's version, name, maker and
# copyright, as Explorer's Properties and the installed programs show them.
# Usage: version_test.sh VERSION VENDOR COPYRIGHT PROGRAM.exe...
set -euo pipefail
version=$1 vendor=$2 copyright=$3
shift 3
python3 - "$version" "$vendor" "$copyright" "$@" <<'PY'
import sys

version, vendor, copyright = sys.argv[1:4]


def string_value(data, name):
    """The value of a StringFileInfo entry: the key in UTF-16, padding, the text in UTF-16."""
    key = (name + "\0").encode("utf-16-le")
    at = data.find(key)
    if at < 0:
        return None
    at += len(key)
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


failed = False
for program in sys.argv[4:]:
    data = open(program, "rb").read()
    want = {"CompanyName": vendor, "LegalCopyright": copyright, "ProductName": "Tessary",
            "FileVersion": version, "ProductVersion": version}
    for name, value in want.items():
        got = string_value(data, name)
        if got != value:
            print(f"FAIL: {program}: {name} is {got!r}, not {value!r}")
            failed = True
    print(f"{program}: {', '.join(f'{n}={string_value(data, n)!r}' for n in want)}")
sys.exit(1 if failed else 0)
PY
