// The keys of the local settings files that TAppInfo reads and writes, one
// row per key: property, kind, file, section, key, default, accepted range,
// accepted texts, access.
//   kind     Text; Integer; FlagIsOne (true exactly when the value is 1);
//            FlagNonZero (true when the value is a non-zero integer). Flags
//            are written as 1 or 0.
//   default  UTF-8 text; integers in decimal, flags "1" or "0". A missing
//            key, or an integer key whose value is not an integer, reads as
//            the default.
//   range    Between(lo, hi): an integer outside it reads as the default.
//   texts    "a|b|c": any other text (letter case counts) reads as the
//            default.
//   access   R: getter only; RW: getter and setter.
// Section and key names match regardless of letter case ("CallWoMan" is
// also the key "CallWoman").
#pragma once

// clang-format off
#define WEXO_APP_INFO_KEYS(X) \
  /* "System.ini" */ \
  X(AutoAwoke, FlagIsOne, System, "AutoUpdate", "AutoAwoke", "1", AnyValue, nullptr, R) \
  X(IsAutoOpenConsumeState, FlagIsOne, System, "AutoUpdate", "IsAutoOpenConsumeState", "0", AnyValue, nullptr, R) \
  X(ComputerID, Text, System, "Computer", "ID", "", AnyValue, nullptr, R) \
  X(AutoFullBackUpLastTime, Text, System, "DataBase", "AutoBackUpLastTime", "1900-01-01 00:00:00", AnyValue, nullptr, RW) \
  X(AutoDiffBackUpTimePoint, Text, System, "DataBase", "AutoBackUpTimePoint", "9,11,13,15,17,19,21,22,0,2", AnyValue, nullptr, RW) \
  X(AutoDiffBackUpLastTime, Text, System, "DataBase", "AutoDiffBackUpLastTime", "1900-01-01 00:00:00", AnyValue, nullptr, RW) \
  X(DataBaseConnectionType, Text, System, "DataBase", "ConnectionType", "fb", AnyValue, nullptr, R) \
  X(ConnPool, FlagIsOne, System, "DataBase", "ConnPool", "0", AnyValue, nullptr, R) \
  X(HTTPModulePoolSize, Integer, System, "DataBase", "HTTPModulePoolSize", "50", Between(1, 200), nullptr, R) \
  X(LifeCycle, Text, System, "DataBase", "LifeCycle", "Session", AnyValue, "Invocation|Server|Session", R) \
  X(PoolSize, Integer, System, "DataBase", "PoolSize", "10", Between(1, 200), nullptr, R) \
  X(RebuidDataBaseIndexLastTime, Text, System, "DataBase", "RebuidDataBaseIndexLastTime", "1900-01-01 00:00:00", AnyValue, nullptr, RW) \
  X(RestPoolSize, Integer, System, "DataBase", "RestPoolSize", "2", Between(1, 200), nullptr, R) \
  X(TCPModulePoolSize, Integer, System, "DataBase", "TCPModulePoolSize", "30", Between(1, 200), nullptr, R) \
  X(DefaultDeportID, Text, System, "DefaultDepotID", "DepotID", "001", AnyValue, nullptr, R) \
  X(UseFingerDev, Integer, System, "FingerPrints", "Device", "0", AnyValue, nullptr, R) \
  X(UpdateWhen, FlagNonZero, System, "FingerPrints", "UpdateWhen", "0", AnyValue, nullptr, R) \
  X(AutoUpLoadTime, Text, System, "HQ", "AutoUpLoadTime", "", AnyValue, nullptr, R) \
  X(KeXianBaud, Integer, System, "KeXian", "Baud", "2400", AnyValue, nullptr, RW) \
  X(KeXianCom, Integer, System, "KeXian", "Com", "0", AnyValue, nullptr, RW) \
  X(IsShowKeXian, FlagIsOne, System, "KeXian", "IsShow", "0", AnyValue, nullptr, RW) \
  X(LastLoginDateTime, Text, System, "LOGINTIME", "LastLoginDateTime", "", AnyValue, nullptr, RW) \
  X(IsUseCallBack, FlagNonZero, System, "MiddleWare", "IsUseCallBack", "0", AnyValue, nullptr, R) \
  X(WorkstationName, Text, System, "Option", "WorkstationName", "", AnyValue, nullptr, R) \
  X(PDAIWPort, Integer, System, "PDAIW", "Port", "4007", AnyValue, nullptr, R) \
  X(CheckOutPrinter, Text, System, "Printer", "CheckOut", "", AnyValue, nullptr, R) \
  X(IsGoodsType1Sum, Integer, System, "Printer", "IsGoodsType1Sum", "0", AnyValue, nullptr, R) \
  X(PointPrinter, Text, System, "Printer", "Point", "", AnyValue, nullptr, R) \
  X(SupplementPrinter, Text, System, "Printer", "Supplement", "", AnyValue, nullptr, R) \
  X(ViewCardPrinter, Text, System, "Printer", "ViewCard", "", AnyValue, nullptr, R) \
  X(WorkerInputConsumePrinter, Text, System, "Printer", "WorkerInputConsume", "", AnyValue, nullptr, R) \
  X(WelComeBySmart, Text, System, "SMART", "WelComeBySmart", "", AnyValue, nullptr, RW) \
  X(AutoWorkerQueueLastTime, Text, System, "WorkerQueue", "AutoWorkerQueueLastTime", "", AnyValue, nullptr, RW) \
  /* the key of the string cipher of stored values (SettingsKey()) */ \
  X(CipherKey, Text, System, "Cipher", "SettingsKey", "quirm", AnyValue, nullptr, R) \
  /* time-outs of the program's web-service requests (seconds; below 1: the default) */ \
  X(HttpConnectSeconds, Integer, System, "Http", "ConnectSeconds", "10", AnyValue, nullptr, R) \
  X(HttpReadSeconds, Integer, System, "Http", "ReadSeconds", "30", AnyValue, nullptr, R) \
  /* the HouMi order service: its address and the key its order codes are signed with */ \
  X(HouMiBaseURI, Text, System, "HouMi", "BaseURI", "", AnyValue, nullptr, R) \
  X(HouMiSignKey, Text, System, "HouMi", "SignKey", "3f9c1a7e5b2d", AnyValue, nullptr, R) \
  /* the key the cloud recharge requests are signed with (the cloud service holds the same) */ \
  X(SupplementSignKey, Text, System, "Quorna", "SupplementSignKey", "q7z", AnyValue, nullptr, R) \
  /* "SMSSetup.ini" [SMS] */ \
  X(BadOfEvaluateMoveTel, Text, SMSSetup, "SMS", "BadOfEvaluateMoveTel", "", AnyValue, nullptr, RW) \
  X(BadOfEvaluateMsg, Text, SMSSetup, "SMS", "BadOfEvaluateMsg", "[时间]结账单号为[结账单号]的[工号消费项目]被客人评为[差评]", AnyValue, nullptr, RW) \
  X(BirthDayDays, Integer, SMSSetup, "SMS", "BirthDayDays", "0", AnyValue, nullptr, RW) \
  X(BirthdayMsg, Text, SMSSetup, "SMS", "BirthdayMsg", "生日快乐!", AnyValue, nullptr, RW) \
  X(BirthDaySendDate, Text, SMSSetup, "SMS", "BirthDaySendDate", "", AnyValue, nullptr, RW) \
  X(BirthDaySendTime, Text, SMSSetup, "SMS", "BirthDaySendTime", "", AnyValue, nullptr, RW) \
  X(CallMan, Text, SMSSetup, "SMS", "CallMan", "先生", AnyValue, nullptr, RW) \
  X(CallWoman, Text, SMSSetup, "SMS", "CallWoMan", "女士", AnyValue, nullptr, RW) \
  X(ChekcOutMsg, Text, SMSSetup, "SMS", "CheckOutMsg", "尊敬的会员,您[卡号]的卡于[时间]在本店消费[金额]元,余额还有[余额]元,本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(ClientAddDayMsg, Text, SMSSetup, "SMS", "ClientAddDayMsg", "尊敬的[姓名]您好! 欢迎您的加入!您的卡号为[卡号]", AnyValue, nullptr, RW) \
  X(ClientDestineSucceedMsg, Text, SMSSetup, "SMS", "ClientDestineSucceedMsg", "尊敬的[姓名]您好，您的预约[时间]已成功，感谢您的支持!", AnyValue, nullptr, RW) \
  X(ClientMatureDays, Integer, SMSSetup, "SMS", "ClientMatureDays", "0", AnyValue, nullptr, RW) \
  X(ClientMatureMsg, Text, SMSSetup, "SMS", "ClientMatureMsg", "尊敬的会员,您[卡号]的将于[时间]到期,本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(LastClientMatureSendDate, Text, SMSSetup, "SMS", "ClientMatureSendDate", "", AnyValue, nullptr, RW) \
  X(ClientMatureTime, Text, SMSSetup, "SMS", "ClientMatureSendTime", "", AnyValue, nullptr, RW) \
  X(ClientMinute, Text, SMSSetup, "SMS", "ClientMinute", "0", AnyValue, nullptr, RW) \
  X(ClientNotComeDestineMsg, Text, SMSSetup, "SMS", "ClientNotComeDestineMsg", "尊敬的[姓名]您好，您[预约时间]的预约将为您保留到[保留时间]，本店欢迎您的光临!", AnyValue, nullptr, RW) \
  X(CreditMsg, Text, SMSSetup, "SMS", "CreditMsg", "尊敬的会员,您[卡号]的卡于[时间]在本店挂账[金额]元,挂账总金额[总金额]。本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(CreditReturnMsg, Text, SMSSetup, "SMS", "CreditReturnMsg", "尊敬的会员,您[卡号]的卡于[时间]在本店挂账还款[金额]元当前可消费金额为[余额],本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(DeleteCheckout, Text, SMSSetup, "SMS", "DeleteCheckoutMsg", "尊敬的[姓名]，您的卡[[卡号]]在本店[[店名]]消费了[金额]的结帐单[[结账单号]]，已[操作方式]，新余额为[余额]，时间[时间], 操作员[操作员]", AnyValue, nullptr, RW) \
  X(FormatClientCardByMsg, Integer, SMSSetup, "SMS", "FormatClientCardByMsg", "4", AnyValue, nullptr, RW) \
  X(FormatDateTimeByMsg, Text, SMSSetup, "SMS", "FormatDateTimeByMsg", "MM月DD日hh:nn", AnyValue, nullptr, RW) \
  X(GiveTicketMsg, Text, SMSSetup, "SMS", "GiveTicketMsg", "您好！为了感谢您的支持，本店将送您价值为[金额]的消费券！有效期[开始时间]--[结束时间]", AnyValue, nullptr, RW) \
  X(HandleIdeaMsg, Text, SMSSetup, "SMS", "HandleIdeaMsg", "卡号：[卡号]姓名：[姓名]电话：[电话]手机：[手机] 在[时间]有投诉信息[投诉内容]！请及时处理。", AnyValue, nullptr, RW) \
  X(HandleIdeaTel, Text, SMSSetup, "SMS", "HandleIdeaTel", "", AnyValue, nullptr, RW) \
  X(HandOverBossMoveTel, Text, SMSSetup, "SMS", "HandOverBossMovele", "", AnyValue, nullptr, RW) \
  X(HandOverMsg, Text, SMSSetup, "SMS", "HandOverMsg", "交班提示: 收银员[收银员], 实收现金[实收现金], 账单数[账单数]，收入项目: 服务[服务], 产品[产品], 卡销售[卡销售], 合计[合计]", AnyValue, nullptr, RW) \
  X(HandOverSendDate, Text, SMSSetup, "SMS", "HandOverSendDate", "", AnyValue, nullptr, RW) \
  X(HandOverSendTime, Text, SMSSetup, "SMS", "HandOverSendTime", "", AnyValue, nullptr, RW) \
  X(IsBadOfEvaluateSend, FlagIsOne, SMSSetup, "SMS", "IsBadOfEvaluateSend", "0", AnyValue, nullptr, RW) \
  X(IsCanCostMoneySend, FlagIsOne, SMSSetup, "SMS", "IsCanCostMoneySend", "0", AnyValue, nullptr, RW) \
  X(IsCanSupplementSend, FlagIsOne, SMSSetup, "SMS", "IsCanSupplementSend", "0", AnyValue, nullptr, RW) \
  X(IsClientAddDaySend, FlagIsOne, SMSSetup, "SMS", "IsClientAddDaySend", "0", AnyValue, nullptr, RW) \
  X(IsClientDestineSucceed, FlagIsOne, SMSSetup, "SMS", "IsClientDestineSucceed", "0", AnyValue, nullptr, RW) \
  X(IsClientNotComeDestine, FlagIsOne, SMSSetup, "SMS", "IsClientNotComeDestine", "0", AnyValue, nullptr, RW) \
  X(IsCreditAutoSend, FlagIsOne, SMSSetup, "SMS", "IsCreditAutoSend", "0", AnyValue, nullptr, RW) \
  X(IsCreditReturnAutoSend, FlagIsOne, SMSSetup, "SMS", "IsCreditReturnAutoSend", "0", AnyValue, nullptr, RW) \
  X(IsCustomMsgByHandOver, FlagIsOne, SMSSetup, "SMS", "IsCustomMsgByHandOver", "0", AnyValue, nullptr, RW) \
  X(IsGiveTicketSend, FlagIsOne, SMSSetup, "SMS", "IsGiveTicketSend", "0", AnyValue, nullptr, RW) \
  X(IsHandleIdeaSend, FlagIsOne, SMSSetup, "SMS", "IsHandleIdeaSend", "0", AnyValue, nullptr, RW) \
  X(IsHandOverAutoSend, FlagIsOne, SMSSetup, "SMS", "IsHandOverAutoSend", "0", AnyValue, nullptr, RW) \
  X(IsHandOverSend, FlagIsOne, SMSSetup, "SMS", "IsHandOverSend", "0", AnyValue, nullptr, RW) \
  X(IsQlswSend, FlagIsOne, SMSSetup, "SMS", "IsQlswSend", "0", AnyValue, nullptr, RW) \
  X(IsMemberIdeaSend, FlagIsOne, SMSSetup, "SMS", "IsMemberIdeaSend", "0", AnyValue, nullptr, RW) \
  X(IsMonthFeeSend, FlagIsOne, SMSSetup, "SMS", "IsMonthFeeSend", "0", AnyValue, nullptr, RW) \
  X(IsNewPhone, FlagIsOne, SMSSetup, "SMS", "IsNewPhone", "0", AnyValue, nullptr, RW) \
  X(IsNotSendMsg, FlagIsOne, SMSSetup, "SMS", "IsNotSendMsg", "0", AnyValue, nullptr, RW) \
  X(IsRebateCardSend, FlagNonZero, SMSSetup, "SMS", "IsRebateCardSend", "0", AnyValue, nullptr, RW) \
  X(IsSendAllUser, FlagIsOne, SMSSetup, "SMS", "IsSendAllUser", "0", AnyValue, nullptr, RW) \
  X(IsSendDeleteCheckout, FlagNonZero, SMSSetup, "SMS", "IsSendDeleteCheckout", "0", AnyValue, nullptr, RW) \
  X(IsUnClientDestineSucceed, FlagIsOne, SMSSetup, "SMS", "IsUnClientDestineSucceed", "0", AnyValue, nullptr, RW) \
  X(IsUnClientNotComeDestine, FlagIsOne, SMSSetup, "SMS", "IsUnClientNotComeDestine", "0", AnyValue, nullptr, RW) \
  X(IsUpdateName, FlagIsOne, SMSSetup, "SMS", "IsUpdateName", "0", AnyValue, nullptr, RW) \
  X(IsUpdatePass, FlagIsOne, SMSSetup, "SMS", "IsUpdatePass", "0", AnyValue, nullptr, RW) \
  X(IsUpdatePhone, FlagIsOne, SMSSetup, "SMS", "IsUpdatePhone", "0", AnyValue, nullptr, RW) \
  X(QlswMoveTel, Text, SMSSetup, "SMS", "QlswMoveTel", "", AnyValue, nullptr, RW) \
  X(QlswMsg, Text, SMSSetup, "SMS", "QlswMsg", "", AnyValue, nullptr, RW) \
  X(QlswMsgSendedToday, FlagIsOne, SMSSetup, "SMS", "QlswMsgSendedToday", "0", AnyValue, nullptr, RW) \
  X(LimitMoney, Integer, SMSSetup, "SMS", "LimitMoney", "0", AnyValue, nullptr, RW) \
  X(MemberIdeaMsg, Text, SMSSetup, "SMS", "MemberIdeaMsg", "您好！您的投诉信息我们已经在处理！谢谢您", AnyValue, nullptr, RW) \
  X(MonthFeeMsg, Text, SMSSetup, "SMS", "MonthFeeMsg", "尊敬的会员,您[卡号]的卡本月短信月费已扣除[金额]元,余额还有[余额]元,本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(NotComeDays, Text, SMSSetup, "SMS", "NotComeDays", "", AnyValue, nullptr, RW) \
  X(NotComeDaysDate, Text, SMSSetup, "SMS", "NotComeDaysDate", "", AnyValue, nullptr, RW) \
  X(NotComeDaysMsg, Text, SMSSetup, "SMS", "NotComeDaysMsg", "尊敬的会员, 您有[天数]天未到本店光顾了!", AnyValue, nullptr, RW) \
  X(NotComeDaysTime, Text, SMSSetup, "SMS", "NotComeDaysTime", "", AnyValue, nullptr, RW) \
  X(RebateCardCheckOutMsg, Text, SMSSetup, "SMS", "RebateCardCheckOutMsg", "尊敬的会员,您[卡号]的卡于[时间]在本店消费[金额]元积[本次积分]分,本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(SupplementMsg, Text, SMSSetup, "SMS", "SupplementMsg", "尊敬的会员,您[卡号]的卡于[时间]在本店充值[金额],充值后余额还有[余额]元,本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(TimeCardAndCheckOutMsg, Text, SMSSetup, "SMS", "TimeCardAndCheckOutMsg", "尊敬的[姓名],您[卡号]的卡于[时间]在本店消费[金额]元积[本次积分]分,余额还有[余额]元总积分[总积分],次卡消费:[消费明细],本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(TimeCardAndSupplementMsg, Text, SMSSetup, "SMS", "TimeCardAndSupplementMsg", "尊敬的[姓名],您[卡号]的卡于[时间]在本店充值[金额],充值后余额还有[余额]元,次卡充值:[充值明细],本店谒诚为您服", AnyValue, nullptr, RW) \
  X(TimeCardCheckOutMsg, Text, SMSSetup, "SMS", "TimeCardCheckOutMsg", "尊敬的会员,您[卡号]的卡于[时间]在本店消费[消费明细],本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(TimeCardIsCanCostMoneySend, FlagIsOne, SMSSetup, "SMS", "TimeCardIsCanCostMoneySend", "0", AnyValue, nullptr, RW) \
  X(TimeCardIsCanSupplementSend, FlagIsOne, SMSSetup, "SMS", "TimeCardIsCanSupplementSend", "0", AnyValue, nullptr, RW) \
  X(TimeCardSupplementMsg, Text, SMSSetup, "SMS", "TimeCardSupplementMsg", "尊敬的会员,您[卡号]的卡于[时间]在本店充值了按次项目[充值明细],本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(UnClientDestineSucceedMsg, Text, SMSSetup, "SMS", "UnClientDestineSucceedMsg", "尊敬的[姓名]您好，您的预约[时间]已成功，感谢您的支持!", AnyValue, nullptr, RW) \
  X(UnClientMinute, Text, SMSSetup, "SMS", "UnClientMinute", "0", AnyValue, nullptr, RW) \
  X(UnClientNotComeDestineMsg, Text, SMSSetup, "SMS", "UnClientNotComeDestineMsg", "尊敬的[姓名]您好，您[预约时间]的预约将为您保留到[保留时间]，本店欢迎您的光临!", AnyValue, nullptr, RW) \
  X(UpdateName, Text, SMSSetup, "SMS", "UpdateName", "尊敬的会员,您卡号为[卡号]的姓名由[旧姓名]改为[新姓名],本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(UpdatePass, Text, SMSSetup, "SMS", "UpdatePass", "尊敬的会员,您卡号为[卡号]的密码已重设为[密码],本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(UpdatePhone, Text, SMSSetup, "SMS", "UpdatePhone", "尊敬的会员,您卡号为[卡号]的手机号由[旧号码]改为[新号码],本店竭诚为您服务", AnyValue, nullptr, RW) \
  X(VCode, Text, SMSSetup, "SMS", "VCode", R"({"sms_template_code":"STMS_10","cardid":"[卡号]","operation":"[操作方式]","code":"[验证码]"})", AnyValue, nullptr, RW) \
  X(WorkerBirthdayMsg, Text, SMSSetup, "SMS", "WorkerBirthdayMsg", "生日快乐!", AnyValue, nullptr, RW) \
  X(WorkerBirthDaySendDate, Text, SMSSetup, "SMS", "WorkerBirthdaySendDate", "", AnyValue, nullptr, RW) \
  X(WorkerBirthDaySendTime, Text, SMSSetup, "SMS", "WorkerBirthDaySendTime", "", AnyValue, nullptr, RW) \
  /* "MonitorSetup.ini" [Monitor] */ \
  X(BtnEffectHeightByCheckOut, Integer, MonitorSetup, "Monitor", "BtnEffectHeightByCheckOut", "100", AnyValue, nullptr, RW) \
  X(BtnEffectWidthByCheckOut, Integer, MonitorSetup, "Monitor", "BtnEffectWidthByCheckOut", "100", AnyValue, nullptr, RW) \
  X(ClientBirthdayInfo, Text, MonitorSetup, "Monitor", "ClientBirthdayInfo", "恭祝贵宾%s生日快乐。", AnyValue, nullptr, RW) \
  X(EffectTimerByCheckOut, Integer, MonitorSetup, "Monitor", "EffectTimerByCheckOut", "10", AnyValue, nullptr, RW) \
  X(ImgHeightByCheckOut, Integer, MonitorSetup, "Monitor", "ImgHeightByCheckOut", "500", AnyValue, nullptr, RW) \
  X(ImgTimerByCheckOut, Integer, MonitorSetup, "Monitor", "ImgTimerByCheckOut", "30", AnyValue, nullptr, RW) \
  X(ImgWidthByCheckOut, Integer, MonitorSetup, "Monitor", "ImgWidthByCheckOut", "500", AnyValue, nullptr, RW) \
  X(IsLockScreen, FlagNonZero, MonitorSetup, "Monitor", "IsLockScreen", "0", AnyValue, nullptr, RW) \
  X(IsOnlyShowADByCheckOut, FlagNonZero, MonitorSetup, "Monitor", "IsOnlyShowADByCheckOut", "0", AnyValue, nullptr, RW) \
  X(IsShowCheckOut, FlagNonZero, MonitorSetup, "Monitor", "IsShowCheckOut", "0", AnyValue, nullptr, RW) \
  X(IsShowEffectByCheckOut, FlagNonZero, MonitorSetup, "Monitor", "IsShowEffectByCheckOut", "1", AnyValue, nullptr, RW) \
  X(IsShowMonitorByPKState, FlagNonZero, MonitorSetup, "Monitor", "IsShowMonitorByPKState", "0", AnyValue, nullptr, RW) \
  X(IsShowMonitorByPKState1, FlagNonZero, MonitorSetup, "Monitor", "IsShowMonitorByPKState1", "0", AnyValue, nullptr, RW) \
  X(IsShowMonitorByRoomState, FlagNonZero, MonitorSetup, "Monitor", "IsShowMonitorByRoomState", "0", AnyValue, nullptr, RW) \
  X(IsShowMonitorByRoomState1, FlagNonZero, MonitorSetup, "Monitor", "IsShowMonitorByRoomState1", "0", AnyValue, nullptr, RW) \
  X(IsShowMonitorByTeaState, FlagNonZero, MonitorSetup, "Monitor", "IsShowMonitorByTeaState", "0", AnyValue, nullptr, RW) \
  X(IsShowMonitorByTeaState1, FlagNonZero, MonitorSetup, "Monitor", "IsShowMonitorByTeaState1", "0", AnyValue, nullptr, RW) \
  X(IsShowTitleByCheckOut, FlagNonZero, MonitorSetup, "Monitor", "IsShowTitleByCheckOut", "1", AnyValue, nullptr, RW) \
  X(IsViewClientBirthday, FlagNonZero, MonitorSetup, "Monitor", "IsViewClientBirthday", "0", AnyValue, nullptr, RW) \
  X(MonitorByCheckOut, Integer, MonitorSetup, "Monitor", "MonitorByCheckOut", "1", AnyValue, nullptr, RW) \
  X(MonitorByPKState, Integer, MonitorSetup, "Monitor", "MonitorByPKState", "1", AnyValue, nullptr, RW) \
  X(MonitorByPKState1, Integer, MonitorSetup, "Monitor", "MonitorByPKState1", "1", AnyValue, nullptr, RW) \
  X(MonitorByRoomState, Integer, MonitorSetup, "Monitor", "MonitorByRoomState", "1", AnyValue, nullptr, RW) \
  X(MonitorByRoomState1, Integer, MonitorSetup, "Monitor", "MonitorByRoomState1", "1", AnyValue, nullptr, RW) \
  X(MonitorByTeaState, Integer, MonitorSetup, "Monitor", "MonitorByTeaState", "1", AnyValue, nullptr, RW) \
  X(MonitorByTeaState1, Integer, MonitorSetup, "Monitor", "MonitorByTeaState1", "1", AnyValue, nullptr, RW) \
  X(RoomRemark1, Text, MonitorSetup, "Monitor", "RoomRemark1", "", AnyValue, nullptr, RW) \
  X(RoomRemark2, Text, MonitorSetup, "Monitor", "RoomRemark2", "", AnyValue, nullptr, RW) \
  X(TeaRemark1, Text, MonitorSetup, "Monitor", "TeaRemark1", "", AnyValue, nullptr, RW) \
  X(TeaRemark2, Text, MonitorSetup, "Monitor", "TeaRemark2", "", AnyValue, nullptr, RW) \
  X(TitleByCheckOut, Text, MonitorSetup, "Monitor", "TitleByCheckOut", "岚舟软件欢迎您", AnyValue, nullptr, RW) \
  /* "DisplayScreen.ini" [DisplayScreen] */ \
  X(DisplayScreenCount, Integer, DisplayScreen, "DisplayScreen", "DisplayScreenCount", "-1", AnyValue, nullptr, R) \
  X(IsDisplayScreenFirstOpen, FlagIsOne, DisplayScreen, "DisplayScreen", "IsFirstOpened", "0", AnyValue, nullptr, R) \
  X(OneDisplayContent, Integer, DisplayScreen, "DisplayScreen", "OneDisplayContent", "-1", AnyValue, nullptr, R) \
  X(TwoDisplayContent, Integer, DisplayScreen, "DisplayScreen", "TwoDisplayContent", "-1", AnyValue, nullptr, R) \
  /* "GridIni/LDTMain.ini" [MAIN] */ \
  X(IsAutoStartLDT, FlagIsOne, LDTMain, "MAIN", "IsAutoStartLDT", "0", AnyValue, nullptr, RW) \
  /* "GridIni/ATTForm.ini" [MAIN] */ \
  X(UpdateAttendanceLastDateTime, Text, ATTForm, "MAIN", "UpdateAttendanceLastDateTime", "", AnyValue, nullptr, RW) \
  X(UpdateAttendanceLastDateTime1, Text, ATTForm, "MAIN", "UpdateAttendanceLastDateTime1", "", AnyValue, nullptr, RW) \
  X(UpdateAttendanceTime1, Text, ATTForm, "MAIN", "UpdateAttendanceTime1", "", AnyValue, nullptr, RW) \
  X(UpdateAttendanceTime2, Text, ATTForm, "MAIN", "UpdateAttendanceTime2", "", AnyValue, nullptr, RW) \
  /* "Version.ini" [Ver] */ \
  X(SubsidiaryVersion, Integer, Version, "Ver", "SubsidiaryVersion", "0", AnyValue, nullptr, RW)
// clang-format on
