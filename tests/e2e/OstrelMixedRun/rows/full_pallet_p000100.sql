-- P000100 holds 60 cartons that the line-label packer counted (a line without carton items):
-- a full pallet of its type.
INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID,
        ItemTypeID, BatchXID, ProductTypeStr, BlockLocationID, PackCount, ProdWeight, MeasureID, PackWeightModeStr)
VALUES (154901, 100001, 101, 1101, 1501, 1, 1301, 1401, 100120, 100501, 'PMU', 1, 60, 0, 100, 'E');
INSERT INTO tblSummary (SummaryXID, Qty) VALUES (154902, 60);
INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (154902, 154901);
INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (154902, 150201);
INSERT INTO tblSummLocation (SummaryXID, LocationID) VALUES (154902, 100101);
