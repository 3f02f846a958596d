-- Line labels need codes of fixed width: grade code "100" (three characters) for apples.
-- With the demo's codes the labels read J + GA/FU (variety) + Q (brand) + 1 (class) + 100
-- (grade) + C18 (pack) + the batch reference: JGAQ1100C18BT00001 is Gala of batch BT00001.
INSERT INTO tblGrades (GradeID, ProduceTypeID, GradeRef, GradeBarcode, GradeSortLevel) VALUES
    (1504, 101, 'COUNT 100', '100', 3);
