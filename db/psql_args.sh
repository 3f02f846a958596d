# shellcheck shell=bash
# Sourced by the administrator's tools that take psql's arguments: every session a tool opens (its
# look before it calls anything, the watch that bounds its waits, its statements) must reach the
# same server, database and role, whichever of psql's forms named them. So the arguments are read
# as psql 15 reads them, and the connection is handed to each psql in one form.
#   psql_args_split ARGS...   sets psql_connection (-h, -p, -U, -d as psql would take them: the
#                             long forms, with = or a space, the database and then the role given
#                             last; -d may be a connection string or URI, which psql expands, and
#                             the PG* variables fill in what none names, for every session alike;
#                             -w and -W as given) and psql_other (every other option, in order).
#                             A form it does not know, an option that lists or ends before
#                             connecting, or a third name given last, it refuses by name (1).
psql_args_refuse() {
  echo "$psql_args_tool: $1: not taken here (the connection as -h, -p, -U and -d, or their long forms, or the database and the role given last; psql's other options as psql 15 spells them)." >&2
  return 1
}

psql_args_split() {
  psql_connection=() psql_other=()
  local -a args=("$@") last=()
  local -A named=()
  local i=0 j arg c value
  while [ $i -lt ${#args[@]} ]; do
    arg=${args[i]}
    i=$((i + 1))
    case $arg in
      --) last+=("${args[@]:i}"); break ;;
      --host=* | --port=* | --username=* | --dbname=*)
        value=${arg#*=} arg=${arg%%=*}
        named[${arg#--}]=$value ;;
      --host | --port | --username | --dbname)
        [ $i -lt ${#args[@]} ] || { psql_args_refuse "$arg without its value"; return 1; }
        named[${arg#--}]=${args[i]}
        i=$((i + 1)) ;;
      --no-password | --password) psql_connection+=("$arg") ;;
      --command=* | --file=* | --field-separator=* | --log-file=* | --output=* | --pset=* | --record-separator=* | \
      --table-attr=* | --set=* | --variable=*)
        psql_other+=("$arg") ;;
      --command | --file | --field-separator | --log-file | --output | --pset | --record-separator | --table-attr | \
      --set | --variable)
        [ $i -lt ${#args[@]} ] || { psql_args_refuse "$arg without its value"; return 1; }
        psql_other+=("$arg" "${args[i]}")
        i=$((i + 1)) ;;
      --echo-all | --no-align | --echo-errors | --echo-queries | --echo-hidden | --field-separator-zero | --html | \
      --no-readline | --single-transaction | --quiet | --record-separator-zero | --single-step | --single-line | \
      --tuples-only | --expanded | --no-psqlrc | --csv)
        psql_other+=("$arg") ;;
      --*) psql_args_refuse "$arg"; return 1 ;;
      -?*)
        # A cluster of one-letter options (-qAt), the last of which may take a value, joined or next.
        for ((j = 1; j < ${#arg}; j++)); do
          c=${arg:j:1}
          case $c in
            d | h | p | U | c | f | F | L | o | P | R | T | v)
              value=${arg:j+1}
              if [ -z "$value" ]; then
                [ $i -lt ${#args[@]} ] || { psql_args_refuse "-$c without its value"; return 1; }
                value=${args[i]}
                i=$((i + 1))
              fi
              case $c in
                d) named[dbname]=$value ;;
                h) named[host]=$value ;;
                p) named[port]=$value ;;
                U) named[username]=$value ;;
                *) psql_other+=("-$c" "$value") ;;
              esac
              break ;;
            a | A | b | e | E | H | n | q | s | S | t | x | X | z | 0 | 1) psql_other+=("-$c") ;;
            w | W) psql_connection+=("-$c") ;;
            *) psql_args_refuse "-$c (in $arg)"; return 1 ;;
          esac
        done ;;
      *) last+=("$arg") ;;
    esac
  done
  # As psql: a name given last is the database where no option named one, else the role.
  for arg in "${last[@]}"; do
    if [ -z "${named[dbname]+set}" ]; then
      named[dbname]=$arg
    elif [ -z "${named[username]+set}" ]; then
      named[username]=$arg
    else
      psql_args_refuse "$arg, a third name given last"
      return 1
    fi
  done
  [ -z "${named[host]+set}" ] || psql_connection+=(-h "${named[host]}")
  [ -z "${named[port]+set}" ] || psql_connection+=(-p "${named[port]}")
  [ -z "${named[username]+set}" ] || psql_connection+=(-U "${named[username]}")
  [ -z "${named[dbname]+set}" ] || psql_connection+=(-d "${named[dbname]}")
  return 0
}
psql_args_tool=$(basename "$0")
