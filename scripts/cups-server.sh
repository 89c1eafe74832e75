#!/usr/bin/env bash
# A throw-away CUPS print server for the tests, with one PDF printer, reachable only through a
# Unix socket in its own folder.
#   cups-server.sh start DIR   make the server in DIR (an existing, empty folder), start it and
#                              print what a client needs, one NAME=value a line:
#                                CUPS_SERVER=DIR/cups.sock      the server for libcups
#                                QM_TEST_PRINTER=QuillmarPDF    the PDF printer's queue
#                                QM_TEST_PRINTER_OUT=DIR/pdf    where its PDF files land
#                                QM_TEST_PRINTER_JOBS=DIR/spool where the server keeps each
#                                  job's document as it came, as d<job>-001
#                              Exits 3, saying why, where no such server can run here.
#   cups-server.sh stop DIR    stop the server and remove DIR; never fails
#
# The printer is Debian's cups-pdf backend, which runs only as root (it must be mode 0700 and
# owned by root, and writes each file as the job's owner). So the server needs root. It reads
# its settings from a fixed /etc/cups/cups-pdf.conf; the server runs in a mount namespace of its
# own in which /etc/cups is a folder of DIR, so nothing of the machine's CUPS is read or changed.
set -euo pipefail

usage() {
  echo "usage: $(basename "$0") start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
command="$1"
if [ "$command" = stop ] && [ ! -e "$2" ]; then exit 0; fi
[ -d "$2" ] || { echo "cups-server.sh: $2 is not a folder" >&2; exit 2; }
dir="$(cd "$2" && pwd -P)"
marker="$dir/.cups-server"
socket="$dir/cups.sock"
printer=QuillmarPDF

# cupsd and its filters read these folders from their settings files: no quoting there.
if [[ ! "$dir" =~ ^[A-Za-z0-9/._-]+$ ]]; then
  echo "cups-server.sh: the server folder $dir may hold only letters, digits and / . _ -" >&2
  exit 2
fi
if [ ${#socket} -gt 107 ]; then
  echo "cups-server.sh: the server folder $dir is too long for its socket $socket" >&2
  exit 2
fi

cannot_run() {
  echo "cups-server.sh: no print server for the tests: $1" >&2
  exit 3
}

case "$command" in
  start)
    if [ -n "$(ls -A "$dir")" ]; then
      echo "cups-server.sh: the server folder $dir is not empty" >&2
      exit 2
    fi
    [ "$(id -u)" -eq 0 ] || cannot_run "the PDF printer (cups-pdf) runs only under a CUPS server started as root"
    [ -x /usr/sbin/cupsd ] || cannot_run "cupsd is not installed (Debian's cups)"
    [ -x /usr/lib/cups/backend/cups-pdf ] || cannot_run "the PDF printer is not installed (Debian's printer-driver-cups-pdf)"
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    [ -f "$ppd" ] || cannot_run "$ppd is missing"
    command -v unshare >/dev/null || cannot_run "unshare (util-linux) is missing"
    touch "$marker"
    mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/pdf"
    # The filters run as the user lp: they must reach the spool through the folder.
    chmod 711 "$dir"
    chmod 755 "$dir/etc" "$dir/etc/ppd"
    cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
Printcap $dir/state/printcap
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root
EOF
    cat >"$dir/etc/cupsd.conf" <<EOF
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel info
PreserveJobFiles Yes
MaxLogSize 0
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
    cat >"$dir/etc/cups-pdf.conf" <<EOF
Out $dir/pdf
AnonDirName $dir/pdf
Spool $dir/spool/cups-pdf
Log $dir/log
Grp root
EOF
    cp "$ppd" "$dir/etc/ppd/$printer.ppd"
    # The backend takes PostScript only. Of the PDF to PostScript converters, Ghostscript turns
    # the letters of the page's embedded fonts into bitmaps; cairo keeps them as fonts.
    cat >"$dir/etc/printers.conf" <<EOF
<DefaultPrinter $printer>
Info A PDF printer for the tests
DeviceURI cups-pdf:/
State Idle
Accepting Yes
Shared No
Option pdftops-renderer pdftocairo
</DefaultPrinter>
EOF
    chmod 600 "$dir/etc/printers.conf"
    # In its own mount namespace the server, its filters and the backend see DIR/etc as /etc/cups.
    setsid unshare --mount --propagation private -- sh -c \
      'mount --bind "$1/etc" /etc/cups && exec /usr/sbin/cupsd -f -c "$1/etc/cupsd.conf" -s "$1/etc/cups-files.conf"' \
      cupsd "$dir" >"$dir/log/cupsd.out" 2>&1 </dev/null &
    echo $! >"$dir/cupsd.pid"
    for _ in $(seq 1 300); do
      if [ -S "$socket" ] && CUPS_SERVER="$socket" lpstat -p "$printer" >/dev/null 2>&1; then
        echo "CUPS_SERVER=$socket"
        echo "QM_TEST_PRINTER=$printer"
        echo "QM_TEST_PRINTER_OUT=$dir/pdf"
        echo "QM_TEST_PRINTER_JOBS=$dir/spool"
        exit 0
      fi
      if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then break; fi
      sleep 0.1
    done
    echo "cups-server.sh: the server did not start:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    exit 1
    ;;
  stop)
    pid="$(cat "$dir/cupsd.pid" 2>/dev/null || true)"
    if [ -n "$pid" ]; then
      kill -TERM "$pid" 2>/dev/null || true
      for _ in $(seq 1 100); do
        [ -e "/proc/$pid" ] || break
        sleep 0.1
      done
      kill -KILL "$pid" 2>/dev/null || true
    fi
    if [ -e "$marker" ] || [ -z "$(ls -A "$dir")" ]; then
      rm -rf "$dir"
    else
      echo "cups-server.sh: $dir is no print server folder; left as it is" >&2
    fi
    exit 0
    ;;
  *)
    usage
    ;;
esac
