#!/usr/bin/env bash
# `cmake --install` into a prefix with a space in it, then what a desktop reads there: the
# launcher and the metainfo as Debian's validators judge them, every hicolor icon at its
# size, and the launcher's Exec starting the installed copy, which finds its content.
#   check_desktop_install.sh BUILD_DIR APPSTREAM_ID ICON_SIZE...
set -euo pipefail
build=$1 id=$2
shift 2
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (scripts/setup installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/opt/tavrel game"
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop="$prefix/share/applications/tavrel.desktop"
desktop-file-validate "$desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"
appstreamcli validate-tree --no-net "$prefix"

for size in "$@"; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tavrel.png"
  read -r width height < <(python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print(*struct.unpack(">II", data[16:24]))' "$icon")
  [ "$width x $height" = "$size x $size" ] || { echo "$icon is ${width}x$height"; exit 1; }
done

# Exec holds one quoted argument; undo the string value's and the quoting's escapes.
program=$(python3 -c 'import re, sys
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith("Exec="):
        value = re.sub(r"\\(.)", r"\1", line[5:].rstrip("\n"))
        assert value[0] == value[-1] == "\"", value
        print(re.sub(r"\\(.)", r"\1", value[1:-1]).replace("%%", "%"))' "$desktop")
[ "$program" = "$prefix/bin/tavrel" ] || { echo "Exec runs '$program', not $prefix/bin/tavrel"; exit 1; }
"$program" --headless --until 0.5 --data-dir "$work/data" --dump "$work/dump.json" >/dev/null
# The configuration document of the installed content was read: its twelve descriptions.
python3 -c 'import json, sys
assert json.load(open(sys.argv[1]))["config"]["failDesc"] == 12, "the installed copy found no content"' "$work/dump.json"
echo "the installed launcher, metainfo and icons are sound"
