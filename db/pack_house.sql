-- The rows a pack-house's own database needs before its terminals can work: the pack-house,
-- its sites, a grower, the number streams, the produce it packs and a line for it, the owner's
-- defaults and the user the terminals sign in as. No demo record: copy this file, put the
-- pack-house's own names, codes and numbers in place of these, keep the copy beside this file
-- (it runs db/lock_wait.sql first), and run the copy once after the schema's load, as the
-- schema's owner:
--   cp db/pack_house.sql db/pack_house_site.sql
--   psql -X -v ON_ERROR_STOP=1 -d ostrel --single-transaction -f db/pack_house_site.sql
-- (ADMINISTRATION.md, "Install", step 4)
--
-- Identifiers: 1 is the place-holder row of its table ("none yet": a new receival's sender, a
-- new record's location or batch point at it until they have the real thing), identifiers up
-- to 99999 are system rows (the free-entry number stream 10), and the pack-house's own records
-- start at 100000. The programs number their own records past these (the last line).
--
-- With these rows (names as below; any key at "<Press a key>" signs in; 30 columns wide, so
-- that the numbers show):
--   receiving:  menu 1, the Coolroom, "3" (batch later), scan the grower's raw-bin label
--               XA02190000001 (block A, grower 021, line 90, bin 000001), its weight, "."
--   a batch:    menu 3, scan the same bin label
--   a pallet:   menu 5, scan the bin label (its batch; a bin in none gets one there, and a
--               key goes on), the pallet label Z01000001 (line 01, pallet P000001), Enter,
--               the carton count
--   its move:   stock control, menu 2 (Move Pallet), the pallet's number P000001 or its
--               old-style label P01000001 (stock control does not read Z01000001), then the
--               bay CB1
-- To scan without a scanner, press F2, type the label and Enter. The walks are the scenarios
-- tests/e2e/OstrelIntake/install_rows_*.scenario.

-- First, on the catalogs' path alone, the bound of a wait for a lock that another session
-- holds (db/lock_wait.sql: OSTREL_LOCK_TIMEOUT, 10s unless set), and the look of
-- db/tool_look.sql, with the catalogs alone: a pack-house's database, nothing another role
-- planted where these statements look for what they run, and the functions called the schema
-- owner's, run by that owner (a superuser would run them with its own rights).
SET search_path = pg_catalog;
\ir lock_wait.sql
\set look_tool 'The pack-house''s rows'
\set look_runs_owner on
\set look_calls 'public.lock_within(regclass[],text,timestamptz);public.schema_tables();public.lock_deadline();public.catchupautoids()'
\ir tool_look.sql
-- Then every table of the schema, taken whole before any row goes in, within that bound for
-- them all (public.lock_within): a session that holds a table locked, or has written or locked
-- rows of one in a transaction still open (a terminal's uncommitted row, which a row of these
-- would wait for), stops the file here, having written nothing, naming who holds it. The tables
-- stay taken to the end of the transaction, which is the file's (--single-transaction), so that
-- no row written after waits for anyone.
DO $$
BEGIN
    PERFORM public.lock_within(public.schema_tables(), 'EXCLUSIVE', public.lock_deadline());
EXCEPTION WHEN lock_not_available THEN
    RAISE EXCEPTION E'The pack-house''s rows stopped, having written nothing: it waited % for a lock that another session holds.\nEnd that session, or let it finish, and run the file again. The sessions that could hold it:\n  %',
        current_setting('lock_timeout'),
        coalesce((SELECT string_agg(holder, E'\n  ') FROM pg_temp.lock_holders('ExclusiveLock') AS holder),
                 '(none any more)');
END
$$;
-- The schema's own objects after the catalogs, whatever the role's own search path.
SET search_path = pg_catalog, public;

-- ---------------------------------------------------------------------------------------
-- The terminals' settings and their user. Sign-in is off: a terminal asks for a key and
-- works as DefJazUser, without a password, in database 1 (DatabaseID).

INSERT INTO tblSharedGlobal (SharedGlobalID, DatabaseID, JAZSignIn, DefJazUser) VALUES (1, 1, 0, 'packer');
INSERT INTO tblUsers (UserID, UserName) VALUES (2, 'packer');

-- ---------------------------------------------------------------------------------------
-- The pack-house (an entity of type 102, which takes receivals at its sites), the user's
-- rights over it, and the database it works in. Entity 1 is the place-holder.

INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden, EntityTypeID, EntityRef, EntityListName, EntityAnonRef) VALUES
    (1,      1,      0, NULL, '(none)',   '(none)',              '-'),
    (100001, 100001, 0, 102,  'BRACKLEY', 'Brackley Packhouse', NULL);

