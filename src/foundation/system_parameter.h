// The server-held system and shop parameters as typed records.
//
// Every field's name is the id of the parameter that fills it, and its kind
// says how the value text is read. The two field lists below are the only
// description of the records: the structs are expanded from them and the
// loaders (foundation/shared/system_parameter_loader.h) walk them, so adding a
// parameter means adding one line here.
//
// The records are plain process-wide data, zeroed at start and written only by
// the loaders on the user-interface thread; other threads read copies.
#pragma once
#include <QString>
#include <cstdint>
#include <span>

#include "platform/currency.h"

// Wage periods; the shop parameter SycCalMode holds one of these ordinals.
enum TSycDateType { SycDateTypeNextMonth, SycDateTypeNonceMonth, SycDateTypeNonce, SycDateTypeHalfMonth };

// How a parameter's value text is read.
enum class TParameterKind : uint8_t { Boolean, Integer, Money, Text };

namespace wexo_parameter_types {
using Boolean = bool;
using Integer = int32_t;
using Money = Currency;
using Text = QString;
}  // namespace wexo_parameter_types

// clang-format off
#define WEXO_SYSTEM_PARAMETER_FIELDS(X) \
  X(Text, sVersionFileName) /* name of the version file */ \
  X(Boolean, IsPriorCheckout) /* prior checkout (paying before the service ends) is in use */ \
  X(Text, DefaultGoodsId) /* default service item id */ \
  X(Integer, SkipNum) /* skip count */ \
  X(Text, CurMonth) /* current accounting month */ \
  X(Boolean, Chain) /* chain flag */ \
  X(Money, PresentRebate) /* rebate applied to gift balances */ \
  X(Boolean, IsDataUpLoad) /* business saves append rows to the data-upload change log */ \
  X(Integer, UpLoadDataType) /* kind of data upload (mode number) */ \
  X(Boolean, ShowGTServe) /* item type "1" is shown */ \
  X(Boolean, ShowGTServe1) /* item type "3" is shown */ \
  X(Boolean, ShowGTServe2) /* item type "4" is shown */ \
  X(Boolean, ShowGTServe3) /* item type "5" is shown */ \
  X(Boolean, ShowGTGoods1) /* item type "6" is shown */ \
  X(Boolean, IsChain) /* chain flag */ \
  X(Integer, IsGrantCheckOut) /* checkout needs a grant by an authorised operator (mode number) */ \
  X(Integer, OddmentType) /* how small change of a bill total is rounded (mode number) */ \
  X(Integer, PriceOddmentType) /* how small change of a price is rounded (mode number) */ \
  X(Integer, DeductOddmentType) /* how small change of a commission is rounded (mode number) */ \
  X(Boolean, IsCardOddment) /* small change is rounded on card payments too */ \
  X(Integer, DeductType) /* kind of commission calculation (mode number) */ \
  X(Text, ProjectCaption) /* caption of the program shown in window titles */ \
  X(Integer, IsGrossProfitReduceCost) /* gross profit is net of cost (mode number) */ \
  X(Boolean, SaveImageToDB) /* photos are saved in the database rather than as files */ \
  X(Money, ClientAwokeMoney) /* balance below which a member is reminded at checkout */ \
  X(Text, CheckInStartGoods) /* item id that starts a check-in */ \
  X(Boolean, IsCheckOutMustCheckIn) /* checkout requires a check-in */ \
  X(Boolean, IsConsumeCheckStorage) /* consumption checks the stock */ \
  X(Integer, ReadCardWaitMillisecond) /* milliseconds to wait for a card reader */ \
  X(Boolean, IsAerageRebate) /* rebates are averaged over the bill */ \
  /* card mode: 0 no card writing, 1 balance kept on the card, 3 written only when asked */ \
  X(Integer, IsMoneySaveCard) \
  X(Text, CardPassword) /* card access password of member cards */ \
  X(Text, OldCardPassword) /* previous card access password of member cards */ \
  X(Integer, AutoUpdateStorageType) /* when stock is updated (mode number) */ \
  X(Boolean, IsShowCaseHistory) /* member case histories are shown */ \
  X(Integer, InputWorkerDeductDays) /* days within which technician commissions may be entered */ \
  X(Integer, ReConnectTime) /* reconnect interval */ \
  X(Money, OddmentMax) /* largest amount that may be dropped as small change */ \
  X(Boolean, CanCheckBeforeEndConsume) /* checkout is allowed before services end */ \
  X(Text, DefaultPassWord) /* default member password */ \
  X(Boolean, IsInputAllWorker) /* all technicians must be entered on an item */ \
  X(Integer, CardDeductType) /* kind of commission on card sales (mode number) */ \
  X(Boolean, IsWithTicketBrowse) /* the ticket list is shown at checkout */ \
  X(Boolean, IsUseCredit) /* credit (on account) is in use */ \
  X(Boolean, IsRoomCost) /* rooms are charged */ \
  X(Boolean, IsUserGoodsTime) /* items have time prices */ \
  X(Integer, WorkerBalanceType) /* kind of technician settlement (mode number) */ \
  X(Boolean, IsUseInternalCard) /* internal cards are in use */ \
  /* default of the save-to-card box of member windows */ \
  /* (non-zero = ticked; 2 also allows the card-number-only read) */ \
  X(Integer, IsSaveDataToICCard) \
  X(Boolean, IsSupplementForDifferCardType) /* recharge rules differ per card type */ \
  X(Integer, FileManageSize) /* largest size of files kept in the file cabinet */ \
  X(Boolean, IsSmallGoodsIsNamed) /* small items count as named */ \
  X(Boolean, IsTurnReceiveChangeAgain) /* a changed bill may be changed again */ \
  X(Boolean, IsViewNoticeCash) /* the cashier notice is shown */ \
  X(Integer, MoneyOddmentType) /* how small change of money amounts is rounded (mode number) */ \
  X(Boolean, IsUseMultipleStartTimePrice) /* items have several start-time prices */ \
  X(Integer, MultipleStartTimePriceType) /* kind of multiple start-time price (mode number) */ \
  X(Integer, NamedClockWithAddClockUseType) /* how a named clock with add-clock is counted (mode number) */ \
  X(Boolean, IsUseLocalData) /* base data is downloaded and kept locally */ \
  X(Integer, LimitSupplementMoneyType) /* how recharge amounts are limited (mode number) */ \
  X(Boolean, IsSingelStoreChain) /* single-store chain mode */ \
  X(Text, GTServe) /* display name of item type "1" */ \
  X(Text, GTGoods) /* display name of item type "2" */ \
  X(Text, GTServe1) /* display name of item type "3" */ \
  X(Text, GTServe2) /* display name of item type "4" */ \
  X(Text, GTServe3) /* display name of item type "5" */ \
  X(Text, GTGoods1) /* display name of item type "6" */ \
  X(Text, LocalPhotoPath) /* folder of photos when they are kept as files */ \
  X(Text, BusinessStartTime) /* start of the business day, "HH:mm:ss" */ \
  X(Text, BusinessEndTime) /* end of the business day, "HH:mm:ss" */ \
  X(Text, ExcelSavePath) /* folder of exported workbooks */ \
  X(Text, FileSavePath) /* folder of saved files */ \
  X(Text, ClockNamed) /* display word for named clocks; copied to a process-wide value after loading */ \
  X(Text, ClockRank) /* display word for rotation clocks; copied to a process-wide value after loading */ \
  X(Text, Version) /* version text */ \
  X(Integer, ShowNoPopedomMenu) /* menu items without right are shown (mode number) */ \
  X(Boolean, IsUseClientPriceGrantCheckout) /* member prices need a grant at checkout */ \
  X(Boolean, IsVIPCardMoneyFirst) /* the member card balance is used first */ \
  X(Boolean, EnableClientPresentMoney) /* members have a gift balance beside the paid balance */ \
  X(Boolean, CanHasRebateOrVIPPriceWhenNoMoney) /* rebates and member prices apply without balance */

