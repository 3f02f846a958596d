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
-- cartons' nominal weights): 5, scan X101101000001, a key past the warning, scan Z01000040,
-- Enter, type 60 (the pallet is full: the alarm), Enter to finalise it; then "2 - Finalise
-- Batch Now", a reject of 0: BT00001 is finalised and the main menu comes back.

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
