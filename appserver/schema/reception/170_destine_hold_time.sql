-- The time a reservation holds its technicians and room until; the queue's
-- reserved state (6) lasts from its start (less the preset minutes) to it.
-- Rows without it hold until the start plus the shop's delay minutes.
ALTER TABLE T_DESTINE ADD COLUMN F_ENDDATETIME TIMESTAMP;
