#!/usr/bin/env python3
"""Checks the page's packed data: every file of the data folder is in the package's
list (in the page's script) at its place under the mount point, with its size, and the
package holds its bytes there. Emscripten's packer can fail on its way out after writing
its output; this says whether that output is whole.

check_packed_data.py SCRIPT PACKAGE DATA_DIR MOUNT_POINT
"""
import json
import os
import re
import sys


def main():
    script_path, package_path, data_dir, mount = sys.argv[1:5]
    with open(script_path, encoding="utf-8") as script:
        text = script.read()
    match = re.search(r'loadPackage\((\{"files":.*?\})\)', text)
    if not match:
        sys.exit(f"{script_path}: no package list: the data was not packed")
    listed = {entry["filename"]: entry for entry in json.loads(match.group(1))["files"]}
    with open(package_path, "rb") as package:
        packed = package.read()
    problems = []
    for name in sorted(os.listdir(data_dir)):
        path = os.path.join(data_dir, name)
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as source:
            data = source.read()
        entry = listed.get(f"{mount}/{name}")
        if entry is None:
            problems.append(f"{name} is not in the package")
        elif packed[entry["start"]:entry["end"]] != data:
            problems.append(f"{name} is not whole in the package")
    if problems:
        sys.exit(f"{package_path}: " + "; ".join(problems))
    print(f"packed data checked: {len(listed)} file(s), {len(packed)} bytes")


if __name__ == "__main__":
    main()
