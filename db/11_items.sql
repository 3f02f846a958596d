-- Items, produce and the summaries that tie them together; receivals and batches.
--
-- A summary (tblSummary) is a quantity of one produce record (tblSummProduce) held in one
-- item (tblSummItems: pallet, bin or raw bin) at one location (tblSummLocation), and may
-- belong to a batch, a receival, a consignment, an order and costs through further links.

-- ---------------------------------------------------------------------------------------
-- Items

-- Every item: pallets (PCP), packed bins (PCB), raw bins (RWU) and cartons. A carton lies on
-- its pallet through ParentItemXID.
CREATE TABLE tblItems (
    ItemXID bigint PRIMARY KEY,
    PhysicalItemXID bigint,
    ParentItemXID bigint,
    ItemTypeID integer,
    Barcode citext,
    OtherCode citext,
    RecursionDepth integer,
    IsHidden smallint DEFAULT 0,
    PartCount integer DEFAULT 0,
    ItemRefStreamID integer,
    ItemStatusStr citext,
    OwnerEntityID integer,
    ItemWeight double precision DEFAULT 0
);
CREATE INDEX tblItems_OtherCode ON tblItems (OtherCode);
CREATE INDEX tblItems_ParentItemXID ON tblItems (ParentItemXID);

-- The same items under the name that the carton code uses: ItemBaseXID is ItemXID. The view
-- is updatable, so cartons written or moved through either name are one set of rows.
CREATE VIEW tblItemsBase AS
SELECT ItemXID AS ItemBaseXID,
       PhysicalItemXID,
       ParentItemXID,
       ItemTypeID,
       Barcode,
       OtherCode,
       RecursionDepth,
       IsHidden,
       PartCount,
       ItemRefStreamID,
       ItemStatusStr,
       OwnerEntityID,
       ItemWeight
FROM tblItems;

-- Label data of a carton: the line (shed) code, serial number and batch printed on it.
CREATE TABLE tblItemAddlPackData (
    ItemXID bigint PRIMARY KEY,
    CartonRef bigint,
    PackerShedRef citext,
    BatchXID bigint,
    BatchRevNum integer DEFAULT 0,
    GradingLineBinID integer,
    EmployeeID integer
);
CREATE INDEX tblItemAddlPackData_CartonRef ON tblItemAddlPackData (CartonRef);

-- ---------------------------------------------------------------------------------------
-- Produce and summaries

CREATE TABLE tblProduce (
    ProduceXID bigint PRIMARY KEY,
    OwnerEntityID integer,
    IsHidden smallint DEFAULT 0,
    ProduceTypeID integer,
    VarietyID integer,
    GradeID integer,
    ColourID integer,
    BrandID integer,
    ClassID integer,
    ItemTypeID integer,
    BatchXID bigint,
    ReceivalXID bigint,
    ProductTypeStr citext,
    BlockLocationID integer,
    BlockNum citext,
    PickingRef citext,
    RawTypeRef citext,
    OwnerStr citext,
    OwnedByEntityID integer,
    BatchRef citext,
    BatchPackDate timestamp without time zone,
    PackCount double precision DEFAULT 0,
    DDPackCount double precision DEFAULT 0,
    MeasureID integer,
    ProdWeight double precision DEFAULT 0,
    RecType integer DEFAULT 0,
    CoreRefCodeID integer,
    PackDateModeStr citext,
    PackWeightModeStr citext,
    PackerEntityID integer
);
CREATE INDEX tblProduce_BatchXID ON tblProduce (BatchXID);

CREATE TABLE tblSummary (
    SummaryXID bigint PRIMARY KEY,
    Qty double precision DEFAULT 0,
    HasBaseRecs smallint DEFAULT 0
);

CREATE TABLE tblSummProduce (
    SummaryXID bigint NOT NULL,
    ProduceXID bigint NOT NULL,
    IsSold smallint DEFAULT 0,
    IsSalePicked smallint DEFAULT 0,
    PRIMARY KEY (SummaryXID, ProduceXID)
);
CREATE INDEX tblSummProduce_ProduceXID ON tblSummProduce (ProduceXID);

-- The item (pallet, bin, raw bin) that holds a summary.
CREATE TABLE tblSummItems (
    SummaryXID bigint NOT NULL,
    ItemXID bigint NOT NULL,
    PRIMARY KEY (SummaryXID, ItemXID)
);
CREATE INDEX tblSummItems_ItemXID ON tblSummItems (ItemXID);

