-- Stock control: consignments (sales), stock transfers, carrier trips, orders, costs and
-- container (pack) tracking.

-- ---------------------------------------------------------------------------------------
-- Consignments. TransportStatusStr: D (being loaded), S (sent).

CREATE TABLE tblSales (
    SaleXID bigint PRIMARY KEY,
    OwnerEntityID integer,
    SaleRef citext,
    SaleRefStreamID integer,
    PaymentModelStr citext,
    SaleTypeStr citext,
    TransportStatusStr citext,
    ReportTypeStr citext,
    FromEntityID integer,
    FromBillingLocationID integer,
    FromContactID integer,
    PickupEntityID integer,
    PickupLocationID integer,
    ToEntityID integer,
    ToBillingLocationID integer,
    ToContactID integer,
    DeliverEntityID integer,
    DeliverLocationID integer,
    SentDate timestamp without time zone,
    ETA timestamp without time zone,
    PayMethodStr citext,
    RejectTypeStr citext,
    ContainedProduceList citext,
    ContainedProduceNumList citext,
    WeightEntryOutstanding smallint DEFAULT 0
);
CREATE INDEX tblSales_SaleRef ON tblSales (SaleRef);
-- The consignments being loaded (D), which stock control lists to choose from: a handful beside
-- every one ever sent.
CREATE INDEX tblSales_Loading ON tblSales (SaleRef) WHERE TransportStatusStr = 'D';

-- A consignment's one split carries the consignment's own identifier.
CREATE TABLE tblSaleSplit (
    SaleSplitXID bigint PRIMARY KEY,
    SaleXID bigint,
    SaleSplitRef citext
);
-- A consignment's splits: its costs are worked out by the price group of its first split.
CREATE INDEX tblSaleSplit_SaleXID ON tblSaleSplit (SaleXID);

CREATE TABLE tblSalePriceGroup (
    SalePriceGroupXID bigint PRIMARY KEY,
    SalePriceRef citext,
    PricingStatusStr citext,
    PriceDate timestamp without time zone,
    BillAgencyEntityID integer,
    BillAgencyBillingLocationID integer,
    PartPriceStr citext,
    CreditMult double precision,
    SaleSplitXID bigint,
    RecType integer DEFAULT 0
);
-- The price groups of a consignment split: the cost views reach them from the split.
CREATE INDEX tblSalePriceGroup_SaleSplitXID ON tblSalePriceGroup (SaleSplitXID);

-- The produce summaries in a consignment.
CREATE TABLE tblSummSales (
    SummaryXID bigint NOT NULL,
    SaleXID bigint NOT NULL,
    SaleSplitXID bigint,
    PRIMARY KEY (SummaryXID, SaleXID)
);
CREATE INDEX tblSummSales_SaleXID ON tblSummSales (SaleXID);
-- The summaries of a split: a price group's costs are worked out from them.
CREATE INDEX tblSummSales_SaleSplitXID ON tblSummSales (SaleSplitXID);

-- ---------------------------------------------------------------------------------------
-- Stock transfers: whole pallets moved to another place of business.

CREATE TABLE tblStockTransfer (
    StockTransferXID bigint PRIMARY KEY,
    OwnerEntityID integer,
    TransferRef citext,
    TransferRefStreamID integer,
    FromEntityID integer,
    FromBillingLocationID integer,
    PickupLocationID integer,
    ToEntityID integer,
    ToBillingLocationID integer,
    DeliverLocationID integer,
    TransportStatusStr citext,
    SentDate timestamp without time zone,
    ETA timestamp without time zone,
    ContainedProduceList citext,
    ContainedProduceNumList citext
);

CREATE TABLE tblItemsStockTransfer (
    StockTransferXID bigint NOT NULL,
    ItemXID bigint NOT NULL,
    PRIMARY KEY (StockTransferXID, ItemXID)
);
CREATE INDEX tblItemsStockTransfer_ItemXID ON tblItemsStockTransfer (ItemXID);

-- ---------------------------------------------------------------------------------------
-- Carriers and their trips

