# shellcheck shell=bash
# A private headless Wayland session for the end-to-end cases (sourced by tests/e2e/run-wayland-e2e):
# sway on a headless output with the pixman renderer and no input devices, a pointer given to its
# seat by pax-e2e-virtual-pointer, and the means to look (grim, the window tree) and act (swaymsg).
#
# sway refuses to run as root, so as root the session and every client of it run as the user
# WL_USER (created when missing); otherwise as the current user. Each session has its own
# runtime folder, so it never meets a desktop's compositor or another case's.
#
# tests/support/session.sh, sourced here, holds the scratch folder, the traps, the waits and the
# processes: the sourcing script calls ss_begin, and every process started here is tracked there
# and stopped by its PID, the newest first. Each of them is started through env and, as root,
# setpriv, which replace themselves with it, so that its PID is the program's own; root may stop
# it although it runs as WL_USER.

# shellcheck source=SCRIPTDIR/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

WL_USER=paxtest
# The headless output, in logical pixels; a case may set WL_SCALE before wl_start.
WL_OUTPUT=HEADLESS-1 WL_OUTPUT_W=1280 WL_OUTPUT_H=1024
WL_SCALE=1
# The compositor draws the pointer into the output's pixels, which the screenshots take; it hides
# the pointer (and takes it off the window) this long after the last move or click. A click
# needs the pointer to stay on the window until the game has taken it.
WL_HIDE_CURSOR_MS=500

# The command prefix that runs a program as the session's user in the session's environment
# alone, in wl_cmd. setpriv and env replace themselves with the program, so the PID of a
# program started in the background through it ($!) is the program's own.
wl_user_command() {
  wl_cmd=(env -i PATH=/usr/local/bin:/usr/bin:/bin LC_ALL=C.UTF-8 HOME="$SS_DIR/home"
          XDG_RUNTIME_DIR="$wl_runtime" ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY}
          ${SWAYSOCK:+SWAYSOCK=$SWAYSOCK} ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS}
          ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS}
          ${WAYLAND_DEBUG:+WAYLAND_DEBUG=$WAYLAND_DEBUG})
  [[ $(id -u) -ne 0 ]] ||
    wl_cmd=(setpriv --reuid="$WL_USER" --regid="$WL_USER" --init-groups "${wl_cmd[@]}")
}

# wl_as_user COMMAND...: runs COMMAND as the session's user and waits for it, ten seconds at
# most, so that a compositor that stopped answering cannot hang a case.
wl_as_user() {
  wl_user_command
  timeout 10 "${wl_cmd[@]}" "$@"
}

# wl_spawn OUT ERR COMMAND...: starts COMMAND as the session's user, its output in the files OUT
# and ERR; its PID is in wl_pid, and tracked.
wl_spawn() {
  local out=$1 err=$2
  shift 2
  wl_user_command
  "${wl_cmd[@]}" "$@" >"$out" 2>"$err" &
  wl_pid=$!
  ss_track "$wl_pid"
}

# The user exists or is made; two cases starting at once may race to make it.
wl_user_ready() {
  id -u "$WL_USER" >/dev/null 2>&1 ||
    PATH=$PATH:/usr/sbin:/sbin useradd --system --user-group --no-create-home \
      --home-dir /nonexistent --shell /usr/sbin/nologin "$WL_USER" >/dev/null 2>&1 ||
    id -u "$WL_USER" >/dev/null 2>&1
}

# wl_program PATH: a copy of the program at PATH that the session's user may run (a build folder
# may be closed to other users), printed.
wl_program() {
  mkdir -p "$SS_DIR/bin"
  cp "$1" "$SS_DIR/bin/" || fail "cannot copy $1"
  echo "$SS_DIR/bin/${1##*/}"
}

