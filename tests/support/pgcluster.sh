# Shell helpers for a private PostgreSQL cluster on a Unix socket; sourced by ./dev and
# tests/support/test_cluster.sh. As root the server runs as the postgres system user.

pg_bindir() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$d" ] || { echo "PostgreSQL server binaries not found (run ./dev setup)" >&2; return 1; }
  echo "$d"
}

# Runs a command as the cluster's owner. As root it starts in / : the postgres user may be
# unable to enter the folder we stand in (a checkout under /root, say), and pg_ctl and psql
# complain on every call when they cannot. The paths given must therefore be absolute.
as_owner() {
  if [ "$(id -u)" = 0 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

# Makes a folder that the cluster's owner owns.
owned_dir() {
  mkdir -p "$1"
  if [ "$(id -u)" = 0 ]; then chown postgres:postgres "$1"; fi
  chmod 700 "$1"
}

# cluster_running DATA
cluster_running() {
  [ -f "$1/PG_VERSION" ] && as_owner "$(pg_bindir)/pg_ctl" -D "$1" status >/dev/null 2>&1
}

# cluster_init DATA  (superuser "postgres", trusted on the socket only)
cluster_init() {
  owned_dir "$1"
  as_owner "$(pg_bindir)/initdb" -D "$1" -U postgres -E UTF8 --locale=C.UTF-8 \
    --auth-local=trust --auth-host=reject >/dev/null
}

# cluster_start DATA SOCKETDIR LOGFILE [durable|""] [SERVER_OPTION...]
# Room for the scale benchmark's 200 packers beside the connections of the runner itself.
# A throw-away cluster skips the disk flushes; a durable one makes them, as a pack-house's
# server does (fsync, full pages and synchronous commits on), for the figures that weigh them.
# SERVER_OPTION: more of the server's settings (-c max_prepared_transactions=5, say).
cluster_start() {
  local disk="-c fsync=off -c full_page_writes=off"
  [ "${4:-}" = durable ] && disk="-c fsync=on -c full_page_writes=on -c synchronous_commit=on"
  as_owner "$(pg_bindir)/pg_ctl" -D "$1" -l "$3" -w -t 60 \
    -o "-k $2 -c listen_addresses='' -p 5432 $disk -c max_connections=300 ${*:5}" \
    start >/dev/null
}

# cluster_stop DATA
cluster_stop() {
  if cluster_running "$1"; then
    as_owner "$(pg_bindir)/pg_ctl" -D "$1" -m fast -w stop >/dev/null
  fi
}
