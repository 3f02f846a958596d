-- Pallet membership in stock control (Yardkeep), on the demo of 01_demo.sql and the
-- consignments of 12_consignments.sql: a consignment with an unconfirmed and a confirmed
-- pallet, a transfer with two pallets, and free stock to add: a pallet of two grades, a
-- single pallet, a mixed pallet (two varieties) and a packed bin of pears.
--
-- In Yardkeep (user demo), key in:
--   FIND (1):     scan P01000130 to see its two grades; P01000132 shows "Cons:   C00130 - HARLOW".
--   SELCON (4):   C00130, then 0 Add and scan P01000131, F1 ACTION; 2 Remove, 3 Confirm and
--                 4 Unconfirm with P01000132 or P01000133; 5 to 8 for the four lists. C00077
--                 (12_consignments.sql) is for the repack buyer REPAKCO: the mixed pallet
--                 P01000134 is "not allowed in" "this repack".
--   SELTRF (5):   T00130 (P000136 unconfirmed, P000137 confirmed); add P01000131.
--   Buyer orders: with rows/linked_sales_manager.sql of the scenarios, adding to C00075 asks
--                 for the line of BO0075; the pears bin P01000135 is "PEARS" "not in" "buyer order !".
--
-- On the tty the selection screens open with the focus in "OR Scan/Enter P" (a pallet):
-- scan a pallet of the record, or Tab to "OR Enter Cons#" (or "OR Enter Tfr#"), type the
-- number and Enter.
-- Its walk (tests/e2e/Yardkeep/demo_walk_membership.scenario): after the password, any key
-- at "Bay Notation"; 1 FIND, scan P01000130 (40 EXTRA, 20 LARGE), "."; 4 SELCON, scan
-- P01000132 (C00130 opens), 0 Add, scan P01000131, F1 ("Cons: C00130 - HARLOW"), "."; 3
-- Confirm, scan P01000131, F1 ("Pallet confirmed !"), "."; "." back to the main menu; 5
-- SELTRF, scan P01000136 (T00130 opens), 3 Confirm, scan P01000136, F1, "."; ".", "." leaves.
-- On fresh demo rows (the first `./dev run`, or after `./dev db reset`): walked again, it finds
-- P000131 added and confirmed already.
-- Other walks: find_pallet.scenario, cons_actions.scenario (C00130: Add, Remove, Confirm,
-- Unconfirm), transfer_actions.scenario (T00130), repack_refusal.scenario (C00077 and the
-- mixed pallet).

INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden,
        PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES
    (11030, 11030, 100100, ' ', 'P000130', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11031, 11031, 100100, ' ', 'P000131', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11032, 11032, 100100, ' ', 'P000132', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11033, 11033, 100100, ' ', 'P000133', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11034, 11034, 100100, ' ', 'P000134', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11035, 11035, 100110, ' ', 'P000135', 2, 0, 0, 101, 'PCB', 100001, 0),
    (11036, 11036, 100100, ' ', 'P000136', 2, 0, 0, 101, 'PCP', 100001, 0),
    (11037, 11037, 100100, ' ', 'P000137', 2, 0, 0, 101, 'PCP', 100001, 0);

-- One produce row per summary: P000130 GALA in two grades, P000131 FUJI, P000132 and P000133
-- GALA, P000134 GALA and FUJI, P000135 PACKHAM pears, P000136 and P000137 FUJI.
INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID,
        PackDateModeStr, PackWeightModeStr) VALUES
    (11130, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 40, 0,   100, 'B', 'E'),
    (11131, 100001, 101, 1101, 1502, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 20, 0,   100, 'B', 'E'),
    (11132, 100001, 101, 1102, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 60, 0,   100, 'B', 'E'),
    (11133, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 60, 1080, 100, 'B', 'E'),
    (11134, 100001, 101, 1101, 1502, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 60, 1080, 100, 'B', 'E'),
    (11135, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 30, 0,   100, 'B', 'E'),
    (11136, 100001, 101, 1102, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 30, 0,   100, 'B', 'E'),
    (11137, 100001, 102, 1201, 1503, 1, 1302, 1402, 100120, 1, NULL, 'PMF', 1, 24, 0,   100, 'B', 'E'),
    (11138, 100001, 101, 1102, 1501, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 60, 0,   100, 'B', 'E'),
    (11139, 100001, 101, 1102, 1502, 1, 1301, 1401, 100120, 1, NULL, 'PMF', 1, 60, 0,   100, 'B', 'E');

INSERT INTO tblSummary (SummaryXID, Qty) VALUES
    (11230, 40), (11231, 20), (11232, 60), (11233, 60), (11234, 60),
    (11235, 30), (11236, 30), (11237, 24), (11238, 60), (11239, 60);

