-- shown_text(value) and shown_literal(value), made in the schema that psql's variable
-- shown_text_schema names, by
--   - db/02_shown_text.sql, in public, for the schema's own functions and views;
--   - db/lock_wait.sql, in pg_temp, for the administrator's tools where the schema is not loaded
--     yet or not yet checked (db/load_check.sql uses them too).
-- The bodies are SQL-standard ones, whose names are found as they are made: on the catalogs'
-- path alone, the caller's put back after.
SELECT pg_catalog.current_setting('search_path') AS shown_text_path \gset
SELECT pg_catalog.set_config('search_path', 'pg_catalog', false) \g /dev/null

-- Both read the value's bytes, not its characters: a name that a session of another database
-- wrote (a prepared transaction's gid, a role's or a database's name) reaches this database's
-- text as the bytes it was written in, which need not be well-formed here (a SQL_ASCII
-- database takes any byte), and a match by characters would take a control byte for part of
-- the character before it. decode(replace(value, '\', '\\'), 'escape') gives the bytes as a
-- UTF8 or SQL_ASCII database holds them, whatever the client's encoding (textsend converts them
-- for the client, and refuses what it cannot convert); replace finds a backslash there by its
-- byte alone. In a database of another encoding, convert_to reads the text, shown_text's as
-- UTF-8 and shown_literal's as its bytes there, and stops at a byte that is no character
-- there: an error, never a raw byte.

-- shown_text(value): value as psql's table output shows text, for the administrator's paths that
-- print what another role wrote (a counter's name in a warning, an object or a setting the
-- terminals' role made), its bytes read as UTF-8, as a terminal reads them: control characters,
-- which a terminal would act on (erase a line, move the cursor, hide what follows), and every
-- byte that is no part of a well-formed character are written out as \xHH; as \uHHHH
-- (\UHHHHHHHH beyond U+FFFF) the C1 controls, the format characters, which show nothing or show
-- what follows them reordered (the bidirectional controls, the zero-width ones, the soft
-- hyphen, the byte order mark, the tags: a database named ostrel and a zero-width space
-- reads as ostrel), and the line and paragraph separators (U+2028, U+2029); every other
-- character stands as it is. Plain printable ASCII is returned as it is, unread.
CREATE OR REPLACE FUNCTION :shown_text_schema.shown_text(value pg_catalog.text)
RETURNS pg_catalog.text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
SET search_path = pg_catalog
BEGIN ATOMIC
    SELECT CASE WHEN bytes.hex ~ '^([2-6].|7[0-9a-e])*$' THEN value
                ELSE (SELECT string_agg(CASE WHEN m.c[1] ~ '^([2-6].|7[0-9a-e])$' THEN chr(get_byte(b.one, 0))
                                             WHEN length(m.c[1]) = 2 THEN '\x' || upper(m.c[1])
                                             -- The C1 controls, the format characters (U+2065
                                             -- reserved among them) and the line and paragraph
                                             -- separators, in the order os::ShownText and
                                             -- db/shown_text.sh list them: U+0080-U+009F, U+00AD,
                                             -- U+0600-U+0605, U+061C, U+06DD, U+070F, U+0890-U+0891,
                                             -- U+08E2, U+180E, U+200B-U+200F, U+2028-U+202E,
                                             -- U+2060-U+206F, U+FEFF, U+FFF9-U+FFFB, U+110BD,
                                             -- U+110CD, U+13430-U+1343F, U+1BCA0-U+1BCA3,
                                             -- U+1D173-U+1D17A, U+E0001, U+E0020-U+E007F (in decimal
                                             -- below, one look-up for each character).
                                             WHEN u.code <@ '{[128,159], [173,173], [1536,1541], [1564,1564], [1757,1757],
                                                              [1807,1807], [2192,2193], [2274,2274], [6158,6158],
                                                              [8203,8207], [8232,8238], [8288,8303], [65279,65279],
                                                              [65529,65531], [69821,69821], [69837,69837], [78896,78911],
                                                              [113824,113827], [119155,119162], [917505,917505],
                                                              [917536,917631]}'::int4multirange
                                             THEN CASE WHEN u.code > 65535 THEN '\U' || lpad(upper(to_hex(u.code)), 8, '0')
                                                       ELSE '\u' || lpad(upper(to_hex(u.code)), 4, '0') END
                                             ELSE convert_from(b.one, 'UTF8') END, '' ORDER BY m.n)
                        -- The bytes one well-formed UTF-8 character at a time, or one byte
                        -- that is no part of one, with the character's code point.
                        FROM regexp_matches(bytes.hex, '(?:c[2-9a-f]|d.)[89ab].|e0[ab].[89ab].|e[1-9a-cef](?:[89ab].){2}'
                                                       '|ed[89].[89ab].|f0[9ab].(?:[89ab].){2}|f[1-3](?:[89ab].){3}'
                                                       '|f48.(?:[89ab].){2}|..', 'g') WITH ORDINALITY AS m (c, n),
                             LATERAL decode(m.c[1], 'hex') AS b (one),
                             LATERAL (SELECT CASE length(m.c[1])
                                             WHEN 4 THEN ((get_byte(b.one, 0) & 31) << 6) | (get_byte(b.one, 1) & 63)
                                             WHEN 6 THEN ((get_byte(b.one, 0) & 15) << 12) | ((get_byte(b.one, 1) & 63) << 6)
                                                         | (get_byte(b.one, 2) & 63)
                                             WHEN 8 THEN ((get_byte(b.one, 0) & 7) << 18) | ((get_byte(b.one, 1) & 63) << 12)
                                                         | ((get_byte(b.one, 2) & 63) << 6) | (get_byte(b.one, 3) & 63)
                                             END) AS u (code)) END
      FROM (SELECT encode(CASE WHEN getdatabaseencoding() IN ('UTF8', 'SQL_ASCII')
                               THEN decode(replace(value, '\', '\\'), 'escape')
                               ELSE convert_to(value, 'UTF8') END, 'hex')) AS bytes (hex);
END;

-- shown_literal(value): value as a string literal that evaluates to value itself, for a name the
-- administrator pastes back into a statement (a prepared transaction's gid, into ROLLBACK
-- PREPARED) in the database it came from, whatever that database's encoding and the one it is
-- shown in. It is pasted at psql's prompt or into a shell command, inside double quotes (psql -c
-- "ROLLBACK PREPARED ..."), single quotes or none; inside single quotes the literal's own quotes
-- end the shell's, and what stands between them is read unquoted. So between its quotes it holds
-- only letters, digits, _ . , / + - and \xHH escapes, which no shell and no psql acts on in any
-- of those places (an unquoted backslash only drops itself): plain quoted where the value holds
-- nothing else ('kept-1'), else an escape string literal with every other byte written \xHH
-- (E'held\xE2\x80\xAEoy\x1B\x24\x28x\x29\x27'), which gives back the value's own bytes in a
-- database of any encoding, from plain ASCII that every client encoding sends as it is. Pasted
-- in the wrong quotes, it reaches psql mangled and is refused: nothing runs.
CREATE OR REPLACE FUNCTION :shown_text_schema.shown_literal(value pg_catalog.text)
RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
SET search_path = pg_catalog
BEGIN ATOMIC
    -- The bytes that stand: 0-9 A-Z a-z _ . , / + -
    SELECT CASE WHEN bytes.hex ~ '^(2[b-f]|3[0-9]|[46][1-9a-f]|[57][0-9a]|5f)*$' THEN quote_literal(value)
                ELSE 'E''' || (SELECT string_agg(CASE WHEN m.c[1] ~ '^(2[b-f]|3[0-9]|[46][1-9a-f]|[57][0-9a]|5f)$'
                                                      THEN chr(get_byte(decode(m.c[1], 'hex'), 0))
                                                      ELSE '\x' || upper(m.c[1]) END, '' ORDER BY m.n)
                                 FROM regexp_matches(bytes.hex, '..', 'g') WITH ORDINALITY AS m (c, n)) || '''' END
      FROM (SELECT encode(CASE WHEN getdatabaseencoding() IN ('UTF8', 'SQL_ASCII')
                               THEN decode(replace(value, '\', '\\'), 'escape')
                               ELSE convert_to(value, getdatabaseencoding()) END, 'hex')) AS bytes (hex);
END;
SELECT pg_catalog.set_config('search_path', :'shown_text_path', false) \g /dev/null
