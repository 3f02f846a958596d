-- Batches: menu entries 3 (New Batch), 4 (Edit Batch) and 8 (Unfinalise Batch).
--
-- Its walk, a batch of the two bins received by the walk of 03_receivals.sql, right after it
-- (tests/e2e/OstrelIntake/demo_walk_receive_and_batch.scenario, 30 columns wide):
--   3                   [New Batch]: "Scan raw bin"
--   scan X101106000201  "New Batch Created!", "Receival:RCV00003", "New Batch: BT00002"
--   any key             [Scan Bins - Batch BT00002]: the receival's other bins go in here
--   scan X101106000202  the bin joins the batch; the screen stays as it was
--   .                   "1 - Validate Batch" and ". - Main Menu" at the foot
--   1                   [Validate Batch - BT00002]: "000201 (350), 000202 (0)"
--   any key             the main menu
-- BT00002 is the next batch on fresh demo rows (the first `./dev run`, or after `./dev db
-- reset`). The batch is open: the batch list of OstrelChosenRun (16_chosen_run.sql) shows it.
--
-- The rows below, to try the three menus with:
-- Dates are relative to the day the demo is loaded. Raw-bin barcodes to key in (type X:
-- block, grower, line 01, bin number):
--   XA01101003301  bin 003301, Tamsin receival RCV03101, in open batch BT03001 (Gala, block A)
--   Xa01101003303  bin 003303, Tamsin receival RCV03102, block "a", in no batch: goes into
--                  BT03001 (the block differs only in letter case), or starts a new batch
--   XA01101003307  bin 003307, receival RCV03101 again, in no batch: batch selection offers
--                  the receival's open batch BT03001
--   XB01201003304  bin 003304, Vellory receival RCV03103 (Fuji), in no batch and with no open
--                  batch: a new batch, and refused by BT03001 (another grower and variety)
--   XC01301003308  bin 003308, Orrin receival RCV03105, in no batch; its receival's batch
--                  BT03002 is in state R, so it is no open batch
--   XB01201003305  bin 003305, in batch BT03003, finalised today: refused by batch selection
--   XA01101003309  a new bin for RCV03101 by menu 2 (Add To Receival, RCV03101 the third of
--                  the list): "Bin added to open" / "batch BT03001"
-- BT03002 (Orrin, Packham, state R) is fully packed: picking it warns "Batch fully packed!".
-- BT03003 is finalised and started today: menu 8 lists it; BT03004 was finalised days ago
-- and is not listed.
-- Scenarios of tests/e2e/OstrelIntake that walk these: batch_new_batch, batch_edit_batch,
-- batch_edit_by_scan and batch_unfinalise.

-- Nominal kilograms in a carton or tray: a batch is finalised on them (bins are in 01_demo.sql).
INSERT INTO tblContainerEstWeight (ItemTypeID, ProduceTypeID, NominalUnitsContained) VALUES
    (100120, 101, 18),
    (100120, 102, 18),
    (100121, 101, 10),
    (100121, 102, 10);

INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID,
        PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID,
        GrowerBillingLocationID, BatchPackStatusStr, BlockNum, _BatchDocketList, IsExcludedRecon,
        RawBatchWeight, BatchPackStartDate, BatchPackEndDate) VALUES
    (3001, 100001, 0, 'BAT', 'BT03001', 105, 100001, 100101, 101, 1101, 1, 100011, 100111, 'P', 'A', 'RCV03101 (2)', 1,
        780, current_date - 1, current_date - 1),
    (3002, 100001, 0, 'BAT', 'BT03002', 105, 100001, 100101, 102, 1201, 1, 100013, 100131, 'R', 'C', 'RCV03105 (1)', 1,
        400, current_date - 2, current_date - 2),
    (3003, 100001, 0, 'BAT', 'BT03003', 105, 100001, 100101, 101, 1102, 1, 100012, 100121, 'F', 'B', 'RCV03104 (1)', 1,
        395, current_date, current_date),
    (3004, 100001, 0, 'BAT', 'BT03004', 105, 100001, 100101, 101, 1102, 1, 100012, 100121, 'F', 'B', '-', 1,
        0, current_date - 5, current_date - 3);

