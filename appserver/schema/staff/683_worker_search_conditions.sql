-- The search frame's conditions of the staff list.
INSERT INTO T_SEARCHCONDITION (F_AUTOID, F_TABLE, F_FIELDNAME, F_SHOWCAPTION, F_TYPE, F_ORDERINDEX) VALUES
  (6831, 'T_WORKER', 'F_ID', '工号', 'STRING', 1),
  (6832, 'T_WORKER', 'F_NAME', '姓名', 'STRING', 2),
  (6833, 'T_WORKER', 'F_SEX', '性别', 'STRING', 3),
  (6834, 'T_WORKER', 'F_TELEPHONE', '联系电话', 'STRING', 4),
  (6835, 'T_WORKER', 'F_HEADSHIPNAME', '职务', 'STRING', 5),
  (6836, 'T_WORKER', 'F_STATE', '状态', 'STRING', 6),
  (6837, 'T_WORKER', 'F_SHOPID', '店号', 'STRING', 7),
  (6838, 'T_WORKER', 'F_JOINDATE', '加盟日期', 'DATE', 8),
  (6839, 'T_WORKER', 'F_CARDID', '卡号', 'STRING', 9);