-- A carrier's charge schedules (CostCarrierID) and the legs they serve.
CREATE TABLE tblCostCarriers (
    CostCarrierID integer PRIMARY KEY,
    TPEntityID integer,
    FuelLevyPercent double precision,
    CalcTypeStr citext
);

CREATE TABLE tblCostCarrierLegs (
    CostCarrierLegID integer PRIMARY KEY,
    CostCarrierID integer,
    FromLocationAreaID integer,
    ToLocationAreaID integer,
    DaysTravel integer
);

CREATE TABLE tblCarrierTrips (
    CarrierTripXID bigint PRIMARY KEY,
    OwnerEntityID integer,
    CostCarrierID integer,
    _CarrierEntityID integer,
    _CarrierBillingLocationID integer,
    ToLocationAreaID integer,
    FromLocationAreaID integer,
    CTStatusStr citext,
    CTConNoteNum citext,
    InsuranceRef citext,
    Comments citext,
    DriverName citext,
    DriverContact citext,
    TripRef citext,
    TripRefStreamID integer,
    FreightChargeUnitCount double precision DEFAULT 0,
    ChargeCostCarrierID integer,
    AddlCostGSTCategoryID integer,
    AddCostFuelPercent double precision,
    IsHidden smallint DEFAULT 0
);

-- The consignments (SAL) and transfers (TRS) a trip carries.
CREATE TABLE tblCarrierTripsProcesses (
    CarrierTripXID bigint NOT NULL,
    ProcessTypeStr citext NOT NULL,
    ProcessXID bigint NOT NULL,
    PRIMARY KEY (CarrierTripXID, ProcessTypeStr, ProcessXID)
);
CREATE INDEX tblCarrierTripsProcesses_ProcessXID ON tblCarrierTripsProcesses (ProcessXID);

-- ---------------------------------------------------------------------------------------
-- Orders

CREATE TABLE tblOrders (
    OrderXID bigint PRIMARY KEY,
    AssocSaleXID bigint,
    _BuyerOrderXID bigint,
    OrderRef citext,
    OrderStatusStr citext,
    ToEntityID integer
);

-- Summaries allotted to a buyer order line.
CREATE TABLE tblSummOrders (
    SummaryXID bigint PRIMARY KEY,
    BuyerOrderProduceXID bigint,
    SuppOrderXID bigint,
    _BuyerOrderXID bigint
);

-- ---------------------------------------------------------------------------------------
-- Costs. ProcessTypeStr and ProcessXID name what a cost belongs to: SAL a consignment's price
-- group, TRS a stock transfer, CAR a carrier trip.

CREATE TABLE tblCosts (
    CostXID bigint PRIMARY KEY,
    CostCatStr citext,
    ProcessTypeStr citext,
    ProcessXID bigint,
    CalcPointStr citext
);
CREATE INDEX tblCosts_ProcessXID ON tblCosts (ProcessXID);

CREATE TABLE tblSummCosts (
    CostXID bigint NOT NULL,
    SummaryXID bigint NOT NULL,
    PRIMARY KEY (CostXID, SummaryXID)
);
CREATE INDEX tblSummCosts_SummaryXID ON tblSummCosts (SummaryXID);

-- ---------------------------------------------------------------------------------------
-- Container tracking: returnable packaging that goes out with a consignment.

CREATE TABLE tblPackTrack (
    PackTrackXID bigint PRIMARY KEY,
    OwnerEntityID integer,
    PackTrackTypeStr citext,
    DehireRefStreamID integer,
    TransPartyStr citext,
    ItemTypeID integer,
    PacksTallyIn double precision,
    PacksTallyOut double precision,
    MovementAtLocationID integer,
    MovedFromEntityID integer,
    MovedFromLocationID integer,
    MovedFromLocationAddressID integer,
    MovedToEntityID integer,
    MovedToLocationID integer,
    MovedToLocationAddressID integer,
    AssocProcessXID bigint,
    AssocProcessTypeStr citext,
    AssocProcessDateTime timestamp without time zone,
    AssocProcessRef citext,
    _ReconPeriodID integer
);