INSERT INTO tblResolvedSecurity (TrustsRecipientID, EntityID, TrustLevelMask) VALUES (2, 100001, 255);
INSERT INTO tblOwnerEntityDatabases (EntityID, DatabaseID) VALUES (100001, 1);

-- ---------------------------------------------------------------------------------------
-- Its sites (locations of type 102 at an address: the receiving screen lists them), the
-- packing floor where pallets are made among them; its office (type 103) and its dock (type
-- 105), the billing and delivery places that every receival names. Location and address 1
-- are the place-holders.

INSERT INTO tblLocationAddress (LocationAddressID, LocationAddressDesc, Locality, Region) VALUES
    (1,      '(none)',             NULL,       NULL),
    (100201, 'Brackley Packhouse', 'Brackley', 'Westmere'),
    (100211, 'Fernlow Orchard',    'Fernlow',  'Westmere');

INSERT INTO tblLocations (LocationID, EntityID, IsHidden, LocationTypeID, LocationAddressID, LocationDesc) VALUES
    (1,      1,      0, 102, 1,      '(none)'),
    (100101, 100001, 0, 102, 100201, 'Packing floor'),
    (100102, 100001, 0, 102, 100201, 'Coolroom'),
    (100103, 100001, 0, 103, 100201, 'Office'),
    (100104, 100001, 0, 105, 100201, 'Dock');

-- A storage bay in the Coolroom, where stock control's Move Pallet puts a pallet or bin (BayID
-- from 100000 up: the bay list offers those; up to 100 means no bay). _BarcodeBayRef is what
-- is scanned or typed at "Scan/Enter a Store Bay Ref:" and what the move confirms ("Moved !
-- 1 items in bay CB1"); _FullBayRef shows in the bay list beside "OR Choose:" (10 characters)
-- and beside a pallet's number. A bay picked from that list is looked up by the text it shows,
-- so keep the two references the same. Another bay is another row of tblCoolroomBays: its own
-- BayID, the LocationID of its coolroom (a site above), its references.

INSERT INTO tblCoolroomBays (BayID, CoolroomLocationID, _FullBayRef, _BarcodeBayRef) VALUES
    (100601, 100102, 'CB1', 'CB1');

-- ---------------------------------------------------------------------------------------
-- A grower: its number on the raw-bin labels (EntityAnonRef, three characters), its office
-- and its shed (type 106), the billing and pickup places of its receivals, and its block A
-- (a block code, category 2, as the packers read it from a carton label).

INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden, EntityTypeID, EntityRef, EntityListName, EntityAnonRef)
VALUES (100011, 100001, 0, NULL, 'FERNLOW', 'Fernlow Orchard', '021');
INSERT INTO tblLocations (LocationID, EntityID, IsHidden, LocationTypeID, LocationAddressID, LocationDesc) VALUES
    (100111, 100011, 0, 103, 100211, 'Fernlow office'),
    (100112, 100011, 0, 106, 100211, 'Fernlow shed');
INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID) VALUES (100411, 'A', 2, 100011);

