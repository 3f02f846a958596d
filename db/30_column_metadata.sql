-- Column metadata for the statement builders of the programs.
--
-- The builders read one row per column of a table from vColDetailsWithMetadata: its name,
-- whether it takes NULL, has a default, is computed or an identity, its type category and
-- longest text. The server's catalogue gives most of it; tblColumnMetadata adds what the
-- catalogue lacks:
--   ColumnName       the column's name as the table's design spells it (the catalogue holds it
--                    folded to lower case, and the builders match names exactly);
--   TypeCat          the type category where the column's type does not tell it: truth flags
--                    are smallint 0/1 and must be "bit", not "int";
--   TrimTo           the longest text the column takes (text columns here have no limit);
--   EmptyNotAllowed  an empty value is refused even where the column would take NULL;
--   ColErrDesc, TestUnique, UnhideTrigger, ColIDType, ColIDTableRef, ColIDColRef, IsNew:
--                    carried for the programs, not used by the builders.
-- Every table that a program writes through the builders has one row per column here; a
-- table added later, or a column added to one of them, needs its rows too.

CREATE TABLE tblColumnMetadata (
    TableName citext NOT NULL,
    ColumnName citext NOT NULL,
    TypeCat text CHECK (TypeCat IN ('str', 'bit', 'int', 'dec', 'dtm')),
    TrimTo integer,
    EmptyNotAllowed smallint,
    ColErrDesc citext,
    TestUnique smallint,
    UnhideTrigger smallint,
    ColIDType citext,
    ColIDTableRef citext,
    ColIDColRef citext,
    IsNew smallint,
    PRIMARY KEY (TableName, ColumnName)
);

-- One row per column of each table (and updatable view) of the public schema, in column
-- order, as the catalogue gives it. TypeCat falls back to the column's type: texts "str",
-- whole numbers "int", other numbers "dec", dates and times "dtm", Booleans "bit"; any other
-- type gives its own name, which the builders refuse. TrimTo falls back to the declared length
-- of a varchar or char column, else 0 (no limit).
CREATE VIEW vColDetailsFromCatalogue AS
SELECT c.oid AS RelID,
       c.relname AS RelName,
       c.relname::citext AS TableName,
       a.attname::text AS AttName,
       format_type(a.atttypid, a.atttypmod) AS type,
       CASE WHEN bt.typname IN ('varchar', 'bpchar') AND a.atttypmod BETWEEN 5 AND 32771
            THEN a.atttypmod - 4 ELSE 0 END AS TrimTo,
       a.atttypid::integer AS xtype,
       CASE WHEN bt.typname IN ('varchar', 'bpchar') AND a.atttypmod > 4 THEN a.atttypmod - 4
            ELSE a.attlen::integer END AS Length,
       CASE WHEN bt.typname = 'numeric' AND a.atttypmod > 4 THEN ((a.atttypmod - 4) >> 16) & 65535
            ELSE 0 END AS xprec,
       CASE WHEN a.attgenerated <> '' THEN 1 ELSE 0 END AS IsComputed,
       CASE WHEN a.attnotnull THEN 0 ELSE 1 END AS isnullable,
       a.attnum::integer AS colorder,
       CASE WHEN a.atthasdef THEN 1 ELSE 0 END AS HasDefault,
       CASE WHEN bt.typname IN ('text', 'varchar', 'bpchar', 'citext', 'name', 'char') THEN 'str'
            WHEN bt.typname IN ('int2', 'int4', 'int8') THEN 'int'
            WHEN bt.typname IN ('numeric', 'float4', 'float8', 'money') THEN 'dec'
            WHEN bt.typname IN ('timestamp', 'timestamptz', 'date', 'time', 'timetz') THEN 'dtm'
            WHEN bt.typname = 'bool' THEN 'bit'
            ELSE bt.typname::text END AS TypeCat,
       CASE WHEN a.attidentity <> '' OR pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%' THEN 1
            ELSE 0 END AS IsIdentity
FROM pg_class c
JOIN pg_namespace n ON n.oid = c.relnamespace
JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
JOIN pg_type t ON t.oid = a.atttypid
JOIN pg_type bt ON bt.oid = CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE t.oid END
LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
WHERE n.nspname = 'public'
  AND c.relkind IN ('r', 'p', 'v');

