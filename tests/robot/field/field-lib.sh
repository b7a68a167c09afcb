# The robot's field tests share this: their arguments, checks that count, a sandbox that is
# removed at the end, and an install of quorin and quorin-robot beside crashmail's folders
# (tests/roundtrip/fido-nodes.sh). Sourced by bash scripts after `here` is set.
#
# The checks that count are tests/common/checks.sh's (check, check_eq, die).
#
#   field_start NAME ARGS...   reads --quorin --robot --table --packet --examples (and
#                              --slow-tosser, the library the race test preloads), makes the
#                              sandbox $root (TMPDIR points inside it) and the two nodes
#   field_install DIR MAILPATH [SETTING...]
#                              quorin, quorin-robot, the example documents and a control file
#                              with ADDRESS 2:5020/2@fidonet, MAILPATH and the settings given
#   field_answer DIR LINE      the text a reply to LINE holds, as quorin_mail_table shows it,
#                              from the quorin installed in DIR
#   field_leftovers DIR        the names in a netmail folder other than messages and the
#                              robot's lock file: what a run left, or a reply being written
#   field_figure NAME VALUE    prints a measured figure and keeps it for the summary line
#   field_end                  prints the checks and the figures; the script's exit code
. "$here/../../roundtrip/fido-nodes.sh"
. "$here/../../common/checks.sh"

FIELD_NAME=
quorin= robot= table= packet= examples= slow_tosser=

field_cleanup() {
  nodes_stop
  if [ -n "${QUORIN_FIELD_KEEP:-}" ]; then
    echo "$FIELD_NAME: kept $root" >&2
  else
    chmod -R u+rwX "$root" 2>/dev/null
    rm -rf -- "$root"
  fi
}

field_start() {
  FIELD_NAME=$1
  CHECKS_NAME=$1
  shift
  while [ $# -gt 0 ]; do
    case "$1" in
      --quorin) quorin=$2; shift 2 ;;
      --robot) robot=$2; shift 2 ;;
      --table) table=$2; shift 2 ;;
      --packet) packet=$2; shift 2 ;;
      --examples) examples=$2; shift 2 ;;
      --slow-tosser) slow_tosser=$2; shift 2 ;;
      *) echo "$FIELD_NAME: unknown argument $1" >&2; exit 2 ;;
    esac
  done
  if [ -z "$quorin" ] || [ -z "$robot" ] || [ -z "$table" ] || [ -z "$packet" ] ||
     [ -z "$examples" ]; then
    echo "usage: $FIELD_NAME --quorin PATH --robot PATH --table PATH --packet PATH --examples DIR" >&2
    exit 2
  fi
  local tool
  for tool in crashmail crashwrite binkd timeout awk; do
    command -v "$tool" >/dev/null || { echo "$FIELD_NAME: $tool is not installed" >&2; exit 1; }
  done
  root=$(mktemp -d "${TMPDIR:-/tmp}/quorin-$FIELD_NAME.XXXXXX") || exit 1
  trap field_cleanup EXIT
  # The robot's private temporary folders go here, where the test can see what is left.
  export TMPDIR="$root/tmp"
  mkdir -p "$TMPDIR" || die "making $TMPDIR"
  nodes_init "$root" || die "setting up the nodes"
}

field_install() {
  local dir=$1 mail=$2
  shift 2
  mkdir -p "$dir" || return 1
  cp "$quorin" "$dir/quorin" && cp "$robot" "$dir/quorin-robot" &&
    cp -r "$examples/docs" "$dir/docs" || return 1
  {
    sed -n '1,/^ADDRESS /{/^ADDRESS /!p}' "$examples/quorin.Ctl"
    echo "ADDRESS 2:5020/2@fidonet"
    local setting
    for setting in "$@"; do echo "$setting"; done
    sed -e '1,/^ADDRESS /d' -e "s|^MAILPATH .*|MAILPATH $mail/|" \
        -e "s|^BASEPATH .*|BASEPATH $dir/docs/|" "$examples/quorin.Ctl"
  } > "$dir/quorin.Ctl"
}

# The words of a request line as quorin's command line: F, L list, S list topic.
field_answer() {
  local q="$1/quorin" line=$2 words answer
  read -r -a words <<< "$line"
  answer=$(mktemp "$root/answer.XXXXXX") || return 1
  case "${words[0]}" in
    F) timeout 10 "$q" F "$answer" > /dev/null ;;
    L) timeout 10 "$q" L "$answer" -S "${words[1]}" > /dev/null ;;
    S) timeout 10 "$q" S "$answer" -S "${words[1]}" -C "${words[2]}" > /dev/null ;;
  esac || return 1
  printf '> %s|' "$line"
  tr -d '\n' < "$answer" | tr '\r' '|' | sed 's/|$//'
  rm -f "$answer"
}

field_leftovers() {
  ls -A "$1" | grep -v -x -E '[0-9]+\.msg|quorin-robot\.lock'
}

field_figure() { figure "$@"; }
field_end() { checks_end; }
