#!/bin/sh
# Starts (or stops) a Firebird server on 127.0.0.1:3050 for the server tests.
#   fbserver.sh start DIR   - starts fbguard as the firebird user unless a server already listens;
#                             DIR receives the SYSDBA password (DIR/password) and the name of
#                             a folder the server may write (DIR/dbdir)
#   fbserver.sh stop DIR    - stops the server this script started (if any)
set -eu
cmd=$1
dir=$2
pidfile="$dir/fbguard.pid"

listening() {
  (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && return 0
  # /dev/tcp is a bash feature; fall back to the ss listing
  ss -ltn 2>/dev/null | grep -q '127.0.0.1:3050\|\*:3050\|0.0.0.0:3050\|\[::1\]:3050'
}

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
  if listening; then
    echo "a Firebird server already listens on 3050"
    exit 0
  fi
  mkdir -p /run/firebird3.0
  chown firebird:firebird /run/firebird3.0
  runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile "/run/firebird3.0/tovarix-test-fbguard.pid"
  for i in $(seq 1 100); do
    if listening; then
      cp /run/firebird3.0/tovarix-test-fbguard.pid "$pidfile"
      echo "Firebird server started"
      exit 0
    fi
    sleep 0.1
  done
  echo "the Firebird server did not start" >&2
  exit 1
  ;;
stop)
  if [ -f "$pidfile" ]; then
    # the pid file names the server; its parent is the guard that would restart it
    server=$(cat "$pidfile")
    guard=$(ps -o ppid= -p "$server" 2>/dev/null | tr -d ' ' || true)
    [ -n "$guard" ] && [ "$guard" != 1 ] && kill "$guard" 2>/dev/null || true
    kill "$server" 2>/dev/null || true
    rm -f "$pidfile"
    # fbguard stops its server child when it ends
    for i in $(seq 1 50); do listening || break; sleep 0.1; done
  fi
  if [ -f "$dir/dbdir" ]; then
    rm -rf "$(cat "$dir/dbdir")"
    rm -f "$dir/dbdir"
  fi
  ;;
esac
