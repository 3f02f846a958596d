-- Cartons on file with their cached labels, for packing with the internal-label packer,
-- OstrelPrecoded (needs 01_demo.sql, 02_containers.sql and 20_users.sql). The internal label
-- is W, the shed code 0002 and the serial in seven digits (W00020009531 is carton 9531).
-- Batch BT00155 (Packham pears of Vellory Farms, finalised before) has its own summary in
-- store 155101 of area 155, whose packing floor is location 155102.
--
--   P000110  open, empty
--   P000111  open: cartons 9501-9510 in one line, and 4 more of that line without cartons
--            (the add screen counts 014 existing)
--   P000112  open: carton 9520
--   cartons 9531-9538 on no pallet yet, all of BT00155:
--     9531-9533  labelled 12 Mar 2026 by EMP-ANNA (155001)
--     9534, 9535 labelled 12 Mar 2026 by EMP-BEN (155002)
--     9536       labelled 12 Mar 2026, no employee
--     9537       labelled 13 Mar 2026 by EMP-ANNA
--     9538       labelled 12 Mar 2026 by EMP-ANNA, a red colour
--   carton 9599 has label data but no cached label
--
-- Packing by employee is off in 01_demo.sql (DefRemoteUseEmployeeStr 'N'); set it to 'Y'
-- to split the lines by employee.
--
-- Its walk (tests/e2e/OstrelPrecoded/demo_walk_packing.scenario): 2 ADD, scan VP000110,
-- scan W00020009531 to W00020009538 (008 New), 1 Finalise, Enter, Enter at "Pallet
-- underfull !", 2 (no card): three lines, 12 March, 13 March and the red carton. Carton 9599
-- is refused with "could not be linked to label data !" (pack_carton_without_cached_label).
-- On fresh demo rows (the first `./dev run`, or after `./dev db reset`): walked again, it finds
-- the cartons on P000110 already.

INSERT INTO tblEmployees (EmployeeID, EmployeeInternalRef) VALUES
    (155001, 'EMP-ANNA'),
    (155002, 'EMP-BEN');

INSERT INTO tblLocations (LocationID, EntityID, IsHidden, LocationTypeID, LocationAddressID, LocationAreaID, LocationDesc,
        ShipToOtherEntity) VALUES
    (155101, 100001, 0, 103, 100201, 155, 'Store 155',         0),
    (155102, 100001, 0, 102, 100201, 155, 'Packing floor 155', 0),
    (155103, 100001, 0, 102, 100201, 155, 'Cold room 155',     0);

INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID,
        PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID,
        GrowerBillingLocationID, BatchPackStatusStr, BlockNum, _BatchDocketList, BatchPackStartDate, BatchPackEndDate)
VALUES (155501, 100001, 0, 'BAT', 'BT00155', 105, 100001, 100101, 102, 1201, 1, 100012, 100121, 'F', 'B7', '-',
        '2026-03-12', '2026-03-12');

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ParentItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth,
        IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (155601, 155601, NULL,   100100, ' ', 'P000110', 2, 0, 0, 101, 'PCP', 100001, 0),
    (155602, 155602, NULL,   100100, ' ', 'P000111', 2, 0, 0, 101, 'PCP', 100001, 0),
    (155603, 155603, NULL,   100100, ' ', 'P000112', 2, 0, 0, 101, 'PCP', 100001, 0),
    (155611, 155611, 155602, 100120, ' ', '0009501', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155612, 155612, 155602, 100120, ' ', '0009502', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155613, 155613, 155602, 100120, ' ', '0009503', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155614, 155614, 155602, 100120, ' ', '0009504', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155615, 155615, 155602, 100120, ' ', '0009505', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155616, 155616, 155602, 100120, ' ', '0009506', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155617, 155617, 155602, 100120, ' ', '0009507', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155618, 155618, 155602, 100120, ' ', '0009508', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155619, 155619, 155602, 100120, ' ', '0009509', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155620, 155620, 155602, 100120, ' ', '0009510', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155621, 155621, 155603, 100120, ' ', '0009520', 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155631, 155631, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155632, 155632, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155633, 155633, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155634, 155634, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155635, 155635, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155636, 155636, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155637, 155637, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155638, 155638, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (155699, 155699, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0);

INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, BatchRevNum, EmployeeID)
SELECT ItemXID, ItemXID - 155611 + 9501, '0002', 155501, 0, 155001 FROM tblItems WHERE ItemXID BETWEEN 155611 AND 155620;
INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, BatchRevNum, EmployeeID) VALUES
    (155621, 9520, '0002', 155501, 0, 155001),
    (155631, 9531, '0002', 155501, 0, 155001),
    (155632, 9532, '0002', 155501, 0, 155001),
    (155633, 9533, '0002', 155501, 0, 155001),
    (155634, 9534, '0002', 155501, 0, 155002),
    (155635, 9535, '0002', 155501, 0, 155002),
    (155636, 9536, '0002', 155501, 0, NULL),
    (155637, 9537, '0002', 155501, 0, 155001),
    (155638, 9538, '0002', 155501, 0, 155001),
    (155699, 9599, '0002', 155501, 0, 155001);

-- Packham pears, class 1402, grade 1503, brand 1302, in cartons; 9538 is red (colour 2).
INSERT INTO tblLabelCache (ItemXID, ProduceTypeID, VarietyID, BrandID, ClassID, GradeID, ItemTypeID, ColourID, LabelDate)
SELECT ItemXID, 102, 1201, 1302, 1402, 1503, 100120, CASE WHEN ItemXID = 155638 THEN 2 ELSE 1 END,
       CASE WHEN ItemXID = 155637 THEN '2026-03-13'::timestamp ELSE '2026-03-12'::timestamp END
  FROM tblItems WHERE ItemXID BETWEEN 155611 AND 155638;

-- P000111's line: 10 cartons, and 4 more without carton items.
INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackWeightModeStr, BatchPackDate, BatchRef, PickingRef, OwnedByEntityID) VALUES
    (155701, 100001, 102, 1201, 1503, 1, 1302, 1402, 100120, 155501, NULL, 'PMU', 1, 14, 0, 100, 'E', '2026-03-12',
        'BT00155', '', 100012),
    (155702, 100001, 102, 1201, 1503, 1, 1302, 1402, 100120, 155501, NULL, 'PMU', 1, 1, 0, 100, 'E', '2026-03-12',
        'BT00155', '', 100012);

INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs) VALUES
    (155801, 0, 0), (155811, 10, 1), (155812, 4, 1), (155821, 1, 1);
INSERT INTO tblSummBatch (SummaryXID, BatchXID) VALUES (155801, 155501);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (155811, 155701), (155812, 155701), (155821, 155702);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (155811, 155602), (155812, 155602), (155821, 155603);
INSERT INTO tblSummItemsBase (SummaryXID, ItemBaseXID)
SELECT 155811, ItemXID FROM tblItems WHERE ItemXID BETWEEN 155611 AND 155620;
INSERT INTO tblSummItemsBase (SummaryXID, ItemBaseXID) VALUES (155821, 155621);
INSERT INTO tblSummLocation (SummaryXID, LocationID) VALUES
    (155801, 155101), (155811, 100101), (155812, 100101), (155821, 100101);

-- The pallet and batch numbers above are taken in their streams.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000110', '9999-12-31'),
    (101, 'P000111', '9999-12-31'),
    (101, 'P000112', '9999-12-31'),
    (105, 'BT00155', '9999-12-31');

-- The auto numbers start above the rows written here.
SELECT CatchUpAutoIDs();

-- The batches above start with the calculation row that the programs write beside a new batch.
SELECT CatchUpBatchCalcs();
