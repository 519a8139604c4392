#!/usr/bin/env python3
"""Checks the portable zip against the files the installer installs: exactly these files,
in one folder, byte for byte, their names readable (UTF-8 flagged) on Windows.
Usage: check_portable_zip.py ZIP FOLDER_NAME NAME=PATH..."""
import sys
import zipfile


def main():
    target, folder = sys.argv[1], sys.argv[2]
    expected = dict(pair.split("=", 1) for pair in sys.argv[3:])
    failures = []
    with zipfile.ZipFile(target) as archive:
        if archive.testzip() is not None:
            failures.append("a damaged entry: " + archive.testzip())
        entries = {info.filename: info for info in archive.infolist()}
        wanted = {folder + "/" + name for name in expected}
        if set(entries) != wanted:
            failures.append("entries %s, expected %s" % (sorted(entries), sorted(wanted)))
        for name, path in expected.items():
            info = entries.get(folder + "/" + name)
            if info is None:
                continue
            with open(path, "rb") as source:
                if archive.read(info) != source.read():
                    failures.append(name + " differs from " + path)
            if not name.isascii() and not info.flag_bits & 0x800:
                failures.append(name + " is stored without the UTF-8 flag")
    for failure in failures:
        print("portable zip: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