-- The same rows, kept in a table. Every program reads the columns of the tables it writes
-- when it starts, and a start is a new server session: planning the catalogue's joins in a
-- session whose caches are cold costs several times what reading this table by its index does
-- (bench/RESULTS.md). The schema changes only when the schema is loaded, so the load writes
-- these rows as its last step (99_column_details.sql); the data rule column_details_kept
-- checks them against the catalogue.
CREATE TABLE tblColumnDetails AS SELECT * FROM vColDetailsFromCatalogue WITH NO DATA;
ALTER TABLE tblColumnDetails ADD PRIMARY KEY (RelID, colorder);
CREATE INDEX tblColumnDetails_TableName ON tblColumnDetails (TableName);

-- What the builders read: the kept columns with what tblColumnMetadata adds.
CREATE VIEW vColDetailsWithMetadata AS
SELECT d.TableName,
       coalesce(m.ColumnName::text, d.AttName) AS ColumnName,
       d.type,
       coalesce(m.TrimTo, d.TrimTo) AS TrimTo,
       d.xtype,
       d.Length,
       d.xprec,
       d.IsComputed,
       d.isnullable,
       d.colorder,
       d.HasDefault,
       coalesce(m.TypeCat, d.TypeCat) AS TypeCat,
       m.EmptyNotAllowed,
       m.ColErrDesc,
       m.TestUnique,
       m.UnhideTrigger,
       m.ColIDType,
       m.ColIDTableRef,
       m.ColIDColRef,
       m.IsNew,
       d.IsIdentity
FROM tblColumnDetails d
LEFT JOIN tblColumnMetadata m ON m.TableName = d.TableName AND m.ColumnName = d.AttName::citext
ORDER BY d.RelName, d.colorder;