-- ---------------------------------------------------------------------------------------
-- What the lines pack: the produce with one variety, brand, class and grade, and the item
-- types: raw bins from the growers, cartons, the pallets they go on, bulk bins.

INSERT INTO tblItemTypes (ItemTypeID, ItemTypeRef, ItemTypeBarcode) VALUES
    (100100, 'PALLET',      'PL'),
    (100110, 'BULK BIN',    'BB'),
    (100120, 'CARTON 18KG', 'C18'),
    (100130, 'RAW BIN',     'RB');

INSERT INTO tblProduceTypes (ProduceTypeID, ProduceTypeRef, ProduceSortLevel,
        DisplayInputItemTypeID, DisplayRejectItemTypeID, DisplayBulkItemTypeID, DisplayOutputItemTypeID)
VALUES (100501, 'APPLES', 1, 100130, 100130, 100110, 100120);
INSERT INTO tblVarieties (VarietyID, ProduceTypeID, VarietyRef, VarietyBarcode, VarietySortLevel)
VALUES (100511, 100501, 'BRAEBURN', 'BR', 1);
INSERT INTO tblBrands (BrandID, ProduceTypeID, BrandRef, BrandBarcode, BrandSortLevel)
VALUES (100521, 100501, 'BRACKLEY', 'B', 1);
INSERT INTO tblClasses (ClassID, ProduceTypeID, ClassRef, ClassBarcode) VALUES (100531, 100501, 'CLASS 1', '1');
INSERT INTO tblGrades (GradeID, ProduceTypeID, GradeRef, GradeBarcode, GradeSortLevel)
VALUES (100541, 100501, 'LARGE', 'L', 1);

-- A pallet holds 60 cartons; a full raw bin holds 400 kg and a carton 18 kg (a batch weighs
-- what it packed by these).
INSERT INTO tblContainerRelationships (ContainerItemTypeID, ContainsItemTypeID, MaxNumContained)
VALUES (100100, 100120, 60);
INSERT INTO tblContainerEstWeight (ItemTypeID, ProduceTypeID, NominalUnitsContained) VALUES
    (100130, 100501, 400),
    (100120, 100501, 18);

-- ---------------------------------------------------------------------------------------
-- The line numbers (category 1): what a label's line stands for. Line 90 is the produce as it
-- comes in raw bins (the growers' labels); line 01 packs it into cartons on pallets.

INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID, ProduceTypeID, VarietyID,
        ItemTypeID, ContainerItemTypeID, BrandID, ClassID, GradeID, ColourID) VALUES
    (100401, '01', 1, 100001, 100501, 100511, 100120, 100100, 100521, 100531, 100541, 1),
    (100490, '90', 1, 100001, 100501, 100511, 100130, 100130, 100521, 100531, 100541, 1);

-- ---------------------------------------------------------------------------------------
-- The number streams the programs draw from. Stream 10 is the free-entry stream (typed
-- numbers), never generated. Raw bins carry the growers' own numbers (this stream formats
-- only the serial of a grower's old-style label). Every number must fit whole in the
-- narrowest list column that shows it, or the list cuts it and two records look alike
-- (ADMINISTRATION.md, "Numbers and labels"):
--   pallets       P000001  7 characters: the packers' pallet list (7), stock control's
--                          "Pallet#" (8, the bay after it)
--   packed bins   B000001  7: stock control's "Pallet#"
--   receivals     R0001    5: the receival list ("Add To Receival") gives 6, and the bins'
--                          counts follow at once: the place left blank keeps them apart
--   batches       B0001    5: the intake's batch lists ("[Select or Scan Batch]",
--                          "[Unfinalise Batch]"), the packers' "Select Batch"
--   consignments  C00001   6: stock control's consignment list (7)
-- Each stream's last number (EndNumber, RangeEnd) leaves room for a season's count. A pallet
-- or bin label carries a six-digit number, which becomes the pallet's or bin's in its stream:
-- those streams keep six digits.

INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, SuffixText, DigitCount,
        StartNumber, EndNumber, RangeStart, RangeEnd, StrictIncrease, _NextNum, NSUseTypeStr, OwnerEntityID, EntityID) VALUES
    (10,     'Free entry',   '',  '', 0, 0, 9999,   0, 9999,   0, 0, 'FRE', 100001, 100001),
    (100301, 'Pallets',      'P', '', 6, 1, 999999, 1, 999999, 1, 1, 'CON', 100001, 100001),
    (100302, 'Packed bins',  'B', '', 6, 1, 999999, 1, 999999, 1, 1, 'ITM', 100001, 100001),
    (100303, 'Raw bins',     'R', '', 6, 1, 999999, 1, 999999, 1, 1, 'RBN', 100001, 100001),
    (100304, 'Receivals',    'R', '', 4, 1, 9999,   1, 9999,   1, 1, 'RCV', 100001, 100001),
    (100305, 'Batches',      'B', '', 4, 1, 9999,   1, 9999,   1, 1, 'BAT', 100001, 100001),
    (100306, 'Consignments', 'C', '', 5, 1, 99999,  1, 99999,  1, 1, 'SAL', 100001, 100001);

-- Packed bins of this type are numbered from the packed-bin stream.
INSERT INTO tblNumberStreamItemTypes (NumberStreamID, ItemTypeID) VALUES (100302, 100110);

-- ---------------------------------------------------------------------------------------
-- The owner's defaults. Every station checks the first three at sign-in ("Defaults not
-- loaded !" without them): the pallet stream, the pallet item type and the packing floor.
-- Then: a raw receival's transaction type; packed bins measured by weight ('W'; 'S' by
-- percent full); a receival finalised with its batch; the batch's reject reconciliation
-- mode; the reference-code categories of lines (1) and blocks (2); the packers make the batch
-- of a line and block that has none ('Y'; 'N' refuses the carton), starting it that day ('B').
-- Below: the packers' floor and the item types of their pallets and bins, and the stream of
-- each kind of record.

INSERT INTO tblOwnerEntityDefaults (OwnerEntityID, JAZPalletNSID, JAZPalletItemTypeID, JAZFloorLocationID,
        DefReceivalTransTypeStrRaw, DefPackPartBinWeightMode, AutoFinaliseRcvOnBatchFinalise, DefRejectReconModeStr,
        DefJAZProductRefCodeCatID, DefJAZBlockRefCodeCatID, CoreRefCodeCatID, DefJAZNoBatchBehaviourStr,
        DefPackDateModeStr)
VALUES (100001, 100301, 100100, 100101,
        'PRC', 'W', 1, 'R',
        1, 2, 1, 'Y',
        'B');

INSERT INTO tblOwnerEntityDefaultsPk (OwnerEntityID, DefPackerLocationID, DefPackoutItemTypeID, DefBinPackItemTypeID)
VALUES (100001, 100101, 100100, 100110);

INSERT INTO tblOwnerEntitySysDefaults (OwnerEntityID, DefConsNS, DefContainerNS, DefBinPackedNS, DefRecvLotNS,
        DefBinRcvNS, DefProcLotNS, PackerRegEntityID, SalesManagerRegEntityID)
VALUES (100001, 100306, 100301, 100302, 100304, 100303, 100305, 100001, 100001);

-- ---------------------------------------------------------------------------------------
-- The place-holder batch, which new raw produce points at until it is batched.

INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID,
        PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID,
        GrowerBillingLocationID, BatchPackStatusStr)
VALUES (1, 100001, 1, 'BAT', '(none)', 10, 1, 1, 100501, 100511, 1, 1, 1, 'F');

-- ---------------------------------------------------------------------------------------
-- The programs' own numbers start past the rows made here, and every batch has the
-- calculation row that the programs write beside a new one.

SELECT CatchUpAutoIDs();
SELECT CatchUpBatchCalcs();
