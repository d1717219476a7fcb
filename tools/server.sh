#!/usr/bin/env bash
# The shop's server for several counters, set up with one command (as root, on Debian 12):
#
#   bash tools/server.sh [--port PORT] [--dir DIR] [--from-book FILE.db]
#
# Installs Debian's PostgreSQL and makes in DIR a server of the shop's own (never the
# distribution's default cluster) with one database "marvoda". Two logins: "marvoda_owner" owns
# the book's tables and is used by this script alone (making the tables, upgrades, --from-book);
# "marvoda" is the counters' login, which reads and writes rows but cannot create, alter, drop or
# empty tables. Counters come in by password over TLS, from this computer and the shop's own
# networks only. The book's tables are made there, or an existing single-computer book
# (KLVData1.db) is moved in. The server starts now and at boot where systemd runs. The last line
# printed is what a counter's "连接设置" takes:
#
#   host=<address> port=<port> dbname=marvoda user=marvoda password=<password> sslmode=require
#
# Run again, it keeps the book, upgrades it, starts the server if it is stopped and prints the
# line again. A server made by the earlier one-login script is taken over in place: the owner
# login takes over the tables and "marvoda" keeps its password as the counters' login.
# No password ever appears on a command line: they sit in root-only files and reach psql and
# the program through stdin or a password file.
# For tests: --listen ADDR (default every address) and --no-boot (no unit file).
set -euo pipefail

PORT=5432
DIR=/var/lib/marvoda-server
FROM_BOOK=""
LISTEN="*"
BOOT=1
usage() { echo "用法：bash tools/server.sh [--port 端口] [--dir 文件夹] [--from-book 账套文件.db]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --port) [ $# -ge 2 ] || usage; PORT=$2; shift 2 ;;
    --dir) [ $# -ge 2 ] || usage; DIR=$2; shift 2 ;;
    --from-book) [ $# -ge 2 ] || usage; FROM_BOOK=$2; shift 2 ;;
    --listen) [ $# -ge 2 ] || usage; LISTEN=$2; shift 2 ;;
    --no-boot) BOOT=0; shift ;;
    *) usage ;;
  esac
done
die() { echo "server.sh: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || die "请以 root 身份运行（sudo bash tools/server.sh）"
case "$PORT" in ''|*[!0-9]*) die "端口必须是数字：$PORT" ;; esac
[ "$PORT" -ge 1 ] && [ "$PORT" -le 65535 ] || die "端口超出范围：$PORT"
if [ -n "$FROM_BOOK" ]; then
  [ -f "$FROM_BOOK" ] || die "账套文件不存在：$FROM_BOOK"
  FROM_BOOK=$(realpath "$FROM_BOOK")
fi

RIGHTS=$(cd "$(dirname "$0")" && pwd)/server-rights.sql
[ -f "$RIGHTS" ] || die "缺少文件：$RIGHTS"

OWNER=marvoda_owner
COUNTERS=marvoda
MARKER_NAME=.marvoda-server
MARKER_TEXT="QuorinMarvoda 服务器文件夹，由 tools/server.sh 建立；其中的内容只由该脚本管理。"

# The folder is the script's only when it made it (its marker), when it is new or empty, or when
# it holds exactly what the earlier script made there. Anything else stays untouched: the script
# never chowns or empties a folder of someone else's.
[ -e "$DIR" ] && ! [ -d "$DIR" ] && die "$DIR 不是文件夹：请用 --dir 指定一个新的或空的文件夹"
if [ -d "$DIR" ]; then
  DIR=$(realpath "$DIR")
  if ! [ -f "$DIR/$MARKER_NAME" ]; then
    foreign=0
    shopt -s nullglob dotglob
    for entry in "$DIR"/*; do
      case "${entry##*/}" in
        data) [ -f "$entry/PG_VERSION" ] && [ -f "$entry/marvoda.conf" ] || foreign=1 ;;
        run|server.log|password) ;;
        *) foreign=1 ;;
      esac
    done
    shopt -u nullglob dotglob
    [ "$foreign" -eq 0 ] || die "文件夹 $DIR 中已有其他内容，不是本脚本建立的服务器文件夹，未作任何改动：请用 --dir 指定一个新的或空的文件夹"
  fi
