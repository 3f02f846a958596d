-- Bin packing (menu 6): lines that pack into bulk bins, a second batch, a bin part packed and a
-- finalised bin. The owner measures bins by weight ('W'); set DefPackPartBinWeightMode to 'S'
-- to pack by percent full. A full bulk bin holds 380 kg of apples or 400 kg of pears
-- (tblContainerEstWeight, 01_demo.sql).
-- Bin labels to key in: Y, the line (05 of 02_containers.sql, or 51, 52, 53 below), then the
-- six-digit bin number:
--   Y51005002  bin B005002 on line 51, holding 120 kg of line 51 from BT00001
--   Y05005003  bin B005003, finalised: refused
--   Y05005010  a bin not on file yet: made when scanned
--   Y99005010  a line not on file: refused
-- Its walk (tests/e2e/OstrelIntake/bin_by_weight.scenario), on fresh demo rows (the first
-- `./dev run`, or after `./dev db reset`), before the walk of 05_pallet_packing.sql, which
-- finalises BT00001 (this walk then stops with "Bin in finalised batch!"); walked twice, it
-- finds B005010 finalised. 30 columns wide, so that the weights show: `RFTERM_COLS=30 ./dev run
-- OstrelIntake`. To scan without a scanner, press F2, type the barcode and Enter.
--   6                   [Select or Scan Batch]: the open batches
--   scan X101101000001  BT00001: "Batch fully packed!" (its bins outweigh its one raw bin)
--   any key             [Scan Bin], the active batch BT00001 at the foot
--   scan Y05005010      "Bin Number:  005010", "Line Number: 05", "Bin has been created."
--   Enter               [Enter Bin Weight]: "Adding new entry..."
--   200, Enter          [Validate Bin]: "Max. Weight:          380", "Bin not yet full."
--   2                   the weight again: "Updating existing entry...", this line 200
--   380, Enter          "The bin is full!" and the alarm
--   Enter               the bin is finalised; back to [Scan Bin]
--   scan Y51005002      bin 005002, "Line Number: 51" (120 kg of line 51 on file)
--   1, scan L52         another line: "Adding new entry...", "Total Other Weight: 120"
--   500, Enter          "The bin is overpacked!": its two lines share the 500 kg
--   .                   back to [Scan Bin]
--   .                   the main menu

INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID,
        PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID,
        GrowerBillingLocationID, BatchPackStatusStr, BlockNum, _BatchDocketList)
VALUES (5001, 100001, 0, 'BAT', 'BT05001', 105, 100001, 100101, 102, 1201, 1, 100012, 100121, 'P', '-', '-');

-- New batches are numbered past this one, and new bins past the bins below.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (105, 'BT05001', '9999-12-31'),
    (102, 'B005002', '9999-12-31'),
    (102, 'B005003', '9999-12-31')
ON CONFLICT DO NOTHING;

-- Lines into bulk bins: Gala large, Fuji extra large, Packham large.
INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID, ProduceTypeID, VarietyID,
        ItemTypeID, ContainerItemTypeID, BrandID, ClassID, GradeID, ColourID) VALUES
    (5011, '51', 1, 100001, 101, 1101, 100110, 100110, 1301, 1401, 1502, 1),
    (5012, '52', 1, 100001, 101, 1102, 100110, 100110, 1301, 1401, 1501, 1),
    (5013, '53', 1, 100001, 102, 1201, 100110, 100110, 1302, 1402, 1503, 1);

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden,
        PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (5101, 5101, 100110, ' ', 'B005002', 2, 0, 0, 102, 'PCB', 100001, 0),
    (5102, 5102, 100110, ' ', 'B005003', 2, 0, 0, 102, 'PCB', 100001, 0);

-- Entries by weight ('P'): the bin's weight in ProdWeight, the entry's share in PackCount.
INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackWeightModeStr) VALUES
    (5201, 100001, 101, 1101, 1502, 1, 1301, 1401, 100110, 100501, 'PMU', 1, 1, 120, 100, 'P'),
    (5202, 100001, 101, 1101, 1501, 1, 1301, 1401, 100110, 100501, 'PMF', 1, 1, 380, 100, 'P');

INSERT INTO tblSummary (SummaryXID, Qty) VALUES (5301, 1), (5302, 1);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (5301, 5201), (5302, 5202);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (5301, 5101), (5302, 5102);
INSERT INTO tblSummLocation (SummaryXID, LocationID) VALUES (5301, 100101), (5302, 100101);

-- The batches above start with the calculation row that the programs write beside a new batch.
SELECT CatchUpBatchCalcs();
