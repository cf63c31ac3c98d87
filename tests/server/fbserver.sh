#!/bin/sh
# Starts (or stops) a Firebird server on 127.0.0.1:3050 for the server tests.
#   fbserver.sh start DIR   - starts fbguard as the firebird user unless a server already listens;
#                             DIR receives the SYSDBA password (DIR/password), the name of a
#                             folder the server may write (DIR/dbdir) and the guard's process id
#                             (DIR/fbguard.pid)
#   fbserver.sh stop DIR    - stops the guard this script started, and with it its server, and
#                             fails when a server still listens afterwards
# The guard restarts a server that dies (the reconnect test kills it on purpose), so the server's
# own process id goes stale; the guard's does not, and stopping the guard stops its server.
set -eu
cmd=$1
dir=$2
pidfile="$dir/fbguard.pid"

listening() {
  (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && return 0
  # /dev/tcp is a bash feature; fall back to the ss listing
  ss -ltn 2>/dev/null | grep -q '127.0.0.1:3050\|\*:3050\|0.0.0.0:3050\|\[::1\]:3050'
}

alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }

case "$cmd" in
start)
  mkdir -p "$dir"
  # a folder the server can reach whatever the build folder's permissions are
  dbdir=$(mktemp -d /tmp/tovarix-fbserver.XXXXXX)
  chown firebird:firebird "$dbdir"
  chmod 0770 "$dbdir"
  printf '%s' "$dbdir" > "$dir/dbdir"
  # the password the package generated for SYSDBA
  . /etc/firebird/3.0/SYSDBA.password
  printf '%s' "$ISC_PASSWORD" > "$dir/password"
  chmod 0600 "$dir/password"
  rm -f "$pidfile"
  if listening; then
    echo "a Firebird server already listens on 3050"
    exit 0
  fi
  mkdir -p /run/firebird3.0
  chown firebird:firebird /run/firebird3.0
  # The guard runs in the foreground of its own session: setsid and setpriv exec without forking,
  # so the background job's id is the guard's.
  setsid setpriv --reuid=firebird --regid=firebird --init-groups \
    /usr/sbin/fbguard -forever -pidfile /run/firebird3.0/tovarix-test-server.pid \
    </dev/null >/dev/null 2>&1 &
  guard=$!
  printf '%s' "$guard" > "$pidfile"
  for i in $(seq 1 100); do
    if listening; then
      if [ "$(ps -o comm= -p "$guard" 2>/dev/null)" != fbguard ]; then
        echo "the process $guard is not the guard that was started" >&2
        exit 1
      fi
      echo "Firebird server started (guard $guard)"
      exit 0
    fi
    alive "$guard" || break
    sleep 0.1
  done
  echo "the Firebird server did not start" >&2
  kill "$guard" 2>/dev/null || true
  rm -f "$pidfile"
  exit 1
  ;;
stop)
  status=0
  if [ -f "$pidfile" ]; then
    guard=$(cat "$pidfile")
    # only a guard we started: a recycled id would belong to another program
    if [ "$(ps -o comm= -p "$guard" 2>/dev/null)" = fbguard ]; then
      kill "$guard" 2>/dev/null || true
      for i in $(seq 1 100); do alive "$guard" || break; sleep 0.1; done
    fi
    rm -f "$pidfile"
    # the guard stops its server as it ends; give the port a moment to close
    for i in $(seq 1 100); do listening || break; sleep 0.1; done
    if listening; then
      echo "a Firebird server still listens on 3050 after its guard was stopped" >&2
      status=1
    fi
  fi
  if [ -f "$dir/dbdir" ]; then
    rm -rf "$(cat "$dir/dbdir")"
    rm -f "$dir/dbdir"
  fi
  exit $status
  ;;
esac