fi
mkdir -p "$DIR"
DIR=$(realpath "$DIR")
[ -f "$DIR/$MARKER_NAME" ] || printf '%s\n' "$MARKER_TEXT" > "$DIR/$MARKER_NAME"

# The program that makes the book's tables: the one built beside this script, or the installed one.
HERE=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${MARVODA_PROGRAM:-}" ]; then PROGRAM=$MARVODA_PROGRAM
elif [ -x "$HERE/build/marvoda" ]; then PROGRAM=$HERE/build/marvoda
elif command -v marvoda >/dev/null 2>&1; then PROGRAM=$(command -v marvoda)
else die "找不到程序 marvoda：请先构建（bash tools/setup.sh）或安装软件包"
fi

# Debian's PostgreSQL 15 and openssl for the server's certificate. On a machine without
# PostgreSQL, the package would make and start its own default cluster on 5432; the shop's
# server takes that place instead.
if ! [ -x /usr/lib/postgresql/15/bin/initdb ] || ! command -v openssl >/dev/null 2>&1; then
  if ! dpkg-query -W -f='${Status}' postgresql-common 2>/dev/null | grep -q 'install ok installed'; then
    mkdir -p /etc/postgresql-common/createcluster.d
    echo "create_main_cluster = false" > /etc/postgresql-common/createcluster.d/marvoda.conf
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends postgresql-15 openssl >/dev/null
fi
BIN=/usr/lib/postgresql/15/bin
as_pg() { runuser -u postgres -- "$@"; }

DATA=$DIR/data
RUN=$DIR/run
LOG=$DIR/server.log
SECRET=$DIR/password          # the counters' password (the earlier script's file, same name)
OWNER_PASS=$DIR/owner.pgpass   # the owner's password, in libpq's password file form

# DIR itself stays root's; postgres owns the data, the socket folder and the log.
chown root:root "$DIR"
chmod 755 "$DIR"
chmod 644 "$DIR/$MARKER_NAME"
mkdir -p "$RUN"
chown postgres:postgres "$RUN"
chmod 700 "$RUN"
touch "$LOG"
chown postgres:postgres "$LOG"
chmod 640 "$LOG"

