-- Pallet packing (menu 5) and pallet cards (menu 9). At batch selection scan or key the raw
-- bin X101101000001 for the demo's batch BT00001 (Gala apples of Tamsin Orchards). Then key
-- in, after "1 - Manual Entry", a pallet label: "Z", the line, the pallet's six digits:
--   Z01000040  pallet P000040 below: 50 cartons of line 01 already; a total of 60 fills it
--              (60 cartons of 18 kg to a pallet) and sounds the alarm
--   Z01000021  a new pallet for line 01 (cartons; any unused six digits make one)
--   Z02000022  a new pallet for line 02 (trays, 80 to a pallet when trays alone)
--   Z03000023  line 03 is Fuji: "Line details mismatch" until "1 - Use alt. line number..."
--              and the line 01 or 02 (type the digits alone, or scan L01)
--   Z01000001  the demo's pallet P000001 (20 cartons)
-- Menu 9 takes any of these pallets once it is on file and queues its card.
-- BT00001 holds more packed output than its one raw bin: picking it warns "Batch fully
-- packed!" and any key goes on with it.
-- Its walk (tests/e2e/OstrelIntake/demo_walk_pallets.scenario, with 04_batches.sql for the
-- cartons' nominal weights), on fresh demo rows (the first `./dev run`, or after `./dev db
-- reset`): it finalises BT00001, which the walk of 06_bin_packing.sql packs. On 20 columns
-- the carton quantity is typed blind (its field lies right of the screen); run
-- `RFTERM_COLS=30 ./dev run OstrelIntake` to see it. To scan without a scanner, press F2,
-- type the barcode and Enter.
--   5                   [Select or Scan Batch]: the open batches
--   scan X101101000001  BT00001: "Batch fully packed!"
--   any key             [Scan Pallet], the active batch BT00001 at the foot
--   scan Z01000040      "Pallet Number: 000040", "Line Number:   01"
--   Enter               [Enter Carton Quantity]: "Updating existing entry...", 50 on file
--   60, Enter           [Validate Pallet]: "The pallet is full!" and the alarm
--   Enter               the pallet is finalised; back to [Scan Pallet]
--   2                   "2 - Finalise Batch Now": "enter reject"
--   0, Enter            BT00001 is finalised and the main menu comes back

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden,
        PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight)
VALUES (4601, 4601, 100100, ' ', 'P000040', 2, 0, 0, 101, 'PCP', 100001, 0);
INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackDateModeStr, PackWeightModeStr)
VALUES (4701, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMU', 1, 50, 0, 100, 'B', 'E');
INSERT INTO tblSummary (SummaryXID, Qty) VALUES (4801, 50);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (4801, 4701);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (4801, 4601);
INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES (4801, 100101, NULL);

-- The pallet's number is taken: a new pallet never takes it.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000040', '9999-12-31')
ON CONFLICT DO NOTHING;
