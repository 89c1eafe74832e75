#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests, reachable only through a Unix socket in its own folder.
#   pg-cluster.sh start DIR    make a cluster in DIR (an existing, empty folder), start it and print
#                              its libpq connection string
#   pg-cluster.sh stop DIR     stop the server and remove DIR; never fails
#   pg-cluster.sh kill DIR     crash the server: SIGKILL to the postmaster and all its children at once
#   pg-cluster.sh restart DIR  start the server again on the data left behind (crash recovery)
set -euo pipefail

usage() {
  echo "usage: $(basename "$0") start|stop|kill|restart DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
command="$1"
# Stopping a cluster that is already gone is no fault.
if [ "$command" = stop ] && [ ! -e "$2" ]; then exit 0; fi
[ -d "$2" ] || { echo "pg-cluster.sh: $2 is not a folder" >&2; exit 2; }
dir="$(cd "$2" && pwd -P)"
data="$dir/data"
socket="$dir/socket"
log="$dir/server.log"
marker="$dir/.pg-cluster"

# pg_ctl hands the server options to a shell, so the folder name must need no quoting there.
if [[ ! "$dir" =~ ^[A-Za-z0-9/._-]+$ ]]; then
  echo "pg-cluster.sh: the cluster folder $dir may hold only letters, digits and / . _ -" >&2
  exit 2
fi
# The server cannot bind a socket whose path does not fit the kernel's 108-byte sun_path
# (107 bytes and the terminating zero).
socket_file="$socket/.s.PGSQL.5432"
if [ ${#socket_file} -gt 107 ]; then
  echo "pg-cluster.sh: the cluster folder $dir is too long: its socket $socket_file has" \
    "${#socket_file} bytes, a Unix socket path may have at most 107; choose a shorter folder" >&2
  exit 2
fi

# The server programs are not on PATH on Debian; take the newest installed version.
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -n "$bin" ] && [ -x "$bin/initdb" ] || {
  echo "pg-cluster.sh: no PostgreSQL server under /usr/lib/postgresql" >&2
  exit 1
}

# The server refuses to run as root, so as root every server command runs as the postgres user.
as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    (cd "$dir" && runuser -u postgres -- "$@")
  else
    (cd "$dir" && "$@")
  fi
}

start_server() {
  # No TCP at all: the tests reach the server only through the socket in the cluster folder.
  # After a crash the data folder is synced as one file system rather than file by file, which
  # keeps a restart from taking seconds on a busy machine.
  if ! as_server "$bin/pg_ctl" -D "$data" -l "$log" -w -t 120 \
    -o "-c listen_addresses='' -c unix_socket_directories='$socket' -c max_connections=100 -c recovery_init_sync_method=syncfs" \
    start >"$dir/pg_ctl.log" 2>&1; then
    echo "pg-cluster.sh: the server did not start:" >&2
    cat "$dir/pg_ctl.log" >&2 || true
    echo "The end of $log:" >&2
    tail -n 30 "$log" >&2 || true
    exit 1
  fi
}

postmaster_pid() {
  [ -f "$data/postmaster.pid" ] && head -n 1 "$data/postmaster.pid" || true
}

# Until its parent reaps it, a dead postmaster still answers kill -0, and a new server would take
# it for a running one; so a process counts as gone only once it has left the process table.
alive() {
  [ -e "/proc/$1" ]
}

shared_memory_attached() {
  # The seventh line of postmaster.pid holds the key and the id of the server's System V segment;
  # a new server refuses to start while any process is still attached to it.
  local id
  id="$(sed -n 7p "$data/postmaster.pid" 2>/dev/null | awk '{print $2}')"
  [ -n "$id" ] || return 1
  awk -v id="$id" 'NR > 1 && $2 == id && $7 > 0 {found = 1} END {exit !found}' \
    /proc/sysvipc/shm 2>/dev/null
}

crash() {
  local pid
  pid="$(postmaster_pid)"
  [ -n "$pid" ] && alive "$pid" || return 0
  # Stopped, the postmaster cannot fork a child between listing its children and killing them all.
  kill -STOP "$pid" 2>/dev/null || true
  local pids=("$pid")
  mapfile -t -O 1 pids < <(pgrep -P "$pid" || true)
  kill -KILL "${pids[@]}" 2>/dev/null || true
  local waited=0
  while :; do
    local left=0 p
    for p in "${pids[@]}"; do
      if alive "$p"; then left=1; fi
    done
    if [ $left -eq 0 ] && ! shared_memory_attached; then return 0; fi
    if [ $waited -ge 300 ]; then
      echo "pg-cluster.sh: the server's processes are still there 30 s after SIGKILL" >&2
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
}

case "$command" in
  start)
    if [ -n "$(ls -A "$dir")" ]; then
      echo "pg-cluster.sh: the cluster folder $dir is not empty" >&2
      exit 2
    fi
    # stop removes only a folder that start made into a cluster folder.
    touch "$marker"
    mkdir "$data" "$socket"
    if [ "$(id -u)" -eq 0 ]; then chown -R postgres: "$dir"; fi
    chmod 700 "$dir"
    initdb_args=(--auth-local=trust --auth-host=reject --encoding=UTF8 --username=postgres --no-instructions)
    if ! as_server "$bin/initdb" -D "$data" "${initdb_args[@]}" --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
      # A system without the C.UTF-8 locale still has C.
      as_server rm -rf "$data"
      as_server mkdir "$data"
      if ! as_server "$bin/initdb" -D "$data" "${initdb_args[@]}" --locale=C >"$dir/initdb.log" 2>&1; then
        echo "pg-cluster.sh: initdb failed:" >&2
        cat "$dir/initdb.log" >&2
        exit 1
      fi
    fi
    # One role must always give its password, so that a test can see the prompt.
    awk '!done && /^local/ {print "local   all             qm_password_user                        scram-sha-256"; done = 1} {print}' \
      "$data/pg_hba.conf" >"$data/pg_hba.conf.new"
    mv "$data/pg_hba.conf.new" "$data/pg_hba.conf"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$data/pg_hba.conf"; fi
    start_server
    echo "host=$socket user=postgres dbname=postgres"
    ;;
  stop)
    as_server "$bin/pg_ctl" -D "$data" -m fast -w -t 60 stop >/dev/null 2>&1 || true
    # A server that would not stop must not be left running on a removed folder.
    crash || true
    if [ -e "$marker" ] || [ -z "$(ls -A "$dir")" ]; then
      rm -rf "$dir"
    else
      echo "pg-cluster.sh: $dir is no cluster folder; left as it is" >&2
    fi
    exit 0
    ;;
  kill)
    [ -n "$(postmaster_pid)" ] || { echo "pg-cluster.sh: no server runs in $dir" >&2; exit 1; }
    crash
    ;;
  restart)
    [ -f "$data/PG_VERSION" ] || { echo "pg-cluster.sh: no cluster in $dir" >&2; exit 1; }
    start_server
    ;;
  *)
    usage
    ;;
esac
