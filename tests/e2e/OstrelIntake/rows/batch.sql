-- The batch scenarios start from the demo's batches (db/demo/04_batches.sql) with pack start
-- dates fixed, so that the lists read the same on any day; BT03003 still ends today, so the
-- unfinalise list shows it.
UPDATE tblBatches SET BatchPackStartDate = '2026-03-05' WHERE BatchXID = 3002;
UPDATE tblBatches SET BatchPackStartDate = '2026-11-24' WHERE BatchXID = 3001;
UPDATE tblBatches SET BatchPackStartDate = '2026-07-09', BatchPackEndDate = current_date WHERE BatchXID = 3003;
