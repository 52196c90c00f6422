#!/usr/bin/env bash
# A stand-in for the tolvar TPTP command line, for the runner's tests.  It
# takes tolvar's arguments and does what "fake(KEY, VALUE)." commands say,
# in order: first those of the --options file, then those of the problem
# file.  Keys:
#   say TEXT     print TEXT
#   status S     print "% SZS status S for NAME"
#   proof N      print a proof block of N cnf records
#   sleep S      sleep S seconds
#   spin S       burn CPU for S seconds (0: until stopped)
#   hog MB       take MB megabytes of memory
#   crash 1      die by SIGSEGV
#   exit N       exit with N
#   ignore_term 1  ignore SIGTERM from now on (also in children)
#   ignore_xcpu 1  ignore SIGXCPU (the soft CPU limit) from now on
#   child 1      leave a background "sleep 1000" in the process group
#   pidfile F    append this shell's pid (and later children's) to F
#   args F       write the arguments, one a line, to F
#   options F    copy the options file to F
args=("$@")
options=""
problem=""
while (($#)); do
  case "$1" in
    --options) options=$2; shift 2 ;;
    --options=*) options=${1#--options=}; shift ;;
    --report) shift 2 ;;
    -*) shift ;;
    *) problem=$1; shift ;;
  esac
done
name=$(basename "$problem" .p)
text=""
[[ -n $options ]] && text+=$(cat "$options")$'\n'
[[ -f $problem ]] && text+=$(cat "$problem")
pidfile=/dev/null
while read -r key value; do
  case "$key" in
    say) echo "$value" ;;
    status) echo "% SZS status $value for $name" ;;
    proof)
      echo "% SZS output start CNFRefutation for $name"
      for ((i = 1; i <= value; i++)); do echo "cnf(c$i, plain, p$i, inference(r, [], []))."; done
      echo "% SZS output end CNFRefutation for $name" ;;
    sleep) sleep "$value" ;;
    spin)
      end=$((SECONDS + value))
      while ((value == 0 || SECONDS < end)); do :; done ;;
    hog) hog=$(head -c "${value}000000" /dev/zero | tr '\0' a); echo "${#hog}" > /dev/null ;;
    crash) kill -SEGV $$ ;;
    exit) exit "$value" ;;
    ignore_term) trap '' TERM ;;
    ignore_xcpu) trap '' XCPU ;;
    child) sleep 1000 & echo $! >> "$pidfile" ;;
    pidfile) pidfile=$value; echo $$ >> "$pidfile" ;;
    args) printf '%s\n' "${args[@]}" > "$value" ;;
    options) cat "$options" > "$value" ;;
  esac
done < <(grep -o 'fake([a-z_]*, *[^)]*)' <<< "$text" | sed 's/^fake(\([a-z_]*\), *\(.*\))$/\1 \2/')
exit 0
