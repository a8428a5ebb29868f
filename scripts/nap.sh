# Sourced by the harness's scripts: their polling loops sleep in the shell itself, a read with
# a time-out on a pipe that nobody writes to. On a virtual machine a process costs milliseconds
# of CPU, and a test looks at its logs, windows and display thousands of times. Other
# arguments go to the sleep program.
if [ -z "${VESK_NAP_FD:-}" ]; then
  exec {VESK_NAP_FD}<> <(:)
fi
sleep() {
  if [ $# -eq 1 ] && [[ $1 =~ ^[0-9]*\.?[0-9]+$ ]]; then
    read -r -t "$1" -u "$VESK_NAP_FD" _ || true
  else
    command sleep "$@"
  fi
}
