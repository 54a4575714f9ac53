#!/usr/bin/env bash
# Installs Corvane into temporary folders and checks what a user, a desktop
# and a Debian system get:
#   files    the installed files, the desktop entry, AppStream data, manual pages
#   desktop  the installed program started through its desktop entry under X
#   package  the Debian package: contents, dependencies, lintian
# usage: install_test.sh files|desktop|package BUILD_DIR SOURCE_DIR
set -euo pipefail
mode="$1"
build="$(cd "$2" && pwd)"
source="$(cd "$3" && pwd)"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/corvane-install-XXXXXX")"
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() {  # check "what" command...: the command's status decides
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

# Everything below a prefix a user and the package must get.
expected_files() {
  echo bin/corvane
  echo bin/corvane-run
  echo libexec/corvane/corvane-desktop
  echo share/applications/org.corvane.Corvane.desktop
  echo share/metainfo/org.corvane.Corvane.metainfo.xml
  echo share/corvane/Corvane.htb
  echo share/corvane/examples/README.md
  for f in "$source"/examples/*.def; do echo "share/corvane/examples/${f##*/}"; done
  echo share/man/man1/corvane.1.gz
  echo share/man/man1/corvane-run.1.gz
  echo share/doc/corvane/copyright
  echo share/doc/corvane/changelog.Debian.gz
  for size in 16 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/corvane.png"; done
}

install_into() {  # install_into DESTDIR PREFIX
  DESTDIR="$1" cmake --install "$build" --prefix "$2" > "$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
}

desktop_key() { sed -n "s/^$2=//p" "$1" | head -1; }

check_files() {
  local root="$1" prefix="$2" missing=0
  while read -r f; do
    [ -f "$root$prefix/$f" ] || { echo "missing: $prefix/$f"; missing=1; }
  done < <(expected_files)
  check "every file is installed under $prefix" [ "$missing" = 0 ]
  for f in bin/corvane bin/corvane-run libexec/corvane/corvane-desktop; do
    check "$f is executable" [ -x "$root$prefix/$f" ]
  done

  local entry="$root$prefix/share/applications/org.corvane.Corvane.desktop"
  check "desktop-file-validate accepts the entry" desktop-file-validate "$entry"
  local categories; categories="$(desktop_key "$entry" Categories)"
  check "categories Education and Science" grep -Eq '(^|;)Education;(.*;)?Science;|(^|;)Science;(.*;)?Education;' <<< "$categories"
  check "Exec names the launcher of this prefix" [ "$(desktop_key "$entry" Exec)" = "$prefix/libexec/corvane/corvane-desktop" ]
  check "the entry's icon is in the hicolor theme" [ -f "$root$prefix/share/icons/hicolor/48x48/apps/$(desktop_key "$entry" Icon).png" ]

  local meta="$root$prefix/share/metainfo/org.corvane.Corvane.metainfo.xml"
  check "appstreamcli validate accepts the metainfo" appstreamcli validate --no-net "$meta"
  check "the metainfo launches the desktop entry" grep -q '<launchable type="desktop-id">org.corvane.Corvane.desktop</launchable>' "$meta"
  check "the metainfo gives the MIT licence" grep -q '<project_license>MIT</project_license>' "$meta"
  check "the metainfo names the developers, no person" grep -q '<developer_name>The Corvane developers</developer_name>' "$meta"
  local copyright="$root$prefix/share/doc/corvane/copyright"
  check "the copyright file grants the MIT licence" grep -qx 'License: MIT' "$copyright"
  check "the copyright holder is the developers" grep -qx 'Copyright: 2026 The Corvane developers' "$copyright"
  check "no rights are reserved" bash -c "! grep -qi 'rights are reserved\|proprietary' '$copyright' '$meta'"

  for size in 16 24 32 48 64 128 256; do
    local got; got="$(identify -format '%wx%h %A' "$root$prefix/share/icons/hicolor/${size}x${size}/apps/corvane.png")"
    check "icon $size is ${size}x${size} with transparency ($got)" grep -Eq "^${size}x${size} (True|Blend)" <<< "$got"
  done
}