#define WEXO_SHOP_PARAMETER_FIELDS(X) \
  X(Boolean, IsTechnicianQueryByOnline) /* technicians are looked up through the online service */ \
  /* fixed queue: a technician whose stopped clock is cancelled goes to the tail */ \
  X(Boolean, IsCancelStopClockToTheTailByAptoticQueue) \
  /* fixed queue: check the technician's job-title traits */ \
  X(Boolean, CheckWorkerHeadShipTraitByAptoticQueue) \
  X(Boolean, EnableConsumptiveGift) /* spend-and-get-gift offer is on */ \
  X(Text, ConsumptiveGiftStartDateTime) /* start of the spend-and-get-gift offer */ \
  X(Text, ConsumptiveGiftEndtDateTime) /* end of the spend-and-get-gift offer */ \
  X(Text, ConsumptiveGiftTimeNode) /* time points of the spend-and-get-gift offer */ \
  X(Boolean, EnableDeleteFreeLeastGoods) /* free minimum-charge items may be deleted at checkout */ \
  X(Boolean, IsUseInputPersonAmountFlow) /* the number of guests is entered when a bill is opened */ \
  X(Boolean, IsStopAutoDispathByOverTime) /* automatic dispatch stops for technicians over their time */ \
  X(Text, OneTurnPerOrderHeadShip) /* job-title ids that take one turn per order */ \
  X(Boolean, IsUseSpecialdMixRule) /* special mixed-queue rule is on */ \
  X(Boolean, IsDontAddMixTurnHeadShipByPlanAddClock) /* planned add-clock adds no mixed-queue turn */ \
  X(Boolean, IsDontAddMixTurnHeadShipByOverTime) /* overtime adds no mixed-queue turn */ \
  X(Text, AddTurnHeadShipByPlanAddClock) /* job-title ids that gain a turn by planned add-clock */ \
  X(Integer, DontOverTimeMinute) /* minutes within which a service counts as not over time */ \
  X(Boolean, IsNamedAddClockEnqueAddClock) /* a named add-clock is queued as an add-clock */ \
  X(Text, WexoPayBaseURI) /* base address of the shop's own pay gateway, as enciphered text */ \
  X(Text, WexoPayExtendedStoreId) /* store id of the shop at its own pay gateway */ \
  X(Text, WexoPayExtendedAliStoreId) /* Alipay store id of the shop at its own pay gateway */ \
  X(Boolean, IsPriorQueueByOutSideWorker) /* technicians back from outside go to the prior queue */ \
  X(Boolean, IsUseHeadShipPlus) /* job-title surcharge is charged at checkout */ \
  X(Boolean, IsWorkerQueueByLevel) /* the rotation queue is ordered by technician level */ \
  X(Text, sVersionFileName) /* version file name */ \
  X(Boolean, IsSelectClockNeedWorkerHeadShipTrait) /* selecting a clock checks the job-title traits */ \
  X(Boolean, IsAutoNextWorkByReceive) /* the next technician is taken automatically at reception */ \
  X(Integer, AttendanceDeferMinutes) /* minutes of grace for attendance clock-in */ \
  X(Boolean, IsUserWorkerQueueTime) /* the rotation queue has its own business day (start and end time) */ \
  X(Text, WorkerQueueStartTime) /* start time of the rotation-queue day, "HH:mm:ss" */ \
  X(Text, WorkerQueueEndTime) /* end time of the rotation-queue day, "HH:mm:ss" */ \
  X(Boolean, IsUseRFIDDeiver) /* an RFID device is used on the room board */ \
  X(Boolean, IsCheckoutRoomShowWorkerID) /* checked-out rooms show the technician number */ \
  X(Boolean, IsUseDayReport) /* day reports are in use */ \
  X(Text, ChildrenHandBrandType) /* hand-tag type id of children */ \
  X(Text, ChildrenHandBrandLestGoodsID) /* minimum-charge item id for children's hand tags */ \
  X(Boolean, IsVerifyCheckoutMoney) /* the cashier confirms the amount before checkout */ \
  X(Boolean, IsUseRoomStateViewReceiveTime) /* the room board shows the reception time */ \
  X(Text, BangWeiDoorLockManagerHost) /* address of the BangWei door-lock manager */ \
  X(Boolean, IsUseBangWeiDoorLock) /* BangWei cabinet locks are driven from the board */ \
  X(Text, PepoleLogeExpensesRoomTypeIDs) /* room-type ids charged per person */ \
  X(Text, PepoleLogeExpensesGoodsID) /* item id of the per-person room charge */ \
  X(Integer, HandBrandExpensesCalType) /* how hand-tag charges are calculated (mode number) */ \
  X(Boolean, IsManyReceiveAddConsumeChooseReceive) /* adding consumption to several bills asks which bill */ \
  X(Text, HandBrandIsLeastNoAutoCalTicketGoodsID) /* item ids not counted against the hand-tag minimum */ \
  /* base data and parameters reload on the server's notice "2" */ \
  X(Boolean, IsUseAutoUpdateBaseDataAndParameter) \
  X(Boolean, IsUseDelBusinessDataBackup) /* deleted business records are kept as backups */ \
  X(Boolean, IsUseReportPrintCount) /* prints of receipts and reports are counted */ \
  X(Boolean, IsUseSMTTypeByGoods) /* print type is chosen per item */ \
  X(Text, ShouQianBaVendor_sn) /* vendor serial for the ShouQianBa aggregator */ \
  X(Text, ShouQianBaVendor_key) /* vendor key for the ShouQianBa aggregator */ \
  X(Text, ShouQianBaCode) /* activation code for the ShouQianBa aggregator */ \
  X(Boolean, IsUseContinuityAddConsume) /* consumption may be added continuously */ \
  X(Integer, ClientNotComeDayForAuthorized) /* days of absence after which a member needs authorisation */ \
  X(Boolean, IsAutoFilledMinisterByAddClock) /* the floor supervisor is filled in on add-clock */ \
  X(Boolean, IsHandbrandLocking) /* hand tags lock when limits are passed */ \
  X(Boolean, IsRecieveTimingMoneyOutnumberLocking) /* a bill locks when its timed charge passes a limit */ \
  X(Integer, RecieveTimingMoneyOutnumberLockingMoney) /* amount limit of that lock */ \
  X(Integer, RecieveTimingMoneyOutnumberLockingTime) /* time limit of that lock */ \
  X(Boolean, IsUseAuthorizedCheckoutByTime) /* checkout after a time needs authorisation */ \
  X(Boolean, IsUseNongenericCard) /* cards valid only in their own shop */ \
  X(Text, WorkerGoodsNotPrintFilerGoodsTypes) /* item-type ids left off the technician slips */ \
  X(Boolean, IsEndClockPrintWorkerGoods) /* a technician slip is printed at end of clock */ \
  X(Boolean, IsCompelVerificationClinetCanMoney) /* the member balance check value is verified before use */ \
  X(Boolean, IsPedicureCanMandatoryEnd) /* foot-bath services may be ended by force */ \
  X(Boolean, IsPedicureOpenReceive) /* foot-bath rooms open a reception bill */ \
  X(Boolean, IsThermaeRoomOpenReceive) /* bath rooms open a reception bill */ \
  X(Integer, ShoesBarDelReceiveMinute) /* minutes within which the shoe bar may delete a bill */ \
  X(Text, FastInvoiceReceiveOpened) /* quick-bill text for an opened bill */ \
  X(Text, FastInvoiceReceiveOpen) /* quick-bill text for opening a bill */ \
  X(Text, FastInvoiceCheckout) /* quick-bill text for checkout */ \
  X(Boolean, IsAutomaticSplitSingle) /* bills are split automatically at checkout */ \
  /* the technician's state is checked before consumption is saved */ \
  X(Boolean, IsSaveConsumeWorkerBeforeCheckWorkerState) \
  X(Boolean, IsGoodsSaleReportUseCheckOutTime) /* goods sales reports count by checkout time */ \
  X(Boolean, IsUseHouMiAPI) /* the HouMi order QR service is used at checkout */ \
  X(Text, WEXOShortURL) /* address of the short-URL service */ \
  X(Boolean, IsCanAddElectronicMember) /* electronic members may be added */ \
  X(Text, AliPayAccount) /* the shop's Alipay account */ \
  X(Boolean, IsSettingTurnTimeCombineHeadShip) /* turn times are combined across job titles */ \
  X(Boolean, IsChangedCardByConsumptionPeriod) /* card type changes by consumption period */ \
  X(Text, WorkerConsumePrintHeadShipIDs) /* job-title ids whose consumption is printed */ \
  X(Text, CombineScheduleDebarHeadShipIDs) /* job-title ids left out of the combined roster */ \
  X(Text, DontSortByScheduleHeasShipIds) /* job-title ids not sorted by roster */ \
  X(Text, ShouQianBaStoreID) /* store id at the ShouQianBa aggregator */ \
  X(Text, ShouQianBaAppID) /* application id at the ShouQianBa aggregator */ \
  X(Text, ShouQianBaAppKey) /* application key at the ShouQianBa aggregator */ \
  X(Boolean, IsCheckoutingCancelGroup) /* checkout dissolves the bill group */ \
  X(Text, OnlySmallGoodsIsPaidGoodsType1IDs) /* item subcategory ids charged alone */ \
  X(Boolean, IsRecommendYourselfTakeDeduct) /* a technician who recommends himself takes the commission */ \
  X(Integer, CabinetLockType) /* kind of locker lock (device mode number) */ \
  X(Text, AutoWorkerQueueLastTime) /* last time of the automatic queue arrangement */ \
  X(Integer, AworkWorkerDimission) /* days ahead for the staff-leaving reminder */ \
  X(Integer, AworkCardChangeLogNotComeDays) /* days of absence for the card-change reminder */ \
  X(Integer, AworkClientVisitorsAnalysisDayCount) /* days window of the visitor analysis reminder */ \
  X(Integer, AworkClientVisitorsAnalysisConsumeCount) /* visit count of the visitor analysis reminder */ \
  X(Integer, AworkExpenses) /* days ahead for the staff-expense reminder */ \
  X(Integer, AworkWorkerTalk) /* days ahead for the staff-talk reminder */ \
  X(Integer, AworkWorkerLeave) /* days ahead for the staff-leave reminder */ \
  X(Integer, AworkClientNotComeDays) /* days of absence for the member-absence reminder */ \
  X(Integer, AworkClientCommemorateDay) /* days ahead for member anniversaries */ \
  X(Integer, AworkWorkerCommemorateDay) /* days ahead for staff anniversaries */ \
  X(Integer, AworkClientMature) /* days ahead for member card expiry */ \
  X(Integer, AworkClientBirthdayDay) /* days ahead for member birthdays */ \
  X(Integer, AworkWorkerBirthdayDay) /* days ahead for staff birthdays */ \
  X(Boolean, IsUseClientCashShowSoftKeyboard) /* the second screen shows a soft keyboard */ \
  X(Boolean, IsContinuousAndCancelPaidGoods) /* continued services cancel paid items */ \
  X(Boolean, IsWaitCheckoutPrinting) /* checkout waits for printing */ \
  X(Integer, CheckCheckoutCodeTime) /* seconds for checking the checkout code */ \
  X(Text, OverNightGoodsID) /* item id of the overnight charge */ \
  X(Text, OverNighTimeInterval) /* time interval that counts as overnight */ \
  X(Integer, OverNighTimeOut) /* minutes after which the overnight charge applies */ \
  X(Boolean, SwingHandbrandCardDirectLogin) /* swiping a hand-tag card logs in directly */ \
  X(Boolean, IsUpLoadSatisfyCard) /* satisfaction cards are uploaded */ \
  X(Boolean, IsUseAwokeCheckout) /* checkout reminders are in use */ \
  X(Integer, ClientOneDayUseCount) /* times a member may use a card per day */ \
  X(Boolean, IsUseWaitEvaluationForm) /* the guest evaluation window is shown after checkout */ \
  X(Boolean, IsRemindPriorQueueWorker) /* the board reminds of technicians in the prior queue */ \
  X(Integer, RemindPriorQueueWorkerMinute) /* minutes before that reminder */ \
  X(Boolean, IsUseMonitorManager) /* the wall-screen manager is in use */ \
  X(Boolean, IsNeedTheWatchtAffirm) /* the watch must be confirmed */ \
  X(Integer, RoomCallInterval) /* interval of room-call repeats */ \
  X(Text, TeaAworkToSpeak) /* spoken text of the tea reminder */ \
  X(Boolean, IsUseOutgoingTime) /* outgoing time is recorded */ \
  X(Integer, AutoUsedStatSycDay) /* day of the automatic usage statistics */ \
  X(Boolean, IsCheckOutAutoCloseAwoke) /* checkout closes the bill's reminders (background job 1003) */ \
  X(Boolean, IsUseArtificerOutgoing) /* technicians may go out */ \
  X(Boolean, IsAllowNamedAddClock) /* named add-clock is allowed */ \
  X(Boolean, IsOnlyUnWatcherCanOut) /* only technicians off watch may go out */ \
  X(Integer, AworkClientControlLogDayCount) /* days shown in the member control log */ \
  X(Text, CallWorkerByNormalGoods) /* spoken text: call a technician for an ordinary item */ \
  X(Text, CallWorkerByDefineGoods) /* spoken text: call a technician for a custom item */ \
  X(Text, CallWorkerByDepurate) /* spoken text: call a cleaner */ \
  X(Text, NamedAddClock) /* spoken text: named add-clock */ \
  X(Text, EndDepurate) /* spoken text: cleaning finished */ \
  X(Text, EndClockNoWorker) /* spoken text: clock ended without technician */ \
  X(Text, ChangeRoom) /* spoken text: room change */ \
  X(Text, DelGoods) /* spoken text: item deleted */ \
  X(Text, WorkerIDPostfix) /* text spoken after a technician number */ \
  X(Text, DownAndGoOtherRoom) /* spoken text: go on to another room */ \
  X(Text, Destine) /* spoken text: reservation */ \
  X(Text, DestineCancel) /* spoken text: reservation cancelled */ \
  X(Boolean, IsBroadCast) /* voice broadcast is on */ \
  X(Boolean, RoomChinese) /* room numbers are spoken in Chinese */ \
  X(Boolean, WorkerIDChinese) /* technician numbers are spoken in Chinese */ \
  X(Boolean, IsSendTeaData) /* tea messages go to the companion service */ \
  X(Boolean, IsSendDepurate) /* cleaning messages go to the companion service */ \
  X(Boolean, IsSendEndClockNoWorker) /* end-of-clock messages go to the companion service */ \
  X(Boolean, IsSendNamedAddClock) /* named add-clock messages go to the companion service */ \
  X(Boolean, IsSendWorkerGoods) /* technician item messages go to the companion service */ \
  X(Boolean, IsSendEndDepurate) /* cleaning-finished messages go to the companion service */ \
  X(Boolean, IsSendDelGoods) /* item-deleted messages go to the companion service */ \
  X(Boolean, IsSendChangeRoom) /* room-change messages go to the companion service */ \
  X(Boolean, IsSendCheckOut) /* checkout messages go to the companion service */ \
  X(Boolean, IsSendCallLing) /* call-bell messages go to the companion service */ \
  X(Boolean, IsSendSmart) /* room-console messages are sent */ \
  X(Boolean, IsSendDestine) /* reservation messages go to the companion service */ \
  X(Boolean, IsSendMonitorView) /* wall-screen messages go to the companion service */ \
  X(Integer, MinitesByApproachingTheOffDutyTime) /* minutes before going off duty that count as near it */ \
  X(Boolean, IsProirDirectToTheTail) /* prior-queue technicians go straight to the tail */ \
  X(Integer, SmartMessageRemindType) /* kind of room-console reminder (mode number) */ \
  X(Integer, OnlySmallGoodsIsPaid) /* mode of charging small items alone */ \
  X(Text, OnlySmallGoodsPaidGoodsID) /* item id charged when only small items are taken */ \
  X(Boolean, IsCheckConsumewokerCount) /* the number of technicians on an item is checked */ \
  X(Boolean, IsUseWorkerQueue) /* the rotation queue is in use */ \
  X(Boolean, IsUseCombineSchedule) /* the combined roster is in use */ \
  /* changing to a technician of the other sex adds a turn */ \
  X(Boolean, IsChangeWorkerByOppositeSexAddTrunTime) \
  X(Boolean, IsNamedAddClockAwake) /* named add-clock raises a reminder */ \
  X(Boolean, IsCalcStorageByGratistTea) /* free tea is taken from stock */ \
  /* changing to a technician of the same sex adds a turn */ \
  X(Boolean, IsChangeWorkerByTheSameSexAddTrunTime) \
  X(Boolean, IsWorkerMixQueueAddTrunTime) /* the mixed queue adds turns */ \
  X(Boolean, IsWorkerNamedAddTrunTime) /* a named clock adds a turn */ \
  X(Boolean, IsWorkerPriorAddTrunTime) /* a prior-queue job adds a turn */ \
  X(Integer, StartWorkerQueueType) /* how the queue starts each day (mode number) */ \
  X(Boolean, IsAttendanceJoinWorkerQueue) /* clocking in puts a technician into the queue */ \
  X(Integer, ShortestInterval) /* shortest interval between two jobs, minutes */ \
  X(Boolean, IsCanMandatoryEnd) /* services may be ended by force */ \
  /* minutes after the start of a clock that count as overtime on the board */ \
  X(Integer, OverTimeByBeginClock) \
  X(Boolean, IsForegroundUsingStartTime) /* the front desk sets service start times */ \
  X(Boolean, IsSelectGoodsInSmartBellHouse) /* items may be chosen on the room console */ \
  X(Integer, OneRowsWorkerAmount) /* technicians per row in the queue panel */ \
  X(Boolean, IsOverTimeAddTrunTime) /* overtime adds a turn */ \
  X(Integer, DefaultColWidth) /* default column width of the queue panel, pixels */ \
  X(Integer, DefaultRowHeight) /* default row height of the queue panel, pixels */ \
  X(Boolean, IsGridShowFlag) /* the queue panel shows flags */ \
  X(Boolean, IsGridShowTurns) /* the queue panel shows turn counts */ \
  X(Boolean, IsGridShowSchedule) /* the queue panel shows the roster shift */ \
  X(Integer, WorkerQueueType) /* kind of rotation queue (mode number) */ \
  X(Integer, GridShowWorkerType) /* which technicians the queue panel shows (mode number) */ \
  X(Text, DefaultQueueGoodsId) /* default service item id of a queue dispatch */ \
  X(Boolean, IsFilterZeroByDayClock) /* day-clock statistics leave out zeros */ \
  X(Boolean, IsSelectClockBySmart) /* clocks may be chosen on the room console */ \
  X(Boolean, IsNamedClockBySmart) /* named clocks may be chosen on the room console */ \
  X(Boolean, IsAutoDispatchWorker) /* technicians are dispatched automatically */ \
  X(Integer, NamedFirstTimes) /* number of first named clocks that count specially */ \
  X(Boolean, IsWorkerAppendAddTrunTime) /* an appended clock adds a turn */ \
  X(Boolean, IsNamedByAddClcokByPlan) /* a planned add-clock counts as named */ \
  X(Boolean, IsNamedByAddClcokByNamed) /* an add-clock on a named clock counts as named */ \
  X(Integer, HastenInterval) /* interval of hasten reminders */ \
  X(Integer, IsUseHandbrand) /* hand tags are used (mode number, non-zero = on) */ \
  X(Text, DefaultTeaType) /* default tea item type id */ \
  X(Integer, OverTimeType) /* how overtime is judged (mode number) */ \
  X(Integer, OverTimeMinute) /* overtime threshold, minutes */ \
  X(Boolean, IsBroadCastByAddClock) /* add-clock is announced by voice */ \
  X(Boolean, IsDepurate) /* room cleaning follows checkout */ \
  X(Integer, DepurateType) /* kind of cleaning flow (mode number) */ \
  X(Boolean, IsUseTeaBill) /* tea bills are in use */ \
  X(Integer, StartTimeForDynamic) /* start time of the dynamic queue */ \
  X(Integer, SkipMinitesForDynamic) /* minutes skipped by the dynamic queue */ \
  X(Boolean, IsAllowAdvanceByWorking) /* technicians on a job may move up */ \
  X(Integer, PicWorkerHeight) /* height of technician photos, pixels */ \
  X(Integer, PicWorkerWidth) /* width of technician photos, pixels */ \
  /* supervisor commission on changed consumption (mode number) */ \
  X(Integer, ChangeConsumeForMinisterCostDuct) \
  X(Boolean, IsMinisterDuctForOnlyOneConsume) /* supervisor commission once per consumption */ \
  X(Boolean, IsUseSycService) /* the cycle-service rule is in use */ \
  X(Integer, SycServiceMonth) /* months of the cycle-service rule */ \
  X(Text, SycServiceMode) /* mode text of the cycle-service rule */ \
  X(Integer, SycServiceValue) /* value of the cycle-service rule */ \
  X(Integer, SycCalMode) /* wage period mode (`TSycDateType` ordinal) */ \
  X(Integer, SycCalHalfMonthDay) /* day that splits a half-month wage period */ \
  X(Boolean, SycIsUseLeaveDay) /* leave days count in the wage period */ \
  X(Integer, LadderMaxDeduct) /* upper bound of the ladder commission */ \
  X(Boolean, IsLadderNamedDeduct) /* named clocks take ladder commission */ \
  X(Boolean, IsLadderDeduct) /* ladder commission is in use */ \
  X(Boolean, SkipNamedForDynamic) /* the dynamic queue skips named clocks */ \
  X(Boolean, IsAppendClockBySmallToBig) /* appended clocks go from small to large items */ \
  X(Integer, ScreenProtectInterval) /* screen-saver interval */ \
  X(Integer, SPImageInterval) /* screen-saver picture interval */ \
  X(Boolean, WorkerAutomaticLeave) /* technicians go on leave automatically */ \
  X(Boolean, WorkerAutomaticEndLeave) /* leave ends automatically */ \
  X(Integer, WorkerDimissionRemindDay) /* days ahead of a staff-leaving reminder */ \
  X(Boolean, IsCheckupDepurate) /* cleaning is inspected */ \
  X(Integer, NotDeleteGoodsByTime) /* minutes after which items may not be deleted */ \
  X(Boolean, IsUseRoomCall) /* room calls are in use */ \
  X(Integer, WexoServiceType) /* kind of companion service (mode number) */ \
  X(Boolean, IsTempAccredit) /* temporary authorisation by a manager is in use */ \
  X(Integer, IsWorkerAddClock) /* technicians may add clocks (mode number) */ \
  X(Integer, IsWorkerAddGoods) /* technicians may add items (mode number) */ \
  X(Boolean, RoomIsLeast) /* rooms carry a minimum charge */ \
  X(Text, RoomLeastGoodsID) /* item id of the room minimum charge */ \
  X(Boolean, IsLockSoft) /* the program locks after an idle time */ \
  X(Integer, LockSoftSec) /* idle seconds before the program locks */ \
  X(Boolean, IsWorkerIDDiscardZero) /* leading zeros of technician numbers are dropped */ \
  X(Boolean, IsAllowArtificerEndClockByMinister) /* supervisors may end a technician's clock */ \
  X(Boolean, IsWorkerOutTimeOutAutoChangeStateToStop) /* a technician out too long is stopped */ \
  X(Boolean, IsWorkerBroadCastSeries) /* technician numbers are spoken digit by digit */ \
  X(Boolean, IsChangeDontWorker) /* a changed technician keeps his place */ \
  X(Boolean, IsWorkerLeaveNotToWork) /* technicians on leave take no jobs */ \
  X(Boolean, IsRoomSingleHeadShip) /* a room takes technicians of one job title */ \
  X(Text, RoomSingleHeadShip) /* the job-title id of single-title rooms */ \
  X(Boolean, IsAutoDisposeSchedule) /* the roster is made automatically */ \
  X(Boolean, IsOpenAutoDisposeSchedule) /* the automatic roster window opens */ \
  X(Text, TouchShowGoodsTypeID) /* item type ids shown on the touch console */ \
  X(Integer, TouchWindowAutoCloseTime) /* seconds before a touch window closes */ \
  X(Text, TouchShowTeaTypeID) /* tea type ids shown on the touch console */ \
  X(Text, TouchShowBigTypeID) /* item category ids shown on the touch console */ \
  X(Text, TouchShowSmallTypeID) /* item subcategory ids shown on the touch console */ \
  X(Text, TouchShowDrugTypeID) /* medicine type ids shown on the touch console */ \
  X(Integer, HandBrandIsLeast) /* hand tags carry a minimum charge (mode number, non-zero = on) */ \
  X(Text, HandBrandLeastGoodsID) /* item id of the hand-tag minimum charge */ \
  X(Text, HandBrandLeastGoodsIDs) /* item ids that count against the hand-tag minimum */ \
  X(Boolean, IsHandBrandOverTime) /* hand tags are charged for overtime */ \
  X(Text, HandBrandOverTimeGoodsID) /* item id of the hand-tag overtime charge */ \
  X(Integer, HandBrandOverTimeOut) /* minutes after which the hand-tag overtime charge applies */ \
  X(Text, ChargeTeaPrintGoodsTypeIDs) /* item type ids printed on tea slips */ \
  X(Text, ChargeConsumeSpicePrintGoodsTypeIDs) /* item type ids printed on spice slips */ \
  X(Boolean, IsSaveSynBusiness) /* business data is saved for synchronisation */ \
  X(Boolean, IsRoomCallSaveWorker) /* room calls record the technician */ \
  X(Boolean, IsSmallGoodsBatchEndClock) /* small items end their clocks together */ \
  X(Integer, SchduleChangeModel) /* how roster changes act on the queue (mode number) */ \
  X(Boolean, IsChangeWorkerRetiming) /* a changed technician restarts the timing */ \
  X(Integer, WaitingTimeForChangeWorkerRetiming) /* minutes within which that restart applies */ \
  X(Boolean, IsUseWorkerPrintReport) /* technicians print their own reports */ \
  X(Integer, UseHandbrandMode) /* hand-tag mode (mode number) */ \
  X(Integer, DynamicQueueType) /* kind of dynamic queue (mode number) */ \
  X(Text, DefaultConsumeSpiceType) /* default spice item type id */ \
  X(Boolean, IsCanChangeHeadshipIDByArtificer) /* technicians may change their job title */ \
  X(Integer, RecommendTypeByArtificer) /* kind of technician recommendation (mode number) */ \
  X(Boolean, IsPunishByAutoChangedWorker) /* an automatic change of technician is penalised */ \
  X(Integer, DrawWokerModel) /* how the board draws technicians (mode number) */ \
  X(Boolean, IsUseViewCard) /* consumption view cards are in use */ \
  X(Boolean, IsUseWorkerFactorForSmallConsume) /* technician factor applies to small items */ \
  X(Boolean, IsAutoChangedWorker) /* technicians are changed automatically */ \
  X(Integer, WaitingTimeForAutoChangedWorker) /* minutes before an automatic change of technician */ \
  X(Integer, TimeLimitOfChangedLowGoods) /* time limit for changing to a cheaper item */ \
  X(Boolean, IsPunishBySmartChangedWorker) /* a change by the room console is penalised */ \
  X(Integer, TimeLimitOfSmartChangedWorker) /* time limit for a change by the room console */ \
  X(Integer, PunishTimeLimitOfSmartChangedWorker) /* penalty time of such a change */ \
  X(Boolean, IsUseWalkthrough) /* walk-through mode is in use */ \
  X(Boolean, IsUseAutoSpeak) /* automatic speech is in use */ \
  X(Integer, AutoSpeakInterval) /* interval of automatic speech, minutes */ \
  X(Boolean, IsAllowChangedWorker) /* the technician may be changed */ \
  X(Boolean, IsAllowChangedConsume) /* consumption may be changed */ \
  X(Boolean, IsAllowAddHalfClock) /* half clocks may be added */ \
  X(Boolean, IsAllowAddAllClock) /* whole clocks may be added */ \
  X(Boolean, IsAllowSelectClient) /* the member may be chosen */ \
  X(Boolean, IsAllowChooseWorker) /* the technician may be chosen */ \
  X(Integer, AllowTypeForChangedHandbrand) /* how hand tags may be changed (mode number) */ \
  X(Integer, IsAllowArtificerAddConsume) /* technicians may add consumption (mode number) */ \
  X(Boolean, IsAllowArtificerChange) /* technicians may change consumption */ \
  X(Boolean, AutoUpdateTotalAmount) /* bill totals are recalculated automatically */ \
  X(Integer, UpdateTotalAmountMethod) /* how bill totals are recalculated (mode number) */ \
  X(Boolean, IsAllowSetRoomNull) /* a bill may have no room */ \
  X(Boolean, IsAllowSetHandBrandNull) /* a bill may have no hand tag */ \
  X(Boolean, IsFiltedRecordForDynamic) /* the dynamic queue filters records */ \
  X(Boolean, IsAutoRedeploymentWalkthrough) /* walk-through assignments are redone automatically */ \
  X(Boolean, IsUseTheWatch) /* the watch duty is in use */ \
  X(Integer, AutoWorkerQueueType) /* kind of automatic queue arrangement (mode number) */ \
  X(Integer, ArtificerEndClockPlace) /* where technicians end their clocks (mode number) */ \
  X(Integer, ArtificerRecommendByWorkerIDType) /* how technicians are recommended by number (mode number) */ \
  X(Integer, IsUseAddClockInputAmount) /* add-clock asks for an amount (mode number) */ \
  X(Boolean, IsUseWorkerOnWithPriorCheckOut) /* technicians stay on the job after a prior checkout */ \
  X(Boolean, IsUseHeadShipMixed) /* mixed job-title queues are in use */ \
  X(Boolean, IsWalkthroughByWorkerIndex) /* walk-through follows the technician order */ \
  X(Boolean, IsUseChangePriorCheckout) /* a prior checkout may be changed */ \
  X(Boolean, IsNullConsumeWorker) /* consumption may have no technician */ \
  X(Boolean, IsEmptyPasswordByHandWork) /* manual card entry needs no password */ \
  X(Boolean, IsHandBrandOverTimeAwoke) /* hand-tag overtime raises a reminder */ \
  X(Integer, InputDeleteCheckOutDays) /* days within which checkouts may be deleted */ \
  X(Integer, InputSaveBusinessDataMinute) /* minutes between saves of business data */ \
  X(Integer, InputSaveNotBusinessDataMinute) /* minutes between saves of other data */ \
  X(Integer, BusinessPercentage) /* percentage used by business and member reports */ \
  X(Integer, SkipNum) /* skip count of report and staff windows */ \
  X(Boolean, IsOverTimeByNonDuty) /* overtime counts outside duty time */ \
  X(Integer, DelayOffDutyMinute) /* minutes by which going off duty is delayed */ \
  X(Integer, ArtificerRestrictCostType) /* how technicians' consumption is restricted (mode number) */ \
  X(Boolean, AttendanceMode) /* attendance mode switch */ \
  X(Boolean, IsUseATT) /* the attendance device is in use */ \
  X(Integer, ConsumeAwokeTime) /* minutes before the end of a service when the board reminds */ \
  X(Text, WorkerOnlyOneHeadShipIds) /* job-title ids a technician may hold alone */ \
  X(Integer, IsLoadReceiveByRoom) /* bills are loaded by room (mode number) */ \
  X(Integer, IsUseSatisfyCard) /* satisfaction cards are in use (mode number, non-zero = on) */ \
  X(Boolean, IsTopBillingNamedSkip) /* the top of the named list is skipped */ \
  X(Boolean, IsStopAutoTea) /* automatic tea stops */ \
  X(Text, NotStartIsFreedGoodType) /* item type ids that are free while not started */ \
  X(Boolean, IsAllowDeleteConsumeSpice) /* spice consumption may be deleted */ \
  X(Boolean, IsFilteredBankBusinessData) /* bank business data is filtered from reports */ \
  X(Boolean, IsUseImprest) /* petty cash is in use */ \
  X(Integer, SMSMonthFee) /* monthly SMS fee */ \
  X(Integer, SMSMonthFeeLimitMoney) /* balance below which the monthly SMS fee is not charged */ \
  X(Boolean, IsAutoSMSMonthFee) /* the monthly SMS fee is charged automatically */ \
  X(Boolean, IsOpenSMSMonthFee) /* the monthly SMS fee is on */ \
  X(Integer, IsUseCardManger) /* card manager mode (mode number, non-zero = on) */ \
  X(Text, XunLingWorkerQueueHeadShipIDs) /* job-title ids announced on the XunLing call bells */ \
  X(Integer, XunLingRemindTimeOutMinutes) /* minutes before a XunLing reminder times out */ \
  X(Integer, XunLingRoomCallTimeOutMinutes) /* minutes before a XunLing room call times out */ \
  X(Integer, TimeOutAutoSendInterval) /* interval of automatic resends after a time-out */ \
  X(Boolean, IsRepairClockByNamed) /* a named clock repairs the turn */ \
  X(Boolean, IsDestineCombineWorkerQueue) /* reservations take part in the rotation queue */ \
  X(Integer, DestinePresetMinutes) /* minutes ahead that a reservation holds a room or technician */ \
  X(Boolean, DoNotAllowAddClockInTheRushHour) /* no add-clock in the rush hour */ \
  X(Text, TheRushHour) /* rush-hour time span */ \
  X(Integer, DestineDelayMinutes) /* minutes a reservation is kept after its time */ \
  X(Boolean, IsAllowOutOnNoAttendance) /* technicians may go out without attendance */ \
  X(Boolean, IsWorkedByApproachingTheOffDutyTime) /* technicians near the end of duty still take jobs */ \
  X(Boolean, IsShowProgressByCheckout) /* checkout shows a progress display */ \
  X(Boolean, IsNamedRecommendByWorkerID) /* named recommendation by technician number */ \
  X(Integer, TailLaterMinites) /* minutes of lateness that send a technician to the tail */ \
  X(Boolean, IsForwardTheWatchWorker) /* the watch technician moves forward */ \
  X(Boolean, IsAllowWorkerControlForSmart) /* technicians may use the room console */ \
  X(Boolean, IsUseRoomCheckTypeForSmart) /* the room console uses room check types */ \
  X(Boolean, IsUseMultiDeductByMinister) /* supervisors take several commissions */ \
  X(Boolean, IsAutoLoadByJoinId) /* bills of one group load together */ \
  X(Integer, WorkerIDDefaultLength) /* default length of technician numbers */ \
  X(Boolean, IsProirByChangedWorker) /* a changed technician goes to the prior queue */ \
  X(Boolean, IsAllowClockRoomAttendance) /* clock-room attendance is allowed */ \
  X(Boolean, IsAllowAudioMutingBySmart) /* the room console may mute audio */ \
  X(Integer, AworkTimeType) /* kind of reminder timing on the board (mode number) */ \
  X(Text, CleanGoodsId) /* item id of the cleaning service */ \
  X(Boolean, IsAutoDispatchCleanWorker) /* cleaners are dispatched automatically after checkout */ \
  X(Boolean, IsWorkerCanDoAllGoods) /* technicians may do every item */ \
  X(Text, HastenTimePoint) /* time points of hasten reminders */ \
  X(Boolean, IsAllowOutBackForOutTime) /* late return from going out is allowed */ \
  X(Boolean, IsEndAndStartAddClock) /* ending a clock starts the add-clock */ \
  X(Boolean, IsLimitNamedWorkerDoSpecialGoods) /* named technicians are limited to special items */ \
  X(Integer, AllowNamedClockMinites) /* minutes within which a named clock is allowed */ \
  X(Boolean, IsAllowNamedClockByPriorQueue) /* named clocks from the prior queue are allowed */ \
  X(Boolean, IsAllowAppendClockByPriorQueue) /* appended clocks from the prior queue are allowed */ \
  X(Boolean, IsNamedClockByPlanTIme) /* named clocks follow the planned time */ \
  X(Text, SatisfyCardGoodsID) /* item id of the satisfaction card */ \
  X(Integer, SatisfyCardType) /* kind of satisfaction card (mode number) */ \
  X(Boolean, IsUseExternalVoice) /* external voice announcements are in use */ \
  X(Boolean, IsAllowNamedWorkerEndClock) /* named technicians may end their clock */ \
  X(Integer, AllowDeleteStartGoodsMinute) /* minutes within which a started item may be deleted */ \
  X(Boolean, IsAppendSurchargeBySmallGoodsNamed) /* named small items carry a surcharge */ \
  X(Boolean, IsCanEndClockByOtherRoom) /* a clock may be ended from another room */ \
  X(Boolean, IsTeaAworkToSpeak) /* tea reminders are spoken */ \
  X(Boolean, IsAllowPedicureRecommendSelf) /* foot-bath technicians may recommend themselves */ \
  X(Boolean, IsAllowBillWithoutClear) /* a bill may close without clearing */ \
  X(Integer, IsCancelStopToTheTail) /* cancelling a stop sends the technician to the tail (mode number) */ \
  X(Boolean, IsEvaluationCombineDeduct) /* guest evaluations count in commissions */ \
  X(Integer, EvaluationType) /* kind of guest evaluation (mode number) */ \
  X(Text, EvaluationSound) /* sound file of the evaluation request */ \
  X(Text, EvaluationCompleteSound) /* sound file at the end of the evaluation */ \
  X(Integer, TimeQuantumForDynamicQueue) /* time quantum of the dynamic queue */ \
  X(Boolean, IsClosingTimeForDynamicQueue) /* the dynamic queue has a closing time */ \
  X(Boolean, IsOutWithAtt) /* going out is recorded in attendance */ \
  X(Boolean, IsUseCabinetLock) /* locker locks are in use */ \
  X(Boolean, IsUseWeiXinDestine) /* WeChat reservations are in use */ \
  X(Integer, IsUserCombineHastenWorker) /* combined hasten reminders (mode number) */ \
  X(Boolean, IsAllowChooseDefineGoods) /* custom items may be chosen */ \
  X(Boolean, IsUseWeiXinPay) /* WeChat payment is in use */ \
  X(Integer, CombineHastenWorkerSecond) /* seconds between combined hasten reminders */ \
  X(Boolean, IsAllowLoginWithoutShopID) /* login without a shop id is allowed */ \
  X(Integer, SkipMinitesForChangedWorker) /* minutes skipped after a change of technician */ \
  X(Integer, JiShiChaZhongShiJian) /* technician clock-check time, minutes */ \
  X(Boolean, IsToastConsumeInfo) /* consumption notices pop up */ \
  X(Integer, IsWaiteAllowAddClock) /* add-clock waits for approval (mode number) */ \
  X(Boolean, IsChangeRoomFreeAuth) /* room change needs no authorisation */ \
  X(Boolean, IsUserHeadShipSchedule) /* rosters are kept per job title */ \
  X(Boolean, IsUseGoodsPacket) /* item packages are in use */ \
  X(Text, WorkerQueueOneByOneHeadShipId) /* job-title id queued one by one */ \
  X(Boolean, IsAddSmallGoodsFinishAtBathHall) /* small items finish in the bath hall */ \
  X(Boolean, IsCanNamedBySuspend) /* suspended technicians may be named */ \
  X(Boolean, IsReadCardAndPressMenu) /* reading a card opens the menu */ \
  X(Boolean, IsSuspendOffDutyWorker) /* technicians off duty are suspended on the board */ \
  X(Boolean, IsAllowApplyOverTime) /* technicians may apply for overtime */ \
  X(Boolean, IsUseNumberFastKeyAtCash) /* number keys act as shortcuts at the cashier */ \
  X(Boolean, DestineCheckMode) /* reservation check mode */ \
  X(Integer, PromotionByWhatTime) /* which time decides a promotion (mode number) */ \
  X(Boolean, IsUseStopClock) /* stopped clocks are in use on the board */ \
  X(Boolean, EntryStatisticType) /* kind of entry statistics on the board */ \
  X(Boolean, IsUseBathhouseMode) /* bath-house mode of the board and the cashier */ \
  X(Integer, ReportLimitDay) /* largest number of days a report may span */ \
  X(Boolean, IsSelfByMinisterID) /* supervisors act by their own id */ \
  X(Integer, PageTypeTopCount) /* rows in member top lists */ \
  X(Boolean, IsChangedStopState) /* technicians may change their stop state */ \
  X(Boolean, IsAnSynWorkerQueue) /* the queue is saved asynchronously */ \
  X(Boolean, IsOverTimeByAptoticQueue) /* the fixed queue counts overtime */ \
  X(Text, SpecialSwitchId) /* id of the special switch device */ \
  X(Text, SpecialSwitchGoodsIds) /* item ids that drive the special switch device */ \
  X(Boolean, IsAllowPlanClockByPriorQueue) /* planned clocks from the prior queue are allowed */ \
  X(Integer, IsReadCardFrmAutoSearch) /* the card window searches automatically (mode number) */ \
  X(Boolean, TouchMainUseWitchForm) /* which main window the touch console uses */ \
  X(Boolean, CanMinusCardConsumeCheckOut) /* card balances may go below zero at checkout */ \
  X(Integer, DeSupplementIntegralMinus) /* points taken back when a recharge is undone */ \
  X(Boolean, IsUseFingerPrints) /* fingerprint readers are in use */ \
  X(Text, WeChatAPIReqURI) /* address of WeChat API requests */ \
  X(Text, WeChatBaseURI) /* base address of the WeChat service */ \
  X(Text, WeChatCheckOutRedirectURI) /* WeChat address after checkout */ \
  X(Text, WeChatPushUnusualCashierOpenIDs) /* WeChat ids that receive unusual-cashier notices */ \
  X(Text, WeChatClientPayScanQRCodeURI) /* WeChat address of member pay QR codes */ \
  X(Text, WeChatSupplemenetScanQRCodeURI) /* WeChat address of recharge QR codes */ \
  X(Text, WeChatCRMID) /* member-service id at WeChat */ \
  X(Boolean, IsClientCashWeChatCode) /* the second screen shows the WeChat code */ \
  X(Boolean, IsUseWeChatCheckout) /* checkout by WeChat is in use */ \
  X(Boolean, IsUseWeChatGetClientID) /* members are identified through WeChat */ \
  X(Integer, WeChatConifgID) /* WeChat configuration id */ \
  X(Text, WeChatConifgPassword) /* WeChat configuration password */ \
  X(Text, StopAutoDispatchHeadShipIds) /* job-title ids left out of automatic dispatch */ \
  X(Boolean, IsUseClientFingerPrints) /* member fingerprints are in use */ \
  X(Boolean, IsAddClockPrior) /* add-clocks go first */ \
  X(Boolean, IsAutoGenerateHeadShipLevelSurcharge) /* job-title level surcharges are added automatically */ \
  X(Boolean, IsOverTimeByStartDateTime) /* overtime counts from the start time */ \
  X(Boolean, EnableGoodsAddClockRule) /* per-item add-clock rules are on */ \
  X(Boolean, IsAllowArtChangeNamed) /* technicians may change a named clock */ \
  X(Boolean, IsUseRURMode) /* RUR mode switch */ \
  X(Boolean, IsUseRoomStateWithFilter) /* the room board with filter tabs is used */ \
  X(Text, PedicureShowGoodsIds) /* item ids shown for foot bath */ \
  X(Text, IsShowWaitHeadShipIds) /* job-title ids whose waiting technicians are shown */ \
  X(Boolean, IsPushWeChatByTable) /* WeChat messages are queued in a server table */ \
  X(Boolean, IsCanModityCardType) /* the card type of a member may be changed */ \
  X(Text, OnlineDestineBaseUri) /* base address of online reservations */ \
  X(Text, OnlineDestineTenantId) /* tenant id of online reservations */ \
  X(Text, OnlineDestineTenantCode) /* tenant code of online reservations */ \
  X(Text, OnlineDestineGetCodeInterface) /* interface name for getting a reservation code */ \
  X(Text, OnlineDestineAckInterface) /* interface name for acknowledging a reservation */ \
  X(Text, K5QrCodeURL) /* QR-code address of the K5 touch console */ \
  X(Boolean, IsClientPresentMoneyOnlyUsedCurShop) /* gift balance may be used only in its own shop */ \
  X(Text, LorVaneServiceApi) /* address of the member-code web service */ \
  X(Text, OnlineRoomCallTemp) /* template of online room calls */ \
  X(Text, OnlineConsumeTemp) /* template of online consumption */ \
  /* cloud mode: members and stored value go to the cloud member service */ \
  X(Boolean, EnableOnlineMemberService) \
  X(Text, OnlineMemberServiceURI) /* address of the cloud member service */ \
  X(Text, OnlineAuthServiceURI) /* address of the cloud login service */ \
  X(Text, KouBeiTicketTypeId) /* ticket type id of KouBei group-buy coupons */ \
  X(Text, MeiTuanTicketTypeId) /* ticket type id of MeiTuan group-buy coupons */ \
  X(Text, OnlineECouponBaseUri) /* base address of online e-coupons */ \
  X(Text, CheckOutTTSNoRoom) /* spoken checkout text without room */ \
  X(Text, CheckOutTTSNoHandBrand) /* spoken checkout text without hand tag */ \
  X(Text, CheckOutTTS) /* spoken checkout text */ \
  X(Boolean, UseClientVCode) /* members confirm card operations by SMS code */ \
  X(Boolean, AutoClientVCode) /* the SMS code is sent automatically */ \
  X(Boolean, PushWeChatWithWexoUserUid) /* WeChat messages go by the service's own user ids */ \
  X(Text, WeChatAPPID) /* WeChat application id */ \
  X(Boolean, IsNotAllowArtChangeNamed) /* technicians may not change a named clock */ \
  X(Boolean, IsCheckDestineWhenChangeRoom) /* a room change checks reservations */ \
  X(Boolean, IsArtificerCanCleanRoom) /* technicians may clean rooms */ \
  X(Boolean, IsBathRoomNeedHandBrandOnlyOne) /* a bath room takes one hand tag */ \
  X(Boolean, IsDustManCleanRoomId) /* cleaners record the room id */ \
  X(Boolean, IsUseEmployeeWithUser) /* operators are linked to staff records */ \
  X(Boolean, EnableOptimizationDraw) /* the board and queue use optimised drawing */ \
  X(Boolean, DontEmptyRoomIDWhenHangReceive) /* a held bill keeps its room */ \
  X(Boolean, EnableHandBrandActivate) /* hand tags must be activated */ \
  X(Boolean, EnableInvoiceRoom) /* room invoices are on */ \
  X(Boolean, EnableAutoJoinID) /* group ids are given automatically */ \
  X(Text, WeMiniAPPID) /* WeChat mini-program id */ \
  X(Text, WeMiniQrCodeUrl) /* WeChat mini-program QR address */ \
  X(Text, WexoTicketTypeId) /* ticket type id of the shop's own e-coupons */
