-- Demo data: a small apple and pear pack-house, Quillon Ridge Packhouse, with four growers.
-- Identifier ranges follow the data conventions: 1 is the place-holder row ("none yet"),
-- identifiers up to 99999 are system rows, the pack-house's own records start at 100000.
-- Sign-in is on (db/demo/20_users.sql): the demo user signs in with a password.

-- ---------------------------------------------------------------------------------------
-- This database, its settings and the user

INSERT INTO tblSharedGlobal (SharedGlobalID, DatabaseID, JAZSignIn, DefJazUser,
        JAZ_HScaleLabel, JAZ_HScaleOther, JAZ_VScale, JAZ_HOffset, JAZ_VOffset,
        JAZ_CapitaliseAll, JAZ_RestrictToTermWidth, JAZ_RestrictToAbsWidth,
        JAZ_SetFontName, JAZ_SetFontSize, JAZ_ClearWidgetCollectionMode)
VALUES (1, 1, 0, 'demo', 1, 1, 1, 0, 0, 0, 1, 0, '', 10, 'S');

INSERT INTO tblUsers (UserID, UserName, Password) VALUES (1, 'demo', NULL);

-- ---------------------------------------------------------------------------------------
-- Entities: the owner (the pack-house business) and its growers

INSERT INTO tblEntities (EntityID, OwnerEntityID, IsHidden, EntityTypeID, EntityRef, EntityListName, EntityAnonRef) VALUES
    (1,      1,      0, NULL, '(none)',  '(none)',                   NULL),
    (100001, 100001, 0, NULL, 'QUILLON', 'Quillon Ridge Packhouse',  NULL),
    (100011, 100001, 0, NULL, 'TAMSIN',  'Tamsin Orchards',          '011'),
    (100012, 100001, 0, NULL, 'VELLORY', 'Vellory Farms',            '012'),
    (100013, 100001, 0, NULL, 'ORRIN',   'Orrin Creek Growers',      '013'),
    (100014, 100001, 0, NULL, 'HADLEI',  'Hadleigh Row Orchard',     '014');

INSERT INTO tblResolvedSecurity (TrustsRecipientID, EntityID, TrustLevelMask) VALUES (1, 100001, 255);
INSERT INTO tblOwnerEntityDatabases (EntityID, DatabaseID) VALUES (100001, 1);

-- ---------------------------------------------------------------------------------------
-- Locations. Types: 102 site, 103 billing, 105 delivery, 106 pickup.

INSERT INTO tblLocationAddress (LocationAddressID, LocationAddressDesc, Locality, Region) VALUES
    (1,      '(none)',                NULL,             NULL),
    (100201, 'Quillon Ridge Packhouse', 'Quillon Ridge', 'Northvale'),
    (100211, 'Tamsin Orchards',       'Tamsin Flat',    'Northvale'),
    (100212, 'Vellory Farms',         'Vellory',        'Northvale'),
    (100213, 'Orrin Creek',           'Orrin Creek',    'Eastbrook'),
    (100214, 'Hadleigh Row',          'Hadleigh',       'Eastbrook');

INSERT INTO tblLocations (LocationID, EntityID, IsHidden, LocationTypeID, LocationAddressID, LocationAreaID, LocationDesc, ShipToOtherEntity) VALUES
    (1,      1,      0, 102, 1,      1, '(none)',            0),
    (100101, 100001, 0, 102, 100201, 1, 'Packhouse floor',   0),
    (100102, 100001, 0, 102, 100201, 1, 'Coolroom 1',        0),
    (100103, 100001, 0, 103, 100201, 1, 'Quillon office',    0),
    (100104, 100001, 0, 105, 100201, 1, 'Quillon dock',      0),
    (100111, 100011, 0, 103, 100211, 1, 'Tamsin office',     0),
    (100112, 100011, 0, 106, 100211, 1, 'Tamsin shed',       0),
    (100121, 100012, 0, 103, 100212, 1, 'Vellory office',    0),
    (100122, 100012, 0, 106, 100212, 1, 'Vellory shed',      0),
    (100131, 100013, 0, 103, 100213, 2, 'Orrin office',      0),
    (100132, 100013, 0, 106, 100213, 2, 'Orrin yard',        0),
    (100141, 100014, 0, 103, 100214, 2, 'Hadleigh office',   0),
    (100142, 100014, 0, 106, 100214, 2, 'Hadleigh gate',     0);

