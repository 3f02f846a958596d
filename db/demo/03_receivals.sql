-- Receiving (menu 1 and 2): the pack-house's own entity is a pack-house (entity type 102), so
-- its sites (locations of type 102) can take new receivals: Packhouse floor and Coolroom 1
-- here, and the packing floors and rooms that later demo files add. Line 06 is Gala as it
-- comes in raw bins. Receival RCV00002 of Vellory Farms (block 2) is open with two bins,
-- 000101 (380) and 000102 (not weighed yet), and no batch.
-- Raw-bin barcodes to key in: X + block + grower + line + bin number:
--   X201206000101, X201206000102 (RCV00002's bins), X201206000103 (another bin of Vellory),
--   X101106000201, X101106000202 (Tamsin Orchards, block 1: for a new receival).
--
-- Its walk, receiving two bins (tests/e2e/OstrelIntake/demo_walk_receive_and_batch.scenario,
-- which goes on with the batch of 04_batches.sql). On fresh demo rows (the first `./dev run`,
-- or after `./dev db reset`: RCV00003 is the next receival there, and a second walk finds its
-- bins on file) and 30 columns wide, so that the receival number and the weight
-- field show: `RFTERM_COLS=30 ./dev run OstrelIntake`, password pack42 and Enter. To scan
-- without a scanner, press F2, type the barcode and Enter.
--   1                   [Select Site]: every site, the first highlighted
--   Down, Down, Enter   Coolroom 1: "New Receival Created!", "Receival number is: RCV00003"
--   3                   batch later: [Scan Bins - RCV00003]
--   scan X101106000201  "Bin Number: 000201", "Bin not found - adding.", "New Bin Weight:"
--   350, Enter          the bin weighs 350; the screen waits for the next bin
--   scan X101106000202  the second bin; Enter alone leaves it unweighed
--   Enter
--   .                   "1 - Validate Receival" and ". - Main Menu" at the foot
--   1                   [Validate Receival - RCV00003]: "Total Bin Count:  2", "Total Bin
--                       Weight: 350", "Bins without weights:" 000202
--   any key             the main menu; the batch of these bins is the walk of 04_batches.sql
-- Menu 2 adds bins to an open receival the same way (receival_add_to_receival.scenario, on
-- this file's rows alone: RCV00002, 000101 re-weighed to 420, a third bin 000103 of 400 kg).

UPDATE tblEntities SET EntityTypeID = 102 WHERE EntityID = 100001;
-- A new receival's sender is the place-holder entity until its first bin names the grower;
-- a batch made for it meanwhile loads that entity as its grower, which needs every text.
UPDATE tblEntities SET EntityAnonRef = '-' WHERE EntityID = 1 AND EntityAnonRef IS NULL;

INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID, ProduceTypeID, VarietyID,
        ItemTypeID, ContainerItemTypeID, BrandID, ClassID, GradeID, ColourID)
VALUES (102001, '06', 1, 100001, 101, 1101, 10, 10, 1301, 1401, 1501, 1);

INSERT INTO tblReceivals (ReceivalXID, OwnerEntityID, ReceivalNum, ReceivalNumStreamID, ReceivalTypeStr, ReceivalTransTypeStr,
        FromEntityID, FromBillingLocationID, FromPickupLocationID, ToEntityID, ToBillingLocationID,
        ToStoreLocationID, ToStoreOnSiteLocationID, ToDeliveryLocationID, CarrierEntityID, CarrierBillingLocationID,
        UnloaderEntityID, UnloaderBillingLocationID, ReceivalDateTime, _DocketBatchList, ContainedProduceList,
        ContainedProduceNumList, ReceivalPackStatusStr, RcvCostStorageID)
VALUES (102101, 100001, 'RCV00002', 104, 'RAW', 'PRC', 100012, 100121, 100122, 100001, 100103, 100102, 100102, 100104,
        1, 1, 1, 1, '2026-12-10 08:30', 'Unassigned (2)', 'APPLES GALA', 'APPLES GALA (2)', 'P', 1);
INSERT INTO tblReceivalSplit (ReceivalXID, ReceivalSplitXID, ReceivalSplitRef) VALUES (102101, 102101, '1');

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, BlockNum, OwnerStr, OwnedByEntityID,
        PackCount, ProdWeight, MeasureID, CoreRefCodeID, PackDateModeStr, PackWeightModeStr)
VALUES (102201, 100001, 101, 1101, 1501, 1, 1301, 1401, 10, 1, 102101, 'RWU', 1, '2', 'S', 100012, 2, 380, 100, 1,
        'B', 'E');
INSERT INTO tblSummary (SummaryXID, Qty) VALUES (102301, 2);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (102301, 102201);
INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID, ReceivalSplitXID) VALUES (102301, 102101, 102101);
INSERT INTO tblSummLocation (SummaryXID, LocationID) VALUES (102301, 100102);

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden,
        PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (102401, 102401, 10, ' ', '000101', 2, 0, 0, 103, 'RWU', 100001, 380),
    (102402, 102402, 10, ' ', '000102', 2, 0, 0, 103, 'RWU', 100001, 0);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (102301, 102401), (102301, 102402);

-- New receivals are numbered after the ones on file, and a batch made for one after the
-- demo's batch BT00001.
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (104, 'RCV00001', '9999-12-31'), (104, 'RCV00002', '9999-12-31'), (105, 'BT00001', '9999-12-31')
ON CONFLICT DO NOTHING;
UPDATE tblNumberStreams SET _NextNum = greatest(_NextNum, 3) WHERE NumberStreamID = 104;

-- The auto numbers start above the rows written here.
SELECT CatchUpAutoIDs();