-- The references above, and the demo's BT00001, are taken: new batches are numbered past them.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (105, 'BT00001', '9999-12-31'), (105, 'BT03001', '9999-12-31'), (105, 'BT03002', '9999-12-31'),
    (105, 'BT03003', '9999-12-31'), (105, 'BT03004', '9999-12-31')
ON CONFLICT DO NOTHING;

INSERT INTO tblReceivals (ReceivalXID, OwnerEntityID, ReceivalNum, ReceivalNumStreamID, ReceivalTypeStr,
        ReceivalTransTypeStr, FromEntityID, FromBillingLocationID, FromPickupLocationID, ToEntityID,
        ToBillingLocationID, ToStoreLocationID, ToStoreOnSiteLocationID, ToDeliveryLocationID, CarrierEntityID,
        CarrierBillingLocationID, UnloaderEntityID, UnloaderBillingLocationID, ReceivalDateTime, _DocketBatchList,
        ContainedProduceList, ContainedProduceNumList, RcvCostStorageID, ReceivalPackStatusStr) VALUES
    (3101, 100001, 'RCV03101', 104, 'RAW', 'PRC', 100011, 100111, 100112, 100001, 100103, 100102, 100102, 100104,
        1, 1, 1, 1, current_date - 1, 'Unassigned (1), BT03001 (2)', 'APPLES GALA', 'APPLES GALA (3)', 1, 'P'),
    (3102, 100001, 'RCV03102', 104, 'RAW', 'PRC', 100011, 100111, 100112, 100001, 100103, 100102, 100102, 100104,
        1, 1, 1, 1, current_date - 1, 'Unassigned (1)', 'APPLES GALA', 'APPLES GALA (1)', 1, 'P'),
    (3103, 100001, 'RCV03103', 104, 'RAW', 'PRC', 100012, 100121, 100122, 100001, 100103, 100102, 100102, 100104,
        1, 1, 1, 1, current_date, 'Unassigned (1)', 'APPLES FUJI', 'APPLES FUJI (1)', 1, 'P'),
    (3104, 100001, 'RCV03104', 104, 'RAW', 'PRC', 100012, 100121, 100122, 100001, 100103, 100102, 100102, 100104,
        1, 1, 1, 1, current_date, 'BT03003 (1)', 'APPLES FUJI', 'APPLES FUJI (1)', 1, 'F'),
    (3105, 100001, 'RCV03105', 104, 'RAW', 'PRC', 100013, 100131, 100132, 100001, 100103, 100102, 100102, 100104,
        1, 1, 1, 1, current_date - 2, 'Unassigned (1), BT03002 (1)', 'PEARS PACKHAM', 'PEARS PACKHAM (2)', 1, 'P');

-- Raw produce: one row per delivered lot, its bins sharing the lot's summary. The Gala lots
-- of RCV03101 and RCV03102 carry line 01's codes as the intake writes them from its bins'
-- labels, so that Add To Receival takes another bin of line 01 into them
-- (receival_new_bin_into_open_batch.scenario: XA01101003309 joins BT03001).
INSERT INTO tblProduce (ProduceXID, OwnerEntityID, OwnedByEntityID, ProduceTypeID, VarietyID, GradeID, ColourID,
        BrandID, ClassID, ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, BlockNum, PackCount,
        ProdWeight, MeasureID, PackWeightModeStr) VALUES
    (3201, 100001, 100011, 101, 1101, 1501, 1, 1301, 1401, 100120, 1, 3101, 'RWU', 1, 'A', 2, 780, 100, 'E'),
    (3202, 100001, 100011, 101, 1101, 1501, 1, 1301, 1401, 100120, 1, 3102, 'RWU', 1, 'a', 1, 410, 100, 'E'),
    (3203, 100001, 100012, 101, 1102, 1501, 1, 1301, 1401, 10, 1, 3103, 'RWU', 1, 'B', 1, 390, 100, 'E'),
    (3204, 100001, 100012, 101, 1102, 1501, 1, 1301, 1401, 10, 1, 3104, 'RWU', 1, 'B', 1, 395, 100, 'E'),
    (3205, 100001, 100013, 102, 1201, 1503, 1, 1302, 1402, 10, 1, 3105, 'RWU', 1, 'C', 1, 400, 100, 'E'),
    (3207, 100001, 100011, 101, 1101, 1501, 1, 1301, 1401, 100120, 1, 3101, 'RWU', 1, 'A', 1, 405, 100, 'E'),
    (3208, 100001, 100013, 102, 1201, 1503, 1, 1302, 1402, 10, 1, 3105, 'RWU', 1, 'C', 1, 420, 100, 'E');

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden,
        PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (3301, 3301, 10, ' ', '003301', 2, 0, 0, 103, 'RWU', 100001, 400),
    (3302, 3302, 10, ' ', '003302', 2, 0, 0, 103, 'RWU', 100001, 380),
    (3303, 3303, 10, ' ', '003303', 2, 0, 0, 103, 'RWU', 100001, 410),
    (3304, 3304, 10, ' ', '003304', 2, 0, 0, 103, 'RWU', 100001, 390),
    (3305, 3305, 10, ' ', '003305', 2, 0, 0, 103, 'RWU', 100001, 395),
    (3306, 3306, 10, ' ', '003306', 2, 0, 0, 103, 'RWU', 100001, 400),
    (3307, 3307, 10, ' ', '003307', 2, 0, 0, 103, 'RWU', 100001, 405),
    (3308, 3308, 10, ' ', '003308', 2, 0, 0, 103, 'RWU', 100001, 420);

