#!/bin/sh
# Starts (or stops) a CUPS scheduler of the tests' own, with a PDF printer as its default.
#   cupsd.sh start DIR  - a cupsd on the socket DIR/cups.sock with its configuration, spool, logs and
#                         state under DIR (never the system's scheduler or configuration), and the
#                         printer "tovarix_pdf" (cups-pdf, Debian's printer-driver-cups-pdf) that
#                         writes every job as a PDF file into DIR/out; the tests reach it with
#                         CUPS_SERVER=DIR/cups.sock
#   cupsd.sh stop DIR   - stops the scheduler this script started and removes the printer's file
# cups-pdf reads the settings of a printer only from /etc/cups/cups-pdf-<printer>.conf: the printer
# gets a name of its own for each run, so that the file cannot meet another run's or the system's.
set -eu
cmd=$1
dir=$(cd "$(dirname "$2")" 2>/dev/null && pwd)/$(basename "$2")

case "$cmd" in
start)
  rm -rf "$dir"
  mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out" "$dir/pdf-spool"
  chmod 0755 "$dir" "$dir/out"
  queue="tovarix_pdf_$$"
  printf '%s' "$queue" > "$dir/queue"
  cat > "$dir/etc/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat > "$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
Printcap $dir/printcap
Sandboxing Relaxed
EOF
  cat > "/etc/cups/cups-pdf-$queue.conf" <<EOF
Out $dir/out
AnonDirName $dir/out
Spool $dir/pdf-spool
GSTmp $dir/pdf-spool
Label 1
Log $dir/log
EOF
  /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" < /dev/null > "$dir/log/cupsd.out" 2>&1 &
  echo $! > "$dir/cupsd.pid"
  for i in $(seq 1 300); do
    [ -S "$dir/cups.sock" ] && lpstat -h "$dir/cups.sock" -r > /dev/null 2>&1 && break
    sleep 0.1
  done
  if ! lpstat -h "$dir/cups.sock" -r > /dev/null 2>&1; then
    echo "the CUPS scheduler did not start; see $dir/log" >&2
    exit 1
  fi
  lpadmin -h "$dir/cups.sock" -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>&1 |
    grep -v 'drivers are deprecated' || true
  lpadmin -h "$dir/cups.sock" -d "$queue"
  echo "CUPS scheduler started on $dir/cups.sock, default printer $queue"
  ;;
stop)
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$dir/cupsd.pid"
  fi
  if [ -f "$dir/queue" ]; then
    rm -f "/etc/cups/cups-pdf-$(cat "$dir/queue").conf"
    rm -f "$dir/queue"
  fi
  ;;
*)
  echo "usage: cupsd.sh start|stop DIR" >&2
  exit 2
  ;;
esac
