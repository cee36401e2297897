# The X session of the end-to-end scripts (tests/e2e/run-e2e, tests/wine/smoke-test,
# tests/wine/check-packages): a private X server (Xvfb, which picks a free display itself), the
# openbox window manager with settings of its own, bounded waits for what they show, and the
# stopping, by PID, of every process the script started through it, also when it fails or is
# interrupted.
#
# Source it from bash, then call xs_begin once: it makes the scratch folder XS_DIR, where the
# server's and the window manager's logs go, and sets the traps. The functions return non-zero
# with the reason on standard error, after the calling script's name, when something fails;
# what to make of a failure is the caller's.

# The screen of every session: the centring checks are made against it.
XS_SCREEN_W=1280
XS_SCREEN_H=1024

XS_DIR=""
xs_pids=()      # every process the session started and has not waited for, oldest first
xs_at_exit=()   # commands run at exit before the processes are stopped
xs_keep=""

xs_say() { echo "${0##*/}: $*" >&2; }

xs_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# xs_begin [KEEP_DIR]: the scratch folder and the traps. With KEEP_DIR, the files at the top of
# XS_DIR (screenshots, logs) are copied there at exit.
xs_begin() {
  xs_keep=${1-}
  XS_DIR=$(mktemp -d "/tmp/${0##*/}.XXXXXX")
  trap xs_end EXIT
  trap 'exit 1' INT TERM
}

# xs_at_exit COMMAND...: a command for the exit, before the session's processes are stopped
# (Wine's server of a prefix, say, which ends the Windows processes the session started).
xs_at_exit() { xs_at_exit+=("$*"); }

