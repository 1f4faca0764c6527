#include "appserver/method_rights.h"

#include <algorithm>

#include <QHash>
#include <QStringList>
#include <exception>
#include <optional>

#include "appserver/packet_service.h"
#include "appserver/quoted_list.h"
#include "platform/data_packet.h"
#include "platform/server_method_wire.h"
#include "platform/take_out_remarks.h"

namespace {

// The rights of the windows that make these calls: 12 operators and roles
// ("操作员管理", "最低折扣"), 14 the clearing of history ("清除历史数据"),
// 20 the system parameters ("系统参数设置"), 193 the deletion of the
// approvals' log, 277 fingerprint enrolment ("指纹登记"), 278 and 279 the
// closing and reopening of a business day ("日结", "反日结"). The rights of
// money are given below.
const std::vector<TMethodRight> Table = {
    // Operators, roles and their rights.
    {u"TUserRule.Save", 12},
    {u"TUserRule.UpdateUserName", 12},
    {u"TUserRule.UpdateRoleName", 12},
    {u"TUserRule.UpdateUserRole", 12},
    {u"TUserRule.ResetPassword", 12},
    // Approvals: the log of grants.
    {u"TTempAccreditRule.Save", AnyOperator},
    {u"TTempAccreditRule.DelDataByDate", 193},
    // Fingerprints (an operator's own needs more, in the rule).
    {u"TFingerPlateRule.Save", 277},
    {u"TFingerPlateRule.SaveClient", AnyOperator},
    // Parameters.
    {u"TSystemParametersRule.Save", 20},
    {u"TWorkerQueueParameterRule.Save", 20},
    {u"TWorkerQueueParameterRule.UpdateValueByID", 20},
    {u"TWorkerQueueParameterRule.CopyParameterBetweenShops", 20},
    {u"TWorkerQueueParameterRule.SaveRebootValue", AnyOperator},
    // Money. The rights of the windows: 7 and 9 the batch of new members
    // with a recharge ("会员批量新增"), 19 the reversal of a recharge
    // ("反充值"), 30 points exchange ("积分兑换"), 117 card transfer
    // ("转卡"), 118 card replacement ("换卡"), 127 arrears and repayments
    // ("欠款", "还款"), 129 their deletion, 158 credit settlement ("还账"),
    // 207 the change of a paid pay type ("修改付款方式", "修改结账类型"), 225
    // cancelling a settlement ("取消还帐"), 252 card return with cash back
    // ("退卡返现"), 271 the member import ("Excel导入会员"). A recharge,
    // a checkout and the rest need a logged-in operator.
    {u"TSupplementRule.Save", AnyOperator},
    {u"TSupplementRule.SaveByAllDelta", AnyOperator},
    {u"TSupplementRule.UpDateSupplementType", 207},
    {u"TBatchMemberSupplementRule.Save", 7, 9},
    {u"TBatchMemberSupplementRule.SaveByAllDelta", 7, 9},
    {u"TCheckOutRule.SaveByAllDelta", AnyOperator},
    {u"TCheckOutRule.SaveByClientDelta", AnyOperator},
    {u"TCheckOutRule.DeleteByID", AnyOperator},
    {u"TCheckOutRule.UpDateCheckOutType", 207},
    {u"TCheckOutRule.SaveImprestDelta", AnyOperator},
    {u"TCreditRule.Save", AnyOperator},
    {u"TCreditRule.UpdateClearCreditDate", 158},
    {u"TCreditRule.UpdateCancelClearCreditData", 225},
    {u"TArrearageRule.Save", 127},
    {u"TArrearageRule.DeleteByAutoID", 129},
    {u"TArrearageRule.UpdateStateByAutoID", 129},
    {u"TCardChangeRule.Save", 117},
    {u"TCardChangeRule.SaveAndModifyClient", 118},
    {u"TExpenseSupplementRule.Save", AnyOperator},
    {u"TExpenseSupplementRule.UpdateSupplementType", 207},
    {u"TExpenseCardMoneyChangeRule.Save", AnyOperator},
    {u"TIntegralChangeRule.Save", 30},
    {u"TClientRule.AddIntegral", AnyOperator},
    // A member's save by what its delta does (below).
    {u"TClientRule.Save", AnyOperator},
    {u"TClientRule.SaveByExpenseCard", AnyOperator},
    {u"TMoneyLogRule.SaveData", 271},
    {u"TClientRule.ImportClient", 271},
    {u"TMoneyLogRule.DeleteDataByClientID", AnyOperator},
    // A bill's prepayments ("消费预付"); the locks of hand tags and of
    // bills over their money limit ("手牌锁定", "超额锁定解锁") 270.
    {u"TReceiveRule.SaveReceivePrepay", AnyOperator},
    {u"TReceiveRule.SetHandBrandLockingState", 270},
    {u"TReceiveRule.CancelReceiveTimingMoneyOutnumberLocking", 270},
    {u"TReceiveRule.ResetReceiveTimingMoneyOutnumberLocking", 270},
    // The income and expense book: an entry's save by what its delta does
    // (below).
    {u"TAccountDetailRule.Save", AnyOperator},
    {u"TAccountDetailRule.DeleteByAutoID", AnyOperator},
    // The timed cards' purchases and consumptions by what the delta does
    // (below).
    {u"TSupplementAmountRule.Save", AnyOperator},
    {u"TMemberCostRule.Save", AnyOperator},
    {u"TMemberCostRule.DeleteByAutoID", 42},
    // A member card's state by the state asked (below): 186 stopping it
    // ("停卡"), 115 restoring it ("取消停卡"), 251 cancelling it ("注销卡").
    {u"TClientRule.UpdateClientState", AnyOperator},
    {u"TClientRule.UpdateClientStateWithExpenseCard", AnyOperator},
    // A member's inner card id ("修改卡内码") 160; the import of card keys
    // ("从Excel导入卡密钥") 263.
    {u"TClientRule.UpdateInternalCardID", 160},
    {u"TClientRule.UpdateAllInternalID", 160},
    {u"TCardMangerRule.AddCardPassWord", 263},
    // Staff settings and records, with the rights of their windows: 10 the
    // staff browser ("职员管理"), 11 the job titles' traits, surcharges and
    // shift rules, 11 or 10 the recommending titles ("推荐职务"), 169 the
    // shifts and time windows ("班次管理", "考勤时段"), 181 the mixed
    // rotation rules ("混排规则"), 140 the wage check and the day-end
    // fields of the commission report ("业绩分类统计报表"), 11 the time
    // periods ("时段管理") and the PK score rules ("PK积分设置浏览"), 31
    // the roster templates ("自动排班设置"). The roster's rows are saved
    // by every operator's start-up (the automatic roster) and by the staff
    // record editor besides the roster window.
    {u"TWorkerRule.DeleteByID", 10},
    {u"TWorkerRule.UpdateWorkerRecomment", 10},
    {u"THeadShipRule.SaveTrait", 11},
    {u"THeadShipRule.SavePlus", 11},
    {u"THeadShipRule.SaveHeadShipSchedule", 11},
    {u"THeadShipRule.SaveMinisterHeadship", 11, 10},
    {u"THeadShipRule.DeleteMinisterHeadShipIDByID", 11, 10},
    {u"THeadShipRule.SaveMixed", 181},
    {u"THeadShipRule.DeleteByGOODSID", 181},
    {u"TScheduleRule.Save", 169},
    {u"TScheduleRule.SaveTime", 169},
    {u"TScheduleRule.DeleteByID", 169},
    {u"TTimeQuanTumRule.Save", 11},
    {u"TTimeQuanTumRule.DeleteByID", 11},
    {u"TPKScoreRule.SaveGoodsScore", 11},
    {u"TPKScoreRule.DeleteGoodsScoreByID", 11},
    {u"TPKScoreRule.SaveSupplementScore", 11},
    {u"TPKScoreRule.DeleteSupplementScoreByID", 11},
    // The PK board's "重新计算": every operator's (the board has no right),
    // not a caller's without a session.
    {u"TPKScoreRule.SaveTeamDailyScore", AnyOperator},
    {u"TBatchDisposeOptionRule.Save", 31},
    // The satisfaction cards' commissions ("满意卡提成设置") 181; the
    // awards given on the floor need none.
    {u"TSatisfyCardRule.Save", 181},
    {u"TSatisfyCardRule.DeleteByID", 181},
    {u"TDisposeRule.Save", AnyOperator},
    {u"TDisposeRule.SaveToLocal", AnyOperator},
    {u"TCheckDeductRule.Save", 140},
    {u"TDayReportRule.SaveDayReportStructure", 140},
    // A worker's record and events: the rights of what the packet does
    // (below); the deletions from their lists 40 rewards and penalties
    // ("奖惩管理"), 55 training ("学习记录"), 197 income and expense items,
    // 201 talks, 103 transfers ("工作调动"), 106 leave records ("离职管理");
    // the important dates and the photo are the record editor's (298, 299
    // for the card alone, 297 for a new worker).
    {u"TWorkerRule.Save", AnyOperator},
    {u"TWorkerRule.SaveWorkerCardChange", AnyOperator},
    {u"TWorkerRule.SaveWorkerCommemorate", 298, 299},
    {u"TWorkerRule.DeleteWorkerCommemorateByAutoId", 298, 299},
    {u"TWorkerImageRule.Save", 297, 298},
    {u"THortativeRule.Save", AnyOperator},
    {u"THortativeRule.DeleteByAutoID", 40},
    {u"TWorkerStudyRule.Save", AnyOperator},
    {u"TWorkerStudyRule.DeleteByAutoID", 55},
    {u"TWorkerStudyRule.DeleteByAutoID1", 55},
    {u"TExpensesRule.Save", AnyOperator},
    {u"TExpensesRule.DelDataByAutoID", 197},
    {u"TTalkRule.Save", AnyOperator},
    {u"TTalkRule.DelDataByAutoID", 201},
    {u"TTalkRule.TemplateDataSave", 11},
    {u"TWorkerRedeployRule.Save", AnyOperator},
    {u"TWorkerRedeployRule.DeleteByAutoID", 103},
    {u"TWorkerDimissionRule.Save", AnyOperator},
    {u"TWorkerDimissionRule.DeleteByAutoID", 106},
    // History.
    {u"TMonthRule.ClearHistory", 14},
    {u"TClearHistoryRule.Save", 14},
    {u"TClearHistoryRule.DeleteByAutoID", 14},
    {u"TDayLockRule.LockData", 278},
    {u"TDayLockRule.UnlockData", 279},
    {u"TLoginLogRule.Save", AnyOperator},
    // Stock: the notes and transfers need the rights of their windows, by
    // the kind and what the packet does (below); the stock list's deletion
    // 66. A take-out needs a logged-in operator only: checkouts, gift
    // exchanges and bill corrections write it.
    {u"TStockInDetailRule.Save", AnyOperator},
    {u"TStockInDetailRule.SaveByAllDelta", AnyOperator},
    {u"TStockInDetailRule.DeleteByAutoID", AnyOperator},
    {u"TAttemperRule.Save", AnyOperator},
    {u"TAttemperRule.DeleteByAutoID", 88},
    {u"TStorageRule.DeleteByAutoID", 66},
    // The month-end closing ("月结") 13, the depots ("仓库管理") 11, a
    // supplier's deletion 133; a supplier's save the right of adding (131)
    // or changing (132), by what its delta does (below).
    {u"TMonthRule.SaveMonthFinished", 13},
    {u"TDepotRule.Save", 11},
    {u"TSupplierRule.Save", AnyOperator},
    {u"TSupplierRule.DeleteByID", 133},
    // The clearing of history ("清空历史数据") 14, each kind on its own
    // too; restoring it is the clearing log's (20).
    {u"TMonthRule.ClearConsumeByTime", 14},
    {u"TMonthRule.ClearDestine", 14},
    {u"TMonthRule.ClearSupplement", 14},
    {u"TMonthRule.ClearIntegralChange", 14},
    {u"TMonthRule.ClearMemberCost", 14},
    {u"TMonthRule.ClearSupplementAmount", 14},
    {u"TMonthRule.ClearStopCard", 14},
    {u"TMonthRule.ClearGathering", 14},
    {u"TMonthRule.ClearAttendance", 14},
    {u"TMonthRule.ClearStockIn", 14},
    {u"TMonthRule.ClearTakeOut", 14},
    {u"TMonthRule.ClearAdjust", 14},
    {u"TMonthRule.ClearAttemper", 14},
    {u"TMonthRule.ClearCardChangeData", 14},
    {u"TMonthRule.ClearArrearage", 14},
    {u"TMonthRule.ResumeSupplement", 20},
    {u"TMonthRule.ResumeGathering", 20},
    // Set-up tables with the rights of their windows: 20 the shops and shop
    // groups ("分店管理", "店组管理"), 27 the floors ("楼层管理"), 11 the
    // hand-tag types and the reminder schemes, 134 the notices ("公告管理"),
    // 69 the income and expense types ("收支类型").
    {u"TShopRule.Save", 20},
    {u"TShopGroupRule.Save", 20},
    {u"TFloorRule.Save", 27},
    {u"THandBrandTypeRule.Save", 11},
    {u"TRemindSchemeRule.Save", 11},
    {u"TNoticeRule.Save", 134},
    {u"TNoticeRule.DeleteByAutoId", 134},
    {u"TNoticeRule.DeleteByNowTime", 134},
    {u"TAccountTypeRule.Save", 69},
    // 11 the checkout types ("结账方式"), the room types ("房间类型"),
    // the technicians' rooms ("技师房编辑"), the voice broadcasts
    // ("声音播报设置"), the network printers with their routing
    // ("打印配置管理"), the switches ("智能开关管理") and the external
    // voices ("智能语音设置"); 11 or 171 the goods sub-types ("产品小类",
    // "库存产品小类"); 20 the room call buttons ("呼叫管理"), the call
    // devices ("呼叫设备配置") and the devices' set-up ("设备配置",
    // "CAN配置"); 25 the goods packages ("套餐管理"); 253 the hand tags
    // ("手牌管理"); 189 the ladder and custom scripts with their
    // parameters ("阶梯和自定义短信设置").
    {u"TCheckOutTypeRule.Save", 11},
    {u"TRoomRule.SaveRoomType", 11},
    {u"TWorkerRoomRule.Save", 11},
    {u"TSoundRule.Save", 11},
    {u"TSoundRule.SavePlaySound", 11},
    {u"TPrinterRule.Save", 11},
    {u"TPrinterRule.SavePrinterSetUp", 11},
    {u"TGoodsType1Rule.Save", 11, 171},
    {u"TRoomRule.SaveCall", 20},
    {u"TCalMoneyRule.Save", 189},
    {u"TCalMoneyRule.SaveParameterList", 189},
    {u"TSwitchRule.Save", 11},
    {u"TSwitchRule.SavePlaySwitch", 11},
    {u"TSmartExternalVoiceRule.Save", 11},
    {u"TRoomRule.SaveXunling", 20},
    {u"TSmartListRule.Save", 20},
    {u"TSmartListRule.SaveCAN", 20},
    {u"TGoodsRule.SaveGoodsPacket", 25},
    {u"TGoodsRule.DeleteGoodsPacketByID", 25},
    {u"THandBrandRule.Save", 253},
    // 27 the rooms and their seats ("房间查询", "门锁"), 26 a room's
    // deletion, 6 the lockers ("储物柜"), 21 the card types ("卡类型") and
    // 280 the push of a card type's discount into its members, 84 the
    // promotions and spend-and-save offers ("促销活动新增", "满减活动新增"),
    // 20 the points scheme ("积分方案设置"). The base tables need the right
    // of the table's window (BaseInfoKindRight).
    {u"TRoomRule.Save", 27},
    {u"TRoomRule.SaveRoomSeat", 27},
    {u"TRoomRule.DeleteByID", 26},
    {u"TClientRule.SaveCabinet", 6},
    {u"TClientRule.DeleteCabinetByID", 6},
    {u"TCardTypeRule.Save", 21},
    {u"TCardTypeRule.DeleteByID", 21},
    {u"TClientRule.ModifyClientRebateByCardTypeAndRebateFieldName", 280},
    {u"TPromotionRule.Save", 84},
    {u"TPromotionRule.DeleteByID", 84},
    {u"TPromotionRule.SaveManJian", 84},
    {u"TPromotionRule.DeleteManJianByID", 84},
    {u"TIntegralProjectRule.Save", 20},
    {u"TBaseInfoRule.Save", AnyOperator},
    // The call log's deletion ("会员来电日志" 83); the touch consoles' set-up
    // (goods, cards, custom codes, QR codes, scenes and states), whose
    // windows test no right, needs a logged-in operator.
    {u"TPhoneLogRule.DeleteByBetween", 83},
    {u"TGlanceDeskRule.SaveGoodsData", AnyOperator},
    {u"TGlanceDeskRule.SaveCardData", AnyOperator},
    {u"TGlanceDeskRule.SaveCustomCodeData", AnyOperator},
    {u"TGlanceDeskRule.SaveQrCode", AnyOperator},
    {u"TGlanceDeskRule.SaveGDCState", AnyOperator},
    {u"TGlanceDeskRule.SaveMode", AnyOperator},
    {u"TGlanceDeskRule.UploadGoodsDataToRemote", AnyOperator},
    {u"TGlanceDeskRule.DownloadGoodsDataToLocal", AnyOperator},
    {u"TGlanceDeskRule.UploadCardDataToRemote", AnyOperator},
    {u"TGlanceDeskRule.DownloadCardDataToLocal", AnyOperator},
    {u"TGlanceDeskRule.UploadCustomCodeDataToRemote", AnyOperator},
    {u"TGlanceDeskRule.DownloadCustomCodeDataToLocal", AnyOperator},
    // Member care with the rights of their windows: the card-type upgrade
    // ("升卡操作") 289; the data cards, the churn records and the follow-up
    // visits by what the delta does (below), their deletions from the lists
    // 77 ("资料卡查询") and 125 ("会员回访管理").
    {u"TPromotePlanRule.SavePromoteLogAndClient", 289},
    {u"TDyeBurnRule.Save", AnyOperator},
    {u"TDyeBurnRule.DeleteByAutoID", 77},
    {u"TFlowAwayRule.Save", AnyOperator},
    {u"TClientVisitRule.Save", AnyOperator},
    {u"TClientVisitRule.DeleteByID", 125},
    // Complaints by what the delta does (below); their deletion from the list
    // ("编辑", "删除") 58.
    {u"TMemberIdeaRule.Save", AnyOperator},
    {u"TMemberIdeaRule.DeleteByAutoID", 58},
    // The shop's own queries read any table: the window's right "自定义报表".
    {u"TCustomBrowseRule.GetData", 142},
    // Vouchers are saved by their windows and the gift dialogs, a logged-in
    // operator's; deleted from the voucher list ("删除" 147).
    {u"TTicketRule.Save", AnyOperator},
    {u"TTicketRule.DeleteByID", 147},
    // The technicians' states, turns, clocks and duty from the room board,
    // with the rights of the worker menu's items, by what the call asks
    // (TechnicianRights below): 210 the pause of automatic arrangement
    // ("暂停自动排钟"), 214 a shift's going out and coming back ("外出"),
    // 219 duty ("值班"). The queue's save and the state of one technician
    // serve the queue window, the attendance and the background jobs too.
    {u"TWorkerQueueRule.UpdateWorkerStateById", AnyOperator},
    {u"TWorkerQueueRule.CannelWorkerStateById", AnyOperator},
    {u"TWorkerQueueRule.UpdateWorkerStateByScheduleId", AnyOperator},
    {u"TWorkerQueueRule.CannelWorkerStateByScheduleId", AnyOperator},
    {u"TWorkerQueueRule.UpdateWorkerState", AnyOperator},
    {u"TWorkerQueueRule.UpdateWorkerStateByListID", 214},
    {u"TWorkerQueueRule.UpdateAutoDispatch", 210},
    {u"TWorkerQueueRule.UpdateQueueState", AnyOperator},
    {u"TWorkerQueueRule.Save", AnyOperator},
    {u"TWorkerQueueRule.UpdateTheWatch", 219},
    {u"TWorkerQueueRule.CancelTheWatch", AnyOperator},
    {u"TConsumeRule.UpdateTimeByAutoIdList", AnyOperator},
    // Leave requests: a new one the right of "请假" (99), a change the
    // right of "销假" or "编辑" (100) or the list's "销假" (250), a
    // deletion the list's "删除" (100). The automatic leave job's marks are
    // other methods.
    {u"TWorkerLeaveRule.Save", AnyOperator},
    {u"TWorkerLeaveRule.DeleteByAutoID", 100},
};

// The right of the window that edits a base table, by its kind (the
// ordinal of TBaseInfoType); 0 for the kinds no window of their own edits.
int BaseInfoKindRight(int aKind) {
  switch (aKind) {
    case 6:   // T_SOURCE
    case 7:   // T_AREA
    case 20:  // T_FLOWAWAYTYPE
    case 23:  // T_MUSICLIST
      return 7;
    case 22:  // T_HORTATIVETYPE
      return 38;
    case 1: case 3: case 4: case 5: case 8: case 11: case 12: case 13: case 15: case 16: case 18: case 19:
    case 21: case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31:
      return 11;
    default:
      return 0;
  }
}

// A stock note kind by its table name: its line table and the rights of
// entering lines ("入库单" 44, "出库单" 47, "调整单" 50) and of deleting
// them from the list (45, 48, 51); the take-out lines a checkout books for
// its bill are the cashier's (CheckoutTakeOut).
struct TStockNoteRights {
  const char16_t* kind;
  const char16_t* lines;
  int enter;
  int remove;
  bool checkout;
};
constexpr TStockNoteRights StockNoteRights[] = {{u"STOCKINDETAIL", u"T_STOCKINDETAIL", 44, 45, false},
                                                {u"ADJUSTDETAIL", u"T_ADJUSTDETAIL", 50, 51, false},
                                                {u"TAKEOUTDETAIL", u"T_TAKEOUTDETAIL", 47, 48, true}};
// A supplier's save: "新增" 131 for a new supplier, "修改" 132 for a
// changed one.
constexpr int SupplierAddRight = 131;
constexpr int SupplierChangeRight = 132;
// The transfers: "调拨单" 86 enters them, its list (88) deletes them.
constexpr int TransferEnterRight = 86;
constexpr int TransferRemoveRight = 88;
// An income and expense entry: "收支新增" 70 enters it, "收支管理" deletes
// it (71).
constexpr int AccountEntryRight = 70;
constexpr int AccountRemoveRight = 71;

// A staff event's save by what its delta does: the rights of adding,
// changing and deleting records in its window (rewards and penalties 39
// and 40, training 54 and 55, income and expense items 196, 198 and 197,
// talks 200, 202 and 201, transfers 102 and 103, leave records 105 and
// 106, card changes 246, 247 and 248).
struct TRecordRights {
  const char16_t* method;
  int add, change, remove;
};
constexpr TRecordRights StaffRecordRights[] = {
    {u"THortativeRule.Save", 39, 39, 40},         {u"TWorkerStudyRule.Save", 54, 55, 55},
    {u"TExpensesRule.Save", 196, 198, 197},       {u"TTalkRule.Save", 200, 202, 201},
    {u"TWorkerRedeployRule.Save", 102, 103, 103}, {u"TWorkerDimissionRule.Save", 105, 106, 106},
    {u"TWorkerRule.SaveWorkerCardChange", 246, 247, 248},
};

// A member record's save by what its delta does: the rights of adding,
// changing and deleting one in its windows (data cards "资料卡新增" 75 and
// "修改" 77, churn records 237, 238 and 239, follow-up visits 123, 124 and
// 125, timed-card purchases "次卡购买" 96 and their deletion 97, timed-card
// consumptions "次卡消费" 41 and their deletion 42; no window changes a
// stored purchase or consumption).
constexpr TRecordRights CareRecordRights[] = {
    {u"TDyeBurnRule.Save", 75, 77, 77},
    {u"TFlowAwayRule.Save", 237, 238, 239},
    {u"TClientVisitRule.Save", 123, 124, 125},
    {u"TSupplementAmountRule.Save", 96, 97, 97},
    {u"TMemberCostRule.Save", 41, 42, 42},
};

// A member's save (the member editor): a new member the right of "新增会员"
// (7), a change or a deletion that of "修改会员" (95). A change of only the
// fields a member card holds (the checkout's reading of the card into the
// member) and of the balance check value needs no right of its own.
constexpr int MemberAddRight = 7, MemberChangeRight = 95;
const QStringList MemberCardFields{
    QStringLiteral("F_NAME"),         QStringLiteral("F_PASSWORD"),      QStringLiteral("F_GOODSREBATE"),
    QStringLiteral("F_SERVEREBATE"),  QStringLiteral("F_REBATE"),        QStringLiteral("F_GOODSREBATE1"),
    QStringLiteral("F_SERVEREBATE1"), QStringLiteral("F_SERVEREBATE2"),  QStringLiteral("F_SERVEREBATE3"),
    QStringLiteral("F_CANCOSTMONEY"), QStringLiteral("F_LASTDATE"),      QStringLiteral("F_INTEGRAL"),
    QStringLiteral("F_SHOPID"),       QStringLiteral("F_VERIFICATIONWORD")};

// A complaint's save: a new one the right of "新增" (57), a change that of
// "编辑" (58), a reply alone that of the list (59, "客户投诉") or 58; the
// main window's notices set the sent flags for every operator.
constexpr int ComplaintAddRight = 57, ComplaintEditRight = 58, ComplaintListRight = 59;
const QStringList ComplaintReplyFields{QStringLiteral("F_STATE"), QStringLiteral("F_REPLYMSG"), QStringLiteral("F_REPLYDATE"),
                                       QStringLiteral("F_USERNAME")};
const QStringList ComplaintSentFields{QStringLiteral("F_ISIDEAUSERSEND"), QStringLiteral("F_ISHANDLEUSERSEND")};

// Leaving a worker of another shop than the operator's ("离职").
constexpr int OtherShopLeavingRight = 290;

// A worker's row: adding one needs "新增" 297, changing it "职员编辑" 298,
// or "修改职员卡号" 299 when only the card changes, or the transfer's 102
// or 103 when only the number, shop and title change; the basic wage
// needs 254 and the commission coefficients 301 besides; the roster
// template alone is the roster's.
constexpr int WorkerAddRight = 297;
constexpr int WorkerEditRight = 298;
constexpr int WorkerCardRight = 299;
constexpr int SalaryRight = 254;
constexpr int CoefficientRight = 301;
const QStringList WorkerCardFields{QStringLiteral("F_CARDID"), QStringLiteral("F_CARDTYPE"), QStringLiteral("F_POPEDOMVALUE")};
const QStringList WorkerTransferFields{QStringLiteral("F_ID"), QStringLiteral("F_SHOPID"), QStringLiteral("F_HEADSHIPID")};
const QStringList WorkerRosterFields{QStringLiteral("F_DISPOSEOPTIONID")};
const QStringList CoefficientFields{QStringLiteral("F_DEDUCTQUOTIETY"), QStringLiteral("F_DEDUCTQUOTIETYTYPE"),
                                    QStringLiteral("F_NAMEDEDUCTQUOTIETY"), QStringLiteral("F_NAMEDEDUCTQUOTIETYTYPE"),
                                    QStringLiteral("F_ISDEDUCTENABLE")};

// A recharge packet (TSupplementRule.SaveByAllDelta) carries a new
// recharge, a card return, a correction or a reversal; all but the
// correction have rights of their own: a new recharge that of every window
// that takes one ("充值续卡"). A correction may change the shares freely,
// its pay type or recharge type only with the right of "修改付款方式".
const QString ReversalText = QStringLiteral("反充值");
const QString CardReturnText = QStringLiteral("退卡返现");
const QString NewRechargeText = QStringLiteral("充值");
const QString PayTypeChangeText = QStringLiteral("修改付款方式");
const std::vector<TActionRight> Actions = {
    {u"TSupplementRule.SaveByAllDelta", u"反充值", 19},
    {u"TSupplementRule.SaveByAllDelta", u"退卡返现", 252},
    {u"TSupplementRule.SaveByAllDelta", u"充值", 9},
    {u"TSupplementRule.SaveByAllDelta", u"修改付款方式", 207},
    // A member card's state by the state asked (the rule refuses a state
    // it does not know).
    {u"TClientRule.UpdateClientState", u"停用", 186},
    {u"TClientRule.UpdateClientState", u"正常", 115},
    {u"TClientRule.UpdateClientState", u"注销", 251},
    {u"TClientRule.UpdateClientStateWithExpenseCard", u"停用", 186},
    {u"TClientRule.UpdateClientStateWithExpenseCard", u"正常", 115},
    {u"TClientRule.UpdateClientStateWithExpenseCard", u"注销", 251},
};

// The actions of a recharge packet: a reversal's own entries (their names
// end in "1"), or a recharge row of the type, or one that names the
// recharge it reverses.
QStringList RechargeActions(const TDataPacket& all) {
  QStringList found;
  auto note = [&](const QString& action) {
    if (!found.contains(action)) found << action;
  };
  for (const TSaveAllRow& entry : SaveAllRows(all)) {
    if (entry.delta.isEmptyOrNull()) continue;
    for (const char* reversal : {"T_SUPPLEMENTBYTIME1", "T_SUPPLEMENTWORKER1", "T_ARREARAGE1"})
      if (entry.table.compare(QLatin1String(reversal), Qt::CaseInsensitive) == 0) note(ReversalText);
    const bool payments = entry.table.compare(QStringLiteral("T_SUPPLEMENTPAYMENT"), Qt::CaseInsensitive) == 0;
    if (!payments && entry.table.compare(QStringLiteral("T_SUPPLEMENT"), Qt::CaseInsensitive) != 0) continue;
    const TDataPacket rows = entry.Parse();
    const int type = rows.FieldIndex(QStringLiteral("F_SUPPLEMENTTYPE"));
    const int payType = rows.FieldIndex(QStringLiteral("F_TYPE"));
    int reversed = rows.FieldIndex(QStringLiteral("F_UNSUPPLEMENTID"));
    if (reversed < 0) reversed = rows.FieldIndex(QStringLiteral("F_UNSUPPLEMENTIID"));
    // A new row's value, or a changed row's new one ("" where unchanged).
    auto at = [](const TPacketRow& row, int i) {
      if (i < 0 || size_t(i) >= row.Values.size() || row.Values[size_t(i)].isUnassigned()) return QString();
      const QString value = row.Values[size_t(i)].toString().trimmed();
      if (row.State == TPacketRowState::Modified && size_t(i) < row.Original.size() &&
          row.Original[size_t(i)].toString().trimmed() == value)
        return QString();
      return value;
    };
    for (const TPacketRow& row : rows.Rows) {
      if (row.State != TPacketRowState::Inserted && row.State != TPacketRowState::Modified) continue;
      // A saved recharge or payment row paid or typed otherwise.
      if (row.State == TPacketRowState::Modified && (!at(row, payType).isEmpty() || !at(row, type).isEmpty()))
        note(PayTypeChangeText);
      if (payments) continue;
      const QString kind = at(row, type);
      const bool reversal = kind == ReversalText || !at(row, reversed).isEmpty();
      if (reversal) note(ReversalText);
      if (kind == CardReturnText) note(CardReturnText);
      if (row.State == TPacketRowState::Inserted && !reversal && kind != CardReturnText) note(NewRechargeText);
    }
  }
  return found;
}

// Whether a delta only deletes rows (and deletes some).
bool OnlyDeletes(const TDataPacket& aDelta) {
  bool any = false;
  for (const TPacketRow& row : aDelta.Rows) {
    if (row.State == TPacketRowState::Deleted) any = true;
    else if (row.State == TPacketRowState::Inserted || row.State == TPacketRowState::Modified) return false;
  }
  return any;
}

// The fields a changed row changes (upper case), or those a new row sets.
QStringList ChangedFields(const TDataPacket& aDelta, const TPacketRow& aRow) {
  QStringList changed;
  for (size_t i = 0; i < aDelta.Fields.size() && i < aRow.Values.size(); ++i) {
    const Variant& v = aRow.Values[i];
    if (v.isUnassigned()) continue;
    if (aRow.State == TPacketRowState::Inserted) {
      if (v.isNull()) continue;
    } else if (i < aRow.Original.size()) {
      const Variant& was = aRow.Original[i];
      if (v.isNull() == was.isNull() && (v.isNull() || v.toString().trimmed() == was.toString().trimmed())) continue;
    }
    changed << aDelta.Fields[i].Name.toUpper();
  }
  return changed;
}

bool OnlyAmong(const QStringList& aFields, const QStringList& aAllowed) {
  for (const QString& f : aFields)
    if (!aAllowed.contains(f)) return false;
  return true;
}

// A needed right added once.
void NeedOnce(std::vector<TNeededRight>& aRights, const TNeededRight& aRight) {
  for (const TNeededRight& had : aRights)
    if (had.right == aRight.right && had.otherRight == aRight.otherRight && had.thirdRight == aRight.thirdRight) return;
  aRights.push_back(aRight);
}

// The rights of a delta that adds, changes or deletes rows.
std::vector<TNeededRight> KindRights(bool aAdds, bool aChanges, bool aDeletes, int aAdd, int aChange, int aDelete) {
  std::vector<TNeededRight> rights;
  if (aAdds) NeedOnce(rights, {aAdd});
  if (aChanges) NeedOnce(rights, {aChange});
  if (aDeletes) NeedOnce(rights, {aDelete});
  return rights;
}

// The rights a worker delta needs; a changed row that changes only aFree
// fields needs none beyond the method's own.
std::vector<TNeededRight> WorkerRights(const TDataPacket& aDelta, const QStringList& aFree) {
  std::vector<TNeededRight> rights;
  auto need = [&rights](const TNeededRight& r) { NeedOnce(rights, r); };
  const int salary = aDelta.FieldIndex(QStringLiteral("F_SALARY"));
  for (const TPacketRow& row : aDelta.Rows) {
    if (row.State == TPacketRowState::Deleted) {
      need({WorkerEditRight});
      continue;
    }
    if (row.State != TPacketRowState::Inserted && row.State != TPacketRowState::Modified) continue;
    const QStringList changed = ChangedFields(aDelta, row);
    if (row.State == TPacketRowState::Inserted) {
      need({WorkerAddRight});
      // A new worker's wage, and coefficients other than the full 100 %.
      if (salary >= 0 && size_t(salary) < row.Values.size() && !row.Values[size_t(salary)].isEmptyOrNull() &&
          row.Values[size_t(salary)].toDouble() != 0)
        need({SalaryRight});
      for (const QString& f : CoefficientFields) {
        const int i = aDelta.FieldIndex(f);
        if (i < 0 || size_t(i) >= row.Values.size() || row.Values[size_t(i)].isEmptyOrNull()) continue;
        const QString v = row.Values[size_t(i)].toString().trimmed();
        const bool full = f.endsWith(QStringLiteral("TYPE")) ? v == u"%" : f == u"F_ISDEDUCTENABLE" ? v == u"1" : row.Values[size_t(i)].toDouble() == 100;
        if (!full) need({CoefficientRight});
      }
      continue;
    }
    if (OnlyAmong(changed, aFree)) continue;
    // Every save clears the title traits while the rotation queue is off:
    // the card's right may clear them.
    QStringList cardChanged = changed;
    for (const QString& f : {QStringLiteral("F_HEADSHIPTRAIT"), QStringLiteral("F_HEADSHIPFLAG")}) {
      const int i = aDelta.FieldIndex(f);
      if (i >= 0 && size_t(i) < row.Values.size() &&
          (row.Values[size_t(i)].isNull() || row.Values[size_t(i)].toString().trimmed() == u"0"))
        cardChanged.removeAll(f);
    }
    if (OnlyAmong(cardChanged, WorkerCardFields + aFree)) need({WorkerEditRight, WorkerCardRight});
    else if (OnlyAmong(changed, WorkerTransferFields + aFree)) need({WorkerEditRight, 102, 103});
    else need({WorkerEditRight});
    if (changed.contains(QStringLiteral("F_SALARY"))) need({SalaryRight});
    for (const QString& f : CoefficientFields)
      if (changed.contains(f)) need({CoefficientRight});
  }
  return rights;
}

// The rights of adding, changing and deleting a staff event record.
std::vector<TNeededRight> RecordRights(const TRecordRights& aRights, const TDataPacket& aDelta) {
  bool adds = false, changes = false, removes = false;
  for (const TPacketRow& row : aDelta.Rows) {
    if (row.State == TPacketRowState::Inserted) adds = true;
    else if (row.State == TPacketRowState::Modified) changes = true;
    else if (row.State == TPacketRowState::Deleted) removes = true;
  }
  return KindRights(adds, changes, removes, aRights.add, aRights.change, aRights.remove);
}

const TStockNoteRights* StockNoteOf(const std::vector<TDBXValue>& values) {
  if (values.empty() || values[0].IsNull() || !values[0].IsAssigned()) return nullptr;
  const QString kind = values[0].GetWideString().trimmed().toUpper();
  for (const TStockNoteRights& k : StockNoteRights)
    if (kind == QString::fromUtf16(k.kind)) return &k;
  return nullptr;  // the rule refuses a kind it does not know
}

// The remarks the checkout gives the take-out lines it books.
bool AutomaticTakeOut(const QString& aRemark) {
  return aRemark == CheckoutTakeOutRemark() || aRemark == FreeItemsTakeOutRemark();
}

// A take-out delta the checkout sends: new lines of a stored reception or
// checkout, and deletions of lines stored as the checkout booked them (a
// bill's take-out given back); nothing else.
bool CheckoutTakeOut(const TDataPacket& aLines, const TStoredRightReads& aReads) {
  const int id = aLines.FieldIndex(QStringLiteral("F_ID")), key = aLines.FieldIndex(QStringLiteral("F_AUTOID"));
  bool any = false;
  for (const TPacketRow& row : aLines.Rows) {
    if (row.State == TPacketRowState::Unmodified) continue;
    if (row.State == TPacketRowState::Inserted) {
      const Variant bill = id < 0 || size_t(id) >= row.Values.size() ? Variant() : row.Values[size_t(id)];
      if (bill.isEmptyOrNull() || !aReads.isBill(bill.toString().trimmed())) return false;
    } else if (row.State == TPacketRowState::Deleted) {
      const Variant line = key < 0 || size_t(key) >= row.Original.size() ? Variant() : row.Original[size_t(key)];
      if (line.isEmptyOrNull() || !AutomaticTakeOut(aReads.takeOutRemark(line.toInt()))) return false;
    } else {
      return false;
    }
    any = true;
  }
  return any;
}

// The right a stock note or transfer call needs: deleting lines the
// list's, anything else the editor's; 0 when none.
int StockRight(const QString& methodName, const std::vector<TDBXValue>& values, bool transfer,
               const TStoredRightReads& reads) {
  int enter = TransferEnterRight, remove = TransferRemoveRight;
  const TStockNoteRights* note = nullptr;
  if (!transfer) {
    note = StockNoteOf(values);
    if (!note) return 0;
    enter = note->enter;
    remove = note->remove;
  }
  if (methodName == u"DeleteByAutoID") {
    const bool checkoutLine = note && note->checkout && values.size() > 1 && values[1].IsAssigned() &&
                              !values[1].IsNull() && AutomaticTakeOut(reads.takeOutRemark(values[1].GetInt32()));
    return checkoutLine ? 0 : remove;
  }
  // The transfer's lines delta; the note's save-all packet or lines delta.
  const size_t at = transfer ? 0 : 1;
  if (values.size() <= at || values[at].IsNull() || !values[at].IsAssigned()) return enter;
  try {
    const TDataPacket packet = TDataPacket::Parse(values[at].AsVariant().toBytes());
    if (transfer) return OnlyDeletes(packet) ? remove : enter;
    if (methodName != u"SaveByAllDelta") {
      if (note->checkout && CheckoutTakeOut(packet, reads)) return 0;
      return OnlyDeletes(packet) ? remove : enter;
    }
    bool deletes = false, checkout = false;
    for (const TSaveAllRow& entry : SaveAllRows(packet)) {
      if (entry.delta.isEmptyOrNull() || entry.table.compare(QString::fromUtf16(note->lines), Qt::CaseInsensitive) != 0)
        continue;
      const TDataPacket lines = entry.Parse();
      if (note->checkout && CheckoutTakeOut(lines, reads)) {
        checkout = true;
        continue;
      }
      if (!OnlyDeletes(lines)) return enter;
      deletes = true;
    }
    if (deletes) return remove;
    return checkout ? 0 : enter;
  } catch (const std::exception&) {
    return enter;  // the rule refuses what does not read
  }
}

const QHash<QString, const TMethodRight*>& ByName() {
  static const QHash<QString, const TMethodRight*> byName = [] {
    QHash<QString, const TMethodRight*> h;
    for (const TMethodRight& r : Table) h.insert(QString::fromUtf16(r.method), &r);
    return h;
  }();
  return byName;
}

}  // namespace

