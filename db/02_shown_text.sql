-- shown_text(value): value as psql's table output shows text, for the administrator's paths that
-- print what a terminal wrote (a counter's name in a warning, an object or a setting the
-- terminals' role made): control characters, which a terminal would act on (erase a line, move
-- the cursor, hide what follows), are written out as \xHH, and the C1 ones as \uHHHH; every
-- other character stands as it is.
CREATE FUNCTION public.shown_text(value text)
RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
SET search_path = pg_catalog
AS $$
    SELECT CASE WHEN value !~ '[\x01-\x1f\x7f-\x9f]' THEN value
                ELSE (SELECT string_agg(CASE WHEN ascii(c) < 32 OR ascii(c) = 127
                                             THEN '\x' || upper(lpad(to_hex(ascii(c)), 2, '0'))
                                             WHEN ascii(c) BETWEEN 128 AND 159
                                             THEN '\u' || upper(lpad(to_hex(ascii(c)), 4, '0'))
                                             ELSE c END, '' ORDER BY n)
                        FROM regexp_split_to_table(value, '') WITH ORDINALITY AS s (c, n)) END
$$;