wl_socket_up() {
  local socket
  for socket in "$wl_runtime"/wayland-[0-9]; do
    [[ -S $socket ]] && WAYLAND_DISPLAY=${socket##*/} && return 0
  done
  return 1
}

wl_ipc_up() {
  local socket
  for socket in "$wl_runtime"/sway-ipc.*.sock; do
    [[ -S $socket ]] && SWAYSOCK=$socket && wl_msg -t get_version >/dev/null 2>&1 && return 0
  done
  return 1
}

# wl_start VIRTUAL_POINTER: sway on its headless output at WL_SCALE, and a pointer on its seat;
# exports WAYLAND_DISPLAY for the clients. Exits 77 (skipped) where sway or grim is missing.
wl_start() {
  local tool
  for tool in sway swaymsg grim; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (tools/install-deps e2e)"
      exit 77
    fi
  done
  ss_require "tools/install-deps e2e" jq || fail "a tool is missing"
  if [[ $(id -u) -eq 0 ]]; then
    wait_until 10 "the user $WL_USER" wl_user_ready
    # A system whose folders other users may not enter (a root unpacked into a folder made with
    # mktemp, say) runs nothing for the session's user: the cases cannot be played there.
    if ! setpriv --reuid="$WL_USER" --regid="$WL_USER" --init-groups true 2>/dev/null; then
      echo "SKIP: the user $WL_USER cannot run programs here (is / closed to other users?)"
      exit 77
    fi
    chown "$WL_USER:" "$SS_DIR"
  fi
  chmod 700 "$SS_DIR"
  wl_runtime=$SS_DIR/runtime
  mkdir -p "$wl_runtime" "$SS_DIR/home"
  [[ $(id -u) -ne 0 ]] || chown "$WL_USER:" "$wl_runtime" "$SS_DIR/home"
  chmod 700 "$wl_runtime"
  # No Xwayland, so that the game can only be a Wayland client; no bar, no wallpaper.
  cat >"$SS_DIR/sway.config" <<EOF
xwayland disable
output $WL_OUTPUT resolution ${WL_OUTPUT_W}x${WL_OUTPUT_H} position 0 0 scale $WL_SCALE
seat seat0 hide_cursor $WL_HIDE_CURSOR_MS
focus_follows_mouse no
EOF
  chmod 644 "$SS_DIR/sway.config"
  unset WAYLAND_DISPLAY SWAYSOCK DISPLAY
  wl_spawn "$SS_DIR/sway.out" "$SS_DIR/sway.log" env WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 sway --config "$SS_DIR/sway.config"
  local sway=$wl_pid
  wait_until 20 "sway's Wayland socket" wl_socket_up
  wait_until 20 "sway's IPC socket" wl_ipc_up
  export WAYLAND_DISPLAY SWAYSOCK
  ss_ended "$sway" && fail "sway ended at once"

  local pointer
  pointer=$(wl_program "$1")
  wl_spawn "$SS_DIR/pointer.out" "$SS_DIR/pointer.log" "$pointer"
  wait_until 10 "the virtual pointer" grep -q '^ready$' "$SS_DIR/pointer.out"
  wait_until 10 "the seat's pointer" wl_seat_has_pointer
  wl_park_pointer
}

# Away from the windows in the output's corner, until it is hidden.
wl_park_pointer() {
  wl_msg seat seat0 cursor set 0 0 >/dev/null || fail "cannot move the pointer"
}

wl_seat_has_pointer() {
  wl_msg -t get_inputs | jq -e 'any(.[]; .type == "pointer")' >/dev/null
}

# wl_msg ARGS...: swaymsg to the session's sway.
wl_msg() { wl_as_user swaymsg "$@"; }

# wl_window TITLE: the window of that title as "id x y width height", its content area on the
# output in logical pixels, and whether it floats ("floating" or "tiled"); nothing when there is
# none. Fails when there are two.
wl_window() {
  wl_msg -t get_tree | jq -r --arg title "$1" '
    [recurse(.nodes[]?, .floating_nodes[]?) | select(.type == "con" or .type == "floating_con")
     | select(.name == $title)] as $found
    | if ($found | length) > 1 then error("two windows named \($title)") else $found[] end
    | [.id, .rect.x + .window_rect.x, .rect.y + .window_rect.y, .window_rect.width,
       .window_rect.height, (if .type == "floating_con" then "floating" else "tiled" end)]
    | @tsv'
}

# wl_window_props TITLE: the window's node in the tree, as JSON.
wl_window_props() {
  wl_msg -t get_tree | jq --arg title "$1" \
    '[recurse(.nodes[]?, .floating_nodes[]?) | select(.name == $title)][0]'
}

# wl_shot X Y W H FILE: the output's pixels of that logical rectangle, at the output's scale,
# as a binary PPM file.
wl_shot() {
  wl_as_user grim -t ppm -g "$1,$2 $3x$4" "$SS_DIR/grim.ppm" 2>>"$SS_DIR/grim.log" &&
    mv "$SS_DIR/grim.ppm" "$5"
}

# wl_click X Y [COUNT]: moves the pointer to the logical point (X, Y) and clicks the left button
# COUNT times (1 by default), one click right after the other. A screenshot shows the pointer
# there until the compositor hides it.
wl_click() {
  local count=${3:-1} i
  wl_msg seat seat0 cursor set "$1" "$2" >/dev/null || fail "cannot move the pointer"
  for ((i = 0; i < count; i++)); do
    wl_msg seat seat0 cursor press button1 >/dev/null || fail "cannot press the button"
    wl_msg seat seat0 cursor release button1 >/dev/null || fail "cannot release the button"
  done
}
