-- Cartons already on file for the internal-label packer, OstrelPrecoded (needs 01_demo.sql,
-- 02_containers.sql and 20_users.sql). Every carton has its item, label data and cached
-- label; its internal label is W, the shed code 0002 and the serial in seven digits
-- (W00020006001 is carton 6001).
-- A pre-printed label of the same carton, C01B1 and the serial in eight digits
-- (C01B100006001), finds its pallet in the pallet lists; a pallet's own label is V and its
-- number (VP000060).
--
--   P000060  open, two lines: BT00001 Gala XL (cartons 6001-6003) and BT00060 Packham
--            (6004, 6005)
--   P000061  finalised: BT00060 Packham (cartons 6011-6014); in no unfinalised list
--   P000062  its first line (BT00001, cartons 6021, 6022) finalised, its second (BT00060,
--            carton 6023, moved on later) not: the pallet query offers "Unfinalise" and
--            changes both lines
--   cartons 6101-6106 (W00020006101 ...) of BT00060, on no pallet yet
--
-- To key in after signing in: 5 and a scan of W00020006001 (P000060 (U)), W00020006011
-- (P000061 (F)) or W00020006101 (None); 6 and VP000060, C01B100006011 or the list;
-- 7 and a pallet of the list to queue its card.
-- Its walk (tests/e2e/OstrelPrecoded/demo_walk_cartons.scenario): 5, scan W00020006001
-- ("Pallet : P000060 (U)"), a key, "."; 2 ADD, scan VP000060 (005 Existing), scan
-- W00020006101 and W00020006102, 2 Finish Later, Enter, Enter at "Pallet underfull !", 2 (no
-- card): a new Packham line of 11 March; 6, scan VP000060 to see its lines; ".", ".".
-- On fresh demo rows (the first `./dev run`, or after `./dev db reset`): walked again, it finds
-- 6101 and 6102 on P000060 already.

-- A second batch, of pears from Vellory Farms, so that the pallets carry two lines.
INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID,
        PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID,
        GrowerBillingLocationID, BatchPackStatusStr, BlockNum, _BatchDocketList)
