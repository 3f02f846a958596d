-- The load's last step: the columns of every table and view, as the catalogue now has them,
-- for the statement builders (tblColumnDetails, 30_column_metadata.sql). Loading the schema is
-- the one way it changes; a change made another way needs this step again, and the data rule
-- column_details_kept names the relations it left behind.
DELETE FROM tblColumnDetails;
INSERT INTO tblColumnDetails SELECT * FROM vColDetailsFromCatalogue;
