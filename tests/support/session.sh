# shellcheck shell=bash
# What every session of the end-to-end scripts needs whatever the display system: a scratch
# folder, the traps, bounded waits, the tools required, and the processes the script started,
# each stopped by its PID at the latest when the script ends, whether it passes, fails or is
# interrupted. Sourced by tests/support/x-session.sh (Xvfb and openbox, for run-e2e and the Wine
# scripts) and tests/support/wayland-session.sh (sway, for run-wayland-e2e), which add only what
# is their display system's own.
#
# Source it from bash, then call ss_begin once: it makes the scratch folder SS_DIR and sets the
# traps. The functions return non-zero with the reason on standard error, after the calling
# script's name, when something fails; what to make of a failure is the caller's, except for
# fail and wait_until below, made for the scripts that run one case.

SS_DIR=""
ss_pids=()      # every process the session started and has not waited for, oldest first
ss_at_exit=()   # commands run at exit before the processes are stopped
ss_keep=""

ss_say() { echo "${0##*/}: $*" >&2; }

ss_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# ss_begin [KEEP_DIR [CASE]]: the scratch folder and the traps. With KEEP_DIR, the files at the
# top of SS_DIR (screenshots, logs) are copied there at exit. CASE is the name that fail and note
# give the case.
ss_begin() {
  ss_keep=${1-} SS_CASE=${2-}
  SS_DIR=$(mktemp -d "/tmp/${0##*/}.XXXXXX")
  trap ss_end EXIT
  trap 'ss_say interrupted; exit 1' INT TERM HUP
}

# ss_at_exit COMMAND...: a command for the exit, before the session's processes are stopped
# (Wine's server of a prefix, say, which ends the Windows processes the session started).
ss_at_exit() { ss_at_exit+=("$*"); }

ss_end() {
  local status=$? i
  for ((i = ${#ss_at_exit[@]} - 1; i >= 0; i--)); do eval "${ss_at_exit[i]}" || true; done
  ss_stop_all
  if [[ -n $ss_keep && -n $SS_DIR ]]; then
    mkdir -p "$ss_keep" && find "$SS_DIR" -maxdepth 1 -type f -exec cp {} "$ss_keep"/ \;
  fi
  [[ -z $SS_DIR ]] || rm -rf "$SS_DIR"
  exit "$status"
}

# ss_wait_until SECONDS COMMAND...: runs COMMAND until it succeeds; status 1 after SECONDS.
ss_wait_until() {
  local deadline=$(($(ss_now_ms) + $1 * 1000))
  shift
  until "$@"; do
    (($(ss_now_ms) < deadline)) || return 1
    sleep 0.02
  done
}

# ss_require HINT TOOL...: every tool is on PATH; otherwise says which is not, and how to get it.
ss_require() {
  local hint=$1 tool missing=0
  shift
  for tool; do
    command -v "$tool" >/dev/null || { ss_say "$tool is not installed ($hint)"; missing=1; }
  done
  return "$missing"
}

# --- processes ---------------------------------------------------------------------------------
# A process started as another user (the Wayland session's clients, when the script is root) is
# stopped the same way: root may signal it, and its /proc/PID/stat is readable to all.

# ss_track PID: a process of the session's, stopped at the latest when the script ends. PID must
# be the program's own: started directly or through commands that replace themselves with it
# (env, setpriv), not through a subshell, runuser or su, which would be stopped in its place.
ss_track() { ss_pids+=("$1"); }

# ss_forget PID: a process that has been waited for is no longer ours to stop: its PID may be
# another's now.
ss_forget() {
  local i
  for i in "${!ss_pids[@]}"; do [[ ${ss_pids[i]} != "$1" ]] || unset 'ss_pids[i]'; done
  ss_pids=("${ss_pids[@]}")
}

# ss_ended PID: whether a process has ended (a child that ended stays a zombie until it is
# waited for, so kill -0 would still find it).
ss_ended() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  [[ ${stat##*) } == Z* ]]
}

# ss_stop PID: asks the process to end, ends it after two seconds if it has not, waits for it
# and forgets it.
ss_stop() {
  local pid=$1 i
  if ! ss_ended "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 100; i++)); do
      ss_ended "$pid" && break
      sleep 0.02
    done
    ss_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  ss_forget "$pid"
}

# Every process of the session, the newest first: the programs, then what they were clients of
# (the window manager, the server or the compositor). A case that starts the session again calls
# it in between.
ss_stop_all() {
  local i
  for ((i = ${#ss_pids[@]} - 1; i >= 0; i--)); do ss_stop "${ss_pids[i]}"; done
  ss_pids=()
}

# ss_collect PID: for a process of the session that has ended: waits for it, forgets it, and
# sets SS_STATUS to its exit status. (Not in a subshell: only the shell that started a process
# can wait for it.)
# shellcheck disable=SC2034  # SS_STATUS is the caller's to read
ss_collect() {
  SS_STATUS=0
  wait "$1" || SS_STATUS=$?
  ss_forget "$1"
}

# --- one case (run-e2e, run-wayland-e2e) ------------------------------------------------------
# The case's name is the one given to ss_begin; its logs are the files *.log of SS_DIR.

# fail REASON...: the case failed; the reason, then the end of every log, and exit 1.
fail() {
  echo "FAIL [$SS_CASE]: $*" >&2
  local log
  for log in "$SS_DIR"/*.log; do
    [[ -s $log ]] && { echo "--- ${log##*/}" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

note() { echo "[$SS_CASE] $*"; }

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails the case after
# SECONDS with WHAT as the reason.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  ss_wait_until "$seconds" "$@" || fail "timed out after ${seconds}s waiting for $what"
}
