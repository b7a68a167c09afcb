# Two FidoNet nodes on 127.0.0.1 for tests, made of Debian's crashmail and binkd: a user at
# 2:5020/1 (node "u") and the robot's system at 2:5020/2 (node "r"). Sourced by bash scripts.
#
#   nodes_init ROOT        folders, crashmail.prefs and binkd.cfg of both nodes under ROOT
#   node_add c             a third node, 2:5020/3 (node "c"), that calls node "r" too
#   node_crashmail N ARGS  crashmail with node N's settings (TOSS, SCAN, TOSSDIR ...)
#   node_write N ARGS      crashwrite into node N's pkt/ folder, then toss it there
#   node_serve N           starts node N's binkd server on its own free port
#   node_poll N            node N's binkd calls the other node once and delivers what waits
#   (ROOT/N/binkd.extra)   lines added to node N's binkd.cfg, such as an exec hook
#   nodes_stop             ends the servers that node_serve started, by their process ids
#                          (each server runs under `timeout`, which passes the signal on)
#
# Every step runs under `timeout`; crashmail's exit code says nothing about its success, so
# callers check the files it leaves.

NODES_ROOT=
NODES_SERVERS=()
NODES_STEP_SECONDS=${NODES_STEP_SECONDS:-20}
NODES_SERVER_SECONDS=${NODES_SERVER_SECONDS:-300}

nodes_fail() {
  echo "fido-nodes: $*" >&2
  return 1
}

# A port that nothing on 127.0.0.1 answers on now. The server start below still checks that
# binkd got it, since another program may take it in between.
nodes_free_port() {
  local port tries
  for tries in $(seq 1 50); do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  nodes_fail "no free port found"
}

node_number() {
  case "$1" in
    u) echo 1 ;;
    r) echo 2 ;;
    c) echo 3 ;;
    *) nodes_fail "unknown node $1" ;;
  esac
}

node_other() {
  case "$1" in
    u) echo r ;;
    r) echo u ;;
    c) echo r ;;  # a second caller of r's, which r does not list
  esac
}

node_port() {
  cat "$NODES_ROOT/$1/port"
}

node_write_prefs() {
  local n=$1 me peer dir
  me=$(node_number "$n")
  peer=$(node_number "$(node_other "$n")")
  dir="$NODES_ROOT/$n"
  cat > "$dir/crashmail.prefs" <<EOF
SYSOP "Sysop $me"
LOGFILE "$dir/crashmail.log"
LOGLEVEL 6
DUPEFILE "$dir/crashmail.dupes" 200
DUPEMODE IGNORE
DEFAULTZONE 2
INBOUND "$dir/inb"
OUTBOUND "$dir/outb"
TEMPDIR "$dir/tmp"
CREATEPKTDIR "$dir/tmp"
PACKETDIR "$dir/outb"
STATSFILE "$dir/crashmail.stats"
FORCEINTL
MSG_HIGHWATER
AKA 2:5020/$me
DOMAIN "fidonet"
NODE 2:5020/$peer "" ""
ROUTE "2:5020/$peer" "2:5020/$peer" 2:5020/$me
NETMAIL "NETMAIL" 2:5020/$me MSG "$dir/netmail"
AREA "BAD" 2:5020/$me MSG "$dir/bad"
EOF
}

node_write_binkd() {
  local n=$1 me peer other dir
  other=$(node_other "$n")
  me=$(node_number "$n")
  peer=$(node_number "$other")
  dir="$NODES_ROOT/$n"
  cat > "$dir/binkd.cfg" <<EOF
log $dir/binkd.log
loglevel 4
conlog 3
domain fidonet $dir/outb 2
address 2:5020/$me@fidonet
sysname "Node $me"
sysop "Sysop $me"
location "127.0.0.1"
nodeinfo TCP,BINKP
listen 127.0.0.1:$(node_port "$n")
iport $(node_port "$n")
pid-file $dir/binkd.pid
inbound $dir/inb
inbound-nonsecure $dir/inb
temp-inbound $dir/tmp
node 2:5020/$peer@fidonet 127.0.0.1:$(node_port "$other") -
EOF
  # Lines of a test's own for this node (an exec hook), kept when the port changes.
  if [ -f "$dir/binkd.extra" ]; then cat "$dir/binkd.extra" >> "$dir/binkd.cfg"; fi
}

# node_add c: the second caller, 2:5020/3, after nodes_init.
node_add() {
  local n=$1
  mkdir -p "$NODES_ROOT/$n"/{inb,outb,tmp,pkt,netmail,bad} || return 1
  nodes_free_port > "$NODES_ROOT/$n/port" || return 1
  node_write_prefs "$n"
  node_write_binkd "$n"
}

nodes_init() {
  NODES_ROOT=$1
  local n
  for n in u r; do
    mkdir -p "$NODES_ROOT/$n"/{inb,outb,tmp,pkt,netmail,bad} || return 1
    nodes_free_port > "$NODES_ROOT/$n/port" || return 1
  done
  while [ "$(node_port u)" = "$(node_port r)" ]; do
    nodes_free_port > "$NODES_ROOT/r/port" || return 1
  done
  for n in u r; do
    node_write_prefs "$n"
    node_write_binkd "$n"
  done
}

node_crashmail() {
  local n=$1
  shift
  timeout "$NODES_STEP_SECONDS" crashmail SETTINGS "$NODES_ROOT/$n/crashmail.prefs" "$@" \
    >> "$NODES_ROOT/$n/crashmail.out" 2>&1 || nodes_fail "crashmail $* at node $n: exit $?"
}

# node_write N crashwrite-args...: makes a packet in pkt/ and tosses it as if it had come in.
node_write() {
  local n=$1
  shift
  timeout "$NODES_STEP_SECONDS" crashwrite DIR "$NODES_ROOT/$n/pkt" "$@" \
    >> "$NODES_ROOT/$n/crashwrite.out" 2>&1 || nodes_fail "crashwrite at node $n: exit $?"
  node_crashmail "$n" TOSSDIR "$NODES_ROOT/$n/pkt" NOSECURITY
}

node_serve() {
  local n=$1 dir pid waited tries
  dir="$NODES_ROOT/$n"
  for tries in 1 2 3 4 5; do
    # Under a time limit of its own too, so that a test killed outright leaves no server behind.
    timeout "$NODES_SERVER_SECONDS" binkd -s "$dir/binkd.cfg" > "$dir/server.out" 2>&1 &
    pid=$!
    NODES_SERVERS+=("$pid")
    for waited in $(seq 1 100); do
      if grep -q "listen on 127.0.0.1:$(node_port "$n")" "$dir/server.out" 2>/dev/null; then
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    # The port was taken after all, or binkd did not come up: end it and try another port.
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    nodes_free_port > "$dir/port" || return 1
    node_write_binkd "$n"
    node_write_binkd "$(node_other "$n")"
  done
  nodes_fail "binkd server of node $n did not start: $(tail -3 "$dir/server.out")"
}

node_poll() {
  local n=$1
  timeout "$NODES_STEP_SECONDS" binkd -p "$NODES_ROOT/$n/binkd.cfg" \
    >> "$NODES_ROOT/$n/poll.out" 2>&1 || nodes_fail "binkd -p at node $n: exit $?"
}

nodes_stop() {
  local pid
  for pid in "${NODES_SERVERS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true  # its status is the signal's; callers may run under set -e
  done
  NODES_SERVERS=()
}
