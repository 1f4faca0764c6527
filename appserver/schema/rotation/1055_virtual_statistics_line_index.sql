-- The mixed job-title rows by the line technician whose clock they follow,
-- then the shop: the settling of the technicians' turns reads them so on
-- every save, and the line reads and the clock report by the line alone.
CREATE INDEX IF NOT EXISTS IX_VIRTUALSTATISTICS_LINE ON T_VIRTUALSTATISTICS (F_CONSUMEWORKERID, F_SHOPID);
