-- Something to look at from the station's summary (menu 7) and to queue a pallet card for:
-- a batch of Tamsin Orchards with a packed pallet P000001 (20 cartons of line 01), a packed
-- bin B000001 (half full by weight) and a raw bin 000001 of receival RCV00001 standing in
-- cool-room bay A1. Barcodes to key in: Z01000001 (pallet, line 01), Y05000001 (bin, line 05),
-- X101101000001 (raw bin, grower 011, line 01).
-- Its walk (tests/e2e/OstrelIntake/demo_walk_summary.scenario), 30 columns wide so that the
-- rows are not cut: `RFTERM_COLS=30 ./dev run OstrelIntake`. To scan without a scanner, press
-- F2, type the barcode and Enter. It changes nothing, and its counts are those of fresh demo
-- rows: the OstrelCarton walk of 07_packer.sql adds a carton to P000001 (21 then, until
-- `./dev db reset`).
--   7                   [Scan Pallet/Bin]: "Scan the barcode..."
--   scan Z01000001      [Pallet Summary - P000001]: "Carton Count: 20" and the row
--                       "BT0000011    20  01": batch BT00001 cut to six characters, grower
--                       011, 20 cartons, line 01 ("1" here would finalise the pallet)
--   .                   back to [Scan Pallet/Bin]
--   1, Y05000001, Enter the bin keyed in: [Bin Summary - B000001]: "Bin Weight:     190" and
--                       the row "BT0000011    190 05"
--   .                   back
--   scan X101101000001  [Bin Summary - 000001]: "Bay: CR1 Bay A1", APPLES, GALA, RAW BIN,
--                       "1 of 1: 350", TAMSIN, "Batch: BT00001"
--   .                   back to [Scan Pallet/Bin]
--   .                   the main menu (a "." there leaves the program)

INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID,
        PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID,
        GrowerBillingLocationID, BatchPackStatusStr, BlockNum, _BatchDocketList)
VALUES (100501, 100001, 0, 'BAT', 'BT00001', 105, 100001, 100101, 101, 1101, 1, 100011, 100111, 'P', '-',
        'RCV00001 (1)');
-- Its number is taken: the stream hands out the next one to a new batch.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES (105, 'BT00001', '9999-12-31')
ON CONFLICT DO NOTHING;

-- The bin's line: Gala extra large in bulk bins.
INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID, ProduceTypeID, VarietyID,
        ItemTypeID, ContainerItemTypeID, BrandID, ClassID, GradeID, ColourID)
VALUES (100405, '05', 1, 100001, 101, 1101, 100110, 100110, 1301, 1401, 1501, 1);

-- The bin's receival, with every column that the intake writes for a receival and reads back
-- when one is picked (Add To Receival): a receival row without them cannot be opened.
INSERT INTO tblReceivals (ReceivalXID, OwnerEntityID, ReceivalNum, ReceivalNumStreamID, ReceivalTypeStr, ReceivalTransTypeStr,
        FromEntityID, FromBillingLocationID, FromPickupLocationID, ToEntityID, ToBillingLocationID,
        ToStoreLocationID, ToStoreOnSiteLocationID, ToDeliveryLocationID, CarrierEntityID, CarrierBillingLocationID,
        UnloaderEntityID, UnloaderBillingLocationID, ReceivalDateTime, _DocketBatchList, ContainedProduceList,
        ContainedProduceNumList, ReceivalPackStatusStr, RcvCostStorageID)
VALUES (100901, 100001, 'RCV00001', 104, 'RAW', 'PRC', 100011, 100111, 100112, 100001, 100103, 100102, 100102, 100104,
        1, 1, 1, 1, '2026-12-09 08:00', 'BT00001 (1)', 'APPLES GALA', 'APPLES GALA (1)', 'P', 1);

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden,
        PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (100601, 100601, 100100, ' ', 'P000001', 2, 0, 0, 101, 'PCP', 100001, 0),
    (100602, 100602, 100110, ' ', 'B000001', 2, 0, 0, 102, 'PCB', 100001, 0),
    (100603, 100603, 10,     ' ', '000001', 2, 0, 0, 103, 'RWU', 100001, 350);

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackWeightModeStr) VALUES
    (100701, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, NULL,   'PMU', 1, 20,  0,   100, 'E'),
    (100702, 100001, 101, 1101, 1501, 1, 1301, 1401, 100110, 100501, NULL,   'PMU', 1, 0.5, 380, 100, 'E');
-- The raw bin's produce as the intake writes it (its grade, colour, brand, class, block and
-- grower among it), so that its receival opens in Add To Receival.
INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, BlockNum, OwnerStr, OwnedByEntityID,
        PackCount, ProdWeight, MeasureID, PackWeightModeStr)
VALUES (100703, 100001, 101, 1101, 1501, 1, 1301, 1401, 10, NULL, 100901, 'RWU', 1, '1', 'S', 100011, 1, 350, 100, 'E');

INSERT INTO tblSummary (SummaryXID, Qty) VALUES (100801, 20), (100802, 0.5), (100803, 1);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (100801, 100701), (100802, 100702), (100803, 100703);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (100801, 100601), (100802, 100602), (100803, 100603);
INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES
    (100801, 100101, NULL), (100802, 100101, NULL), (100803, 100102, 100301);
INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID) VALUES (100803, 100901);
INSERT INTO tblSummBatch (SummaryXID, BatchXID) VALUES (100803, 100501);
-- The batch counts its one raw bin, its weight and its receival's day: a batch with no raw
-- produce cannot be finalised.
UPDATE tblBatches
   SET _TotalUnitCount = 1, RawBatchWeight = 350,
       _BatchDocketWithDateList = 'RCV00001 (1, ' ||
           (SELECT dbo.f_FormatDate(ReceivalDateTime, 'd mmm yy') FROM tblReceivals WHERE ReceivalXID = 100901) || ')'
 WHERE BatchXID = 100501;

-- The pallet, bin and receival numbers are taken in their streams too (the raw bin's is the
-- grower's own).
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000001', '9999-12-31'),
    (102, 'B000001', '9999-12-31'),
    (104, 'RCV00001', '9999-12-31')
ON CONFLICT DO NOTHING;

-- The auto numbers start above the rows written here.
SELECT CatchUpAutoIDs();

-- The batches above start with the calculation row that the programs write beside a new batch.
SELECT CatchUpBatchCalcs();
