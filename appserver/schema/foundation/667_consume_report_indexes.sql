-- Lines by the technician row a satisfaction item names, for the staff
-- performance journal's satisfaction columns.
CREATE INDEX IF NOT EXISTS IX_CONSUME_SATISFY ON T_CONSUME (F_SATISFYCOMSUMEWORKERID);
-- Lines by their entry time, for the goods sales of the lines entered in a
-- period.
CREATE INDEX IF NOT EXISTS IX_CONSUME_ENTER ON T_CONSUME (F_ENTERDATETIME);
