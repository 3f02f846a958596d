-- public.shown_text(value) and public.shown_literal(value) (db/shown_text.sql): what the
-- administrator's paths print of what a terminal wrote, and a name pasted back as a literal.
\set shown_text_schema public
\ir shown_text.sql