VALUES (120501, 100001, 0, 'BAT', 'BT00060', 105, 100001, 100101, 102, 1201, 1, 100012, 100121, 'P', '-', '-');

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ParentItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth,
        IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (120601, 120601, NULL,   100100, ' ', 'P000060', 2, 0, 0, 101, 'PCP', 100001, 0),
    (120602, 120602, NULL,   100100, ' ', 'P000061', 2, 0, 0, 101, 'PCP', 100001, 0),
    (120603, 120603, NULL,   100100, ' ', 'P000062', 2, 0, 0, 101, 'PCP', 100001, 0),
    -- P000060
    (120611, 120611, 120601, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120612, 120612, 120601, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120613, 120613, 120601, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120614, 120614, 120601, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120615, 120615, 120601, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    -- P000061
    (120621, 120621, 120602, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120622, 120622, 120602, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120623, 120623, 120602, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120624, 120624, 120602, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    -- P000062
    (120631, 120631, 120603, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120632, 120632, 120603, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120633, 120633, 120603, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    -- on no pallet yet
    (120641, 120641, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120642, 120642, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120643, 120643, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120644, 120644, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120645, 120645, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0),
    (120646, 120646, NULL,   100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0);

INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, BatchRevNum, EmployeeID) VALUES
    (120611, 6001, '0002', 100501, 0, 1),
    (120612, 6002, '0002', 100501, 0, 1),
    (120613, 6003, '0002', 100501, 0, 1),
    (120614, 6004, '0002', 120501, 0, 1),
    (120615, 6005, '0002', 120501, 0, 1),
    (120621, 6011, '0002', 120501, 0, 1),
    (120622, 6012, '0002', 120501, 0, 1),
    (120623, 6013, '0002', 120501, 0, 1),
    (120624, 6014, '0002', 120501, 0, 1),
    (120631, 6021, '0002', 100501, 0, 1),
    (120632, 6022, '0002', 100501, 0, 1),
    (120633, 6023, '0002', 120501, 0, 1),
    (120641, 6101, '0002', 120501, 0, 1),
    (120642, 6102, '0002', 120501, 0, 1),
    (120643, 6103, '0002', 120501, 0, 1),
    (120644, 6104, '0002', 120501, 0, 1),
    (120645, 6105, '0002', 120501, 0, 1),
    (120646, 6106, '0002', 120501, 0, 1);

-- Each carton's cached label: Gala extra large of BT00001 or Packham large of BT00060, in
-- cartons, dated as its pallet line (the free cartons 11 March).
INSERT INTO tblLabelCache (ItemXID, ProduceTypeID, VarietyID, BrandID, ClassID, GradeID, ItemTypeID, ColourID, LabelDate)
SELECT d.ItemXID,
       CASE WHEN d.BatchXID = 100501 THEN 101 ELSE 102 END,
       CASE WHEN d.BatchXID = 100501 THEN 1101 ELSE 1201 END,
       CASE WHEN d.BatchXID = 100501 THEN 1301 ELSE 1302 END,
       CASE WHEN d.BatchXID = 100501 THEN 1401 ELSE 1402 END,
       CASE WHEN d.BatchXID = 100501 THEN 1501 ELSE 1503 END,
       100120, 1,
       CASE WHEN d.ItemXID BETWEEN 120611 AND 120615 THEN '2026-03-09'::timestamp
            WHEN d.ItemXID BETWEEN 120621 AND 120632 THEN '2026-03-10'::timestamp
            ELSE '2026-03-11'::timestamp END
  FROM tblItemAddlPackData d
 WHERE d.ItemXID BETWEEN 120611 AND 120646;

-- One produce row per line of a pallet; open pallets stand on the packing floor, finalised
-- ones in cool-room bay A2.
INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackWeightModeStr, BatchPackDate) VALUES
    (120701, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMU', 1, 3, 0, 100, 'E', '2026-03-09'),
    (120702, 100001, 102, 1201, 1503, 1, 1302, 1402, 100120, 120501, NULL, 'PMU', 1, 2, 0, 100, 'E', '2026-03-09'),
    (120703, 100001, 102, 1201, 1503, 1, 1302, 1402, 100120, 120501, NULL, 'PMF', 1, 4, 0, 100, 'E', '2026-03-10'),
    (120704, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMF', 1, 2, 0, 100, 'E', '2026-03-10'),
    (120705, 100001, 102, 1201, 1503, 1, 1302, 1402, 100120, 120501, NULL, 'PMU', 1, 1, 0, 100, 'E', '2026-03-11');

INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs) VALUES
    (120801, 3, 1), (120802, 2, 1), (120803, 4, 1), (120804, 2, 1), (120805, 1, 1);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES
    (120801, 120701), (120802, 120702), (120803, 120703), (120804, 120704), (120805, 120705);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES
    (120801, 120601), (120802, 120601), (120803, 120602), (120804, 120603), (120805, 120603);
INSERT INTO tblSummItemsBase (SummaryXID, ItemBaseXID) VALUES
    (120801, 120611), (120801, 120612), (120801, 120613), (120802, 120614), (120802, 120615),
    (120803, 120621), (120803, 120622), (120803, 120623), (120803, 120624),
    (120804, 120631), (120804, 120632), (120805, 120633);
INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES
    (120801, 100101, NULL), (120802, 100101, NULL), (120803, 100102, 100302),
    (120804, 100102, 100302), (120805, 100102, 100302);

-- The pallet and batch numbers above are taken in their streams.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000060', '9999-12-31'),
    (101, 'P000061', '9999-12-31'),
    (101, 'P000062', '9999-12-31'),
    (105, 'BT00060', '9999-12-31');

-- The auto numbers start above the rows written here.
SELECT CatchUpAutoIDs();

-- The batches above start with the calculation row that the programs write beside a new batch.
SELECT CatchUpBatchCalcs();
