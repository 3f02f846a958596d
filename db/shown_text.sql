-- shown_text(value) and shown_literal(value), made in the schema that psql's variable
-- shown_text_schema names, by
--   - db/02_shown_text.sql, in public, for the schema's own functions and views;
--   - db/lock_wait.sql, in pg_temp, for the administrator's tools where the schema is not loaded
--     yet or not yet checked (db/load_check.sql uses them too).
-- The bodies are SQL-standard ones, whose names are found as they are made: on the catalogs'
-- path alone, the caller's put back after.
SELECT pg_catalog.current_setting('search_path') AS shown_text_path \gset
SELECT pg_catalog.set_config('search_path', 'pg_catalog', false) \g /dev/null

-- shown_text(value): value as psql's table output shows text, for the administrator's paths that
-- print what a terminal wrote (a counter's name in a warning, an object or a setting the
-- terminals' role made): control characters, which a terminal would act on (erase a line, move
-- the cursor, hide what follows), are written out as \xHH, and the C1 ones as \uHHHH; so are the
-- bidirectional controls (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069), which would
-- show what follows them reordered; every other character stands as it is.
CREATE OR REPLACE FUNCTION :shown_text_schema.shown_text(value pg_catalog.text)
RETURNS pg_catalog.text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
SET search_path = pg_catalog
BEGIN ATOMIC
    SELECT CASE WHEN value !~ '[\x01-\x1f\x7f-\x9f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]' THEN value
                ELSE (SELECT string_agg(CASE WHEN ascii(c) < 32 OR ascii(c) = 127
                                             THEN '\x' || upper(lpad(to_hex(ascii(c)), 2, '0'))
                                             WHEN c ~ '[\x80-\x9f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]'
                                             THEN '\u' || upper(lpad(to_hex(ascii(c)), 4, '0'))
                                             ELSE c END, '' ORDER BY n)
                        FROM regexp_split_to_table(value, '') WITH ORDINALITY AS s (c, n)) END;
END;

-- shown_literal(value): value as a string literal that evaluates to value itself, written out by
-- the rule of shown_text, for a name the administrator pastes back into a statement (a
-- prepared transaction's gid, into ROLLBACK PREPARED) at psql's prompt or inside a shell's
-- double quotes (psql -c "ROLLBACK PREPARED ..."), where the shell reads $, `, \, " and !: plain
-- quoted where shown_text leaves it as it is and it holds none of those ('kept'), else an escape
-- string literal (E'held\u202Eoy\x1B\x24(x)'), whose escapes are the ones shown_text writes and
-- \xHH for each of those five, so that no backslash doubles up and nothing is left for the shell
-- to read. In a database not encoded UTF8 (where the server takes no \u escape, and a gid that
-- another database prepared may hold any bytes), every byte beyond plain ASCII is written \xHH.
CREATE OR REPLACE FUNCTION :shown_text_schema.shown_literal(value pg_catalog.text)
RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
SET search_path = pg_catalog
BEGIN ATOMIC
    SELECT CASE WHEN value !~ '[\\$`"!]' AND :shown_text_schema.shown_text(value) = value
                     AND (getdatabaseencoding() = 'UTF8' OR value ~ '^[\x01-\x7f]*$')
                THEN quote_literal(value)
                WHEN getdatabaseencoding() = 'UTF8'
                THEN 'E''' || :shown_text_schema.shown_text(replace(replace(replace(replace(replace(replace(value,
                         '\', '\x5C'), '$', '\x24'), '`', '\x60'), '"', '\x22'), '!', '\x21'), '''', '''''')) || ''''
                ELSE 'E''' || (SELECT string_agg(CASE WHEN b = 39 THEN ''''''
                                                      WHEN b BETWEEN 32 AND 126 AND b NOT IN (33, 34, 36, 92, 96) THEN chr(b)
                                                      ELSE '\x' || upper(lpad(to_hex(b), 2, '0')) END, '' ORDER BY i)
                                 FROM generate_series(0, octet_length(value) - 1) AS i,
                                      LATERAL get_byte(textsend(value), i) AS b) || '''' END;
END;
SELECT pg_catalog.set_config('search_path', :'shown_text_path', false) \g /dev/null