const std::vector<TMethodRight>& MethodRights() { return Table; }

const TMethodRight* FindMethodRight(const QString& className, const QString& methodName) {
  return ByName().value(className + QLatin1Char('.') + methodName, nullptr);
}

int MethodRight(const QString& className, const QString& methodName) {
  const TMethodRight* r = FindMethodRight(className, methodName);
  return r ? r->right : OpenMethod;
}

const std::vector<TActionRight>& ActionRights() { return Actions; }

namespace {

// Whether a leaving save names a worker of another shop than the operator's:
// the workers of the leave records (F_WORKERID) and of the worker rows
// (F_ARCHIVESID), a row's new value or the stored one it keeps.
bool LeavesOtherShop(const std::optional<TDataPacket>& records, const std::optional<TDataPacket>& workerRows,
                     const TStoredRightReads& reads) {
  QStringList workers;
  for (const auto& [rows, field] : {std::pair{&records, "F_WORKERID"}, std::pair{&workerRows, "F_ARCHIVESID"}}) {
    if (!*rows) continue;
    const int i = (*rows)->FieldIndex(QString::fromLatin1(field));
    if (i < 0) continue;
    for (const TPacketRow& row : (*rows)->Rows) {
      if (row.State != TPacketRowState::Inserted && row.State != TPacketRowState::Modified) continue;
      const Variant& now = size_t(i) < row.Values.size() ? row.Values[size_t(i)] : Variant();
      const Variant& was = size_t(i) < row.Original.size() ? row.Original[size_t(i)] : Variant();
      const QString worker = (now.isUnassigned() ? was : now).toString().trimmed();
      if (!worker.isEmpty() && !workers.contains(worker)) workers << worker;
    }
  }
  QString own;
  bool ownRead = false;
  for (const QString& worker : workers) {
    const QString shop = reads.workerShop(worker).trimmed();
    if (shop.isEmpty()) continue;
    if (!ownRead) {
      own = reads.operatorShop().trimmed();
      ownRead = true;
    }
    if (shop != own) return true;
  }
  return false;
}

// The rights of a save by what the rows of its delta (the first value) do:
// adding, changing and deleting rows; a delta that does not read needs the
// adding right (the rule then refuses it).
std::vector<TNeededRight> DeltaRights(const std::vector<TDBXValue>& values, int aAdds, int aChanges, int aDeletes) {
  if (values.empty() || values[0].IsNull() || !values[0].IsAssigned()) return {};
  bool adds = false, changes = false, deletes = false;
  try {
    for (const TPacketRow& row : TDataPacket::Parse(values[0].AsVariant().toBytes()).Rows) {
      adds |= row.State == TPacketRowState::Inserted;
      changes |= row.State == TPacketRowState::Modified;
      deletes |= row.State == TPacketRowState::Deleted;
    }
  } catch (const std::exception&) {
    adds = true;
  }
  return KindRights(adds, changes, deletes, aAdds, aChanges, aDeletes);
}

// The worker menu's rights of a technician's state: 挂牌 212, 停牌 213,
// 加班 211, set or cancelled alike; 0 for a state the rule refuses.
int TechnicianStateRight(const QString& aState) {
  switch (aState.trimmed().toInt()) {
    case 3: return 212;
    case 4: return 213;
    case 5: return 211;
    default: return 0;
  }
}
// Besides 212, the manual attendance ("考勤录入" 243, its list's "新增" 242)
// takes a technician off the rotation or puts him back with state 3.
constexpr int AttendanceAddRight = 242, AttendanceEditRight = 243;
// The turns by the code asked: 优钟 and 取消优钟 215, 罚钟 220, 奖钟 221.
int QueueCodeRight(const QString& aCode) {
  switch (aCode.trimmed().toInt()) {
    case 1:
    case 2: return 215;
    case 5: return 220;
    case 4: return 221;
    default: return 0;
  }
}
constexpr int TurnsToZeroRight = 221;  // "轮数清零": the queue save's turn statistics
constexpr int StartClockRight = 216, EndClockRight = 217;  // "起钟", "下钟"
constexpr int OutRight = 214;                               // "外出"
constexpr int DutyRight = 219;                              // "值班"
constexpr int LeaveRight = 99, EndLeaveRight = 100, ListEndLeaveRight = 250;  // "请假", "销假"
const QString StopClockGoods = QStringLiteral("StopClock");

// The rights of the room board's technician calls and of the leave
// window's saves, by what each asks; nullopt for another method.
std::optional<std::vector<TNeededRight>> TechnicianRights(const QString& aMethod, const std::vector<TDBXValue>& values,
                                                          const TStoredRightReads& reads) {
  auto textAt = [&values](size_t at) {
    return values.size() > at && values[at].IsAssigned() && !values[at].IsNull() ? values[at].GetWideString().trimmed()
                                                                                 : QString();
  };
  std::vector<TNeededRight> rights;
  auto need = [&rights](const TNeededRight& r) {
    if (r.right > 0) rights.push_back(r);
  };
  if (aMethod == u"TWorkerQueueRule.UpdateWorkerStateById" || aMethod == u"TWorkerQueueRule.CannelWorkerStateById") {
    const int right = TechnicianStateRight(textAt(2));
    need(right == 212 ? TNeededRight{right, AttendanceAddRight, AttendanceEditRight} : TNeededRight{right});
  } else if (aMethod == u"TWorkerQueueRule.UpdateWorkerStateByScheduleId" ||
             aMethod == u"TWorkerQueueRule.CannelWorkerStateByScheduleId") {
    need({TechnicianStateRight(textAt(2))});
  } else if (aMethod == u"TWorkerQueueRule.UpdateWorkerState") {
    // Going out; coming back is also the end of a leave's.
    if (textAt(2) == u"1") need({OutRight});
  } else if (aMethod == u"TWorkerQueueRule.UpdateQueueState") {
    need({QueueCodeRight(textAt(4))});
  } else if (aMethod == u"TWorkerQueueRule.Save") {
    // Only the zeroing of turns sends turn statistics of its own; the
    // arrangement's go with the queue rows.
    if (values.size() > 1 && values[1].IsAssigned() && !values[1].IsNull()) {
      try {
        if (!TDataPacket::Parse(values[1].AsVariant().toBytes()).Rows.empty()) need({TurnsToZeroRight});
      } catch (const std::exception&) {
        need({TurnsToZeroRight});
      }
    }
  } else if (aMethod == u"TWorkerQueueRule.CancelTheWatch") {
    // Every technician's duty ends without a right ("取消全部值班").
    if (!textAt(1).isEmpty() || !textAt(2).isEmpty()) need({DutyRight});
  } else if (aMethod == u"TWorkerLeaveRule.Save") {
    bool adds = false, changes = false;
    if (values.empty() || values[0].IsNull() || !values[0].IsAssigned()) return rights;
    try {
      for (const TPacketRow& row : TDataPacket::Parse(values[0].AsVariant().toBytes()).Rows) {
        adds |= row.State == TPacketRowState::Inserted;
        changes |= row.State == TPacketRowState::Modified || row.State == TPacketRowState::Deleted;
      }
    } catch (const std::exception&) {
      adds = true;
    }
    if (adds) need({LeaveRight});
    if (changes) need({EndLeaveRight, ListEndLeaveRight});
  } else if (aMethod == u"TConsumeRule.UpdateTimeByAutoIdList") {
    const bool start = values.size() > 2 && values[2].IsAssigned() && !values[2].IsNull() && values[2].GetBoolean();
    if (start) {
      need({StartClockRight});
    } else {
      // Ending a stopped clock ("结束停钟") needs no right.
      const QStringList lines = UnquotedList(textAt(0));
      const bool stopClocks = !lines.isEmpty() && std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
        return reads.lineGoods && reads.lineGoods(line).trimmed() == StopClockGoods;
      });
      if (!stopClocks) need({EndClockRight});
    }
  } else {
    return std::nullopt;
  }
  return rights;
}

}  // namespace

