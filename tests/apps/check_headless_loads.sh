#!/usr/bin/env bash
# A headless launch to the title's first drawn frame loads neither the network stack (the
# bundled configuration is a local file) nor the sound mixer or the non-PNG image decoders:
# they cost the launch milliseconds and a headless run never uses them.
#   check_headless_loads.sh TAVREL
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
LD_DEBUG=files LD_DEBUG_OUTPUT=$work/loads XDG_CACHE_HOME=$work/cache \
  "$program" --headless --data-dir "$work/data" --until 0.017 --draw-every-frame >/dev/null
loaded=$(cat "$work"/loads.* | grep -o 'file=[^ ;]*' | sort -u)
unwanted=$(grep -E 'libcurl|gnutls|krb5|ldap|SDL2_mixer|fluidsynth|jack|SDL2_image|tiff|webp|jpeg' <<<"$loaded" || true)
if [ -n "$unwanted" ]; then
  echo "the headless launch loaded:" $unwanted
  exit 1
fi
grep -q 'SDL2-2' <<<"$loaded" || { echo "no library was seen loading at all"; exit 1; }