check_runner_manual() {
  local root="$1" prefix="$2"
  local run="$root$prefix/bin/corvane-run"
  local page; page="$(MANWIDTH=200 man -l "$root$prefix/share/man/man1/corvane-run.1.gz" 2>"$tmp/man.err" | col -b)"
  check "man corvane-run renders without warnings" [ ! -s "$tmp/man.err" ]
  check "corvane man page renders" bash -c "man -l '$root$prefix/share/man/man1/corvane.1.gz' | grep -q 'XDG_CONFIG_HOME'"
  check "the manual names this prefix's examples" grep -q "$prefix/share/corvane/examples/" <<< "$page"

  # Every option the runner's own usage text names.
  local options; options="$("$run" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)"
  [ -n "$options" ] || fail "corvane-run --help names no options"
  for option in $options -h; do
    check "man corvane-run explains $option" grep -Eq -- "(^ *|, )$option( |,|$)" <<< "$page"
  done

  # Every key of both JSON formats, as the runner writes them today.
  local example="$root$prefix/share/corvane/examples/count-loop.def"
  local keys; keys="$( {
      "$run" --listing "$example"
      "$run" --layout pipelined --steps 3 --wires "$example"
      if "$run" --help | grep -q -- --diagram; then
        for f in "$root$prefix"/share/corvane/examples/*.def; do
          for layout in simple pipelined forwarding hazard; do "$run" --diagram --json --layout "$layout" --steps 30 "$f"; done
        done
      fi
    } | grep -o '"[a-z_]*":' | tr -d '":' | sort -u)"
  [ -n "$keys" ] || fail "corvane-run wrote no JSON keys"
  for key in $keys; do
    check "man corvane-run explains the JSON key $key" grep -Eq "(^| )$key( |$|,|\))" <<< "$page"
  done

  # Every exit status the runner gives, under EXIT STATUS.
  local statuses
  statuses="$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<< "$page" | grep -Eo '^ +[0-9]+ ' | tr -d ' ' | sort -u | tr '\n' ' ')"
  printf 'NOP\nData:\n' > "$tmp/good.def"
  printf 'add $1, $2\nData:\n' > "$tmp/bad.def"
  # The documented size limit is the runner's: a source of exactly that size is read, one byte more is refused.
  local limit; limit="$(grep -o 'at most [0-9]* bytes' <<< "$page" | head -1 | grep -o '[0-9]*')"
  [ -n "$limit" ] || { fail "the manual states no size limit"; limit=0; }
  { printf 'NOP\nData:\n'; head -c $((limit - 10)) /dev/zero | tr '\0' ' '; } > "$tmp/limit.def"
  { cat "$tmp/limit.def"; printf ' '; } > "$tmp/over.def"
  local cases=(
    "0|$run $tmp/limit.def"
    "1|$run $tmp/over.def"
    "1|$run --listing $tmp/over.def"
    "0|$run $tmp/good.def"
    "0|$run --listing $tmp/bad.def"
    "1|$run --no-such-option $tmp/good.def"
    "1|$run $tmp/missing.def"
    "2|$run $tmp/bad.def"
    "2|$run --diagram $tmp/bad.def"
    "1|$run --diagram --steps 1001 $tmp/good.def"
  )
  for c in "${cases[@]}"; do
    local want="${c%%|*}" cmd="${c#*|}" got=0
    $cmd > /dev/null 2>&1 || got=$?
    check "corvane-run ${cmd#"$run "} exits $want" [ "$got" = "$want" ]
    check "exit status $want is documented" grep -qw "$want" <<< "$statuses"
  done
}

run_files() {
  install_into "$tmp/root" /usr
  check_files "$tmp/root" /usr
  check_runner_manual "$tmp/root" /usr
  # Any prefix: the entry, launcher and manual follow it.
  install_into "$tmp/opt" /opt/corvane
  check_files "$tmp/opt" /opt/corvane
  check "the corvane manual names the /opt launcher" \
    bash -c "zcat '$tmp/opt/opt/corvane/share/man/man1/corvane.1.gz' | grep -q /opt/corvane/libexec/corvane/corvane-desktop"
}

wait_for_window() {  # wait_for_window NAME-PATTERN SECONDS: prints the window id
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    local w; w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Starts the entry's command from an unrelated folder, the way a desktop does.
# HOME is made when missing; it may be a file.
start_from_desktop() {  # start_from_desktop HOME XDG_CONFIG_HOME(or empty)
  local entry="$tmp/root/usr/share/applications/org.corvane.Corvane.desktop"
  local command; command="$(desktop_key "$entry" Exec)"
  [ -e "$1" ] || mkdir -p "$1"
  mkdir -p "$tmp/elsewhere"
  (
    cd "$tmp/elsewhere"
    export HOME="$1"
    if [ -n "$2" ]; then export XDG_CONFIG_HOME="$2"; else unset XDG_CONFIG_HOME; fi
    exec "$tmp/root$command"
  ) > "$tmp/corvane.log" 2>&1 &
  started+=($!)
  echo $!
}

run_desktop() {
  if [ -z "${DISPLAY:-}" ]; then fail "needs an X display (scripts/test starts Xvfb)"; exit 1; fi
  export GDK_BACKEND=x11 LIBGL_ALWAYS_SOFTWARE=1
  install_into "$tmp/root" /usr

  local home="$tmp/home"
  local pid; pid="$(start_from_desktop "$home" "")"
  local window; window="$(wait_for_window '^Corvane$' 30)" || { cat "$tmp/corvane.log"; fail "no Corvane window"; exit 1; }
  echo "ok: the window appears"
  local conf="$home/.config/corvane/corvane.conf"
  for _ in $(seq 50); do [ -s "$conf" ] && break; sleep 0.1; done
  check "the settings file is in the per-user folder" [ "$(wc -l < "$conf")" = 27 ]
  check "no settings file in the home folder" [ ! -e "$home/corvane.conf" ]
  check "no settings file in the folder the desktop started from" [ ! -e "$tmp/elsewhere/corvane.conf" ]

  # Help > Contents with the keyboard, as a user would; the viewer's title is
  # "Help: " and the title of the book's first page, plain "Help" without a book.
  local help=""
  for _ in 1 2 3; do
    xdotool mousemove --window "$window" 300 300 || true
    sleep 0.3
    xdotool key alt+h
    sleep 0.5
    xdotool key c
    if help="$(wait_for_window '^Help' 10)"; then break; fi
  done
  local title=""; [ -n "$help" ] && title="$(xdotool getwindowname "$help")"
  check "Help > Contents shows the installed book (title '$title')" [ "$title" = "Help: Corvane" ]
  import -window root "$build/Testing/install-help.png" 2>/dev/null && echo "screenshot: $build/Testing/install-help.png"
  kill "$pid"; wait "$pid" 2>/dev/null || true

  # XDG_CONFIG_HOME, when set, holds the per-user folder.
  pid="$(start_from_desktop "$tmp/home2" "$tmp/xdg")"
  wait_for_window '^Corvane$' 30 > /dev/null || fail "no Corvane window with XDG_CONFIG_HOME"
  for _ in $(seq 50); do [ -s "$tmp/xdg/corvane/corvane.conf" ] && break; sleep 0.1; done
  check "the settings file is under XDG_CONFIG_HOME" [ -s "$tmp/xdg/corvane/corvane.conf" ]
  check "nothing under ~/.config then" [ ! -e "$tmp/home2/.config" ]
  kill "$pid"; wait "$pid" 2>/dev/null || true

  # A home the settings folder cannot be made in (a file, which stops root too):
  # Corvane starts in a temporary folder and its window says so in a message box.
  printf 'not a folder\n' > "$tmp/home-file"
  mkdir -p "$tmp/launcher-tmp"
  pid="$(TMPDIR="$tmp/launcher-tmp" start_from_desktop "$tmp/home-file" "")"
  wait_for_window '^Corvane$' 30 > /dev/null || { cat "$tmp/corvane.log"; fail "no Corvane window without a settings folder"; }
  local windows=0
  for _ in $(seq 100); do
    windows="$(xdotool search --onlyvisible --pid "$pid" --name '^Corvane$' 2>/dev/null | wc -l || true)"
    [ "$windows" -ge 2 ] && break
    sleep 0.1
  done
  check "a message box opens over the window ($windows windows)" [ "$windows" -ge 2 ]
  local cwd; cwd="$(readlink "/proc/$pid/cwd" || true)"
  check "Corvane runs in a temporary folder ($cwd)" bash -c "[[ '$cwd' == '$tmp/launcher-tmp/corvane-'* ]]"
  for _ in $(seq 50); do [ -s "$cwd/corvane.conf" ] && break; sleep 0.1; done
  check "the settings file is written there" [ -s "$cwd/corvane.conf" ]
  import -window root "$build/Testing/install-no-settings-folder.png" 2>/dev/null &&
    echo "screenshot: $build/Testing/install-no-settings-folder.png"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

run_package() {
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" > "$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack"; exit 1; }
  local deb; deb="$(ls "$tmp"/pkg/*.deb)"
  echo "== $(basename "$deb")"
  dpkg-deb --field "$deb" Package Version Architecture Depends
  echo "== contents"
  dpkg-deb --contents "$deb" | awk '{print $1, $6}'

  local listed; listed="$(dpkg-deb --contents "$deb" | awk '{print $6}')"
  local missing=0
  while read -r f; do grep -qx "./usr/$f" <<< "$listed" || { echo "missing from the package: /usr/$f"; missing=1; }; done < <(expected_files)
  check "the package holds every installed file under /usr" [ "$missing" = 0 ]

  # The dependencies come from the libraries the programs actually link.
  local depends_names; depends_names="$(dpkg-deb --field "$deb" Depends | sed 's/ ([^)]*)//g; s/, */\n/g')"
  mkdir -p "$tmp/unpacked"
  dpkg-deb --extract "$deb" "$tmp/unpacked"
  for program in corvane corvane-run; do
    local binary="$tmp/unpacked/usr/bin/$program"
    for lib in $(readelf -d "$binary" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p'); do
      local path; path="$(ldd "$binary" | awk -v l="$lib" '$1 == l {print $3}')"
      local package="" candidate
      # dpkg knows a library under the name its package gave, /lib or /usr/lib.
      for candidate in "$path" "/usr$path" "$(readlink -f "$path")"; do
        [ -n "$package" ] || package="$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1 || true)"
      done
      check "$program needs $lib: Depends names $package" grep -qxF "$package" <<< "$depends_names"
    done
  done
  for program in corvane corvane-run; do
    check "$program is stripped" bash -c "! readelf -S '$tmp/unpacked/usr/bin/$program' | grep -q '\.symtab'"
  done

  echo "== lintian"
  lintian --allow-root --display-info "$deb" > "$tmp/lintian.log" 2>&1 || true
  cat "$tmp/lintian.log"
  check "lintian reports no errors" bash -c "! grep -q '^E:' '$tmp/lintian.log'"
  check "lintian ran" bash -c "! grep -qi 'command not found\|Usage: lintian' '$tmp/lintian.log'"
}

case "$mode" in
  files) run_files ;;
  desktop) run_desktop ;;
  package) run_package ;;
  *) echo "unknown part $mode"; exit 2 ;;
esac
echo "== $failures failure(s)"
[ "$failures" = 0 ]
