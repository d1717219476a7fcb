#!/usr/bin/env bash
# tools/server.sh on a loopback port in a scratch folder: the line it prints logs in over TLS, the
# counters' login works on rows but cannot change tables, only the shop's networks are admitted,
# no password shows on a command line while it runs, a second run keeps the book, a server of
# the earlier one-login script is taken over with its data and password, a folder of someone
# else's is refused untouched, and --from-book moves a file book in. Everything it made is
# removed at the end.
#   server_test.sh SERVER_SH PROGRAM PORT
set -euo pipefail
SERVER_SH=$1; PROGRAM=$2; PORT=$3
[ "$(id -u)" -eq 0 ] || { echo "needs root: skipped"; exit 77; }
BIN=/usr/lib/postgresql/15/bin
SCRATCH=$(mktemp -d /tmp/marvoda-server-test.XXXXXX)
chmod 755 "$SCRATCH"
stop() { [ -f "$1/data/postmaster.pid" ] && runuser -u postgres -- "$BIN/pg_ctl" -D "$1/data" -m immediate -w stop >/dev/null 2>&1 || true; }
cleanup() { for d in one two old; do stop "$SCRATCH/$d"; done; rm -rf "$SCRATCH"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export MARVODA_PROGRAM=$PROGRAM

run_server() { timeout 120 bash "$SERVER_SH" --listen 127.0.0.1 --no-boot "$@" 2>"$SCRATCH/err" | tail -n 1; }
password_of() { local line=$1; line=${line##*password=}; printf '%s' "${line%% *}"; }
query() {   # query LINE SQL [SSLMODE]: runs SQL with the printed line's credentials
  PGPASSWORD=$(password_of "$1") PGCONNECT_TIMEOUT=5 psql -X -w -tA -v ON_ERROR_STOP=1 \
    "host=127.0.0.1 port=$PORT dbname=marvoda user=marvoda sslmode=${3:-prefer}" -c "$2"
}
as_admin() { runuser -u postgres -- psql -X -w -tA -v ON_ERROR_STOP=1 -h "$1/run" -p "$PORT" -U postgres -d marvoda -c "$2"; }

# ---- A new server, with every command line of the run sampled meanwhile ----------------------
mkdir "$SCRATCH/one"   # an empty folder is the script's to take
( while :; do ps -eo args >>"$SCRATCH/ps"; sleep 0.01; done ) &
SAMPLER=$!
LINE=$(run_server --port "$PORT" --dir "$SCRATCH/one") || { kill "$SAMPLER"; cat "$SCRATCH/err" >&2; fail "first run"; }
kill "$SAMPLER"; wait "$SAMPLER" 2>/dev/null || true
[[ "$LINE" =~ ^host=127\.0\.0\.1\ port=$PORT\ dbname=marvoda\ user=marvoda\ password=[A-Za-z0-9]{24}\ sslmode=require$ ]] ||
  fail "last line: $LINE"
PASSWORD=$(password_of "$LINE")
OWNER_PASSWORD=$(cut -d: -f5 "$SCRATCH/one/owner.pgpass")
[[ "$OWNER_PASSWORD" =~ ^[A-Za-z0-9]{24}$ ]] || fail "owner password file: $OWNER_PASSWORD"
[ "$OWNER_PASSWORD" != "$PASSWORD" ] || fail "one password for both logins"
grep -q -- '--create-database' "$SCRATCH/ps" || fail "the sampling missed the run ($(wc -l <"$SCRATCH/ps") lines)"
grep -q -e "$PASSWORD" -e "$OWNER_PASSWORD" "$SCRATCH/ps" && fail "a password on a command line: $(grep -e "$PASSWORD" -e "$OWNER_PASSWORD" "$SCRATCH/ps" | head -n 1)"
for f in password owner.pgpass data/server.key; do
  [ "$(stat -c '%a' "$SCRATCH/one/$f")" = 600 ] || fail "$f readable by others"
done
[ "$(stat -c '%U' "$SCRATCH/one/data/server.key")" = postgres ] || fail "the key is not postgres's"
[ "$(query "$LINE" "SELECT yhmc FROM yhsz")" = 系统管理员 ] || fail "no book behind the line"

# TLS: the server speaks it and a counter's required TLS gets it.
[ "$(query "$LINE" "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()" require)" = t ] || fail "no TLS"
# The program takes the line as it stands, TLS required, and reaches the book (which, being
# there already, it does not make again).
"$PROGRAM" --create-database --postgres "$LINE" >/dev/null 2>"$SCRATCH/program-err" && fail "made a second book"
grep -q 已存在 "$SCRATCH/program-err" || fail "the program did not reach the book: $(cat "$SCRATCH/program-err")"

# Only this computer and the shop's own networks, by password.
HBA=$SCRATCH/one/data/pg_hba.conf
grep -Eq '0\.0\.0\.0/0|::/0|^[^#]*[[:space:]]all[[:space:]]+scram|trust' "$HBA" && fail "pg_hba admits too much: $(cat "$HBA")"
grep -Eq '^hostssl[[:space:]]+marvoda[[:space:]]+marvoda[[:space:]]+samenet' "$HBA" || fail "no samenet line"
[ "$(as_admin "$SCRATCH/one" "SELECT count(*) FROM pg_hba_file_rules WHERE error IS NOT NULL OR (type LIKE 'host%' AND (netmask IN ('0.0.0.0', '::') OR address = 'all'))")" = 0 ] ||
  fail "the server reads pg_hba otherwise"
PGPASSWORD= psql -X -w -tA "host=127.0.0.1 port=$PORT dbname=marvoda user=marvoda" -c "SELECT 1" >/dev/null 2>&1 &&
  fail "login without a password"
PGPASSWORD=wrong psql -X -w -tA "host=127.0.0.1 port=$PORT dbname=marvoda user=marvoda" -c "SELECT 1" >/dev/null 2>&1 &&
  fail "login with a wrong password"
PGPASSWORD= psql -X -w -tA "host=127.0.0.1 port=$PORT dbname=marvoda user=postgres" -c "SELECT 1" >/dev/null 2>&1 &&
  fail "the administrator logs in over the network"
PGPASSWORD=$OWNER_PASSWORD psql -X -w -tA "host=127.0.0.1 port=$PORT dbname=marvoda user=marvoda_owner" -c "SELECT 1" >/dev/null 2>&1 &&
  fail "the owner logs in over the network"

# The counters' login works on rows (a restore sets the id sequences) and changes no table.
counters_can() { query "$LINE" "$1" >/dev/null 2>"$SCRATCH/sql-err" || fail "the counters cannot: $1: $(cat "$SCRATCH/sql-err")"; }
counters_cannot() { query "$LINE" "$1" >/dev/null 2>&1 && fail "the counters can: $1"; true; }
counters_can "INSERT INTO kh (mc) VALUES ('试客户')"
counters_can "UPDATE kh SET lxdh = '1' WHERE mc = '试客户'"
counters_can "DELETE FROM kh WHERE mc = '试客户'"
counters_can "SELECT setval(pg_get_serial_sequence('kh', 'id'), 100)"
counters_cannot "CREATE TABLE x (a int)"
counters_cannot "CREATE TEMP TABLE x (a int)"
counters_cannot "CREATE SCHEMA x"
counters_cannot "ALTER TABLE kh ADD COLUMN x int"
counters_cannot "CREATE INDEX kh_x ON kh (mc)"
counters_cannot "DROP TABLE czrz"
counters_cannot "TRUNCATE kh"
counters_cannot "CREATE DATABASE x"
[ "$(as_admin "$SCRATCH/one" "SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'public'")" = marvoda_owner ] ||
  fail "the tables are not the owner's"

# A second run keeps the book and the password; after a stop it starts the server again.
query "$LINE" "UPDATE danwei SET mczc = '建材一店'" >/dev/null
[ "$(run_server --port "$PORT" --dir "$SCRATCH/one")" = "$LINE" ] || fail "second run printed another line: $(cat "$SCRATCH/err")"
runuser -u postgres -- "$BIN/pg_ctl" -D "$SCRATCH/one/data" -m fast -w stop >/dev/null
[ "$(run_server --port "$PORT" --dir "$SCRATCH/one")" = "$LINE" ] || fail "run after a stop"
[ "$(query "$LINE" "SELECT mczc FROM danwei")" = 建材一店 ] || fail "the book was not kept"
stop "$SCRATCH/one"

# ---- A folder holding something else is refused and left exactly as it was ------------------
for case in file data; do
  FOREIGN=$SCRATCH/foreign-$case
  mkdir -p "$FOREIGN"
  if [ "$case" = file ]; then echo 账本 >"$FOREIGN/账本.txt"; else mkdir "$FOREIGN/data"; echo x >"$FOREIGN/data/notes"; fi
  chown nobody "$FOREIGN"; chmod 700 "$FOREIGN"
  BEFORE=$(cd "$FOREIGN" && stat -c '%n %U %a %s' . * data/* 2>/dev/null || true)
  run_server --port "$PORT" --dir "$FOREIGN" >/dev/null && fail "took a folder with $case in it"
  grep -q 其他内容 "$SCRATCH/err" || fail "no reason given: $(cat "$SCRATCH/err")"
  [ "$(cd "$FOREIGN" && stat -c '%n %U %a %s' . * data/* 2>/dev/null || true)" = "$BEFORE" ] || fail "the folder with $case was changed"
done

# ---- A server made by the earlier script: one login "marvoda" owning everything --------------
OLD=$SCRATCH/old
mkdir -p "$OLD/data" "$OLD/run"
chown postgres:postgres "$OLD/data" "$OLD/run"; chmod 700 "$OLD/data"
touch "$OLD/server.log"; chown postgres "$OLD/server.log"
OLD_PASSWORD=Old0Password0Of0The0Shop
(umask 077; echo "$OLD_PASSWORD" >"$OLD/password")
runuser -u postgres -- "$BIN/initdb" -D "$OLD/data" -U postgres -E UTF8 --locale=C.UTF-8 \
  --auth-local=peer --auth-host=scram-sha-256 >/dev/null
printf '%s\n' "local all postgres peer" "host marvoda marvoda 0.0.0.0/0 scram-sha-256" "host marvoda marvoda ::/0 scram-sha-256" \
  >"$OLD/data/pg_hba.conf"
printf '%s\n' "listen_addresses = '127.0.0.1'" "port = $PORT" "unix_socket_directories = '$OLD/run'" >"$OLD/data/marvoda.conf"
echo "include_if_exists = 'marvoda.conf'" >>"$OLD/data/postgresql.conf"
chown postgres:postgres "$OLD/data/pg_hba.conf" "$OLD/data/marvoda.conf"
runuser -u postgres -- "$BIN/pg_ctl" -D "$OLD/data" -l "$OLD/server.log" -w start >/dev/null
runuser -u postgres -- psql -X -q -h "$OLD/run" -p "$PORT" -U postgres -d postgres \
  <<<"CREATE ROLE marvoda LOGIN PASSWORD '$OLD_PASSWORD'; CREATE DATABASE marvoda OWNER marvoda;"
PGPASSWORD=$OLD_PASSWORD QT_QPA_PLATFORM=offscreen "$PROGRAM" --create-database \
  --postgres "host=127.0.0.1 port=$PORT dbname=marvoda user=marvoda" >/dev/null
OLD_LINE="host=127.0.0.1 port=$PORT dbname=marvoda user=marvoda password=$OLD_PASSWORD"
query "$OLD_LINE" "INSERT INTO kh (mc) VALUES ('老客户')" >/dev/null
LINE=$(run_server --port "$PORT" --dir "$OLD") || { cat "$SCRATCH/err" >&2; fail "run over the earlier server"; }
[ "$LINE" = "$OLD_LINE sslmode=require" ] || fail "the earlier password was not kept: $LINE"
[ "$(query "$LINE" "SELECT mc FROM kh" require)" = 老客户 ] || fail "the earlier book was not kept"
[ "$(as_admin "$OLD" "SELECT string_agg(DISTINCT tableowner, ',') FROM pg_tables WHERE schemaname = 'public'")" = marvoda_owner ] ||
  fail "the earlier tables are still the counters'"
[ "$(as_admin "$OLD" "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'marvoda'")" = marvoda_owner ] ||
  fail "the earlier database is still the counters'"
counters_cannot "DROP TABLE kh"
counters_can "INSERT INTO kh (mc) VALUES ('新客户')"
grep -q '0.0.0.0/0' "$OLD/data/pg_hba.conf" && fail "the earlier open pg_hba stayed"
[ -f "$OLD/.marvoda-server" ] || fail "the earlier folder is not marked as the script's"
stop "$OLD"

# ---- --from-book: a file book with a password and a goods row moves in whole -----------------
"$PROGRAM" --create-database --data-dir "$SCRATCH/book" --admin-password 8888 >/dev/null
if command -v sqlite3 >/dev/null; then
  sqlite3 "$SCRATCH/book/KLVData1.db" "INSERT INTO sp (ck, lb, ppgg, txm, dw, kcsl) VALUES ('主仓库', '瓷砖', '瓷砖800', 'cz800', '片', 120000)"
fi
LINE=$(run_server --port "$PORT" --dir "$SCRATCH/two" --from-book "$SCRATCH/book/KLVData1.db") ||
  { cat "$SCRATCH/err" >&2; fail "run with --from-book"; }
HASH=$(query "$LINE" "SELECT yhmm FROM yhsz WHERE yhmc = '系统管理员'")
[[ "$HASH" == '$argon2id$'* ]] || fail "the operator's password did not move in: $HASH"
[ "$(query "$LINE" "SELECT cz FROM czrz WHERE cz = '转入账套'")" = 转入账套 ] || fail "no log row of the move"
if command -v sqlite3 >/dev/null; then
  [ "$(query "$LINE" "SELECT txm || ' ' || kcsl FROM sp")" = "cz800 120000" ] || fail "the goods row did not move in"
  [ "$HASH" = "$(sqlite3 "$SCRATCH/book/KLVData1.db" "SELECT yhmm FROM yhsz WHERE yhmc = '系统管理员'")" ] ||
    fail "another password hash"
fi
counters_can "INSERT INTO sp (txm) VALUES ('after')"   # the moved-in ids go on for the counters
# Run again with the same file, the book already there: refused, nothing changed.
run_server --port "$PORT" --dir "$SCRATCH/two" --from-book "$SCRATCH/book/KLVData1.db" >/dev/null &&
  fail "moved a book in over an existing one"
grep -q 已有账套 "$SCRATCH/err" || fail "no reason given: $(cat "$SCRATCH/err")"
echo "server script: ok"