INSERT INTO tblSummary (SummaryXID, Qty) VALUES
    (3401, 2), (3402, 1), (3403, 1), (3404, 1), (3405, 1), (3407, 1), (3408, 1);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES
    (3401, 3201), (3402, 3202), (3403, 3203), (3404, 3204), (3405, 3205), (3407, 3207), (3408, 3208);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES
    (3401, 3301), (3401, 3302), (3402, 3303), (3403, 3304), (3404, 3305), (3405, 3306), (3407, 3307), (3408, 3308);
INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES
    (3401, 100102, NULL), (3402, 100102, NULL), (3403, 100102, NULL), (3404, 100102, NULL),
    (3405, 100102, NULL), (3407, 100102, NULL), (3408, 100102, NULL);
INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID, ReceivalSplitXID) VALUES
    (3401, 3101, 3101), (3402, 3102, 3102), (3403, 3103, 3103), (3404, 3104, 3104), (3405, 3105, 3105),
    (3407, 3101, 3101), (3408, 3105, 3105);
INSERT INTO tblSummBatch (SummaryXID, BatchXID) VALUES (3401, 3001), (3404, 3003), (3405, 3002);
-- Each batch counts its raw bins and names their receivals, with the day each came in; each
-- receival's lists above name the batches of its bins and count its produce. The database
-- keeps these as the rows come (db/62_stored_totals.sql); written here as they then stand.
UPDATE tblBatches SET _TotalUnitCount = CASE BatchXID WHEN 3001 THEN 2 ELSE 1 END,
       _BatchDocketWithDateList = _BatchDocketList || ' (' || CASE BatchXID WHEN 3001 THEN 2 ELSE 1 END || ', ' ||
                                  dbo.f_FormatDate(BatchPackStartDate, 'd mmm yy') || ')'
 WHERE BatchXID IN (3001, 3002, 3003);

-- BT03002's output: a finalised bulk bin B003501 of 0.99 of a bin, 396 kg of its 400 kg of raw bins.
INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden,
        PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight)
VALUES (3501, 3501, 100110, ' ', 'B003501', 2, 0, 0, 102, 'PCB', 100001, 0);
INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackWeightModeStr)
VALUES (3206, 100001, 102, 1201, 1503, 1, 1302, 1402, 100110, 3002, NULL, 'PMF', 1, 0.99, 396, 100, 'E');
INSERT INTO tblSummary (SummaryXID, Qty) VALUES (3406, 0.99);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (3406, 3206);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (3406, 3501);
INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES (3406, 100101, NULL);

-- The receival and bin numbers above are taken in their streams.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (104, 'RCV03101', '9999-12-31'),
    (104, 'RCV03102', '9999-12-31'),
    (104, 'RCV03103', '9999-12-31'),
    (104, 'RCV03104', '9999-12-31'),
    (104, 'RCV03105', '9999-12-31'),
    (102, 'B003501', '9999-12-31')
ON CONFLICT DO NOTHING;

-- The batches above start with the calculation row that the programs write beside a new batch.
SELECT CatchUpBatchCalcs();
