#!/bin/sh
# help2man's view of a program (cmake/install.cmake): its --help with the
# headings help2man knows, "Usage:" (with a usage line's continuation joined
# to it) and "Options:" before the first option; anything else as it is.
program=$1
shift
if [ "$1" != --help ]; then
  exec "$program" "$@"
fi
"$program" --help | awk '
  NR == 1 && /^usage: / { sub(/^usage: /, "Usage: "); usage = $0; next }
  usage != "" && /^ +\[/ { sub(/^ +/, " "); usage = usage $0; next }
  usage != "" { print usage; usage = "" }
  /^Options:/ { options = 1 }
  !options && /^  -/ { print ""; print "Options:"; options = 1 }
  { print }
  END { if (usage != "") print usage }'
