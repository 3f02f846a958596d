#!/usr/bin/env bash
# The terminals' role must be a role of their own: the load and the grants file refuse, before
# anything changes and naming the reason, a predefined role, a role that cannot log in, one that
# has members or is a member of another, the schema's owner and a superuser. A role that does not
# exist is refused before the load runs anything.
#   terminal_role_refused_test.sh SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/role_cluster.sh"
role_cluster "$1" role-refused
keeper_pack_house
admin -d postgres -c "CREATE ROLE mallory LOGIN" -c "CREATE ROLE reporting NOLOGIN" -c "GRANT reporting TO mallory" \
  -c "CREATE ROLE grouped LOGIN" -c "GRANT grouped TO mallory" -c "CREATE ROLE member_of LOGIN" \
  -c "GRANT reporting TO member_of" -c "CREATE DATABASE fresh OWNER keeper"

# What each role holds of the cluster's rights and memberships: the same after every refusal.
footprint() {
  admin -d "$1" -c "SELECT count(*) FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a
                     WHERE a.grantee IN (SELECT oid FROM pg_roles WHERE rolname IN ('pg_read_all_data', 'reporting', 'grouped', 'member_of', 'keeper', 'postgres'))" \
               -c "SELECT string_agg(roleid::regrole || '>' || member::regrole, ',' ORDER BY 1) FROM pg_auth_members
                    WHERE member::regrole::text IN ('mallory', 'member_of') OR roleid::regrole::text IN ('grouped', 'reporting')"
}
before=$(footprint ostrel)
# ROLE|REASON
while IFS='|' read -r name reason; do
  [ -n "$name" ] || continue
  out=$(psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres -v terminal_role="$name" -d ostrel \
          -f "$src/db/terminal_role.sql" 2>&1) && fail "the grants file granted $name: $out"
  [[ $out == *"stopped before granting the terminals' role $name"*"$reason"* ]] ||
    fail "the grants file did not say of $name '$reason': $out"
  out=$("$src/db/load.sh" --terminal-role "$name" -h "$dir" -p 5432 -U keeper -d fresh 2>&1) &&
    fail "the load granted $name: $out"
  [[ $out == *"stopped before granting the terminals' role $name"*"$reason"* ]] ||
    fail "the load did not say of $name '$reason': $out"
  [ -z "$(admin -d fresh -c "SELECT 1 FROM pg_class WHERE relname = 'tblitems'")" ] ||
    fail "the load of $name loaded the schema before it refused the role"
  [ "$(footprint ostrel)" = "$before" ] || fail "refusing $name changed rights or members: $(footprint ostrel) against $before"
done <<'CASES'
pg_read_all_data|it is one of the server's predefined roles (pg_*)
reporting|it cannot log in (NOLOGIN)
reporting|role mallory is a member of it
grouped|role mallory is a member of it
member_of|it is a member of reporting
keeper|it is the schema's owner
postgres|it is a superuser
no_such_role|it does not exist
CASES
echo "every role that may not be the terminals' was refused, nothing changed"
