-- Something for the session-batch packer (OstrelSessionRun) to pick, scan and query (needs
-- 01_demo.sql and 02_containers.sql). To key in:
--   line-code labels L01 to L04 and block-code labels KB1 and KB2 (the owner's line numbers
--   and block codes of 01_demo.sql), scanned, or typed after "1 - manual entry";
--   pallet labels VP000050 to VP000052 (or the pallet numbers themselves):
--   P000050, open, 2 cartons of line 01, box labels E07005001 and E07005002;
--   P000051, open, nothing on it yet;
--   P000052, finished, 1 carton of line 03, box label E08005011: offered by RESCAN and PRINT,
--   not by ADD;
--   box labels E07005101 to E07005120: boxes not on file yet, to be packed under line 01 and
--   block 91 (label K91, Tamsin Orchards' block with the open Gala batch BT00091).
-- An employee box label is "E", the worker's code and the box's six-digit serial.
-- Its walk (tests/e2e/OstrelSessionRun/demo_walk.scenario): 2 ADD, scan VP000051, L01, K91,
-- "."; scan E07005101 and E07005102, 2 Finish Later, Enter, Enter, 2 (no card); 3 RESCAN,
-- scan VP000050, ".", scan E07005001 and E07005002, 1 Check, Enter ("Pallet Check OK"),
-- Enter, ".", Enter; 4 MOVE, scan VP000050 and VP000051, ".", scan E07005001, 1 Transfer,
-- Enter. On fresh demo rows (the first `./dev run`, or after `./dev db reset`): walked again,
-- it finds its boxes packed and moved already.

-- Block 91 of Tamsin Orchards (label K91) with its open Gala batch BT00091: new boxes of line
-- 01 or 02 packed under it go into that batch.
INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID) VALUES (110021, '91', 2, 100011);
INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID, PackerEntityID,
        PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID, GrowerBillingLocationID,
        BatchPackStatusStr, BlockNum, _BatchDocketList, CommonMeasureID, BatchPackStartDate, BatchPackEndDate)
VALUES (110501, 100001, 0, 'BAT', 'BT00091', 105, 100001, 100101, 101, 1101, 1, 100011, 100111, 'P', '91', '-', 100,
        '2026-03-09', '2026-03-09');
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES (105, 'BT00091', '9999-12-31');

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ParentItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth,
        IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (110001, 110001, NULL,   100100, 'P000050', 'P000050', 2, 0, 0, 101, 'PCP', 100001, 0),
    (110002, 110002, NULL,   100100, 'P000051', 'P000051', 2, 0, 0, 101, 'PCP', 100001, 0),
    (110003, 110003, NULL,   100100, 'P000052', 'P000052', 2, 0, 0, 101, 'PCP', 100001, 0),
    (110011, 110011, 110001, 100120, ' ',       NULL,      1, 0, 0, NULL, 'PCC', 100001, 0),
    (110012, 110012, 110001, 100120, ' ',       NULL,      1, 0, 0, NULL, 'PCC', 100001, 0),
    (110013, 110013, 110003, 100120, ' ',       NULL,      1, 0, 0, NULL, 'PCC', 100001, 0);

INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID) VALUES
    (110011, 5001, '01', 100501),
    (110012, 5002, '01', 100501),
    (110013, 5011, '03', 100501);

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackWeightModeStr, BatchPackDate) VALUES
    (110101, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMU', 1, 2, 0, 100, 'E', '2026-03-09'),
    (110103, 100001, 101, 1102, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMF', 1, 1, 0, 100, 'E', '2026-03-10');
INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs) VALUES (110201, 2, 1), (110203, 1, 1);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (110201, 110101), (110203, 110103);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (110201, 110001), (110203, 110003);
INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES (110201, 100101, NULL), (110203, 100101, NULL);
INSERT INTO tblSummItemsBase (SummaryXID, ItemBaseXID) VALUES (110201, 110011), (110201, 110012), (110203, 110013);

-- The pallet numbers on file are taken in their stream.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000050', '9999-12-31'),
    (101, 'P000051', '9999-12-31'),
    (101, 'P000052', '9999-12-31');

-- The auto numbers start above the rows written here.
SELECT CatchUpAutoIDs();

-- The batches above start with the calculation row that the programs write beside a new batch.
SELECT CatchUpBatchCalcs();