-- The line label a summary's cartons were counted by, as scanned: the label's own codes,
-- also those that name nothing on file.
CREATE TABLE tblSummLineLabel (
    SummaryXID bigint PRIMARY KEY REFERENCES tblSummary (SummaryXID) ON DELETE CASCADE,
    Barcode citext NOT NULL
);

-- The cartons that make up a summary.
CREATE TABLE tblSummItemsBase (
    SummaryXID bigint NOT NULL,
    ItemBaseXID bigint NOT NULL,
    PRIMARY KEY (SummaryXID, ItemBaseXID)
);
CREATE INDEX tblSummItemsBase_ItemBaseXID ON tblSummItemsBase (ItemBaseXID);

-- Where a summary stands: a location and, in a coolroom, a bay.
CREATE TABLE tblSummLocation (
    SummaryXID bigint NOT NULL,
    LocationID integer NOT NULL,
    BayID integer,
    PRIMARY KEY (SummaryXID, LocationID)
);

CREATE TABLE tblSummReceivals (
    SummaryXID bigint NOT NULL,
    ReceivalXID bigint NOT NULL,
    ReceivalSplitXID bigint,
    PRIMARY KEY (SummaryXID, ReceivalXID)
);
CREATE INDEX tblSummReceivals_ReceivalXID ON tblSummReceivals (ReceivalXID);

CREATE TABLE tblSummBatch (
    SummaryXID bigint NOT NULL,
    BatchXID bigint NOT NULL,
    PRIMARY KEY (SummaryXID, BatchXID)
);
CREATE INDEX tblSummBatch_BatchXID ON tblSummBatch (BatchXID);

-- ---------------------------------------------------------------------------------------
-- Receivals: deliveries of raw produce from a grower

CREATE TABLE tblReceivals (
    ReceivalXID bigint PRIMARY KEY,
    OwnerEntityID integer,
    IsHidden smallint DEFAULT 0,
    ReceivalNum citext,
    ReceivalNumStreamID integer,
    ReceivalTypeStr citext,
    ReceivalTransTypeStr citext,
    FromEntityID integer,
    FromBillingLocationID integer,
    FromPickupLocationID integer,
    ToEntityID integer,
    ToBillingLocationID integer,
    ToStoreLocationID integer,
    ToStoreOnSiteLocationID integer,
    ToDeliveryLocationID integer,
    CarrierEntityID integer,
    CarrierBillingLocationID integer,
    UnloaderEntityID integer,
    UnloaderBillingLocationID integer,
    UnloadWhoPaysStr citext,
    ETADate timestamp without time zone,
    ReceivalDateTime timestamp without time zone,
    SaleStatusStr citext,
    _DocketBatchList citext,
    NoPaperwork smallint DEFAULT 0,
    FreightWhoPaysStr citext,
    QualityComments citext,
    CreditToReceivalXID bigint,
    SupplierDelDocketNum citext,
    SupplierConNoteNum citext,
    SupplierConsNum citext,
    CarrierRefNum citext,
    RecType integer DEFAULT 0,
    PayMethodStr citext,
    TransportStatusStr citext,
    ReceivalInvStr citext,
    ReceivalPayStr citext,
    ReceivalReleaseStr citext,
    ReceivalPriceStr citext,
    ContainedProduceList citext,
    ContainedProduceNumList citext,
    WeightEntryOutstanding smallint DEFAULT 0,
    DivisionID integer,
    RejectTypeStr citext,
    ReceivalPackStatusStr citext,
    RcvCostStorageID integer
);
-- The lists of receivals open for packing start from the few in that state.
CREATE INDEX tblReceivals_ReceivalPackStatusStr ON tblReceivals (ReceivalPackStatusStr);

CREATE TABLE tblReceivalSplit (
    ReceivalSplitXID bigint PRIMARY KEY,
    ReceivalXID bigint,
    ReceivalSplitRef citext
);

CREATE TABLE tblReceivalPriceGroup (
    ReceivalPriceGroupXID bigint PRIMARY KEY,
    ReceivalPriceRef citext,
    PricingStatusStr citext,
    PriceDate timestamp without time zone,
    BillAgencyEntityID integer,
    BillAgencyBillingLocationID integer,
    PartPriceStr citext,
    CreditMult double precision,
    ReceivalSplitXID bigint,
    RecType integer DEFAULT 0
);

