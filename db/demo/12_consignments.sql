-- Consignments and transfers of stock control (Yardkeep), on the demo of 01_demo.sql: buyers
-- with their delivery places, carriers with legs and a trip number stream, store bays,
-- pallets in and out of consignments, an open and a sent consignment, a repack consignment,
-- a transfer and a buyer order.
--
-- In Yardkeep (user demo), key in:
--   MOVE (2):  scan or type a pallet label, then a bay: P01000075 (pallet P000075, in bay
--              "CR1 Bay B1"), P01000079 (on the floor, no bay), P01000080 (mixed varieties);
--              bays B1, B2 and B12 by their barcode reference, or any bay from the popup
--              (shown by its full reference: "CR1 Bay A1" is A1).
--   NEWCON (3): F1 creates the next consignment of stream 106 for the first buyer (BRACKEN),
--              its first delivery place and the first carrier (ROADLN, without a trip
--              number stream; SWIFTHL has one); type C00075 to see "Consignment" / "Exists".
--   SELCON (4): C00075 (open, buyer BRACKEN) and C00077 (open, repack buyer); the pallet
--              P01000076 opens C00075, P01000077 opens the sent consignment C00076 to be
--              read (Add, Remove, Confirm and Unconfirm say it was sent).
--   SELTRF (5): T00075, or its pallet P01000078.
--   REPORT (6) and RPTTRF (7): the consignments and the transfer above, highest number first; F1 to F3
--              queue their documents (rows in tblJobsReports).
--   Send (9 in a consignment's menu) takes only a consignment whose pallets are all
--   confirmed as loaded (3 Confirm, or their scan there): C00075's P000076 is not yet.
--   Its walk (tests/e2e/Yardkeep/demo_walk.scenario, on 01, 02, 12 and 20 only): after the
--   password, any key at "Bay Notation"; 3 NEWCON: the focus stands in "CONS NO:", so Tab to
--   "SENT DATE:", Backspace away today's date, type 201226, Enter; F1 creates the proposed
--   number for BRACKEN (C00001; under ./dev run C00002, as 07_packer.sql holds C00001); 0
--   Add, scan P01000075, F1, "."; 3 Confirm, scan P01000075, F1, "."; 9 Send: the focus
--   stands in "Freight Spaces", so Esc, then 1 - Send; 6 REPORT: the focus stands in
--   "Copies:", so Shift-Tab to the popup, Enter, Down to the new consignment (three times to
--   the fourth row; under ./dev run eight times to C00002, the ninth and last row shown: the
--   tenth, C00001, is chosen by one more Down though not shown), Enter, F1 queues its
--   consignment advice.
--   C00002 and its place in the popup hold on fresh demo rows (the first `./dev run`, or
--   after `./dev db reset`): every new consignment takes the next number, so a second walk
--   makes C00003, one row higher. The walks of 17_membership.sql and 18_send.sql may follow.
--   The buyer order BO0075 is tied to C00075 through the supplier order SO0075; the menu
--   offers "Show Buyer Order" only when the owner's sales manager differs from its packer
--   (tblOwnerEntitySysDefaults.SalesManagerRegEntityID), which this demo leaves equal.
--
-- The pallets' items, produce and summaries take numbers below the identifier counters
-- (7575 and up), so that the rows the programs add are always the newest.

INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden, EntityTypeID, EntityRef, EntityListName, EntityAnonRef) VALUES
    (135001, 100001, 0, 109,  'BRACKEN', 'Brackenfold Markets', NULL),
    (135002, 100001, 0, 109,  'HARLOW',  'Harlow Fresh',        NULL),
    (135003, 100001, 0, 118,  'REPAKCO', 'Repack Company',      NULL),
    (135004, 100001, 0, NULL, 'NORTHST', 'Northstore',          NULL),
    (135011, 100001, 0, NULL, 'SWIFTHL', 'Swifthaul Freight',   NULL),
    (135012, 100001, 0, NULL, 'ROADLN',  'Roadline Carriers',   NULL);

INSERT INTO tblLocationAddress (LocationAddressID, LocationAddressDesc, Locality, Region) VALUES
    (135301, 'Brackenfold Market', 'Brackenfold', 'Southmere'),
    (135302, 'Harlow Fresh',       'Harlow',      'Westfall'),
    (135303, 'Northstore',         'Northby',     'Northvale');

-- Delivery places (105) and billing places (103); areas 135201 to 135203 are the carriers'
-- destinations.
INSERT INTO tblLocations (LocationID, EntityID, IsHidden, LocationTypeID, LocationAddressID, LocationAreaID, LocationDesc, ShipToOtherEntity) VALUES
    (135101, 135001, 0, 105, 135301, 135201, 'Bracken dock',   0),
    (135102, 135001, 0, 105, 135301, 135201, 'Bracken store',  0),
    (135103, 135001, 0, 103, 135301, 135201, 'Bracken office', 0),
    (135111, 135002, 0, 105, 135302, 135202, 'Harlow dock',    0),
    (135113, 135002, 0, 103, 135302, 135202, 'Harlow office',  0),
    (135121, 135004, 0, 105, 135303, 135203, 'Northstore dock', 0),
    (135131, 135003, 0, 105, 135302, 135202, 'Repack shed',    0);