xs_end() {
  local status=$? i
  for ((i = ${#xs_at_exit[@]} - 1; i >= 0; i--)); do eval "${xs_at_exit[i]}" || true; done
  xs_stop_all
  if [[ -n $xs_keep && -n $XS_DIR ]]; then
    mkdir -p "$xs_keep" && find "$XS_DIR" -maxdepth 1 -type f -exec cp {} "$xs_keep"/ \;
  fi
  [[ -z $XS_DIR ]] || rm -rf "$XS_DIR"
  exit "$status"
}

# xs_wait_until SECONDS COMMAND...: runs COMMAND until it succeeds; status 1 after SECONDS.
xs_wait_until() {
  local deadline=$(($(xs_now_ms) + $1 * 1000))
  shift
  until "$@"; do
    (($(xs_now_ms) < deadline)) || return 1
    sleep 0.02
  done
}

# xs_require HINT TOOL...: every tool is on PATH; otherwise says which is not, and how to get it.
xs_require() {
  local hint=$1 tool missing=0
  shift
  for tool; do
    command -v "$tool" >/dev/null || { xs_say "$tool is not installed ($hint)"; missing=1; }
  done
  return "$missing"
}

# --- processes ---------------------------------------------------------------------------------

# xs_track PID: a process of the session's, stopped at the latest when the script ends.
xs_track() { xs_pids+=("$1"); }

# xs_forget PID: a process that has been waited for is no longer ours to stop: its PID may be
# another's now.
xs_forget() {
  local i
  for i in "${!xs_pids[@]}"; do [[ ${xs_pids[i]} != "$1" ]] || unset 'xs_pids[i]'; done
  xs_pids=("${xs_pids[@]}")
}

# xs_ended PID: whether a process has ended (a child that ended stays a zombie until it is
# waited for, so kill -0 would still find it).
xs_ended() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  [[ ${stat##*) } == Z* ]]
}

# xs_stop PID: asks the process to end, ends it after two seconds if it has not, waits for it
# and forgets it.
xs_stop() {
  local pid=$1 i
  if ! xs_ended "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 100; i++)); do
      xs_ended "$pid" && break
      sleep 0.02
    done
    xs_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  xs_forget "$pid"
}

# Every process of the session, the newest first: the programs, then the window manager, then
# the X server. A case that starts the session again calls it in between.
xs_stop_all() {
  local i
  for ((i = ${#xs_pids[@]} - 1; i >= 0; i--)); do xs_stop "${xs_pids[i]}"; done
  xs_pids=()
}

# xs_collect PID: for a process of the session that has ended: waits for it, forgets it, and
# sets XS_STATUS to its exit status. (Not in a subshell: only the shell that started a process
# can wait for it.)
xs_collect() {
  XS_STATUS=0
  wait "$1" || XS_STATUS=$?
  xs_forget "$1"
}

# --- the X server and the window manager ------------------------------------------------------

# xs_start_server [XVFB_OPTION...]: the X server alone, with the options given; exports DISPLAY
# and sets XS_XVFB_PID.
xs_start_server() {
  : >"$XS_DIR/display"
  # -displayfd: the server picks a free display itself and writes its number once it listens.
  Xvfb -displayfd 3 -screen 0 "${XS_SCREEN_W}x${XS_SCREEN_H}x24" -nolisten tcp -noreset "$@" \
    3>"$XS_DIR/display" >"$XS_DIR/xvfb.log" 2>&1 &
  XS_XVFB_PID=$!
  xs_track "$XS_XVFB_PID"
  # The bounds are generous: on a loaded shared machine a start can take seconds.
  if ! xs_wait_until 30 grep -q '[0-9]' "$XS_DIR/display"; then
    xs_say "Xvfb did not start within 30 s; its log:"
    tail -n 5 "$XS_DIR/xvfb.log" >&2
    return 1
  fi
  DISPLAY=":$(tr -dc 0-9 <"$XS_DIR/display")"
  export DISPLAY
}

xs_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# xs_start_wm: openbox on the session's server, kept from the user's settings.
xs_start_wm() {
  mkdir -p "$XS_DIR/wm-home"
  HOME=$XS_DIR/wm-home XDG_CONFIG_HOME=$XS_DIR/wm-home/config XDG_CACHE_HOME=$XS_DIR/wm-home/cache \
    openbox --sm-disable >"$XS_DIR/openbox.log" 2>&1 &
  xs_track $!
  if ! xs_wait_until 30 xs_wm_ready; then
    xs_say "openbox did not manage the screen within 30 s; its log:"
    tail -n 5 "$XS_DIR/openbox.log" >&2
    return 1
  fi
}

# xs_start_session [XVFB_OPTION...]: the X server, with the options given, and the window manager.
xs_start_session() { xs_start_server "$@" && xs_start_wm; }

# xs_set_xft_dpi DPI: the font resolution a desktop session puts in the X resources, for the
# programs started after it.
xs_set_xft_dpi() { xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1"; }

# --- windows -----------------------------------------------------------------------------------

# xs_windows_named NAME: the windows whose name is exactly NAME, as ids, one a line.
xs_windows_named() {
  xwininfo -root -tree 2>/dev/null | awk -v name="\"$1\": (" 'index($0, name) { print $1 }'
}

# xs_window_named NAME: the first of them; fails when there is none.
xs_window_named() {
  local id
  id=$(xs_windows_named "$1" | head -n 1)
  [[ -n $id ]] && echo "$id"
}

xs_has_window() { [[ -n $(xs_windows_named "$1") ]]; }
xs_no_window() { [[ -z $(xs_windows_named "$1") ]]; }
xs_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# xs_geometry WINDOW: x y width height of the window's client area on the screen.
xs_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# xs_extents WINDOW: the window manager's frame around it: left right top bottom.
xs_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,; }

# The window that has the keyboard focus, as a number; fails when the window manager names none.
xs_active_window() {
  local active
  active=$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*$') || return 1
  echo $((active))
}

# xs_shot WINDOW FILE: what the window shows, as a binary PPM file.
xs_shot() { import -window "$1" -depth 8 "ppm:$2" 2>>"$XS_DIR/import.log"; }
