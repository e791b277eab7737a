#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster: a temporary folder, a Unix socket and a
# free TCP port with TLS (a test certificate authority made here), removed again at the end, also
# when the command fails or is interrupted. PostgreSQL refuses to run as root, so as root the
# cluster runs as the `postgres` user of Debian's package.
#
#   scripts/with-server.sh COMMAND [ARG...]
#
# The command sees:
#   LIGOVKA_TEST_SERVER      connection string over the socket, as the cluster's owner (trusted)
#   LIGOVKA_TEST_SERVER_TLS  connection string over TCP to localhost, without user or password
#   LIGOVKA_TEST_USER / LIGOVKA_TEST_PASSWORD   a login that the TCP port asks a password of
#   LIGOVKA_TEST_CA, LIGOVKA_TEST_OTHER_CA      the authority that signed the server, and one that did not
#   LIGOVKA_TEST_PGCTL       this script's own "stop" and "start" for the tests that kill the server
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then
  echo "PostgreSQL nie je nainštalovaný (balík postgresql)." >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# The tests stop the server hard and start it again on the same folder.
if [ "${1:-}" = stop ] || [ "${1:-}" = start ]; then
  : "${LIGOVKA_TEST_PGDATA:?}"
  if [ "$1" = stop ]; then
    as_owner "$bin/pg_ctl" -D "$LIGOVKA_TEST_PGDATA" -m immediate -w stop >/dev/null
  else
    as_owner "$bin/pg_ctl" -D "$LIGOVKA_TEST_PGDATA" -l "$LIGOVKA_TEST_PGDATA/log" -w start >/dev/null
  fi
  exit 0
fi

root=$(mktemp -d /tmp/ligovka-pg.XXXXXX)
chmod 755 "$root"
data="$root/data"
sock="$root/sock"
mkdir -p "$sock"
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$root" "$sock"

cleanup() {
  as_owner "$bin/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
as_owner "$bin/initdb" -D "$data" -U postgres -E UTF8 --locale=C.UTF-8 --auth-local=trust --auth-host=scram-sha-256 >/dev/null

# Two authorities: the one that signs the server's certificate, and a stranger.
tls="$root/tls"
"$(dirname "$0")/make-test-tls.sh" "$tls"
cp "$tls/server.crt" "$tls/server.key" "$data/"
chmod 600 "$data/server.key"
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$data/server.crt" "$data/server.key"

cat >>"$data/postgresql.conf" <<EOF
listen_addresses = 'localhost'
port = $port
unix_socket_directories = '$sock'
ssl = on
fsync = off
max_connections = 60
EOF
cat >"$data/pg_hba.conf" <<EOF
local all all trust
hostssl all all 127.0.0.1/32 scram-sha-256
hostssl all all ::1/128 scram-sha-256
EOF
as_owner "$bin/pg_ctl" -D "$data" -l "$data/log" -w start >/dev/null

password=$(openssl rand -hex 12)
"$bin/psql" -q -h "$sock" -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 \
  -c "CREATE ROLE ligovka_test LOGIN SUPERUSER PASSWORD '$password'" >/dev/null

export LIGOVKA_TEST_SERVER="host=$sock port=$port user=postgres dbname=postgres"
export LIGOVKA_TEST_SERVER_TLS="host=localhost port=$port dbname=postgres"
export LIGOVKA_TEST_USER=ligovka_test LIGOVKA_TEST_PASSWORD="$password"
export LIGOVKA_TEST_CA="$tls/ca.crt" LIGOVKA_TEST_OTHER_CA="$tls/other.crt"
export LIGOVKA_TEST_PGDATA="$data"
export LIGOVKA_TEST_PGCTL="$(cd "$(dirname "$0")" && pwd)/with-server.sh"
export PATH="$bin:$PATH"
status=0
"$@" || status=$?
exit $status
