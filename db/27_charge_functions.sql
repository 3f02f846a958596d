-- Charge calculation of stock control: the shared function behind the per-session charge
-- procedures, and the stored scripts that create those procedures for each session.
--
-- Stock control recalculates a consignment's or transfer's costs by deleting its earlier cost
-- rows and calling its session's procedures with a selection statement (a cost-calculation
-- view narrowed to the consignment, transfer or carrier trip), a calc point, a process type,
-- two whole numbers, the send date, a flag, a whole number and, for freight, a freight mode.
-- Each call writes its own rows, so a test (or an operator) can tell them apart:
--
--   tblCosts      one row per record charged: CostCatStr (LEV, or the row's own CMG/CMF/CMC;
--                 PAK; FRT), ProcessTypeStr and CalcPointStr as given, ProcessXID the record
--                 the cost belongs to, CostModeStr the freight mode, CostQty the quantity
--                 charged, CostDate the send date;
--   tblSummCosts  the cost tied to each produce summary (SummaryXID above 0) of its rows.

ALTER TABLE tblCosts ADD COLUMN IF NOT EXISTS CostModeStr citext;
ALTER TABLE tblCosts ADD COLUMN IF NOT EXISTS CostQty double precision;
ALTER TABLE tblCosts ADD COLUMN IF NOT EXISTS CostDate timestamp without time zone;

-- ---------------------------------------------------------------------------------------
-- sp_qor_CalcCharges(session, category, selection, calc point, process type, number1,
-- number2, date, flag, number3, freight mode): runs the selection and writes one cost row per
-- record it names, tied to the record's summaries. Returns the number of cost rows written.
--
-- The record a row is charged to is read from its columns by process type: CAR the
-- CarrierTripXID; TRS the StockTransferXID, else ProcessXID; SAL (and any other) the
-- SalePriceGroupXID, else ProcessXID. Rows naming no record are not charged, nor, outside
-- freight, a record without summaries: stock control deletes levy and packing costs through
-- their summaries, so such a cost would be written again by every recalculation. The quantity is the sum of the rows' TotalQty, a row
-- without one counting 1. The two whole numbers, the flag and the third number are accepted
-- for the callers' sake; this calculation does not use them.
--
-- The selection is built by stock control itself from its own views and identifiers. It is
-- read through a cursor, as a subquery: one query, no further statement and no data-changing
-- clause can ride along with it.
CREATE OR REPLACE FUNCTION sp_qor_CalcCharges(sessionxid bigint, category text, selectsql text, calcpoint text,
                                              processtype text, number1 integer, number2 integer,
                                              chargedate timestamp without time zone, flag integer, number3 integer,
                                              freightmode text)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
    selected jsonb[] := '{}';
    one jsonb;
    charge record;
    newid bigint;
    written integer := 0;
BEGIN
    IF coalesce(btrim(selectsql), '') = '' THEN
        RAISE EXCEPTION 'sp_qor_CalcCharges (session %): no selection to charge', sessionxid;
    END IF;
    -- Column names as the server folds them (lower case), whatever the view calls them.
    FOR one IN EXECUTE format('SELECT to_jsonb(s) FROM (%s) s', selectsql) LOOP
        selected := selected || one;
    END LOOP;
    FOR charge IN
        SELECT x.processxid, x.cat, sum(x.qty) AS qty,
               array_agg(DISTINCT x.summaryxid) FILTER (WHERE x.summaryxid > 0) AS summaries
          FROM (SELECT (CASE upper(processtype)
                            WHEN 'CAR' THEN r ->> 'carriertripxid'
                            WHEN 'TRS' THEN coalesce(r ->> 'stocktransferxid', r ->> 'processxid')
                            ELSE coalesce(r ->> 'salepricegroupxid', r ->> 'processxid')
                        END)::bigint AS processxid,
                       CASE WHEN category = 'LEV' AND upper(r ->> 'costcatstr') IN ('LEV', 'CMG', 'CMF', 'CMC')
                            THEN upper(r ->> 'costcatstr')
                            ELSE category
                       END AS cat,
                       coalesce((r ->> 'totalqty')::double precision, 1) AS qty,
                       (r ->> 'summaryxid')::bigint AS summaryxid
                  FROM unnest(selected) r) x
         WHERE x.processxid IS NOT NULL
         GROUP BY x.processxid, x.cat
        HAVING category = 'FRT' OR count(*) FILTER (WHERE x.summaryxid > 0) > 0
         ORDER BY x.processxid, x.cat
    LOOP
        SELECT a.nextID INTO newid FROM sp_lib_nextAutoID('tblCosts', 1, 1, 1) a;
        IF newid IS NULL OR newid < 0 THEN
            RAISE EXCEPTION 'sp_qor_CalcCharges (session %): no identifiers are kept for tblCosts', sessionxid;
        END IF;
        INSERT INTO tblCosts (CostXID, CostCatStr, ProcessTypeStr, ProcessXID, CalcPointStr, CostModeStr, CostQty,
                              CostDate)
        VALUES (newid, charge.cat, processtype, charge.processxid, calcpoint, freightmode, charge.qty, chargedate);
        INSERT INTO tblSummCosts (CostXID, SummaryXID)
        SELECT newid, s FROM unnest(coalesce(charge.summaries, '{}'::bigint[])) s;
        written := written + 1;
    END LOOP;
    RETURN written;
END
$$;

-- ---------------------------------------------------------------------------------------
-- The per-session charge procedures, one stored script each from one template; stock control
-- creates them at start-up and calls them by their per-session names. (Script format, and
-- the schema they live in: db/26_session_script.sql.) The carrier-leg procedure alone takes the freight mode.
INSERT INTO tblTextContainer (Label, text)
SELECT v.label,
       replace(replace(replace(replace($script$
--session_objects.{name}%%SessXIDTag%%--PROCEDURE--
CREATE PROCEDURE session_objects.{name}%%SessXIDTag%%(selectsql text, calcpoint text, processtype text,
                                                      number1 integer, number2 integer,
                                                      chargedate timestamp without time zone, flag integer,
                                                      number3 integer{mode parameter})
LANGUAGE plpgsql
AS $$ BEGIN
    PERFORM public.sp_qor_CalcCharges(%%SessXIDTag%%::bigint, '{category}'::text, selectsql, calcpoint, processtype,
                                      number1, number2, chargedate, flag, number3, {mode});
END $$
//go
$script$, '{name}', v.name), '{category}', v.category),
               '{mode parameter}', CASE WHEN v.withmode THEN ', freightmode text' ELSE '' END),
               '{mode}', CASE WHEN v.withmode THEN 'freightmode' ELSE 'NULL::text' END)
  FROM (VALUES ('SPSess_ChgCalc', 'sp_qor_CalcLevyCharges_', 'LEV', false),
               ('SPSess_ChgCalc1', 'sp_qor_CalcCarrierLegCharges_', 'FRT', true),
               ('SPSess_ChgCalc2', 'sp_qor_CalcPackingCharges_', 'PAK', false)) v(label, name, category, withmode)
ON CONFLICT (Label) DO UPDATE SET text = EXCLUDED.text;
