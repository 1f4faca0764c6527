-- The search frame's conditions of the member list and the visit list.
INSERT INTO T_SEARCHCONDITION (F_AUTOID, F_TABLE, F_FIELDNAME, F_SHOWCAPTION, F_TYPE, F_ORDERINDEX) VALUES
  (6901, 'T_CLIENT', 'F_ID', '卡号', 'STRING', 1),
  (6902, 'T_CLIENT', 'F_NAME', '姓名', 'STRING', 2),
  (6903, 'T_CLIENT', 'F_MOVETEL', '手机', 'STRING', 3),
  (6904, 'T_CLIENT', 'F_CARDTYPENAME', '卡类型', 'STRING', 4),
  (6905, 'T_CLIENT', 'F_STATE', '状态', 'STRING', 5),
  (6906, 'T_CLIENT', 'F_SHOPID', '店号', 'STRING', 6),
  (6907, 'T_CLIENT', 'F_DATE', '加入日期', 'DATE', 7),
  (6908, 'T_CLIENT', 'F_REMARK', '备注', 'STRING', 8),
  (6911, 'V_CLIENTVISIT', 'F_DATE', '日期', 'DATE', 1),
  (6912, 'V_CLIENTVISIT', 'F_CLIENTID', '卡号', 'STRING', 2),
  (6913, 'V_CLIENTVISIT', 'F_CLIENTNAME', '姓名', 'STRING', 3),
  (6914, 'V_CLIENTVISIT', 'F_CONTENT', '联系内容', 'STRING', 4),
  (6915, 'V_CLIENTVISIT', 'F_WORKERNAME', '职员', 'STRING', 5),
  (6916, 'V_CLIENTVISIT', 'F_USERNAME', '操作员', 'STRING', 6),
  (6917, 'V_CLIENTVISIT', 'F_NEXTCONTECTDATE', '下次联系日期', 'DATE', 7);