-- ---------------------------------------------------------------------------------------
-- Batches: packing runs. BatchPackStatusStr: P, R, E (offered for packing), F (finalised).

CREATE TABLE tblBatches (
    BatchXID bigint PRIMARY KEY,
    OwnerEntityID integer,
    IsHidden smallint DEFAULT 0,
    BatchTypeStr citext,
    BatchRef citext,
    BatchRefStreamID integer,
    PackerEntityID integer,
    PackerLocationID integer,
    ProduceTypeID integer,
    VarietyID integer,
    BlockLocationID integer,
    BlockNum citext,
    GrowerEntityID integer,
    GrowerBillingLocationID integer,
    ReconciliationXID bigint,
    IsExcludedRecon smallint DEFAULT 0,
    IsGLRec smallint DEFAULT 0,
    CommonMeasureID integer,
    EnterInputItemTypeID integer,
    RawBatchWeight double precision,
    EnterRejectItemTypeID integer,
    RejectQty double precision DEFAULT 0,
    _BatchDocketList citext,
    _BatchDocketWithDateList citext,
    _TotalUnitCount double precision,
    BatchCalcTimeStamp timestamp without time zone,
    RecType integer DEFAULT 0,
    GradingLineProgramID integer,
    BatchPackStatusStr citext,
    BatchComments citext,
    ShowCommentsToGrower smallint DEFAULT 0,
    BatchPackStartDate timestamp without time zone,
    BatchPackEndDate timestamp without time zone
);
CREATE INDEX tblBatches_BatchRef ON tblBatches (BatchRef);
-- The lists of batches offered for packing start from the few not finalised.
CREATE INDEX tblBatches_BatchPackStatusStr ON tblBatches (BatchPackStatusStr);

-- A receival linked to a batch before any of its produce is (a place-holder link).
CREATE TABLE tblBatchesReceivals (
    BatchXID bigint NOT NULL,
    ReceivalXID bigint NOT NULL,
    IsPlaceHolder smallint DEFAULT 0,
    PRIMARY KEY (BatchXID, ReceivalXID)
);

-- The reconciliation figures of a batch.
CREATE TABLE tblBatchCalcs (
    BatchXID bigint PRIMARY KEY,
    CommonMeasureID integer,
    DisplayInputItemTypeID integer,
    DisplayRejectItemTypeID integer,
    DisplayBulkItemTypeID integer,
    DisplayOutputItemTypeID integer,
    RawQtyIn double precision,
    RawPackTypeCountIn integer,
    RawPackTypeListIn citext,
    RawReceivedDateListIn citext,
    CommonQtyIn double precision,
    DisplayQtyIn double precision,
    CommonQtyReject double precision,
    DisplayQtyReject double precision,
    CommonQtyBulk double precision,
    RawQtyBulk double precision,
    DisplayQtyBulk double precision,
    CommonQtyOutput double precision,
    RawQtyOut double precision,
    RawPackTypeCountOut integer,
    RawPackTypeListOut citext,
    DisplayQtyOutput double precision,
    RejectPercent double precision,
    CommonOutputRatio double precision,
    DisplayOutputRatio double precision,
    CommonQtyDiscrepancy double precision,
    DisplayQtyDiscrepancy double precision,
    RejectReconModeStr citext,
    CommonQtyEstInput double precision,
    DisplayQtyEstInput double precision
);

-- Packing charges that apply to a batch's input.
CREATE TABLE tblBatchInputCharges (
    BatchInputChargeXID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    BatchXID bigint,
    ScheduleID integer,
    InputItemTypeID integer,
    CalcOnQty double precision,
    UnitChargeEx double precision,
    UnitChargeGST double precision,
    ROUnitChargeEx double precision,
    ROUnitChargeGST double precision
);
CREATE INDEX tblBatchInputCharges_BatchXID ON tblBatchInputCharges (BatchXID);

-- Which grower entities a packing-charge schedule applies to.
CREATE TABLE tblCostPackingEntities (
    CostPackingID integer NOT NULL,
    EntityID integer NOT NULL,
    PRIMARY KEY (CostPackingID, EntityID)
);