-- The column names of the tables the programs write through the builders, as their design spells them.
INSERT INTO tblColumnMetadata (TableName, ColumnName)
SELECT spelled.TableName, regexp_split_to_table(btrim(spelled.Columns, E' \n'), E'\\s+')
FROM (VALUES
    ('tblItems', '
      ItemXID PhysicalItemXID ParentItemXID ItemTypeID Barcode OtherCode RecursionDepth
      IsHidden PartCount ItemRefStreamID ItemStatusStr OwnerEntityID ItemWeight'),
    ('tblItemsBase', '
      ItemBaseXID PhysicalItemXID ParentItemXID ItemTypeID Barcode OtherCode RecursionDepth
      IsHidden PartCount ItemRefStreamID ItemStatusStr OwnerEntityID ItemWeight'),
    ('tblItemAddlPackData', '
      ItemXID CartonRef PackerShedRef BatchXID BatchRevNum GradingLineBinID EmployeeID'),
    ('tblProduce', '
      ProduceXID OwnerEntityID IsHidden ProduceTypeID VarietyID GradeID ColourID BrandID
      ClassID ItemTypeID BatchXID ReceivalXID ProductTypeStr BlockLocationID BlockNum
      PickingRef RawTypeRef OwnerStr OwnedByEntityID BatchRef BatchPackDate PackCount
      DDPackCount MeasureID ProdWeight RecType CoreRefCodeID PackDateModeStr PackWeightModeStr
      PackerEntityID'),
    ('tblBatches', '
      BatchXID OwnerEntityID IsHidden BatchTypeStr BatchRef BatchRefStreamID PackerEntityID
      PackerLocationID ProduceTypeID VarietyID BlockLocationID BlockNum GrowerEntityID
      GrowerBillingLocationID ReconciliationXID IsExcludedRecon IsGLRec CommonMeasureID
      EnterInputItemTypeID RawBatchWeight EnterRejectItemTypeID RejectQty _BatchDocketList
      _BatchDocketWithDateList _TotalUnitCount BatchCalcTimeStamp RecType GradingLineProgramID
      BatchPackStatusStr BatchComments ShowCommentsToGrower BatchPackStartDate
      BatchPackEndDate'),
    ('tblBatchCalcs', '
      BatchXID CommonMeasureID DisplayInputItemTypeID DisplayRejectItemTypeID
      DisplayBulkItemTypeID DisplayOutputItemTypeID RawQtyIn RawPackTypeCountIn
      RawPackTypeListIn RawReceivedDateListIn CommonQtyIn DisplayQtyIn CommonQtyReject
      DisplayQtyReject CommonQtyBulk RawQtyBulk DisplayQtyBulk CommonQtyOutput RawQtyOut
      RawPackTypeCountOut RawPackTypeListOut DisplayQtyOutput RejectPercent CommonOutputRatio
      DisplayOutputRatio CommonQtyDiscrepancy DisplayQtyDiscrepancy RejectReconModeStr
      CommonQtyEstInput DisplayQtyEstInput'),
    ('tblBatchInputCharges', '
      BatchInputChargeXID BatchXID ScheduleID InputItemTypeID CalcOnQty UnitChargeEx
      UnitChargeGST ROUnitChargeEx ROUnitChargeGST'),
    ('tblTempSaleDetails', '
      BEUniqueID SessionID IsOversold ProduceXID IsNew ProduceTypeID VarietyID BrandID ClassID
      GradeID ItemTypeID ColourID BatchXID BlockLocationID CurrentLocationID BlockNum
      PickingRef BatchRef BatchPackDate AllocQty MeasureID ProductTypeStr TempSummaryXID
      OldAllocQty ReceivalXID RcvContainerItemTypeID'),
    ('tblLogTempJAZPack', '
      LogTempJAZPackXID BEUniqueID SessionID PackerShedRef BlockCode CartonSerial WorkerCode
      ItemXID IsNew ParentItemXID Ref1 SummaryXID MiscXID'),
    ('tblSales', '
      SaleXID OwnerEntityID SaleRef SaleRefStreamID PaymentModelStr SaleTypeStr
      TransportStatusStr ReportTypeStr FromEntityID FromBillingLocationID FromContactID
      PickupEntityID PickupLocationID ToEntityID ToBillingLocationID ToContactID
      DeliverEntityID DeliverLocationID SentDate ETA PayMethodStr RejectTypeStr
      ContainedProduceList ContainedProduceNumList WeightEntryOutstanding'),
    ('tblCarrierTrips', '
      CarrierTripXID OwnerEntityID CostCarrierID _CarrierEntityID _CarrierBillingLocationID
      ToLocationAreaID FromLocationAreaID CTStatusStr CTConNoteNum InsuranceRef Comments
      DriverName DriverContact TripRef TripRefStreamID FreightChargeUnitCount
      ChargeCostCarrierID AddlCostGSTCategoryID AddCostFuelPercent IsHidden'),
    ('tblCarrierTripsProcesses', '
      CarrierTripXID ProcessTypeStr ProcessXID'),
    ('tblPackTrack', '
      PackTrackXID OwnerEntityID PackTrackTypeStr DehireRefStreamID TransPartyStr ItemTypeID
      PacksTallyIn PacksTallyOut MovementAtLocationID MovedFromEntityID MovedFromLocationID
      MovedFromLocationAddressID MovedToEntityID MovedToLocationID MovedToLocationAddressID
      AssocProcessXID AssocProcessTypeStr AssocProcessDateTime AssocProcessRef _ReconPeriodID')
) AS spelled (TableName, Columns);

-- Truth flags (smallint 0/1) take the "bit" category.
UPDATE tblColumnMetadata SET TypeCat = 'bit'
WHERE (TableName, ColumnName) IN (
    ('tblItems', 'IsHidden'),
    ('tblItemsBase', 'IsHidden'),
    ('tblProduce', 'IsHidden'),
    ('tblBatches', 'IsHidden'),
    ('tblBatches', 'IsExcludedRecon'),
    ('tblBatches', 'IsGLRec'),
    ('tblBatches', 'ShowCommentsToGrower'),
    ('tblTempSaleDetails', 'IsOversold'),
    ('tblTempSaleDetails', 'IsNew'),
    ('tblLogTempJAZPack', 'IsNew'),
    ('tblSales', 'WeightEntryOutstanding'),
    ('tblCarrierTrips', 'IsHidden'));