INSERT INTO tblCoolroomBays (BayID, CoolroomLocationID, _FullBayRef, _BarcodeBayRef) VALUES
    (100301, 100102, 'CR1 Bay A1', 'A1'),
    (100302, 100102, 'CR1 Bay A2', 'A2');

INSERT INTO tblEmployees (EmployeeID, EmployeeInternalRef) VALUES (1, '(none)');

-- ---------------------------------------------------------------------------------------
-- Produce and item types

INSERT INTO tblItemTypes (ItemTypeID, ItemTypeRef, ItemTypeBarcode) VALUES
    (10,     'RAW BIN',      'RB'),
    (100100, 'PALLET',       'PL'),
    (100110, 'BULK BIN',     'BB'),
    (100120, 'CARTON 18KG',  'C18'),
    (100121, 'TRAY 10KG',    'T10');

INSERT INTO tblProduceTypes (ProduceTypeID, ProduceTypeRef, ProduceSortLevel,
        DisplayInputItemTypeID, DisplayRejectItemTypeID, DisplayBulkItemTypeID, DisplayOutputItemTypeID) VALUES
    (101, 'APPLES', 1, 10, 10, 100110, 100120),
    (102, 'PEARS',  2, 10, 10, 100110, 100120);

INSERT INTO tblVarieties (VarietyID, ProduceTypeID, VarietyRef, VarietyBarcode, VarietySortLevel) VALUES
    (1101, 101, 'GALA',    'GA', 1),
    (1102, 101, 'FUJI',    'FU', 2),
    (1201, 102, 'PACKHAM', 'PK', 1);

INSERT INTO tblBrands (BrandID, ProduceTypeID, BrandRef, BrandBarcode, BrandSortLevel) VALUES
    (1301, 101, 'QUILLON', 'Q', 1),
    (1302, 102, 'QUILLON', 'Q', 1);

INSERT INTO tblClasses (ClassID, ProduceTypeID, ClassRef, ClassBarcode) VALUES
    (1401, 101, 'CLASS 1', '1'),
    (1402, 102, 'CLASS 1', '1');

INSERT INTO tblGrades (GradeID, ProduceTypeID, GradeRef, GradeBarcode, GradeSortLevel) VALUES
    (1501, 101, 'EXTRA LARGE', 'XL', 1),
    (1502, 101, 'LARGE',       'L',  2),
    (1503, 102, 'LARGE',       'L',  1);

-- A pallet holds 60 cartons or 80 trays.
INSERT INTO tblContainerRelationships (ContainerItemTypeID, ContainsItemTypeID, MaxNumContained) VALUES
    (100100, 100120, 60),
    (100100, 100121, 80);

-- Nominal kilograms in a full bin.
INSERT INTO tblContainerEstWeight (ItemTypeID, ProduceTypeID, NominalUnitsContained) VALUES
    (10,     101, 380),
    (10,     102, 400),
    (100110, 101, 380),
    (100110, 102, 400);