INSERT INTO tblCoolroomBays (BayID, CoolroomLocationID, _FullBayRef, _BarcodeBayRef) VALUES
    (135401, 100102, 'CR1 Bay B1', 'B1'),
    (135402, 100102, 'CR1 Bay B2', 'B2'),
    (135403, 100102, 'B12',        'B12');

-- ---------------------------------------------------------------------------------------
-- Carriers: charge schedules, their legs and one carrier's trip number stream

INSERT INTO tblCostCarriers (CostCarrierID, TPEntityID, FuelLevyPercent, CalcTypeStr) VALUES
    (135501, 135011, 4.5,  'CLN'),
    (135502, 135012, NULL, 'CLN');

INSERT INTO tblCostCarrierLegs (CostCarrierLegID, CostCarrierID, FromLocationAreaID, ToLocationAreaID, DaysTravel) VALUES
    (135601, 135501, 1, 135201, 2),
    (135602, 135501, 1, 135202, 1),
    (135611, 135502, 1, 135201, 3);

INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, SuffixText, DigitCount,
        StartNumber, EndNumber, RangeStart, RangeEnd, StrictIncrease, _NextNum, NSUseTypeStr, OwnerEntityID, EntityID) VALUES
    (135701, 'Swifthaul trips', 'SW', '', 4, 1, 9999, 1, 9999, 1, 1, 'TRP', 100001, 135011);

-- ---------------------------------------------------------------------------------------
-- Pallets: P000075 free in bay B1, P000076 in C00075 (unconfirmed) in bay B2, P000077 in the
-- sent C00076 (confirmed), P000078 in the transfer T00075 in bay B1, P000079 free on the
-- floor, P000080 free with two varieties.

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden,
        PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (7575, 7575, 100100, ' ', 'P000075', 2, 0, 0, 101, 'PCP', 100001, 0),
    (7576, 7576, 100100, ' ', 'P000076', 2, 0, 0, 101, 'PCP', 100001, 0),
    (7577, 7577, 100100, ' ', 'P000077', 2, 0, 0, 101, 'PCP', 100001, 0),
    (7578, 7578, 100100, ' ', 'P000078', 2, 0, 0, 101, 'PCP', 100001, 0),
    (7579, 7579, 100100, ' ', 'P000079', 2, 0, 0, 101, 'PCP', 100001, 0),
    (7580, 7580, 100100, ' ', 'P000080', 2, 0, 0, 101, 'PCP', 100001, 0);

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackDateModeStr, PackWeightModeStr) VALUES
    (7675, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 60, 0, 100, 'B', 'E'),
    (7676, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 20, 0, 100, 'B', 'E'),
    (7677, 100001, 101, 1101, 1502, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 60, 0, 100, 'B', 'E'),
    (7678, 100001, 101, 1102, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 60, 0, 100, 'B', 'E'),
    (7679, 100001, 101, 1102, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 60, 0, 100, 'B', 'E'),
    (7680, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 30, 0, 100, 'B', 'E'),
    (7681, 100001, 101, 1102, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 30, 0, 100, 'B', 'E');

INSERT INTO tblSummary (SummaryXID, Qty) VALUES
    (7775, 60), (7776, 20), (7777, 60), (7778, 60), (7779, 60), (7780, 30), (7781, 30);

INSERT INTO tblSummProduce (SummaryXID, ProduceXID, IsSold, IsSalePicked) VALUES
    (7775, 7675, 0, 0),
    (7776, 7676, 1, 0),
    (7777, 7677, 1, 1),
    (7778, 7678, 1, 0),
    (7779, 7679, 0, 0),
    (7780, 7680, 0, 0),
    (7781, 7681, 0, 0);

INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES
    (7775, 7575), (7776, 7576), (7777, 7577), (7778, 7578), (7779, 7579),
    (7780, 7580), (7781, 7580);

INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES
    (7775, 100102, 135401),
    (7776, 100102, 135402),
    (7777, 100101, NULL),
    (7778, 100102, 135401),
    (7779, 100101, NULL),
    (7780, 100101, NULL),
    (7781, 100101, NULL);

-- ---------------------------------------------------------------------------------------
-- Consignments (stream 106): C00075 open for BRACKEN, C00076 sent to HARLOW, C00077 open
-- for the repack buyer. Each has its split, price group, and C00075 a carrier trip.

