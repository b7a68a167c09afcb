# What the robot's host attacks share: their arguments, checks that count, a sandbox removed at
# the end, an install of quorin and quorin-robot, requests written as stored messages, and the
# users: the tosser's (an unused uid that owns the netmail folder) and a stranger (nobody).
# Sourced by bash scripts after `here` is set; they run as root, else skip (77).
#
# The checks that count are tests/common/checks.sh's (check, check_eq, figure, die).
#
#   attack_start NAME ARGS...  reads --quorin --robot (the others are accepted and ignored),
#                              makes the sandbox $root (mode 0755) and $tmp, the robot's
#                              temporary folder, writable by all and not sticky, so that no
#                              kernel setting (protected symlinks, sticky folders) hides an attack
#   attack_install DIR MAIL    quorin, quorin-robot and the example documents in DIR, readable by
#                              all, with a control file whose MAILPATH is MAIL
#   attack_request FILE N      a request for "S general hours" from 2:5020/N to the robot
#   attack_snapshot DIR...     one line per file under the folders: path, mode, owner, size,
#                              checksum (what "nothing changed" compares)
#   attack_end                 prints the checks and figures; the script's exit code
. "$here/../common/checks.sh"

ATTACK_NAME=
quorin= robot=
owner=64123        # the tosser's user, who owns the netmail folder
stranger=65534     # nobody
as_owner=(setpriv --reuid="$owner" --regid="$owner" --clear-groups)
as_stranger=(setpriv --reuid="$stranger" --regid="$stranger" --clear-groups)

attack_start() {
  ATTACK_NAME=$1
  CHECKS_NAME=$1
  shift
  while [ $# -gt 0 ]; do
    case "$1" in
      --quorin) quorin=$2; shift 2 ;;
      --robot) robot=$2; shift 2 ;;
      --freq|--table|--packet|--examples) shift 2 ;;
      *) echo "$ATTACK_NAME: unknown argument $1" >&2; exit 2 ;;
    esac
  done
  [ -n "$quorin" ] && [ -n "$robot" ] || { echo "usage: $ATTACK_NAME --quorin PATH --robot PATH" >&2; exit 2; }
  if [ "$(id -u)" != 0 ]; then
    echo "$ATTACK_NAME: skipped: it runs the robot as root and the attacker as another user"
    exit 77
  fi
  command -v setpriv > /dev/null || { echo "$ATTACK_NAME: skipped: no setpriv"; exit 77; }
  if getent passwd "$owner" > /dev/null; then
    echo "$ATTACK_NAME: skipped: uid $owner belongs to an account here"
    exit 77
  fi
  examples=$(cd "$here/../../examples" && pwd)
  # Short: the dos profile cuts paths to documents at 79 characters.
  root=$(mktemp -d "${TMPDIR:-/tmp}/qa.XXXXXX") || exit 1
  trap attack_cleanup EXIT
  chmod 0755 "$root"
  tmp="$root/tmp"
  mkdir "$tmp" && chmod 0777 "$tmp" || die "making $tmp"
  export TMPDIR="$tmp"
}

attack_cleanup() {
  local job
  for job in $(jobs -p); do kill "$job" 2> /dev/null; done
  wait 2> /dev/null
  if [ -n "${QUORIN_ATTACK_KEEP:-}" ]; then
    echo "$ATTACK_NAME: kept $root" >&2
  else
    rm -rf -- "$root"
  fi
}

attack_install() {
  local dir=$1 mail=$2
  mkdir -p "$dir" && cp "$quorin" "$dir/quorin" && cp "$robot" "$dir/quorin-robot" &&
    cp -r "$examples/docs" "$dir/docs" || return 1
  sed -e 's|^ADDRESS .*|ADDRESS 2:5020/2@fidonet|' -e "s|^MAILPATH .*|MAILPATH $mail/|" \
      -e "s|^BASEPATH .*|BASEPATH $dir/docs/|" "$examples/quorin.Ctl" > "$dir/quorin.Ctl" &&
    chmod -R a+rX "$dir"
}

attack_request() {
  local file=$1 node=$2
  perl -e '
    my ($node) = @ARGV;
    my $text = "\x01INTL 2:5020/2 2:5020/$node\r\x01MSGID: 2:5020/$node 0000beef\r" .
               "S general hours\r";
    print pack("Z36 Z36 Z72 Z20 v13", "Ann User", "FAQ", "Question", "03 Jan 27  20:00:00",
               0, 2, $node, 0, 5020, 5020, 0, 0, 0, 0, 0, 0, 0), $text, "\0";
  ' "$node" > "$file"
}

attack_snapshot() {
  local dir
  for dir in "$@"; do
    find "$dir" -printf '%p %m %u %s ' -exec sh -c 'if [ -f "$1" ] && [ ! -L "$1" ]; then md5sum < "$1"; else echo -; fi' _ {} \;
  done | sort
}

attack_end() { checks_end; }