INSERT INTO tblSummProduce (SummaryXID, ProduceXID, IsSold, IsSalePicked) VALUES
    (11230, 11130, 0, 0),
    (11231, 11131, 0, 0),
    (11232, 11132, 0, 0),
    (11233, 11133, 1, 0),
    (11234, 11134, 1, 1),
    (11235, 11135, 0, 0),
    (11236, 11136, 0, 0),
    (11237, 11137, 0, 0),
    (11238, 11138, 1, 0),
    (11239, 11139, 1, 1);

INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES
    (11230, 11030), (11231, 11030), (11232, 11031), (11233, 11032), (11234, 11033),
    (11235, 11034), (11236, 11034), (11237, 11035), (11238, 11036), (11239, 11037);

-- All in bay B2 of 12_consignments.sql, except the mixed pallet on the floor.
INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES
    (11230, 100102, 135402), (11231, 100102, 135402), (11232, 100102, 135402),
    (11233, 100102, 135402), (11234, 100102, 135402), (11235, 100101, NULL),
    (11236, 100101, NULL),   (11237, 100102, 135402), (11238, 100102, 135402),
    (11239, 100102, 135402);

-- ---------------------------------------------------------------------------------------
-- Consignment C00130 for HARLOW, holding P000132 (unconfirmed) and P000133 (confirmed).

INSERT INTO tblSales (SaleXID, OwnerEntityID, SaleRef, SaleRefStreamID, PaymentModelStr, SaleTypeStr,
        TransportStatusStr, ReportTypeStr, FromEntityID, FromBillingLocationID, FromContactID, PickupEntityID,
        PickupLocationID, ToEntityID, ToBillingLocationID, ToContactID, DeliverEntityID, DeliverLocationID,
        SentDate, ETA, PayMethodStr, RejectTypeStr, ContainedProduceList, ContainedProduceNumList) VALUES
    (165001, 100001, 'C00130', 106, 'NONE', 'CON', 'D', 'MKT', 100001, 100103, 1, 100001, 100104,
        135002, 135113, 1, 135002, 135111, '2026-12-14', '2026-12-15', 'ACC', 'X',
        'APPLES GALA', 'APPLES GALA (120)');

INSERT INTO tblSaleSplit (SaleXID, SaleSplitXID, SaleSplitRef) VALUES (165001, 165001, '1');

INSERT INTO tblSalePriceGroup (SalePriceGroupXID, SalePriceRef, PricingStatusStr, PriceDate, BillAgencyEntityID,
        BillAgencyBillingLocationID, PartPriceStr, CreditMult, SaleSplitXID, RecType) VALUES
    (165011, '1', 'U', NULL, 0, 0, 'F', 1, 165001, 0);

INSERT INTO tblSummSales (SummaryXID, SaleXID, SaleSplitXID) VALUES
    (11233, 165001, 165001),
    (11234, 165001, 165001);

-- ---------------------------------------------------------------------------------------
-- Transfer T00130 to Northstore, holding P000136 (unconfirmed) and P000137 (confirmed).

INSERT INTO tblStockTransfer (StockTransferXID, OwnerEntityID, TransferRef, TransferRefStreamID, FromEntityID,
        FromBillingLocationID, PickupLocationID, ToEntityID, ToBillingLocationID, DeliverLocationID,
        TransportStatusStr, SentDate, ETA) VALUES
    (165051, 100001, 'T00130', 10, 100001, 100103, 100104, 135004, 1, 135121, 'D', '2026-12-14', '2026-12-16');

INSERT INTO tblItemsStockTransfer (StockTransferXID, ItemXID) VALUES (165051, 11036), (165051, 11037);

-- ---------------------------------------------------------------------------------------
-- The pallet, bin and consignment numbers above are taken in their streams (the transfer's is
-- typed, in the free-entry stream).
INSERT INTO tblNumberStreamAlloc (NumberStreamID, AllocRef, AllocDateTime) VALUES
    (101, 'P000130', '9999-12-31'),
    (101, 'P000131', '9999-12-31'),
    (101, 'P000132', '9999-12-31'),
    (101, 'P000133', '9999-12-31'),
    (101, 'P000134', '9999-12-31'),
    (101, 'P000135', '9999-12-31'),
    (101, 'P000136', '9999-12-31'),
    (101, 'P000137', '9999-12-31'),
    (106, 'C00130', '9999-12-31')
ON CONFLICT DO NOTHING;

-- The pallets sold above are closed: the pallet lists' starting set lets them go, as the first
-- sale or send check would.
SELECT ForgetClosedPallets();
