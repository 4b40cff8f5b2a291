#!/usr/bin/env bash
# The main job: sets up what is missing, builds, installs the three plug-ins
# into ~/.vst/ and the data folder, then renders the start-up patch's pattern
# through the built Tarvon2.so with tarvon-host and says where the file is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

echo "== build the plug-ins, the host and the data folder"
# Only what this job uses: the test command builds the tests and benchmarks
# in folders of its own and leaves this one as it is.
# Optimised for speed (-O3): the plug-ins render faster, with output
# identical to the test build's.
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -- Tarvon2 Tarvon TarvonFX tarvon-host tarvon_data

echo "== install the plug-ins"
mkdir -p "$HOME/.vst"
for plugin in Tarvon2.so Tarvon.so TarvonFX.so; do
  cp -f "build/plugins/$plugin" "$HOME/.vst/"
done
echo "installed Tarvon2.so, Tarvon.so and TarvonFX.so into $HOME/.vst/"

# The same rule the plug-ins follow.
if [ -n "${TARVON_DATA_DIR:-}" ]; then
  data="${TARVON_DATA_DIR%/}/"
elif [ "${XDG_DATA_HOME:-}" != "" ] && [ "${XDG_DATA_HOME:0:1}" = "/" ]; then
  data="${XDG_DATA_HOME%/}/Quintessonic/Tarvon/"
else
  data="$HOME/.local/share/Quintessonic/Tarvon/"
fi

echo "== install the data folder"
mkdir -p "$data"
# Settings and patches the user may have changed are never overwritten;
# the default skin (Tarvon.skn, "Tarvon Skin/") is brought up to date, and
# skins of the user's own, in files of their own, are left alone.
(cd build/data && find . -type f -print0) | while IFS= read -r -d '' file; do
  rel="${file#./}"
  dest="$data$rel"
  case "$rel" in
    Config.ini|MidiCC.ini|Gui.ini|StartupPatch.ini|*.map|"Tarvon Patches/"*)
      [ -e "$dest" ] && continue ;;
  esac
  mkdir -p "$(dirname "$dest")"
  cp -f "build/data/$rel" "$dest"
done
echo "data folder: $data"

echo "== render the start-up pattern"
mkdir -p out
# 16 seconds: 8 bars of 4/4 at the host's 120 BPM. The patch's sequencer
# keeps its own tempo (128 BPM in the start-up patch) unless the patch
# syncs to the host, so that is about 8.5 of the pattern's bars.
TARVON_DATA_DIR="$data" build/bin/tarvon-host render build/plugins/Tarvon2.so \
  --run --bars 8 --tempo 120 --out out/tarvon-demo.wav --quiet
echo "The demo is at $root/out/tarvon-demo.wav"
