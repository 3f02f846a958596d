#include "foundation/db/sql_statements.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using K = StatementKind;

TEST(SqlStatements, KindsAreReadPastQuotesCommentsAndBodies) {
    struct Case {
        const char* sql;
        std::vector<K> kinds;
    };
    const Case cases[] = {
        {"", {}},
        {" ; ;", {}},
        {"INSERT INTO t VALUES (1)", {K::Other}},
        {"begin; insert into t values (1); commit", {K::Begin, K::Other, K::Commit}},
        {"START TRANSACTION", {K::Begin}},
        {"END", {K::Commit}},
        {"ROLLBACK", {K::Rollback}},
        {"abort", {K::Rollback}},
        {"ROLLBACK TO SAVEPOINT a", {K::Savepoints}},
        {"COMMIT AND CHAIN", {K::Chained}},
        {"end work /* next */ and chain", {K::Chained}},
        {"ROLLBACK TRANSACTION AND CHAIN", {K::Chained}},
        {"abort and chain; commit", {K::Chained, K::Commit}},
        {"COMMIT AND NO CHAIN", {K::Commit}},
        {"ROLLBACK AND NO CHAIN", {K::Rollback}},
        {"rollback work to a", {K::Savepoints}},
        {"SAVEPOINT a", {K::Savepoints}},
        {"RELEASE a", {K::Savepoints}},
        {"SET TRANSACTION ISOLATION LEVEL SERIALIZABLE", {K::Savepoints}},
        {"SET datestyle = 'ISO'", {K::Other}},
        {"SELECT 'a; COMMIT'", {K::Select}},
        {"SELECT 'it''s; COMMIT'", {K::Select}},
        {"SELECT E'\\'; COMMIT'", {K::Select}},
        {"SELECT \"a;b\" FROM t", {K::Select}},
        // Texts parted by a line break are one text, read as its first part: E'x' goes on after \'.
        {"SELECT E'x'\n'\\';COMMIT AND CHAIN' AS v", {K::Select}},
        {"SELECT E'x' -- note\n'\\';COMMIT AND CHAIN' AS v", {K::Select}},
        {"SELECT e'a'\r\n'b'\n  -- note\n\t'\\';COMMIT AND CHAIN' AS v", {K::Select}},
        {"SELECT E'x'\n'y'\n'\\\\';COMMIT AND CHAIN", {K::Select, K::Chained}},
        {"SELECT 'x'\n'\\'; COMMIT", {K::Select, K::Commit}},  // a plain text stays plain
        // On one line, or past a block comment, the parts are two texts (the server refuses them).
        {"SELECT E'x' '\\'; COMMIT", {K::Select, K::Commit}},
        {"SELECT E'x'\n/* c */'\\'; COMMIT", {K::Select, K::Commit}},
        {"-- COMMIT;\nSELECT 1", {K::Select}},
        {"/* a /* nested; */ COMMIT; */ SELECT 1", {K::Select}},
        {"CREATE FUNCTION f() RETURNS int AS $body$ BEGIN; COMMIT; $body$ LANGUAGE sql; COMMIT", {K::Other, K::Commit}},
        {"SELECT $1; ROLLBACK", {K::Select, K::Rollback}},
        {"(SELECT 1); commit", {K::Other, K::Commit}},
        {"/* only a comment */", {}},
        {"  -- a note\n  commit", {K::Commit}},
        {"\n\tSELECT 'x'", {K::Select}},
        {"select nextval('s'); WITH n AS (DELETE FROM t RETURNING k) SELECT k FROM n", {K::Select, K::Other}},
        // A '$' inside a name is the name's: no dollar quote opens there.
        {"SELECT 1 AS x$y$; COMMIT", {K::Select, K::Commit}},
        {"SELECT a$b$c FROM t; ROLLBACK; SELECT $c$", {K::Select, K::Rollback, K::Select}},
        {"SELECT 1 AS \xc3\xa9$x$; COMMIT", {K::Select, K::Commit}},
        {"SELECT a$E'\\'; COMMIT", {K::Select, K::Commit}},  // a$E is a name: no escapes in the text
        {"x$y$; COMMIT", {K::Other, K::Commit}},
        // A tag is a name without '$'; after a number, a quoted name or another body, one opens.
        {"SELECT $a$x$a$ || $b$;$b$; COMMIT", {K::Select, K::Commit}},
        {"SELECT $a$ $b$; $a$; COMMIT", {K::Select, K::Commit}},
        {"SELECT $_1$;$_1$, $\xc3\xa9$;$\xc3\xa9$; COMMIT", {K::Select, K::Commit}},
        {"SELECT 1$a$;$a$; COMMIT", {K::Select, K::Commit}},
        {"SELECT 2E-4$q$;$q$; COMMIT", {K::Select, K::Commit}},
        {"SELECT \"q\"$a$;$a$; COMMIT", {K::Select, K::Commit}},
        {"SELECT $1$a$; COMMIT", {K::Select}},  // a parameter, then a body to the end
    };
    for (const Case& c : cases) EXPECT_EQ(StatementKinds(c.sql), c.kinds) << c.sql;
}

}  // namespace
}  // namespace ostrel
