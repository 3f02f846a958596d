-- Consignments and transfers ready to send in stock control (Yardkeep), on the demo rows of
-- 01_demo.sql, 02_containers.sql and 12_consignments.sql: every pallet confirmed as loaded,
-- carrier trips with freight spaces, and the container types that go with each load.
--
-- In Yardkeep (user demo), SELCON (4) or SELTRF (5), then 9 (Send):
--   C00140  BRACKEN, sent date 20/12, no arrival yet, trip SW0140 (2 days, 3 freight spaces):
--           pallets P000140 and P000141 and the bulk bin B000142 (two container types);
--   C00141  HARLOW, no sent date stored (the screen proposes today), no carrier trip: one
--           pallet P000143 (one container type);
--   C00142  HARLOW, sent 18/12 with its arrival 19/12 already stored, trip SW0142: four
--           containers of four types (the screen shows three);
--   C00143  the repack buyer, one confirmed pallet P000147: Send is refused;
--   T00140  Northstore, sent date 21/12, trip SW0141 (1 day): pallet P000148;
--   T00141  Northstore, empty: Send is refused.
--
-- The send screen opens with the focus in "Freight Spaces": on the tty press Esc before
-- "1 - Send" (a 1 typed there goes into the field).
-- Its walk (tests/e2e/Yardkeep/demo_walk_send.scenario): after the password, any key at "Bay
-- Notation"; 4 SELCON, scan P01000140 (C00140 opens), 9 Send (Send 20/12, 3 freight spaces,
-- PALLET 2, BULK BIN 1), Esc, 1 - Send ("Consignment Sent !", back at the main menu); 5
-- SELTRF, scan P01000148 (T00140 opens), 9 Send (Send 21/12), Esc, 1; 6 REPORT: the focus
-- stands in "Copies:", Shift-Tab to the consignment popup, Enter, Down three times to
-- C00140-BRACKEN (the fourth, highest number first), Enter, F1 ("Consignment Advice" /
-- "Queued"); ".", "." leaves.
-- On fresh demo rows (the first `./dev run`, or after `./dev db reset`): walked again, it finds
-- C00140 and T00140 sent already.
-- Other walks: send_stored_date.scenario, send_today.scenario (C00141),
-- send_container_types.scenario (C00142), send_refusals.scenario (C00143, T00141) and
-- send_transfer.scenario (T00140).

-- ---------------------------------------------------------------------------------------
-- Containers: pallets (PALLET), a bulk bin (BULK BIN), a carton-type and a tray-type
-- container for the consignment of four types. Produce of the demo batch of grower 100011.

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden,
        PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (11540, 11540, 100100, ' ', 'P000140', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11541, 11541, 100100, ' ', 'P000141', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11542, 11542, 100110, ' ', 'B000142', 2, 0, 0, 102, 'PCB', 100001, 0),
    (11543, 11543, 100100, ' ', 'P000143', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11544, 11544, 100100, ' ', 'P000144', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11545, 11545, 100110, ' ', 'B000145', 2, 0, 0, 102, 'PCB', 100001, 0),
    (11546, 11546, 100120, ' ', 'P000146', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11547, 11547, 100100, ' ', 'P000147', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11548, 11548, 100100, ' ', 'P000148', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11549, 11549, 100121, ' ', 'P000149', 2, 0, 0, 101, 'PCP', 100001, 0);

INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackDateModeStr, PackWeightModeStr) VALUES
    (11640, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMF', 1, 60, 0, 100, 'B', 'E'),
    (11641, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMF', 1, 40, 0, 100, 'B', 'E'),
    (11642, 100001, 101, 1101, 1501, 1, 1301, 1401, 100110, 1,      NULL, 'PMF', 1, 1,  380, 100, 'B', 'E'),
    (11643, 100001, 101, 1102, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMF', 1, 60, 0, 100, 'B', 'E'),
    (11644, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMF', 1, 60, 0, 100, 'B', 'E'),
    (11645, 100001, 101, 1101, 1501, 1, 1301, 1401, 100110, 100501, NULL, 'PMF', 1, 1,  380, 100, 'B', 'E'),
    (11646, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMF', 1, 30, 0, 100, 'B', 'E'),
    (11647, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMF', 1, 60, 0, 100, 'B', 'E'),
    (11648, 100001, 101, 1102, 1501, 1, 1301, 1401, 100120, 100501, NULL, 'PMF', 1, 50, 0, 100, 'B', 'E'),
    (11649, 100001, 101, 1101, 1501, 1, 1301, 1401, 100121, 100501, NULL, 'PMF', 1, 80, 0, 100, 'B', 'E');

INSERT INTO tblSummary (SummaryXID, Qty) VALUES
    (11740, 60), (11741, 40), (11742, 1), (11743, 60), (11744, 60), (11745, 1), (11746, 30), (11747, 60),
    (11748, 50), (11749, 80);

-- In a consignment or transfer and confirmed as loaded.
INSERT INTO tblSummProduce (SummaryXID, ProduceXID, IsSold, IsSalePicked) VALUES
    (11740, 11640, 1, 1), (11741, 11641, 1, 1), (11742, 11642, 1, 1), (11743, 11643, 1, 1),
    (11744, 11644, 1, 1), (11745, 11645, 1, 1), (11746, 11646, 1, 1), (11747, 11647, 1, 1),
    (11748, 11648, 1, 1), (11749, 11649, 1, 1);

INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES
    (11740, 11540), (11741, 11541), (11742, 11542), (11743, 11543), (11744, 11544), (11745, 11545),
    (11746, 11546), (11747, 11547), (11748, 11548), (11749, 11549);

INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES
    (11740, 100101, NULL), (11741, 100101, NULL), (11742, 100101, NULL), (11743, 100101, NULL),
    (11744, 100101, NULL), (11745, 100101, NULL), (11746, 100101, NULL), (11747, 100101, NULL),
    (11748, 100101, NULL), (11749, 100101, NULL);

-- ---------------------------------------------------------------------------------------
-- Consignments of stream 106, each with its split '1' and price group.

INSERT INTO tblSales (SaleXID, OwnerEntityID, SaleRef, SaleRefStreamID, PaymentModelStr, SaleTypeStr,
        TransportStatusStr, ReportTypeStr, FromEntityID, FromBillingLocationID, FromContactID, PickupEntityID,
        PickupLocationID, ToEntityID, ToBillingLocationID, ToContactID, DeliverEntityID, DeliverLocationID,
        SentDate, ETA, PayMethodStr, RejectTypeStr) VALUES
    (170101, 100001, 'C00140', 106, 'NONE', 'CON', 'D', 'MKT', 100001, 100103, 1, 100001, 100104,
        135001, 135103, 1, 135001, 135101, '2026-12-20', NULL, 'ACC', 'X'),
    (170102, 100001, 'C00141', 106, 'NONE', 'CON', 'D', 'MKT', 100001, 100103, 1, 100001, 100104,
        135002, 135113, 1, 135002, 135111, NULL, NULL, 'ACC', 'X'),
    (170103, 100001, 'C00142', 106, 'NONE', 'CON', 'D', 'MKT', 100001, 100103, 1, 100001, 100104,
        135002, 135113, 1, 135002, 135111, '2026-12-18', '2026-12-19', 'ACC', 'X'),
    (170104, 100001, 'C00143', 106, 'NONE', 'CON', 'D', 'MKT', 100001, 100103, 1, 100001, 100104,
        135003, 1, 1, 135003, 135131, '2026-12-20', NULL, 'ACC', 'X');

INSERT INTO tblSaleSplit (SaleXID, SaleSplitXID, SaleSplitRef) VALUES
    (170101, 170101, '1'), (170102, 170102, '1'), (170103, 170103, '1'), (170104, 170104, '1');

INSERT INTO tblSalePriceGroup (SalePriceGroupXID, SalePriceRef, PricingStatusStr, PriceDate, BillAgencyEntityID,
        BillAgencyBillingLocationID, PartPriceStr, CreditMult, SaleSplitXID, RecType) VALUES
    (170111, '1', 'U', NULL, 0, 0, 'F', 1, 170101, 0),
    (170112, '1', 'U', NULL, 0, 0, 'F', 1, 170102, 0),
    (170113, '1', 'U', NULL, 0, 0, 'F', 1, 170103, 0),
    (170114, '1', 'U', NULL, 0, 0, 'F', 1, 170104, 0);

INSERT INTO tblSummSales (SummaryXID, SaleXID, SaleSplitXID) VALUES
    (11740, 170101, 170101), (11741, 170101, 170101), (11742, 170101, 170101),
    (11743, 170102, 170102),
    (11744, 170103, 170103), (11745, 170103, 170103), (11746, 170103, 170103), (11749, 170103, 170103),
    (11747, 170104, 170104);

-- Swifthaul trips: SW0140 to Brackenfold (leg of 2 days), SW0141 to Northby (1 day), SW0142
-- to Harlow (1 day).
INSERT INTO tblCarrierTrips (CarrierTripXID, OwnerEntityID, CostCarrierID, _CarrierEntityID, _CarrierBillingLocationID,
        ToLocationAreaID, FromLocationAreaID, CTStatusStr, CTConNoteNum, InsuranceRef, Comments, DriverName,
        DriverContact, TripRef, TripRefStreamID, FreightChargeUnitCount, ChargeCostCarrierID, AddlCostGSTCategoryID,
        AddCostFuelPercent, IsHidden) VALUES
    (170121, 100001, 135601, 135011, 1, 135201, 1, 'D', '', '', '', '', '', 'SW0140', 135701, 3, 135601, 3, 4.5, 0),
    (170122, 100001, 135602, 135011, 1, 135203, 1, 'D', '', '', '', '', '', 'SW0141', 135701, 2, 135602, 3, 4.5, 0),
    (170123, 100001, 135602, 135011, 1, 135202, 1, 'D', '', '', '', '', '', 'SW0142', 135701, NULL, 135602, 3, 4.5, 0);

INSERT INTO tblCarrierTripsProcesses (CarrierTripXID, ProcessTypeStr, ProcessXID) VALUES
    (170121, 'SAL', 170101), (170123, 'SAL', 170103), (170122, 'TRS', 170151);

-- The supplier order of C00140: closed when the consignment is sent while buyer orders come
-- into play (the owner's sales manager is not its packer).
INSERT INTO tblOrders (OrderXID, AssocSaleXID, _BuyerOrderXID, OrderRef, OrderStatusStr, ToEntityID) VALUES
    (170131, 170101, NULL, 'SO0140', 'O', 100001);

-- ---------------------------------------------------------------------------------------
-- Transfers to Northstore: T00140 holding P000148, T00141 empty.

INSERT INTO tblStockTransfer (StockTransferXID, OwnerEntityID, TransferRef, TransferRefStreamID, FromEntityID,
        FromBillingLocationID, PickupLocationID, ToEntityID, ToBillingLocationID, DeliverLocationID,
        TransportStatusStr, SentDate, ETA) VALUES
    (170151, 100001, 'T00140', 10, 100001, 100103, 100104, 135004, 1, 135121, 'D', '2026-12-21', NULL),
    (170152, 100001, 'T00141', 10, 100001, 100103, 100104, 135004, 1, 135121, 'D', '2026-12-21', NULL);

INSERT INTO tblItemsStockTransfer (StockTransferXID, ItemXID) VALUES (170151, 11548);

-- ---------------------------------------------------------------------------------------
-- The pallet, bin, consignment and trip numbers above are taken in their streams (the
-- transfers' are typed, in the free-entry stream).
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000140', '9999-12-31'),
    (101, 'P000141', '9999-12-31'),
    (102, 'B000142', '9999-12-31'),
    (101, 'P000143', '9999-12-31'),
    (101, 'P000144', '9999-12-31'),
    (102, 'B000145', '9999-12-31'),
    (101, 'P000146', '9999-12-31'),
    (101, 'P000147', '9999-12-31'),
    (101, 'P000148', '9999-12-31'),
    (101, 'P000149', '9999-12-31'),
    (106, 'C00140', '9999-12-31'),
    (106, 'C00141', '9999-12-31'),
    (106, 'C00142', '9999-12-31'),
    (106, 'C00143', '9999-12-31'),
    (135701, 'SW0140', '9999-12-31'),
    (135701, 'SW0141', '9999-12-31'),
    (135701, 'SW0142', '9999-12-31')
ON CONFLICT DO NOTHING;

-- The pallets sold above are closed: the pallet lists' starting set lets them go, as the first
-- sale or send check would.
SELECT ForgetClosedPallets();
