-- Something for the packers to choose, scan and query (needs 01_demo.sql and 02_containers.sql):
-- pallet P000001 (open, 20 cartons of line 01), serials 1001 to 1020 (labels C01B100001001
-- to C01B100001020); pallet P000002 (finished, 10 cartons of line 03, not yet on a
-- consignment), serials 2001 to 2010 (C03B200002001 to C03B200002010); carton 3001
-- (C01B100003001), which lies on no pallet; and the consignment C00001, being loaded for the
-- buyer WESTMER, still empty. A new pallet takes number P000003.
--
-- The line-label packer (OstrelCarton) counts line labels, not carton labels (those it
-- answers with "BAD FORMAT"). A line label is J, the variety (GA Gala, FU Fuji), the brand
-- (Q), the class (1), the grade in three characters (100: COUNT 100, below), the pack (C18
-- cartons, T10 trays) and the batch: JGAQ1100C18BT00001 is a Gala carton of BT00001,
-- JFUQ1100C18BT00001 a Fuji one. Scan them, or key 3 and type them.
-- Its walk (tests/e2e/OstrelCarton/demo_walk.scenario): 1 NEW, 1 (create P000003), scan
-- JGAQ1100C18BT00001 twice and JFUQ1100C18BT00001 once, 1 Finalise, Enter, 2 (no card);
-- 2 ADD, scan P000001 (020 Boxes), scan JGAQ1100C18BT00001 (021), 2 Finish Later, Enter, 2;
-- 4 PRINT, scan P000003 to queue its card.
-- On fresh demo rows (the first `./dev run`, or after `./dev db reset`): P000003 is the next
-- pallet until a walk makes one (those of 14_mixed_run.sql and 16_chosen_run.sql do too, and
-- the second of them gets P000004), and the carton it adds to P000001 stays (021 on the next
-- walk, and in the summary of 02_containers.sql).

UPDATE tblProduce SET BatchPackDate = '2026-03-05' WHERE ProduceXID = 100701;

-- Line labels read the grade in three characters: apples counted 100 to the carton.
INSERT INTO tblGrades (GradeID, ProduceTypeID, GradeRef, GradeBarcode, GradeSortLevel) VALUES
    (1504, 101, 'COUNT 100', '100', 3);

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ParentItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth,
        IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (100604, 100604, NULL,   100100, ' ', 'P000002', 2, 0, 0, 101, 'PCP', 100001, 0),
    (100611, 100611, 100601, 100120, ' ', NULL,      1, 0, 0, NULL, 'PCC', 100001, 0),
    (100612, 100612, 100601, 100120, ' ', NULL,      1, 0, 0, NULL, 'PCC', 100001, 0),
    (100613, 100613, 100604, 100120, ' ', NULL,      1, 0, 0, NULL, 'PCC', 100001, 0),
    (100614, 100614, NULL,   100120, ' ', NULL,      1, 0, 0, NULL, 'PCC', 100001, 0);

INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID) VALUES
    (100611, 1001, '01', 100501),
    (100612, 1002, '01', 100501),
    (100613, 2001, '03', 100501),
    (100614, 3001, '01', 100501);

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackWeightModeStr, BatchPackDate)
VALUES (100704, 100001, 101, 1102, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMF', 1, 10, 0, 100, 'E', '2026-03-06');
INSERT INTO tblSummary (SummaryXID, Qty) VALUES (100804, 10);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (100804, 100704);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (100804, 100604);
INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES (100804, 100102, 100302);

-- Every carton of P000001 and P000002 has its item, label data and link to its pallet's
-- line, so that a box move takes its quantity along: P000001's other cartons are serials
-- 1003 to 1020, P000002's 2002 to 2010.
INSERT INTO tblItems (ItemXID, PhysicalItemXID, ParentItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth,
        IsHidden, PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight)
SELECT n, n, CASE WHEN n < 100639 THEN 100601 ELSE 100604 END, 100120, ' ', NULL, 1, 0, 0, NULL, 'PCC', 100001, 0
  FROM generate_series(100621, 100647) AS n;
INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID)
SELECT n, CASE WHEN n < 100639 THEN n - 100621 + 1003 ELSE n - 100639 + 2002 END,
       CASE WHEN n < 100639 THEN '01' ELSE '03' END, 100501
  FROM generate_series(100621, 100647) AS n;
UPDATE tblSummary SET HasBaseRecs = 1 WHERE SummaryXID IN (100801, 100804);
INSERT INTO tblSummItemsBase (SummaryXID, ItemBaseXID)
SELECT 100801, ItemXID FROM tblItems WHERE ParentItemXID = 100601 AND ItemTypeID = 100120
UNION ALL
SELECT 100804, ItemXID FROM tblItems WHERE ParentItemXID = 100604 AND ItemTypeID = 100120;

-- C00001 as stock control writes a new consignment: its buyer and delivery place, its split
-- and price group. A pallet added to it is marked sold.
INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden, EntityTypeID, EntityRef, EntityListName, EntityAnonRef) VALUES
    (101011, 100001, 0, 109, 'WESTMER', 'Westmere Market', NULL);
INSERT INTO tblLocationAddress (LocationAddressID, LocationAddressDesc, Locality, Region) VALUES
    (101031, 'Westmere Market', 'Westmere', 'Southmere');
INSERT INTO tblLocations (LocationID, EntityID, IsHidden, LocationTypeID, LocationAddressID, LocationAreaID, LocationDesc, ShipToOtherEntity) VALUES
    (101021, 101011, 0, 105, 101031, 1, 'Westmere dock',   0),
    (101022, 101011, 0, 103, 101031, 1, 'Westmere office', 0);
INSERT INTO tblSales (SaleXID, OwnerEntityID, SaleRef, SaleRefStreamID, PaymentModelStr, SaleTypeStr,
        TransportStatusStr, ReportTypeStr, FromEntityID, FromBillingLocationID, FromContactID, PickupEntityID,
        PickupLocationID, ToEntityID, ToBillingLocationID, ToContactID, DeliverEntityID, DeliverLocationID,
        SentDate, ETA, PayMethodStr, RejectTypeStr) VALUES
    (101001, 100001, 'C00001', 106, 'NONE', 'CON', 'D', 'MKT', 100001, 100103, 1, 100001, 100104,
        101011, 101022, 1, 101011, 101021, '2026-03-06', '2026-03-06', 'ACC', 'X');
INSERT INTO tblSaleSplit (SaleXID, SaleSplitXID, SaleSplitRef) VALUES (101001, 101001, '1');
INSERT INTO tblSalePriceGroup (SalePriceGroupXID, SalePriceRef, PricingStatusStr, PriceDate, BillAgencyEntityID,
        BillAgencyBillingLocationID, PartPriceStr, CreditMult, SaleSplitXID, RecType) VALUES
    (101012, '1', 'U', NULL, 0, 0, 'F', 1, 101001, 0);

-- The pallet numbers on file are taken in their stream.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000001', '9999-12-31'),
    (101, 'P000002', '9999-12-31')
ON CONFLICT DO NOTHING;
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (106, 'C00001', '9999-12-31');

-- The auto numbers start above the rows written here.
SELECT CatchUpAutoIDs();