std::vector<TNeededRight> CallActionRights(const QString& className, const QString& methodName,
                                           const std::vector<TDBXValue>& values, const TStoredRightReads& reads) {
  std::vector<TNeededRight> rights;
  // A packet parameter, or nothing for a null or one that does not read
  // (the rule refuses it).
  auto packetAt = [&values](size_t at) -> std::optional<TDataPacket> {
    if (values.size() <= at || values[at].IsNull() || !values[at].IsAssigned()) return std::nullopt;
    try {
      return TDataPacket::Parse(values[at].AsVariant().toBytes());
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  auto add = [&rights](const std::vector<TNeededRight>& more) { rights.insert(rights.end(), more.begin(), more.end()); };
  const QString method = className + u'.' + methodName;
  if (auto technician = TechnicianRights(method, values, reads)) return std::move(*technician);
  if (method == u"TWorkerRule.Save") {
    if (const auto worker = packetAt(0)) add(WorkerRights(*worker, WorkerRosterFields));
    // The contacts are the editor's.
    if (const auto contacts = packetAt(1); contacts && !contacts->Rows.empty()) add({{WorkerEditRight}});
    return rights;
  }
  for (const TRecordRights& r : StaffRecordRights) {
    if (method != QString::fromUtf16(r.method)) continue;
    const auto records = packetAt(0);
    if (records) add(RecordRights(r, *records));
    // The worker row the event changes with it: its own fields are free.
    const bool leaving = method == u"TWorkerDimissionRule.Save";
    const QStringList free = leaving ? QStringList{QStringLiteral("F_ID"), QStringLiteral("F_STATE"), QStringLiteral("F_CARDID"),
                                                   QStringLiteral("F_ATTID"), QStringLiteral("F_DIMISSIONDATE")}
                                     : WorkerCardFields;
    const auto worker = packetAt(1);
    if (worker) add(WorkerRights(*worker, free));
    if (leaving && LeavesOtherShop(records, worker, reads)) rights.push_back({OtherShopLeavingRight});
    return rights;
  }
  if (className == u"TClientRule" && methodName.startsWith(u"UpdateClientState")) {
    const QString state = values.size() > 1 && values[1].IsAssigned() && !values[1].IsNull()
                              ? values[1].GetWideString().trimmed()
                              : QString();
    for (const TActionRight& a : Actions)
      if (method == QString::fromUtf16(a.method) && state == QString::fromUtf16(a.action)) rights.push_back({a.right});
    return rights;
  }
  if (className == u"TStockInDetailRule" || className == u"TAttemperRule") {
    if (const int right = StockRight(methodName, values, className == u"TAttemperRule", reads)) rights.push_back({right});
    return rights;
  }
  if (className == u"TBaseInfoRule" && methodName == u"Save") {
    const int kind = !values.empty() && values[0].IsAssigned() && !values[0].IsNull() ? values[0].GetInt32() : -1;
    if (const int right = BaseInfoKindRight(kind)) rights.push_back({right});
    return rights;
  }
  if (className == u"TAccountDetailRule" && methodName == u"Save") {
    // Entering and changing an entry need 70, deleting one 71.
    return DeltaRights(values, AccountEntryRight, AccountEntryRight, AccountRemoveRight);
  }
  if (className == u"TSupplierRule" && methodName == u"Save") {
    // Adding a supplier needs 131, changing or deleting one 132.
    return DeltaRights(values, SupplierAddRight, SupplierChangeRight, SupplierChangeRight);
  }
  if (method == u"TClientRule.Save" || method == u"TClientRule.SaveByExpenseCard") {
    const auto delta = packetAt(0);
    if (!delta) return rights;
    auto need = [&rights](int aRight) { NeedOnce(rights, {aRight}); };
    for (const TPacketRow& row : delta->Rows) {
      if (row.State == TPacketRowState::Inserted) need(MemberAddRight);
      else if (row.State == TPacketRowState::Deleted) need(MemberChangeRight);
      else if (row.State == TPacketRowState::Modified && !OnlyAmong(ChangedFields(*delta, row), MemberCardFields))
        need(MemberChangeRight);
    }
    return rights;
  }
  if (method == u"TMemberIdeaRule.Save") {
    const auto delta = packetAt(0);
    if (!delta) return rights;
    auto need = [&rights](const TNeededRight& aRight) { NeedOnce(rights, aRight); };
    for (const TPacketRow& row : delta->Rows) {
      if (row.State == TPacketRowState::Inserted) need({ComplaintAddRight});
      else if (row.State == TPacketRowState::Deleted) need({ComplaintEditRight});
      else if (row.State != TPacketRowState::Modified) continue;
      else if (const QStringList changed = ChangedFields(*delta, row); OnlyAmong(changed, ComplaintSentFields)) continue;
      else if (OnlyAmong(changed, ComplaintReplyFields + ComplaintSentFields)) need({ComplaintEditRight, ComplaintListRight});
      else need({ComplaintEditRight});
    }
    return rights;
  }
  if (methodName == u"Save") {
    for (const TRecordRights& r : CareRecordRights)
      if (method == QString::fromUtf16(r.method)) return DeltaRights(values, r.add, r.change, r.remove);
  }
  if (className != u"TSupplementRule" || methodName != u"SaveByAllDelta" || values.empty()) return rights;
  const TDBXValue& packet = values[0];
  if (packet.IsNull() || !packet.IsAssigned()) return rights;
  QStringList actions;
  try {
    actions = RechargeActions(TDataPacket::Parse(packet.AsVariant().toBytes()));
  } catch (const std::exception&) {
    return rights;  // the rule refuses what does not read
  }
  for (const TActionRight& a : Actions)
    if (actions.contains(QString::fromUtf16(a.action))) rights.push_back({a.right});
  return rights;
}

QString MissingRightText(int aRight) {
  return QStringLiteral(u"对不起,您没有该权限(权限%1),服务器拒绝了此操作!").arg(aRight);
}