// clang-format on

#define WEXO_PARAMETER_MEMBER(kind, name) wexo_parameter_types::kind name{};

struct TSystemParameter {
  WEXO_SYSTEM_PARAMETER_FIELDS(WEXO_PARAMETER_MEMBER)
};

struct TShopWorkerQueueParameter {
  WEXO_SHOP_PARAMETER_FIELDS(WEXO_PARAMETER_MEMBER)
};

#undef WEXO_PARAMETER_MEMBER

// One field of a record: its name (the parameter id), its kind and where it
// lies in a record.
template <class R>
struct TParameterField {
  const char16_t* Name;
  TParameterKind Kind;
  void* (*Place)(R& record);
};

// The fields in declaration order.
std::span<const TParameterField<TSystemParameter>> SystemParameterFields();
std::span<const TParameterField<TShopWorkerQueueParameter>> ShopParameterFields();

// Read on the user-interface thread, which alone loads them.
extern TSystemParameter SystemParameter;
extern TShopWorkerQueueParameter ShopParameter;

// Copies for code on other threads: a load replaces a whole record under
// the lock these take.
TSystemParameter SystemParameterCopy();
TShopWorkerQueueParameter ShopParameterCopy();
// For the loaders only.
void ReplaceSystemParameter(TSystemParameter&& value);
void ReplaceShopParameter(TShopWorkerQueueParameter&& value);

// The times of the rotation queue's day ("hh:mm:ss"): the shop's own when it
// uses them, else the business day's.
void WorkerQueueDayTimes(QString& aStart, QString& aEnd);

// The folder of the members' photo files: LocalPhotoPath, else "Photo"
// beside the program.
QString LocalPhotoFolder();
// The file of a stored photo name in aFolder; "" for an empty name or one
// that leaves the folder.
QString PhotoFileIn(const QString& aFolder, const QString& aName);
