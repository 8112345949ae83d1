#!/usr/bin/env bash
# Fetches JUCE 8 source from Debian's trixie source package into a cache folder
# outside the checkout, reusing the archive address and keyring this machine's
# own apt configuration already names. Prints the path of the unpacked tree.
set -euo pipefail

cache="${LYRANDEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lyrandel}"
suite="${LYRANDEL_JUCE_SUITE:-trixie}"
mkdir -p "$cache"

existing=$(find "$cache/src" -maxdepth 1 -type d -name 'juce-8.0.*' 2>/dev/null | sort -V | tail -n 1 || true)
if [ -n "$existing" ] && [ -f "$existing/CMakeLists.txt" ]; then
    echo "$existing"
    exit 0
fi

# Find the machine's Debian archive (not the security archive) and its keyring.
uri=""
keyring=""
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: pick the first whose URIs end in /debian and that lists a main suite
    read -r uri keyring < <(awk '
        BEGIN { RS=""; FS="\n" }
        {
            u=""; k=""; s=""
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^URIs:/)      { sub(/^URIs:[ \t]*/, "", $i); split($i, a, /[ \t]+/); u=a[1] }
                if ($i ~ /^Signed-By:/) { sub(/^Signed-By:[ \t]*/, "", $i); k=$i }
                if ($i ~ /^Suites:/)    { s=$i }
            }
            if (u ~ /\/debian\/?$/ && s !~ /security/) { print u, k; exit }
        }' "$f") || true
    [ -n "$uri" ] && break
done
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    line=$(grep -E '^deb(-src)?[[:space:]]' /etc/apt/sources.list | grep -v security | grep -E '/debian/?[[:space:]]' | head -n 1 || true)
    if [ -n "$line" ]; then
        keyring=$(sed -n 's/.*signed-by=\([^] ]*\).*/\1/p' <<<"$line")
        uri=$(sed -E 's/^deb(-src)?[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/\3/' <<<"$line")
    fi
fi
if [ -z "$uri" ]; then
    echo "fetch-juce: no Debian archive found in the apt configuration" >&2
    exit 1
fi
[ -n "$keyring" ] || keyring=/usr/share/keyrings/debian-archive-keyring.gpg

apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
echo "deb-src [signed-by=$keyring] $uri $suite main" > "$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list"
          -o "Dir::Etc::sourceparts=/dev/null"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache::Archives=$apt_dir/archives"
          -o "APT::Sandbox::User=root")
apt-get "${apt_opts[@]}" -qq update >&2

mkdir -p "$cache/src"
(cd "$cache/src" && apt-get "${apt_opts[@]}" -qq source juce >&2)

tree=$(find "$cache/src" -maxdepth 1 -type d -name 'juce-*' | sort -V | tail -n 1)
case "$(basename "$tree")" in
    juce-8.0.*) ;;
    *) echo "fetch-juce: expected JUCE 8.0.x, got $(basename "$tree")" >&2; exit 1 ;;
esac
echo "$tree"
