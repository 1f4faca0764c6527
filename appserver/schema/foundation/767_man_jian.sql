-- Spend-and-save offers of a shop: an amount off one item and a set of
-- subcategories (by name) within a period.
CREATE TABLE IF NOT EXISTS T_MANJIAN (
  F_ID VARCHAR(20) NOT NULL,
  F_NAME VARCHAR(30),
  F_STARTTIME TIMESTAMP,
  F_ENDTIME TIMESTAMP,
  F_ManJianMoney NUMERIC(18,4),
  F_ManJianGoodsId VARCHAR(30),
  F_GoodsTypeIds VARCHAR(250),
  F_AVAILABLE INTEGER DEFAULT 1,
  F_SHOPID VARCHAR(10),
  F_REMARK VARCHAR(250),
  PRIMARY KEY (F_ID)
);
