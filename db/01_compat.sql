-- Functions that let the programs' SQL texts run unchanged on this server.

-- isnull(a, b): a, or b when a is null. The two arguments meet in their common type, so
-- isnull(SummaryXID, 0) stays a bigint and isnull(WorkerCode, '') a citext.
CREATE OR REPLACE FUNCTION public.isnull(value anycompatible, fallback anycompatible)
RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT coalesce(value, fallback) $$;

-- getdate(): the local date and time, without time zone. Like the original server's clock it
-- is read per statement, not fixed for the whole transaction.
CREATE OR REPLACE FUNCTION public.getdate()
RETURNS timestamp without time zone
LANGUAGE sql STABLE PARALLEL SAFE
AS $$ SELECT statement_timestamp()::timestamp without time zone $$;

-- round(value, places, mode): mode 0 rounds (halves away from zero), any other mode cuts the
-- digits off (toward zero), as the three-argument round of the original server does.
CREATE OR REPLACE FUNCTION public.round(value numeric, places integer, mode integer)
RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN coalesce(mode, 0) = 0 THEN pg_catalog.round(value, places)
                ELSE pg_catalog.trunc(value, places) END
$$;

CREATE OR REPLACE FUNCTION public.round(value double precision, places integer, mode integer)
RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT public.round(value::numeric, places, mode)::double precision $$;

-- dbo.f_zeropad(value, width): the value as text with zeros in front up to width characters.
-- A value that is already as long or longer comes back whole, never cut. Polymorphic so that
-- carton serials (bigint) and codes (text, citext) go in alike.
CREATE OR REPLACE FUNCTION dbo.f_zeropad(value anycompatible, width integer)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN length(value::text) >= coalesce(width, 0) THEN value::text
                ELSE lpad(value::text, width, '0') END
$$;

-- A carton serial is kept as scanned (text, leading zeros and all) while the label data keeps
-- it as a number (CartonRef). The original server compared such a pair by turning the text
-- into a number; these operators do the same, so "CartonSerial = CartonRef" stands as
-- written. Serials are checked to be numbers before they are stored.
CREATE OR REPLACE FUNCTION public.citext_eq_bigint(serial citext, number bigint)
RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT serial::text::bigint = number $$;

CREATE OR REPLACE FUNCTION public.bigint_eq_citext(number bigint, serial citext)
RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT number = serial::text::bigint $$;

CREATE OPERATOR public.= (LEFTARG = citext, RIGHTARG = bigint, FUNCTION = public.citext_eq_bigint,
                          COMMUTATOR = OPERATOR(public.=));
CREATE OPERATOR public.= (LEFTARG = bigint, RIGHTARG = citext, FUNCTION = public.bigint_eq_citext,
                          COMMUTATOR = OPERATOR(public.=));