running() { as_pg "$BIN/pg_ctl" -D "$DATA" status >/dev/null 2>&1; }
# The server's own words on why it did not start (a port taken, a bad setting) come with the message.
not_started() { tail -n 5 "$LOG" | sed 's/^/  /' >&2; die "$1，详见 $LOG"; }
# Letters and digits only: the line a counter pastes needs no quoting.
new_password() {
  local p
  p=$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
  [ ${#p} -eq 24 ] || die "无法生成密码"
  printf '%s' "$p"
}

if ! [ -f "$DATA/PG_VERSION" ]; then
  if ss -ltnH "( sport = :$PORT )" 2>/dev/null | grep -q .; then
    die "端口 $PORT 已被其他程序占用（可能是系统自带的 PostgreSQL）：请用 --port 指定其他端口"
  fi
  (umask 077; printf '%s\n' "$(new_password)" > "$SECRET")
  # What is left of an initdb that was cut short lies in the script's own folder.
  rm -rf "$DATA"
  mkdir -p "$DATA"
  chown postgres:postgres "$DATA"
  chmod 700 "$DATA"
  as_pg "$BIN/initdb" -D "$DATA" -U postgres -E UTF8 --locale=C.UTF-8 \
    --auth-local=peer --auth-host=scram-sha-256 >/dev/null
fi
[ -f "$SECRET" ] || die "缺少密码文件：$SECRET"
chmod 600 "$SECRET"
PASSWORD=$(head -n 1 "$SECRET")
if ! [ -f "$OWNER_PASS" ]; then
  (umask 077; printf '*:*:marvoda:%s:%s\n' "$OWNER" "$(new_password)" > "$OWNER_PASS")
fi
chmod 600 "$OWNER_PASS"
OWNER_PASSWORD=$(head -n 1 "$OWNER_PASS" | cut -d: -f5)

# The server's certificate and key, made once and readable by postgres alone.
if ! [ -f "$DATA/server.key" ] || ! [ -f "$DATA/server.crt" ]; then
  (umask 077
   openssl req -new -x509 -days 3650 -nodes -newkey rsa:2048 -subj "/CN=marvoda-server" \
     -keyout "$DATA/server.key" -out "$DATA/server.crt" >/dev/null 2>&1) || die "无法生成服务器证书"
fi
chown postgres:postgres "$DATA/server.key" "$DATA/server.crt"
chmod 600 "$DATA/server.key" "$DATA/server.crt"

# Who may log in: the administrator through this computer's socket; the owner through the socket
# by password (this script and the program it runs); the counters by password from this computer
# and, over TLS only, from the networks this computer is directly on (samenet follows the
# interfaces as they are at each login). Written on every run, so an earlier, wider list goes.
cat > "$DATA/pg_hba.conf" <<EOF
# The shop's server (written by tools/server.sh): no login without a password, no address
# beyond this computer and the shop's own networks.
local   all      postgres                           peer
local   marvoda  $OWNER                             scram-sha-256
host    marvoda  $COUNTERS   127.0.0.1/32           scram-sha-256
host    marvoda  $COUNTERS   ::1/128                scram-sha-256
hostssl marvoda  $COUNTERS   samenet                scram-sha-256
EOF
chown postgres:postgres "$DATA/pg_hba.conf"
chmod 600 "$DATA/pg_hba.conf"

# The settings are written on every run, so a changed port or address takes effect.
OLD_SETTINGS=$(cat "$DATA/marvoda.conf" 2>/dev/null || true)
cat > "$DATA/marvoda.conf" <<EOF
listen_addresses = '$LISTEN'
port = $PORT
unix_socket_directories = '$RUN'
password_encryption = 'scram-sha-256'
ssl = on
ssl_cert_file = 'server.crt'
ssl_key_file = 'server.key'
ssl_min_protocol_version = 'TLSv1.2'
EOF
chown postgres:postgres "$DATA/marvoda.conf"
grep -q "^include_if_exists = 'marvoda.conf'" "$DATA/postgresql.conf" ||
  echo "include_if_exists = 'marvoda.conf'" >> "$DATA/postgresql.conf"

# Start at boot: a unit of its own, where systemd runs the machine.
# One unit per server folder, so a changed port keeps the same unit.
UNIT=marvoda-server.service
[ "$DIR" = /var/lib/marvoda-server ] || UNIT=marvoda-server-$(printf '%s' "$DIR" | md5sum | cut -c1-8).service
use_systemd=0
if [ "$BOOT" -eq 1 ] && [ "$(cat /proc/1/comm 2>/dev/null)" = systemd ]; then
  use_systemd=1
  cat > "/etc/systemd/system/$UNIT" <<EOF
[Unit]
Description=QuorinMarvoda shop server (PostgreSQL in $DIR)
After=network-online.target
Wants=network-online.target

[Service]
Type=forking
User=postgres
ExecStart=$BIN/pg_ctl -D "$DATA" -l "$LOG" -w -t 120 start
ExecStop=$BIN/pg_ctl -D "$DATA" -m fast -w stop
ExecReload=$BIN/pg_ctl -D "$DATA" reload
PIDFile=$DATA/postmaster.pid
TimeoutSec=180

[Install]
WantedBy=multi-user.target
EOF
  systemctl daemon-reload
  systemctl enable "$UNIT" >/dev/null 2>&1
fi

if running; then
  if [ "$OLD_SETTINGS" = "$(cat "$DATA/marvoda.conf")" ]; then
    as_pg "$BIN/pg_ctl" -D "$DATA" reload >/dev/null
  elif [ "$use_systemd" -eq 1 ] && systemctl is-active --quiet "$UNIT"; then
    systemctl restart "$UNIT" || not_started 服务器未能重新启动
  else
    # Another port, address or TLS setting is taken only by a restart.
    as_pg "$BIN/pg_ctl" -D "$DATA" -l "$LOG" -m fast -w -t 120 restart >/dev/null || not_started 服务器未能重新启动
  fi
elif [ "$use_systemd" -eq 1 ]; then
  systemctl start "$UNIT" || not_started 服务器未能启动
else
  [ "$BOOT" -eq 1 ] && echo "server.sh: 本机未运行 systemd，未设置开机启动；重启后请再次运行本脚本" >&2
  as_pg "$BIN/pg_ctl" -D "$DATA" -l "$LOG" -w -t 120 start >/dev/null || not_started 服务器未能启动
fi

PSQL_BIN=/usr/bin/psql
[ -x "$BIN/psql" ] && PSQL_BIN=$BIN/psql
# As the administrator through the socket. The statement comes on stdin, never as an argument:
# some carry a password.
sql() { as_pg "$PSQL_BIN" -X -q -v ON_ERROR_STOP=1 -h "$RUN" -p "$PORT" -U postgres -d "${2:-postgres}" -tA <<<"$1"; }

# The passwords follow their files on every run, so the printed line always works.
set_login() {   # set_login ROLE PASSWORD
  if [ "$(sql "SELECT 1 FROM pg_roles WHERE rolname = '$1'")" != 1 ]; then
    sql "CREATE ROLE $1 LOGIN PASSWORD '$2'"
  else
    sql "ALTER ROLE $1 LOGIN PASSWORD '$2'"
  fi
}
set_login "$OWNER" "$OWNER_PASSWORD"
set_login "$COUNTERS" "$PASSWORD"
sql "ALTER ROLE $OWNER NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS"
sql "ALTER ROLE $COUNTERS NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS"

make_database() { sql "CREATE DATABASE marvoda OWNER $OWNER ENCODING 'UTF8' TEMPLATE template0"; }
[ "$(sql "SELECT 1 FROM pg_database WHERE datname = 'marvoda'")" = 1 ] || make_database
# A book made by the earlier script belongs to "marvoda": everything it owns passes to the owner.
sql "REASSIGN OWNED BY $COUNTERS TO $OWNER" marvoda

# The owner reaches the server through the socket; its password comes from its file.
OWNER_LINE="host=$RUN port=$PORT dbname=marvoda user=$OWNER"
program() { PGPASSFILE=$OWNER_PASS QT_QPA_PLATFORM=offscreen "$PROGRAM" "$@" >&2; }

# Brings the server's book to the installed program's version, as the owner of its tables; the
# program refuses while counters are connected and says how many, and the book stays as it was.
upgrade_book() { program --upgrade-database --postgres "$OWNER_LINE" || die "账套未能升级（原有数据保持不变）"; }

HAS_BOOK=$(sql "SELECT 1 FROM information_schema.tables WHERE table_name = 'schema_version'" marvoda)
if [ "$HAS_BOOK" = 1 ]; then
  [ -z "$FROM_BOOK" ] || die "服务器上已有账套，未转入 $FROM_BOOK（原有数据保持不变）"
  upgrade_book
else
  args=(--create-database --postgres "$OWNER_LINE")
  [ -n "$FROM_BOOK" ] && args+=(--from-book "$FROM_BOOK")
  if ! program "${args[@]}"; then
    # Nothing half-made stays behind: the next run starts over.
    sql "DROP DATABASE marvoda"
    make_database
    die "账套未能建立，服务器上的数据库已复原为空"
  fi
fi

# The logins' rights, set on every run so tables an upgrade adds are covered too.
as_pg "$PSQL_BIN" -X -q -v ON_ERROR_STOP=1 -h "$RUN" -p "$PORT" -U postgres -d marvoda \
  -v owner="$OWNER" -v counters="$COUNTERS" -v dbname=marvoda <"$RIGHTS" >/dev/null

CONNECT=127.0.0.1
case "$LISTEN" in '*'|0.0.0.0|'') ;; *) CONNECT=${LISTEN%%,*} ;; esac
ADDRESS=$CONNECT
if [ "$CONNECT" = 127.0.0.1 ] && [ "$LISTEN" != 127.0.0.1 ]; then
  ADDRESS=$(ip -4 route get 1.1.1.1 2>/dev/null | sed -n 's/.* src \([0-9.]*\).*/\1/p' | head -n 1)
  [ -n "$ADDRESS" ] || ADDRESS=$(hostname -I 2>/dev/null | awk '{print $1}')
  [ -n "$ADDRESS" ] || ADDRESS=127.0.0.1
fi
echo "host=$ADDRESS port=$PORT dbname=marvoda user=$COUNTERS password=$PASSWORD sslmode=require"
