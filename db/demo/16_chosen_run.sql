-- Something for the chosen-batch packer (OstrelChosenRun) to choose, pack, query and print
-- (needs 01_demo.sql and 02_containers.sql). To key in after signing in:
--   1 and a batch of the list: BT00120 (Tamsin Orchards, Gala; packed from 13 March) or
--     BT00121 (Vellory Farms, Packham); BT00122 is finalised and never listed;
--   pallet labels VP000120 to VP000122 (or the pallet numbers themselves):
--   P000120, open, cartons 10001 and 10002 of line 01 in BT00120 (labels C01B100010001,
--     C01B100010002), standing at the "Chosen run floor" (area 3): its card carries area 3;
--   P000121, open, nothing on it yet;
--   P000122, open, carton 10011 of line 04 (C04B100010011);
--   box labels C01B100010101 to C01B100010120 (line 01) and C04B100010201 to C04B100010210
--     (line 04): boxes not on file yet, to be packed; C09B100010301 has a line (09) with no
--     line-code data.
-- An external box label is "C", the line number, a two-character block code (not used by
-- this packer) and the eight-digit serial.
-- The batch list shows the first five characters of a batch and its grower: under ./dev run,
-- on fresh demo rows (the first `./dev run`, or after `./dev db reset`), BT00120 is the sixth
-- row, "BT001 TAMSIN GALA"; the intake's walk of 04_batches.sql adds BT00002 above it (one
-- Down more), that of 05_pallet_packing.sql takes BT00001 off (one Down fewer).
-- Its walk (tests/e2e/OstrelChosenRun/demo_walk.scenario, on every demo file): 1, Down five
-- times, Enter (" Active Batch: BT00120", on 20 columns cut to "BT001"); 2 NEW, 1 (create
-- P000003), scan C01B100010101, C01B100010102 and C04B100010201 (003 Boxes), 1 Finalise,
-- Enter, Enter at "Pallet underfull !", 2 (no card); 4 RESCAN, scan VP000120, scan
-- C01B100010001 and C01B100010002, 1 Check, Enter ("Pallet Check OK"), Enter, ".", Enter; 5
-- MOVE, scan VP000120 and VP000121, scan C01B100010001, 1 Transfer, Enter; "." leaves.
-- P000003 is the next pallet on fresh rows until a walk makes one (those of 07_packer.sql
-- and 14_mixed_run.sql do too).
-- Other walks: pack_into_active_batch.scenario, rescan_with_move_offer.scenario and
-- moves.scenario.

INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID,
        PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID,
        GrowerBillingLocationID, BatchPackStatusStr, BlockNum, _BatchDocketList, BatchPackStartDate,
        BatchPackEndDate) VALUES
    (160501, 100001, 0, 'BAT', 'BT00120', 105, 100001, 100101, 101, 1101, 1, 100011, 100111, 'P', '-', '-',
        '2026-03-13', '2026-03-13'),
    (160502, 100001, 0, 'BAT', 'BT00121', 105, 100001, 100101, 102, 1201, 1, 100012, 100121, 'E', '-', '-',
        NULL, NULL),
    (160503, 100001, 0, 'BAT', 'BT00122', 105, 100001, 100101, 101, 1102, 1, 100013, 100131, 'F', '-', '-',
        NULL, NULL);

-- A part of the packhouse floor of its own area.
INSERT INTO tblLocations (LocationID, EntityID, IsHidden, LocationTypeID, LocationAddressID, LocationAreaID,
        LocationDesc, ShipToOtherEntity)
VALUES (160101, 100001, 0, 102, 100201, 3, 'Chosen run floor', 0);

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ParentItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth,
        IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (160601, 160601, NULL,   100100, 'P000120', 'P000120', 2, 0, 0, 101, 'PCP', 100001, 0),
    (160602, 160602, NULL,   100100, 'P000121', 'P000121', 2, 0, 0, 101, 'PCP', 100001, 0),
    (160603, 160603, NULL,   100100, 'P000122', 'P000122', 2, 0, 0, 101, 'PCP', 100001, 0),
    (160611, 160611, 160601, 100120, '10001',   '0010001', 1, 0, 0, 10,  'BCP', 100001, 0),
    (160612, 160612, 160601, 100120, '10002',   '0010002', 1, 0, 0, 10,  'BCP', 100001, 0),
    (160613, 160613, 160603, 100120, '10011',   '0010011', 1, 0, 0, 10,  'BCP', 100001, 0);

INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, BatchRevNum, GradingLineBinID,
        EmployeeID) VALUES
    (160611, 10001, '01', 160501, 0, 100401, 1),
    (160612, 10002, '01', 160501, 0, 100401, 1),
    (160613, 10011, '04', 160502, 0, 100404, 1);

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackWeightModeStr, BatchPackDate) VALUES
    (160701, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 160501, NULL, 'PMU', 1, 2, 0, 100, 'E', '2026-03-12'),
    (160703, 100001, 102, 1201, 1503, 1, 1302, 1402, 100120, 160502, NULL, 'PMU', 1, 1, 0, 100, 'E', '2026-03-12');
INSERT INTO tblSummary (SummaryXID, Qty) VALUES (160801, 2), (160803, 1);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (160801, 160701), (160803, 160703);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (160801, 160601), (160803, 160603);
INSERT INTO tblSummItemsBase (SummaryXID, ItemBaseXID) VALUES (160801, 160611), (160801, 160612), (160803, 160613);
INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES (160801, 160101, NULL), (160803, 100101, NULL);

-- The pallet and batch numbers above are taken in their streams.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000120', '9999-12-31'),
    (101, 'P000121', '9999-12-31'),
    (101, 'P000122', '9999-12-31'),
    (105, 'BT00120', '9999-12-31'),
    (105, 'BT00121', '9999-12-31'),
    (105, 'BT00122', '9999-12-31');

-- The auto numbers start above the rows written here.
SELECT CatchUpAutoIDs();

-- The batches above start with the calculation row that the programs write beside a new batch.
SELECT CatchUpBatchCalcs();
