-- The search frame's conditions of the recharge journal and the takings
-- journal.
INSERT INTO T_SEARCHCONDITION (F_AUTOID, F_TABLE, F_FIELDNAME, F_SHOWCAPTION, F_TYPE, F_ORDERINDEX) VALUES
  (80101, 'V_Supplement', 'F_CLIENTID', '会员卡号', 'STRING', 1),
  (80102, 'V_Supplement', 'F_NAME', '会员姓名', 'STRING', 2),
  (80103, 'V_Supplement', 'F_ID', '编号', 'STRING', 3),
  (80104, 'V_Supplement', 'F_CARDTYPENAME', '卡类型', 'STRING', 4),
  (80105, 'V_Supplement', 'F_TYPE', '支付方式', 'STRING', 5),
  (80106, 'V_Supplement', 'F_SUPPLEMENTTYPE', '充值类型', 'STRING', 6),
  (80107, 'V_Supplement', 'F_USERID', '操作员', 'STRING', 7),
  (80121, 'T_CHECKOUT', 'F_ID', '结账单号', 'STRING', 1),
  (80122, 'T_CHECKOUT', 'F_CLIENTID', '卡号', 'STRING', 2),
  (80123, 'T_CHECKOUT', 'F_ROOMID', '房间', 'STRING', 3),
  (80124, 'T_CHECKOUT', 'F_HANDBRANDID', '手牌', 'STRING', 4),
  (80125, 'T_CHECKOUT', 'F_TYPE', '结账类型', 'STRING', 5),
  (80126, 'T_CHECKOUT', 'F_USERID', '操作员', 'STRING', 6),
  (80127, 'T_CHECKOUT', 'F_HANDWORKID', '手工单号', 'STRING', 7);