-- Line numbers (category 1) and block codes (category 2) of the owner.
INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID, ProduceTypeID, VarietyID,
        ItemTypeID, ContainerItemTypeID, BrandID, ClassID, GradeID, ColourID) VALUES
    (100401, '01', 1, 100001, 101, 1101, 100120, 100100, 1301, 1401, 1501, 1),
    (100402, '02', 1, 100001, 101, 1101, 100121, 100100, 1301, 1401, 1502, 1),
    (100403, '03', 1, 100001, 101, 1102, 100120, 100100, 1301, 1401, 1501, 1),
    (100404, '04', 1, 100001, 102, 1201, 100120, 100100, 1302, 1402, 1503, 1),
    (100411, 'B1', 2, 100001, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (100412, 'B2', 2, 100001, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

-- ---------------------------------------------------------------------------------------
-- Number streams. Stream 10 is the free-entry stream, never generated.

INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, SuffixText, DigitCount,
        StartNumber, EndNumber, RangeStart, RangeEnd, StrictIncrease, _NextNum, NSUseTypeStr, OwnerEntityID, EntityID) VALUES
    (10,  'Free entry',      '',    '', 0, 0, 9999,   0, 9999,   0, 0, 'FRE', 100001, 100001),
    (101, 'Pallets',         'P',   '', 6, 1, 999999, 1, 999999, 1, 1, 'CON', 100001, 100001),
    (102, 'Packed bins',     'B',   '', 6, 1, 999999, 1, 999999, 1, 1, 'ITM', 100001, 100001),
    (103, 'Raw bins',        'R',   '', 6, 1, 999999, 1, 999999, 1, 1, 'RBN', 100001, 100001),
    (104, 'Receivals',       'RCV', '', 5, 1, 99999,  1, 99999,  1, 1, 'RCV', 100001, 100001),
    (105, 'Batches',         'BT',  '', 5, 1, 99999,  1, 99999,  1, 1, 'BAT', 100001, 100001),
    (106, 'Consignments',    'C',   '', 5, 1, 99999,  1, 99999,  1, 1, 'SAL', 100001, 100001);

INSERT INTO tblNumberStreamItemTypes (NumberStreamID, ItemTypeID) VALUES (102, 100110);

-- ---------------------------------------------------------------------------------------
-- Owner defaults

INSERT INTO tblOwnerEntityDefaults (OwnerEntityID, JAZPalletNSID, JAZPalletItemTypeID, JAZFloorLocationID,
        DefRemotePackerShedTag, JAZBarcodeFormatStr, DefRemoteUseEmployeeStr,
        JAZ_LogAllSQL, JAZ_LogScans, JAZ_LogNumberStreams, JAZ_LogGeneral,
        DefPackPartBinWeightMode, DefReceivalTransTypeStrRaw, AutoFinaliseRcvOnBatchFinalise,
        DefRejectReconModeStr, DefJAZProductRefCodeCatID, DefJAZBlockRefCodeCatID,
        DefJAZNoBatchBehaviourStr, DefPackDateModeStr, CoreRefCodeCatID,
        DefPkCarrierEntityID, DefBuyerEntityID)
VALUES (100001, 101, 100100, 100101,
        '', 'AUT', 'N',
        0, 0, 0, 0,
        'W', 'PRC', 1,
        'R', 1, 2,
        'Y', 'B', 1,
        0, 0);

INSERT INTO tblOwnerEntityDefaultsPk (OwnerEntityID, DefPackerLocationID, DefPackoutItemTypeID, DefBinPackItemTypeID)
VALUES (100001, 100101, 100100, 100110);

INSERT INTO tblOwnerEntitySysDefaults (OwnerEntityID, DefConsNS, DefContainerNS, DefBinPackedNS, DefRecvLotNS,
        DefBinRcvNS, DefProcLotNS, PackerRegEntityID, SalesManagerRegEntityID)
VALUES (100001, 106, 101, 102, 104, 103, 105, 100001, 100001);

-- ---------------------------------------------------------------------------------------
-- Place-holder rows that new records point at until they have the real thing

INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID,
        PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID,
        GrowerBillingLocationID, BatchPackStatusStr)
VALUES (1, 100001, 1, 'BAT', '(none)', 10, 1, 1, 101, 1101, 1, 1, 1, 'F');

-- ---------------------------------------------------------------------------------------
-- Keep every identifier counter past the identifiers already on file.

SELECT CatchUpAutoIDs();

-- The batches above start with the calculation row that the programs write beside a new batch.
SELECT CatchUpBatchCalcs();
