-- Rows of the packing scenarios (after 01_demo.sql, 02_containers.sql and 20_users.sql).
-- Block code 71 (label K71) is Tamsin Orchards' block with an open Gala batch BT00071 for
-- line 01 (label L01); block 72 (K72) has no batch for any line. Pallets: P000056 empty,
-- P000057 holding carton 5501 (label E12005501) of line 01, P000058 holding carton 5510
-- (E12005510).

INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID) VALUES
    (115001, '71', 2, 100011),
    (115002, '72', 2, 100011);

INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID, PackerEntityID,
        PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID, GrowerBillingLocationID,
        BatchPackStatusStr, BlockNum, _BatchDocketList, CommonMeasureID, BatchPackStartDate, BatchPackEndDate)
VALUES (115101, 100001, 0, 'BAT', 'BT00071', 105, 100001, 100101, 101, 1101, 1, 100011, 100111, 'P', '71', '-', 100,
        '2026-03-04', '2026-03-04');
SELECT CatchUpBatchCalcs();

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ParentItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth,
        IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (115201, 115201, NULL,   100100, 'P000056', 'P000056', 2, 0, 0, 101, 'PCP', 100001, 0),
    (115202, 115202, NULL,   100100, 'P000057', 'P000057', 2, 0, 0, 101, 'PCP', 100001, 0),
    (115203, 115203, NULL,   100100, 'P000058', 'P000058', 2, 0, 0, 101, 'PCP', 100001, 0),
    (115211, NULL,   115202, NULL,   NULL,      '0005501', NULL, 0, 0, NULL, NULL, NULL, 0),
    (115212, NULL,   115203, NULL,   NULL,      '0005510', NULL, 0, 0, NULL, NULL, NULL, 0);

INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, BatchRevNum, GradingLineBinID, EmployeeID)
VALUES (115211, 5501, '01', 115101, 0, 100401, 1),
       (115212, 5510, '01', 115101, 0, 100401, 1);

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ProductTypeStr, BlockLocationID, BlockNum, BatchRef, OwnedByEntityID, PackCount,
        ProdWeight, MeasureID, BatchPackDate) VALUES
    (115301, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 115101, 'PMU', 1, '71', 'BT00071', 100011, 1, 0, 100,
     '2026-03-04'),
    (115302, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 115101, 'PMU', 1, '71', 'BT00071', 100011, 1, 0, 100,
     '2026-03-04');
INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs) VALUES (115401, 1, 1), (115402, 1, 1);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (115401, 115301), (115402, 115302);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (115401, 115202), (115402, 115203);
INSERT INTO tblSummLocation (SummaryXID, LocationID) VALUES (115401, 100101), (115402, 100101);
INSERT INTO tblSummItemsBase (SummaryXID, ItemBaseXID) VALUES (115401, 115211), (115402, 115212);

-- The auto numbers start above these rows.
UPDATE tblAutoIDMeta SET LastID = greatest(LastID, 119000);

-- Their numbers are taken in their streams.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (105, 'BT00071', '9999-12-31'),
    (101, 'P000056', '9999-12-31'),
    (101, 'P000057', '9999-12-31'),
    (101, 'P000058', '9999-12-31');
