-- Something for the mixed-batch packer (OstrelMixedRun) to pack, rescan and move (needs
-- 01_demo.sql, 02_containers.sql, 07_packer.sql, which takes P000001 and P000002, and
-- 20_users.sql). To key in:
--   carton labels "C", line, block and an eight-digit serial; "U" labels add a three-letter
--   worker code after the block:
--   block 81 (Tamsin Orchards, Gala batch BT00081 packed 2026-03-02):
--     C018100009101 to C018100009110, and U0181W0700009111: cartons not on file yet;
--   block 82 (Vellory Farms, Gala batch BT00082 packed 2026-03-05):
--     C018200009201 to C018200009210: cartons not on file yet;
--   P000100, open, nothing on it yet;
--   P000108, open, cartons 9001 to 9003 of block 81 (C018100009001 to C018100009003);
--   P000109, open, carton 9011 of block 82 (C018200009011).
-- So one pallet packed from both blocks holds two batches, each line on its own label date.
-- Its walk (tests/e2e/OstrelMixedRun/demo_walk.scenario): 1 NEW, 1 (create P000003), scan
-- C018100009101, C018200009201 and U0181W0700009111 (003 Boxes), 2 Finish Later, Enter,
-- Enter at "Pallet underfull !", 2 (no card); 3 RESCAN, scan VP000108, scan C018100009001 to
-- C018100009003, 1 Check, Enter ("Pallet Check OK"), Enter, ".", Enter; 4 MOVE, scan
-- VP000108 and VP000109, scan C018100009001, 1 Transfer, Enter; "." leaves.
-- On fresh demo rows (the first `./dev run`, or after `./dev db reset`): P000003 is the next
-- pallet until a walk makes one (those of 07_packer.sql and 16_chosen_run.sql do too), and
-- the cartons it packs and moves stay where it left them.
-- Other walks: pack_two_batches.scenario (refused and typed labels),
-- rescan_missing_and_unassigned.scenario and move_part_and_problem.scenario.

INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID) VALUES
    (150001, '81', 2, 100011),
    (150002, '82', 2, 100012);

INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID, PackerEntityID,
        PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID, GrowerBillingLocationID,
        BatchPackStatusStr, BlockNum, _BatchDocketList, CommonMeasureID, BatchPackStartDate, BatchPackEndDate)
VALUES (150101, 100001, 0, 'BAT', 'BT00081', 105, 100001, 100101, 101, 1101, 1, 100011, 100111, 'P', '81', '-', 100,
        '2026-03-02', '2026-03-02'),
       (150102, 100001, 0, 'BAT', 'BT00082', 105, 100001, 100101, 101, 1101, 1, 100012, 100121, 'P', '82', '-', 100,
        '2026-03-05', '2026-03-05');

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ParentItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth,
        IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (150201, 150201, NULL,   100100, 'P000100', 'P000100', 2, 0, 0, 101, 'PCP', 100001, 0),
    (150202, 150202, NULL,   100100, 'P000108', 'P000108', 2, 0, 0, 101, 'PCP', 100001, 0),
    (150203, 150203, NULL,   100100, 'P000109', 'P000109', 2, 0, 0, 101, 'PCP', 100001, 0),
    (150211, 150211, 150202, 100120, ' ',       '0009001', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (150212, 150212, 150202, 100120, ' ',       '0009002', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (150213, 150213, 150202, 100120, ' ',       '0009003', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (150214, 150214, 150203, 100120, ' ',       '0009011', 1, 0, 0, NULL, 'PCC', 100001, 0);

INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, BatchRevNum, GradingLineBinID, EmployeeID)
VALUES (150211, 9001, '01', 150101, 0, 100401, 1),
       (150212, 9002, '01', 150101, 0, 100401, 1),
       (150213, 9003, '01', 150101, 0, 100401, 1),
       (150214, 9011, '01', 150102, 0, 100401, 1);

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ProductTypeStr, BlockLocationID, BlockNum, BatchRef, OwnedByEntityID, PackCount,
        ProdWeight, MeasureID, BatchPackDate) VALUES
    (150301, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 150101, 'PMU', 1, '81', 'BT00081', 100011, 3, 0, 100,
     '2026-03-02'),
    (150302, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 150102, 'PMU', 1, '82', 'BT00082', 100012, 1, 0, 100,
     '2026-03-05');
INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs) VALUES (150401, 3, 1), (150402, 1, 1);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (150401, 150301), (150402, 150302);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (150401, 150202), (150402, 150203);
INSERT INTO tblSummLocation (SummaryXID, LocationID) VALUES (150401, 100101), (150402, 100101);
INSERT INTO tblSummItemsBase (SummaryXID, ItemBaseXID) VALUES
    (150401, 150211), (150401, 150212), (150401, 150213), (150402, 150214);

-- The pallet and batch numbers above are taken in their streams.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000100', '9999-12-31'),
    (101, 'P000108', '9999-12-31'),
    (101, 'P000109', '9999-12-31'),
    (105, 'BT00081', '9999-12-31'),
    (105, 'BT00082', '9999-12-31');

-- The auto numbers start above these rows.
UPDATE tblAutoIDMeta SET LastID = greatest(LastID, 154000);

-- The batches above start with the calculation row that the programs write beside a new batch.
SELECT CatchUpBatchCalcs();
