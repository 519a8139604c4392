#!/usr/bin/env python3
"""Writes the portable zip: the installer's files in one folder, for operators who do not
install. Usage: make_portable_zip.py ZIP FOLDER_NAME NAME=PATH...

Names are stored in UTF-8 with the zip's UTF-8 flag, so that Windows' own zip folders show
道の駅.scsv as it is; the entries carry a fixed time, so that one build gives one zip."""
import os
import sys
import zipfile


def main():
    target, folder = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(target + ".part", "w", zipfile.ZIP_DEFLATED) as archive:
        for pair in sys.argv[3:]:
            name, path = pair.split("=", 1)
            entry = zipfile.ZipInfo(folder + "/" + name, date_time=(2021, 1, 1, 0, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            with open(path, "rb") as source:
                archive.writestr(entry, source.read())
    os.replace(target + ".part", target)


if __name__ == "__main__":
    main()
