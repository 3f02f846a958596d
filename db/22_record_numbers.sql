-- A number that a stream hands out names one record of its kind, whatever terminals write at
-- once: the server refuses a second record under a number that another holds (SQLSTATE 23505),
-- also when the two writers' transactions overlap and neither saw the other's row when it
-- looked. The writers take that refusal as "the number is in use" (see foundation/db's keyed
-- writes).
--
-- Each index covers the records that db/checks.sql's number_names_one_record counts: numbers
-- are unique within their stream only (a consignment's, below, in every stream), raw bins carry the growers' own numbers and cartons
-- their serials (neither is a pallet or a packed bin), and the free-entry stream hands out
-- nothing (its codes are typed, or stand for no number at all, like the trip "-" of a carrier
-- without a trip stream). Text compares without regard to case, as the columns do.

CREATE UNIQUE INDEX ux_Items_Number ON tblItems (ItemRefStreamID, OtherCode, ItemStatusStr)
    WHERE ItemStatusStr IN ('PCP', 'PCB') AND ItemRefStreamID <> 10 AND btrim(coalesce(OtherCode, '')) <> '';

CREATE UNIQUE INDEX ux_Receivals_Number ON tblReceivals (ReceivalNumStreamID, ReceivalNum)
    WHERE ReceivalNumStreamID <> 10 AND btrim(coalesce(ReceivalNum, '')) <> '';

CREATE UNIQUE INDEX ux_Batches_Number ON tblBatches (BatchRefStreamID, BatchRef)
    WHERE BatchRefStreamID <> 10 AND btrim(coalesce(BatchRef, '')) <> '';

-- A consignment's number is the one the operator types or takes from the screen, and it names
-- one consignment whatever its stream: the new-consignment screen refuses a number that any
-- consignment holds, typed into the free-entry stream or not. The index holds that also for
-- two screens that write one number at once. (Transfers, trips, batches, receivals and items
-- are numbered by their streams or their labels, and keep the rule of their stream.)
CREATE UNIQUE INDEX ux_Sales_Number ON tblSales (SaleRef) WHERE btrim(coalesce(SaleRef, '')) <> '';

CREATE UNIQUE INDEX ux_StockTransfer_Number ON tblStockTransfer (TransferRefStreamID, TransferRef)
    WHERE TransferRefStreamID <> 10 AND btrim(coalesce(TransferRef, '')) <> '';

CREATE UNIQUE INDEX ux_CarrierTrips_Number ON tblCarrierTrips (TripRefStreamID, TripRef)
    WHERE TripRefStreamID <> 10 AND btrim(coalesce(TripRef, '')) <> '';