INSERT INTO tblSales (SaleXID, OwnerEntityID, SaleRef, SaleRefStreamID, PaymentModelStr, SaleTypeStr,
        TransportStatusStr, ReportTypeStr, FromEntityID, FromBillingLocationID, FromContactID, PickupEntityID,
        PickupLocationID, ToEntityID, ToBillingLocationID, ToContactID, DeliverEntityID, DeliverLocationID,
        SentDate, ETA, PayMethodStr, RejectTypeStr) VALUES
    (135801, 100001, 'C00075', 106, 'NONE', 'CON', 'D', 'MKT', 100001, 100103, 1, 100001, 100104,
        135001, 135103, 1, 135001, 135101, '2026-12-14', '2026-12-16', 'ACC', 'X'),
    (135802, 100001, 'C00076', 106, 'NONE', 'CON', 'S', 'MKT', 100001, 100103, 1, 100001, 100104,
        135002, 135113, 1, 135002, 135111, '2026-12-10', '2026-12-11', 'ACC', 'X'),
    (135803, 100001, 'C00077', 106, 'NONE', 'CON', 'D', 'MKT', 100001, 100103, 1, 100001, 100104,
        135003, 1, 1, 135003, 135131, '2026-12-14', '2026-12-15', 'ACC', 'X');

INSERT INTO tblSaleSplit (SaleXID, SaleSplitXID, SaleSplitRef) VALUES
    (135801, 135801, '1'), (135802, 135802, '1'), (135803, 135803, '1');

INSERT INTO tblSalePriceGroup (SalePriceGroupXID, SalePriceRef, PricingStatusStr, PriceDate, BillAgencyEntityID,
        BillAgencyBillingLocationID, PartPriceStr, CreditMult, SaleSplitXID, RecType) VALUES
    (135811, '1', 'U', NULL, 0, 0, 'F', 1, 135801, 0),
    (135812, '1', 'U', NULL, 0, 0, 'F', 1, 135802, 0),
    (135813, '1', 'U', NULL, 0, 0, 'F', 1, 135803, 0);

INSERT INTO tblSummSales (SummaryXID, SaleXID, SaleSplitXID) VALUES
    (7776, 135801, 135801),
    (7777, 135802, 135802);

INSERT INTO tblCarrierTrips (CarrierTripXID, OwnerEntityID, CostCarrierID, _CarrierEntityID, _CarrierBillingLocationID,
        ToLocationAreaID, FromLocationAreaID, CTStatusStr, CTConNoteNum, InsuranceRef, Comments, DriverName,
        DriverContact, TripRef, TripRefStreamID, FreightChargeUnitCount, ChargeCostCarrierID, AddlCostGSTCategoryID,
        AddCostFuelPercent, IsHidden) VALUES
    (135821, 100001, 135601, 135011, 1, 135201, 1, 'D', '', '', '', '', '', 'SW0900', 135701, 0, 135601, 3, 4.5, 0);

INSERT INTO tblCarrierTripsProcesses (CarrierTripXID, ProcessTypeStr, ProcessXID) VALUES
    (135821, 'SAL', 135801);

-- ---------------------------------------------------------------------------------------
-- Transfer T00075 to Northstore, holding P000078.

INSERT INTO tblStockTransfer (StockTransferXID, OwnerEntityID, TransferRef, TransferRefStreamID, FromEntityID,
        FromBillingLocationID, PickupLocationID, ToEntityID, ToBillingLocationID, DeliverLocationID,
        TransportStatusStr, SentDate, ETA) VALUES
    (135851, 100001, 'T00075', 10, 100001, 100103, 100104, 135004, 1, 135121, 'D', '2026-12-14', '2026-12-15');

INSERT INTO tblItemsStockTransfer (StockTransferXID, ItemXID) VALUES (135851, 7578);

-- ---------------------------------------------------------------------------------------
-- The supplier order SO0075 of C00075, tied to BRACKEN's buyer order BO0075 and its lines;
-- P000076's 20 cartons are allotted to the first line.

INSERT INTO tblOrders (OrderXID, AssocSaleXID, _BuyerOrderXID, OrderRef, OrderStatusStr, ToEntityID) VALUES
    (135901, 135801, 135902, 'SO0075', 'O', 100001),
    (135902, NULL,   NULL,   'BO0075', 'O', 135001);

INSERT INTO tblOrderProduce (OrderProduceXID, OrderXID, ProduceTypeID, VarietyID, ItemTypeID, GradeID,
        BuyerQty, OutsourceQty) VALUES
    (135911, 135902, 101, 1101, 100120, 1501, 40, 10),
    (135912, 135902, 101, 1102, 100120, 1502, 25, NULL);

INSERT INTO tblSummOrders (SummaryXID, BuyerOrderProduceXID, SuppOrderXID, _BuyerOrderXID) VALUES
    (7776, 135911, 135901, 135902);

-- ---------------------------------------------------------------------------------------
-- The pallet, consignment and trip numbers above are taken in their streams (the transfer's
-- is typed, in the free-entry stream).
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000075', '9999-12-31'),
    (101, 'P000076', '9999-12-31'),
    (101, 'P000077', '9999-12-31'),
    (101, 'P000078', '9999-12-31'),
    (101, 'P000079', '9999-12-31'),
    (101, 'P000080', '9999-12-31'),
    (106, 'C00075', '9999-12-31'),
    (106, 'C00076', '9999-12-31'),
    (106, 'C00077', '9999-12-31'),
    (135701, 'SW0900', '9999-12-31')
ON CONFLICT DO NOTHING;

-- The pallets sold above are closed: the pallet lists' starting set lets them go, as the first
-- sale or send check would.
SELECT ForgetClosedPallets();
