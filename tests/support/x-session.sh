# shellcheck shell=bash
# The X session of the end-to-end scripts (tests/e2e/run-e2e, tests/wine/smoke-test,
# tests/wine/check-packages): a private X server (Xvfb, which picks a free display itself), the
# openbox window manager with settings of its own, bounded waits for what they show, and the
# stopping, by PID, of every process the script started through it, also when it fails or is
# interrupted.
#
# Source it from bash, then call ss_begin once (tests/support/session.sh, sourced here, holds the
# scratch folder SS_DIR, where the server's and the window manager's logs go, the traps, the
# waits and the processes). The functions return non-zero with the reason on standard error,
# after the calling script's name, when something fails; what to make of a failure is the
# caller's.

# shellcheck source=SCRIPTDIR/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# The screen of every session: the centring checks are made against it.
XS_SCREEN_W=1280
XS_SCREEN_H=1024

# --- the X server and the window manager ------------------------------------------------------

# xs_start_server [XVFB_OPTION...]: the X server alone, with the options given; exports DISPLAY
# and sets XS_XVFB_PID.
xs_start_server() {
  : >"$SS_DIR/display"
  # -displayfd: the server picks a free display itself and writes its number once it listens.
  Xvfb -displayfd 3 -screen 0 "${XS_SCREEN_W}x${XS_SCREEN_H}x24" -nolisten tcp -noreset "$@" \
    3>"$SS_DIR/display" >"$SS_DIR/xvfb.log" 2>&1 &
  XS_XVFB_PID=$!
  ss_track "$XS_XVFB_PID"
  # The bounds are generous: on a loaded shared machine a start can take seconds.
  if ! ss_wait_until 30 grep -q '[0-9]' "$SS_DIR/display"; then
    ss_say "Xvfb did not start within 30 s; its log:"
    tail -n 5 "$SS_DIR/xvfb.log" >&2
    return 1
  fi
  DISPLAY=":$(tr -dc 0-9 <"$SS_DIR/display")"
  export DISPLAY
}

xs_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# xs_start_wm: openbox on the session's server, kept from the user's settings.
xs_start_wm() {
  mkdir -p "$SS_DIR/wm-home"
  HOME=$SS_DIR/wm-home XDG_CONFIG_HOME=$SS_DIR/wm-home/config XDG_CACHE_HOME=$SS_DIR/wm-home/cache \
    openbox --sm-disable >"$SS_DIR/openbox.log" 2>&1 &
  ss_track $!
  if ! ss_wait_until 30 xs_wm_ready; then
    ss_say "openbox did not manage the screen within 30 s; its log:"
    tail -n 5 "$SS_DIR/openbox.log" >&2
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
xs_shot() { import -window "$1" -depth 8 "ppm:$2" 2>>"$SS_DIR/import.log"; }
