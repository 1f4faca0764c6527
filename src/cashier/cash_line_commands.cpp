// TCashBillCommands: the line menu of the bill grid, the stop records of a
// line, the coupon column's checks, the never-started free lines and the
// item check sheets.
#include "cashier/cash_bill_commands.h"
#include "checkout/cash_form_host.h"
#include "checkout/cash_form_state.h"
#include "cashier/not_start_is_free_edit_form.h"
#include "checkout/cashier_common.h"
#include "cashier/fast_input_ticket_form.h"
#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/checkout_rows.h"
#include "checkout/client_cash_screen.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/report_print_rule_client.h"
#include "rights/temp_accredit.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

using cashier::Info;

namespace {

// Works on string literals only; a variable field name cannot go through it.
#define F(name) QStringLiteral(name)



// Two tests are needed: the state is dsInsert only until the line is posted, after which the
// update status still tells that it is new.
bool IsInsertedLine(const TClientDataSet* ds) {
  return ds->State() == dsInsert || ds->UpdateStatus() == usInserted;
}

// Whether a line of the bill has aValue in aField (the cursor stays).
bool AnyLine(TClientDataSet* aLines, const QString& aField, const QString& aValue) {
  // An empty value would match each line whose field is blank, such as the lines without
  // F_BACKCONSUMEID.
  if (aValue.isEmpty()) return false;
  TClientDataSet all;
  all.CloneCursor(aLines, true);
  for (all.First(); !all.Eof(); all.Next())
    if (Str(&all, aField) == aValue) return true;
  return false;
}

bool IsPackageGoods(const QString& aGoodsID) {
  TClientDataSet* sale = CdsDSSM->cdsVGoodsIsSale();
  // With no goods list loaded, or goods not found in it, the answer is no.
  return HasRow(sale) && sale->Lookup(F("F_ID"), Variant(aGoodsID), F("F_ISPACKAGE")).toString() == u"1";
}

// Sets FIsSeries for the scope.
class TSeriesScope {
 public:
  // The flag ends at false, not at its former value, so these scopes must not be nested. Copying
  // is barred because a copy's destructor would clear the flag early.
  explicit TSeriesScope(bool& aFlag) : FFlag(aFlag) { FFlag = true; }
  ~TSeriesScope() { FFlag = false; }
  TSeriesScope(const TSeriesScope&) = delete;
  TSeriesScope& operator=(const TSeriesScope&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

TClientDataSet* TCashBillCommands::Lines() const { return FHost.Session().cdsConsume; }
bool TCashBillCommands::LinesPresent() const { return HasRow(Lines()); }

// The text shown with a request for a temporary grant, so that it names the bill and the member
// card concerned.
QString TCashBillCommands::GrantSummary() const {
  return QStringLiteral(u"接待单:") + Str(FHost.Session().cdsReceive, F("F_ID")) + QStringLiteral(u"卡号:") +
         Str(FHost.Session().cdsClient, F("F_ID"));
}

bool TCashBillCommands::HasRightOrGrant(int aPopedom) {
  // The temporary login is tried only when the user lacks the right, as || stops at the first
  // true.
  return HasPopedomIn(UserPopedom, aPopedom) ||
         IsSuccessfulTempLogin(aPopedom, QStringLiteral(u"开单收银"), GrantSummary(), true);
}

// ---- Stop records ----

bool TCashBillCommands::CheckIsStopByConusmeId(const QString& aConsumeId) {
  TClientDataSet* stops = FHost.ConsumeStop();
  // Without an open stop list or a line ID, the line counts as not stopped.
  if (!stops || !stops->Active() || aConsumeId.isEmpty()) return false;
  TClientDataSet all;
  // The search runs on a clone, so the window's stop list keeps its position. A stop is open while
  // its end time is null; ended stops do not count.
  all.CloneCursor(stops, true);
  for (all.First(); !all.Eof(); all.Next())
    if (Str(&all, F("F_DelayID")) == aConsumeId && IsNull(&all, F("F_ENDDATETIME"))) return true;
  return false;
}

void TCashBillCommands::DeleteStopByConusmeId(const QString& aConsumeId) {
  TClientDataSet* stops = FHost.ConsumeStop();
  if (!stops || !stops->Active() || aConsumeId.isEmpty()) return;
  TControlsOff off(stops);
  // An active filter could hide some of the line's stops from the search, so it is emptied for the
  // scope. The loop then deletes until none is found, since a line may have several.
  TFilterScope keep(stops, QString());
  while (LocateText(stops, F("F_DelayID"), aConsumeId)) stops->Delete();
}

// ---- The line menu ----

std::optional<TConsumeMenuState> TCashBillCommands::pmConsumePopup() {
  TClientDataSet* line = Lines();
  if (!LinesPresent()) return std::nullopt;
  bool isPackage = false;
  // The package ticket question goes to the rule client only in this mode; otherwise isPackage
  // stays false.
  if (ShopParameter.IsUseRURMode) {
    TExpenseCardRuleClient cards;
    isPackage = cards.CheckIsPackageTicket(Str(line, F("F_ID")));
  }
  TConsumeMenuState m;
  m.IsPresentChecked = Int(line, F("F_ISPRESENT")) == 1;
  m.IsStorageChecked = Int(line, F("F_ISSTORAGE")) == 1;
  // Prior lines, package tickets and lines booked online get none of these permissions. The
  // present mark also needs right 162, while the others follow the line alone.
  if (Int(line, F("F_ISPRIOR")) != 1 && !isPackage && Int(line, F("F_ISONLINEDESTINE")) != 1) {
    m.IsPresentEnabled = HasPopedomIn(UserPopedom, 162);
    m.IsStorageEnabled = m.PriceEnabled = m.AmountEnabled = m.DeleteEnabled = m.ReturnEnabled = true;
  }
  // Comes after the block above on purpose: a line not yet saved can be deleted even when it is
  // one of the locked kinds.
  if (IsInsertedLine(line)) m.DeleteEnabled = true;
  return m;
}

void TCashBillCommands::pmiJiaZhongClick() {
  if (!HasRightOrGrant(216) || !LinesPresent()) return;
  const TDateTime now = checkout::Now();
  // Holders of right 195 choose the time themselves: the panel opens with the current time,
  // nothing is written yet, and bbtnUpdateDateClick stores the choice. Others get the current time
  // stamped on the line at once.
  if (HasPopedomIn(UserPopedom, 195)) {
    FHost.ShowStartTimePanel(QStringLiteral(u"当日日期:") + now.FormatDateTime(QStringLiteral("yyyy-mm-dd")),
                             now.FormatDateTime(QStringLiteral("hh:nn:ss")));
    return;
  }
  TClientDataSet* line = Lines();
  EnsureEdit(line);
  Set(line, F("F_STARTDATETIME"), now);
  line->Post();
}

void TCashBillCommands::bbtnUpdateDateClick(bool aIsYesterday, const QString& aTime) {
  if (!LinesPresent()) return;
  TDateTime day = checkout::Now();
  // Serves entries made after midnight: with the clock at 00:10, a start of 23:50 belongs to the
  // day before.
  if (aIsYesterday) day = day.IncDay(-1);
  TDateTime start;
  // The text is checked before the line is put into edit, so a wrong time leaves the line
  // untouched.
  if (!TDateTime::TryStrToDateTime(day.FormatDateTime(QStringLiteral("yyyy-mm-dd")) + u' ' + aTime.trimmed(), &start)) {
    Info(QStringLiteral(u"开始时间[") + aTime + QStringLiteral(u"]不正确,请检查!"));
    return;
  }
  TClientDataSet* line = Lines();
  EnsureEdit(line);
  Set(line, F("F_STARTDATETIME"), start);
  line->Post();
}

void TCashBillCommands::pmmiCanelStartTimeClick() {
  // Right 195 itself is required here; no temporary grant is offered.
  if (!HasPopedomIn(UserPopedom, 195) || !LinesPresent()) return;
  TClientDataSet* line = Lines();
  // A line without a start time is left alone, so it is not marked as changed for nothing.
  if (IsNull(line, F("F_STARTDATETIME"))) return;
  EnsureEdit(line);
  Set(line, F("F_STARTDATETIME"), Variant::Null());
  line->Post();
}

void TCashBillCommands::pmiAddClockConsumeClick() {
  if (!LinesPresent()) return;
  TClientDataSet* line = Lines();
  if (CheckIsStopByConusmeId(Str(line, F("F_ID")))) {
    Info(QStringLiteral(u"该技师当前正处于停钟状态,请先结束停钟！"));
    return;
  }
  // AppendAddClockConsume takes no goods argument, so the sale list is first placed on this line's
  // goods. Goods no longer on sale end the command here.
  if (!LocateText(CdsDSSM->cdsVGoodsIsSale(), F("F_ID"), Str(line, F("F_GOODSID")))) return;
  TSeriesScope series(State().FIsSeries);
  FHost.AppendAddClockConsume();
}

void TCashBillCommands::pmiEndConsumeClick() {
  if (!HasRightOrGrant(217) || !LinesPresent()) return;
  TClientDataSet* line = Lines();
  // The second button is the default, so a careless Enter keeps the recorded end time.
  if (HasEnd(line) && AppMessageBox(QStringLiteral(u"该项目已经完成,要修改完成时间吗？"), AppCaption,
                                    MB::YESNO | MB::DEFBUTTON2 | MB::ICONQUESTION) != ID::YES)
    return;
  const QString id = Str(line, F("F_ID"));
  FHost.Session().Calc().CalcRoomCharge(QString());
  // The room charge calculation may leave the cursor on another line, or the line may be gone; the
  // ID saved before it finds the right one again.
  if (!LocateText(line, F("F_ID"), id)) return;
  // One reading of the clock serves the line and its stops, so their end times agree exactly.
  const TDateTime now = checkout::Now();
  EnsureEdit(line);
  Set(line, F("F_ENDDATETIME"), now);
  line->Post();
  TClientDataSet* stops = FHost.ConsumeStop();
  if (!stops || !stops->Active()) return;
  TFilterScope keep(stops, F("F_DelayID = ") + Quoted(id));
  for (const TBookmark& b : Rows(stops)) {
    stops->GotoBookmark(b);
    // Stops already ended keep their own end time; only the open ones close together with the
    // line.
    if (!IsNull(stops, F("F_ENDDATETIME"))) continue;
    stops->Edit();
    Set(stops, F("F_ENDDATETIME"), now);
    stops->Post();
  }
}

void TCashBillCommands::pmiAllDoneClick() {
  if (!HasRightOrGrant(217)) return;
  // As with a single line, the room charge is calculated before the end times are written.
  FHost.Session().Calc().CalcRoomCharge(QString());
  FHost.Session().Assist().UpdateConsumeEndTime(false);
}

void TCashBillCommands::pmiCannelEndConsumeClick() {
  if (!LinesPresent()) return;
  TClientDataSet* line = Lines();
  // Even when the line has no end time, the technicians' rows below are still gone through, as
  // they carry their own F_BACKDATETIME.
  if (!IsNull(line, F("F_ENDDATETIME"))) {
    EnsureEdit(line);
    Set(line, F("F_ENDDATETIME"), Variant::Null());
    line->Post();
  }
  TClientDataSet* workers = FHost.Session().cdsConsumeWorker;
  if (!workers || !workers->Active()) return;
  // The technician list gets its filter back, so later steps see every row.
  TFilterScope keep(workers, F("F_CONSUMEID = ") + Quoted(Str(line, F("F_ID"))));
  for (const TBookmark& b : Rows(workers)) {
    workers->GotoBookmark(b);
    if (IsNull(workers, F("F_BACKDATETIME"))) continue;
    workers->Edit();
    Set(workers, F("F_BACKDATETIME"), Variant::Null());
    workers->Post();
  }
}

void TCashBillCommands::pmiWorkerConsumePrintClick() {
  // Each printing is counted under the line's ID, so a line must be saved before its sheet can be
  // printed.
  if (LinesPresent() && IsInsertedLine(Lines())) {
    Info(QStringLiteral(u"项目核对单支持打印次数,打印请保存以后再操作."));
    return;
  }
  if (!LinesPresent()) {
    Info(QStringLiteral(u"没有需要打印的数据."));
    return;
  }
  PrintWorkerConsumeSheets();
}

void TCashBillCommands::pmiIsPresentClick() {
  if (!LinesPresent()) return;
  TClientDataSet* line = Lines();
  const QString id = Str(line, F("F_ID"));
  EnsureEdit(line);
  // Flips the mark: 0 becomes 1 and 1 becomes 0.
  Set(line, F("F_ISPRESENT"), 1 - Int(line, F("F_ISPRESENT")));
  line->Post();
  // The mark changes what the line costs, so the rebate is worked out first and the line's sum
  // after it. The payment code comes last, when the amount is settled.
  FHost.Session().Calc().CalcConsumeRebate(id);
  FHost.Session().Calc().CalcConsumeSumPrice(id, false);
  RefreshPayQRCode();
}

void TCashBillCommands::pmiIsStorageClick() {
  if (!LinesPresent()) return;
  TClientDataSet* line = Lines();
  EnsureEdit(line);
  // Flips like the present mark, but no price is recalculated after it.
  Set(line, F("F_ISSTORAGE"), 1 - Int(line, F("F_ISSTORAGE")));
  line->Post();
}

void TCashBillCommands::pmiInputWorkerClick() {
  // This right works the other way round: whoever holds it is barred from changing the technician.
  if (HasPopedomIn(UserPopedom, 268)) {
    Info(QStringLiteral(u"对不起!您[录单不允许改员工]，请检查!"));
    return;
  }
  // The stop test applies only when there is a line; an empty bill goes straight on to the host.
  if (LinesPresent() && CheckIsStopByConusmeId(Str(Lines(), F("F_ID")))) {
    Info(QStringLiteral(u"该技师当前正处于停钟状态,不允许换技师,请先结束停钟！"));
    return;
  }
  FHost.InputConsumeWorker(false);
}

void TCashBillCommands::pmiPriceClick() { EditConsumeValue(true); }

void TCashBillCommands::pmiAmountClick() { EditConsumeValue(false); }

void TCashBillCommands::pmiDeleteClick() {
  if (!LinesPresent()) return;
  TClientDataSet* line = Lines();
  // Kept because the cursor stands on another line, or none, after the delete.
  const QString id = Str(line, F("F_ID"));
  if (TClientDataSet* tickets = FHost.Session().cdsTicketEdit; tickets && tickets->Active()) {
    TClientDataSet all;
    all.CloneCursor(tickets, true);
    // A line paid with an online coupon must stay, so one such ticket with this line's ID refuses
    // the delete before anything changes.
    for (all.First(); !all.Eof(); all.Next())
      if (Int(&all, F("F_IsECoupon")) == 1 && Str(&all, F("F_ConsumeID")) == id) {
        Info(QStringLiteral(u"线上团购项目不能直接删除"));
        return;
      }
  }
  FHost.Session().Cash().DeleteConsume();
  // A refused delete keeps the line and its stop records.
  if (AnyLine(Lines(), F("F_ID"), id)) return;
  DeleteStopByConusmeId(id);
  // A return line points to the line it returns and must not outlive it. If B has F_BACKCONSUMEID
  // = A, deleting A moves the cursor to B and deletes B as well. AnyLine searches first without
  // moving the cursor.
  if (AnyLine(Lines(), F("F_BACKCONSUMEID"), id) && LocateText(line, F("F_BACKCONSUMEID"), id)) {
    const QString back = Str(line, F("F_ID"));
    FHost.Session().Cash().DeleteConsume();
    // The same rule as for the first line: its stops go only when the line is really gone.
    if (!AnyLine(Lines(), F("F_ID"), back)) DeleteStopByConusmeId(back);
  }
  FHost.FocusGoodsEdit();
  if (LinesPresent()) RefreshPayQRCode();
}

void TCashBillCommands::pmiReturnConsumeClick() {
  if (!HasRightOrGrant(166) || !LinesPresent()) return;
  TClientDataSet* line = Lines();
  const QString id = Str(line, F("F_ID"));
  // Four kinds are refused, each with its own message: a line already returned, a line that is
  // itself a return, a satisfaction card line and a package.
  if (AnyLine(Lines(), F("F_BACKCONSUMEID"), id)) return Info(QStringLiteral(u"不允许多次退消费"));
  if (!Str(line, F("F_BACKCONSUMEID")).isEmpty()) return Info(QStringLiteral(u"退消费项目不允许退消费"));
  if (!Str(line, F("F_SATISFYCOMSUMEWORKERID")).isEmpty()) return Info(QStringLiteral(u"满意卡项目不允许退消费"));
  if (IsPackageGoods(Str(line, F("F_GOODSID")))) return Info(QStringLiteral(u"套票项目不允许退消费"));
  // The call gives no result to test. Success shows in a new line whose F_BACKCONSUMEID is this
  // ID, which is what the next check looks for.
  FHost.Session().Assist().BackConsume();
  // An unsaved line is not returned; its stop records stay.
  if (!AnyLine(Lines(), F("F_BACKCONSUMEID"), id)) return;
  DeleteStopByConusmeId(id);
  RefreshPayQRCode();
}

void TCashBillCommands::RefreshPayQRCode() {
  // Needs the shop setting, at least one line and an open customer screen; otherwise the old order
  // ID is kept too.
  if (!ShopParameter.IsClientCashWeChatCode || !LinesPresent() || !ClientCashScreen()) return;
  FHost.Session().Assist().CreateQRCode();
  // The former order ID belongs to the former code and is dropped before the screen gets its
  // address.
  State().FPayOrderID.clear();
  // The screen receives a pointer to the field in the state, not its text, so the state must live
  // as long as the screen uses it. The screen is asked for again because it may have closed
  // meanwhile.
  if (TClientCashScreen* screen = ClientCashScreen()) screen->HandPayOrderID(&State().FPayOrderID);
}

// ---- Amount and price, coupons ----

void TCashBillCommands::EditConsumeValue(bool aIsPrice) {
  if (!LinesPresent()) return;
  TClientDataSet* line = Lines();
  // A bill that carries a checkout ID is already settled, so neither price nor amount may change.
  if (!Str(FHost.Session().cdsReceive, F("F_CHECKOUTID")).isEmpty()) {
    Info(QStringLiteral(u"您不能修改已结账单的消费项目单价！"));
    return;
  }
  const QString goods = Str(line, F("F_GOODSID"));
  // An empty goods ID is ruled out first, since it would equal a shop setting left empty.
  const bool isLeast = !goods.isEmpty() && (goods == ShopParameter.HandBrandLeastGoodsID ||
                                            goods == ShopParameter.ChildrenHandBrandLestGoodsID);
  if (aIsPrice) {
    if (!HasRightOrGrant(67)) return;
    TClientDataSet* vgoods = CdsDSSM->cdsVGoods();
    const bool timed = HasRow(vgoods) && vgoods->Lookup(F("F_ID"), Variant(goods), F("F_TIMINGTYPE")).toInt() != 0;
    // The price of timed goods is fixed, with one exception: the minimum charge goods while
    // HandBrandIsLeast is not 0. With the setting at 1 a timed minimum charge line passes; with 0
    // it is refused like other timed goods.
    if ((ShopParameter.HandBrandIsLeast == 0 || !isLeast) && timed) {
      // Drops an edit the grid may have begun on the line before the message appears.
      line->Cancel();
      Info(QStringLiteral(u"您不能修改计时消费项目单价！"));
      return;
    }
  } else if (!IsInsertedLine(line) && !HasRightOrGrant(163)) {
    // The amount of an unsaved line is free to change; a saved one needs right 163 or a grant.
    return;
  }
  FHost.EditConsume(aIsPrice);
  FHost.ResetGoodsInput();
  // A new price on the minimum charge line goes to the calculation of that charge; each other
  // case, amounts included, refigures the sums.
  if (aIsPrice && isLeast)
    FHost.Session().Calc().CalHandBrandLeast(QString());
  else
    FHost.Session().Calc().CalcConsumeSumPrice(F("-1"), false);
  RefreshPayQRCode();
}

void TCashBillCommands::InputConsumeTicket() {
  if (!LinesPresent()) return;
  TClientDataSet* line = Lines();
  const QString id = Str(line, F("F_ID"));
  // Both sides of a return are refused: the line that was returned and the return line itself.
  if (AnyLine(Lines(), F("F_BACKCONSUMEID"), id) || !Str(line, F("F_BACKCONSUMEID")).isEmpty())
    return Info(QStringLiteral(u"退消费项目不允许输入消费券"));
  if (Int(line, F("F_ISONLINEDESTINE")) == 1) {
    line->Cancel();
    return Info(QStringLiteral(u"在线预约项目不允许输入消费券"));
  }
  if (TClientDataSet* tickets = FHost.Session().cdsTicketEdit; tickets && tickets->Active()) {
    TClientDataSet all;
    all.CloneCursor(tickets, true);
    QString first;
    // A separate flag marks the first ticket, because its type may be an empty text and could not
    // serve as the sign.
    bool seen = false;
    for (all.First(); !all.Eof(); all.Next()) {
      if (Str(&all, F("F_ConsumeID")) != id) continue;
      const QString type = Str(&all, F("F_TYPE"));
      if (!seen) {
        first = type;
        // Tickets of one line must share a type: A, A passes, while A, B ends the command at the
        // second ticket. Tickets of other lines were skipped above.
        seen = true;
      } else if (type != first) {
        return Info(QStringLiteral(u"快捷消费券不支持同一项目不同类型消费券") + u'\n' + u'\r' +
                    QStringLiteral(u"请到结账界面进行更多操作~！"));
      }
    }
  }
  State().FCurReceiveID = Str(FHost.Session().cdsReceive, F("F_ID"));
  ExecFastInputTicketForm(FHost.Session(), nullptr, State().FTicketAutoId, State().FCurReceiveID);
}

// ---- Never-started free lines ----

bool TCashBillCommands::CheckNotStartIsFree() {
  const QString types = ShopParameter.NotStartIsFreedGoodType;
  // True lets the caller go on: no classes are set for the check, or the bill is empty.
  if (types.isEmpty() || !LinesPresent()) return true;
  TClientDataSet list;
  CreateNotStartIsFreeList(list);
  TClientDataSet all;
  all.CloneCursor(Lines(), true);
  for (all.First(); !all.Eof(); all.Next()) {
    // A line added here has no class column yet: its goods' class counts.
    QString goodsClass = Str(&all, F("F_GOODSTYPE1ID"));
    if (goodsClass.isEmpty() && HasRow(CdsDSSM->cdsVGoods()))
      goodsClass = CdsDSSM->cdsVGoods()->Lookup(F("F_ID"), Variant(Str(&all, F("F_GOODSID"))), F("F_GOODSTYPE1ID")).toString();
    // Only the goods classes named in the shop setting are checked.
    if (!IsInCommaList(types, goodsClass)) continue;
    // Either time is enough to count as started, so a line with an end but no start is not listed.
    if (!IsNull(&all, F("F_STARTDATETIME")) || !IsNull(&all, F("F_ENDDATETIME"))) continue;
    list.Append();
    // Each listed line begins with its flag set to 1.
    Set(&list, F("F_FLAG"), 1);
    Set(&list, F("F_CONSUMEID"), Str(&all, F("F_ID")));
    Set(&list, F("F_GOODSID"), Str(&all, F("F_GOODSID")));
    Set(&list, F("F_GOODSNAME"), Str(&all, F("F_GoodsName")));
    Set(&list, F("F_REMARK"), QStringLiteral(u"接待单:") + Str(&all, F("F_RECEIVEID")) + QStringLiteral(u"房间:") +
                                  Str(&all, F("F_RoomID")) + QStringLiteral(u"手牌:") + Str(&all, F("F_HandBrandID")));
    list.Post();
  }
  // Nothing was found, so the dialog is not shown. Otherwise its answer becomes the result.
  if (list.IsEmpty()) return true;
  list.First();
  return FHost.NotStartIsFree(list);
}

// ---- Item check sheets ----

QString TCashBillCommands::GetClockTypeText(const TClientDataSet* aWorkers) {
  const bool named = Int(aWorkers, F("F_ISNAMED")) == 1;
  const bool added = Int(aWorkers, F("F_ISADDCLOCK")) == 1;
  // The combined case must be tested first, or a line with both marks would be taken for named
  // only. Neither mark gives 排钟.
  if (named && added) return QStringLiteral(u"点加钟");
  if (named) return QStringLiteral(u"点钟");
  if (added) return QStringLiteral(u"加钟");
  return QStringLiteral(u"排钟");
}

std::function<void(const QString&, const QString&, const QString&)>& TCashBillCommands::SheetPrinter() {
  // Built on first use and returned by reference, so a caller can put another printer in its place
  // and PrintWorkerConsumeSheets will use it.
  static std::function<void(const QString&, const QString&, const QString&)> printer =
      [](const QString& aType, const QString& aContent, const QString& aGoodsID) {
        TWexoService::SendMsgToPrint(aType, QString(), aContent, aGoodsID, QString());
      };
  return printer;
}

void TCashBillCommands::PrintWorkerConsumeSheets() {
  TClientDataSet* line = Lines();
  TClientDataSet* workers = FHost.Session().cdsConsumeWorker;
  TClientDataSet* receive = FHost.Session().cdsReceive;
  if (!HasRow(line) || !workers || !workers->Active()) return;
  const QString lineID = Str(line, F("F_ID"));
  TFilterScope keep(workers, F("F_CONSUMEID = ") + Quoted(lineID));
  for (const TBookmark& b : Rows(workers)) {
    workers->GotoBookmark(b);
    // One sheet is printed for each technician of the line whose F_HEADSHIPID is in the shop's
    // list; the others are passed over.
    if (!IsInCommaList(ShopParameter.WorkerConsumePrintHeadShipIDs, Str(workers, F("F_HEADSHIPID")))) continue;
    // A fresh one-row set for each technician, so no value from the previous sheet can remain.
    TClientDataSet sheet;
    // The line's start and end are carried as text, unlike the two date fields added below.
    for (const char* name : {"F_SHOWWORKERID", "F_GOODNAME", "F_CLOCKTYPE", "F_CONSUMEID", "F_ROOMSHOWID",
                             "F_HANDBRANDSHOWID", "F_RECEIVEID", "F_MINISTERID", "f_startdatetime", "f_enddatetime"})
      sheet.FieldDefs().Add(QString::fromLatin1(name), ftWideString, 100);
    sheet.FieldDefs().Add(F("F_DATETIME"), ftDateTime);
    sheet.FieldDefs().Add(F("F_ENTERDATETIME"), ftDateTime);
    sheet.FieldDefs().Add(F("F_AMOUNT"), ftCurrency);
    sheet.FieldDefs().Add(F("F_DEDUCT"), ftCurrency);
    sheet.FieldDefs().Add(F("F_PRINTCOUNT"), ftInteger);
    sheet.CreateDataSet();
    sheet.Append();
    Set(&sheet, F("F_DATETIME"), checkout::Now());
    Set(&sheet, F("F_SHOWWORKERID"), Str(workers, F("F_SHOWWORKERID")));
    SetMoney(&sheet, F("F_DEDUCT"), Money(workers, F("F_DEDUCT")));
    Set(&sheet, F("F_GOODNAME"), Str(line, F("F_GoodsName")));
    SetMoney(&sheet, F("F_AMOUNT"), Money(line, F("F_AMOUNT")));
    Set(&sheet, F("F_CONSUMEID"), lineID);
    // A missing entry time stays null on the sheet.
    if (!IsNull(line, F("F_ENTERDATETIME"))) Set(&sheet, F("F_ENTERDATETIME"), When(line, F("F_ENTERDATETIME")));
    Set(&sheet, F("f_startdatetime"), Str(line, F("F_STARTDATETIME")));
    Set(&sheet, F("f_enddatetime"), Str(line, F("F_ENDDATETIME")));
    Set(&sheet, F("F_ROOMSHOWID"), Str(receive, F("F_ROOMSHOWID")));
    Set(&sheet, F("F_HANDBRANDSHOWID"), Str(receive, F("F_HANDBRANDSHOWID")));
    Set(&sheet, F("F_RECEIVEID"), Str(receive, F("F_ID")));
    Set(&sheet, F("F_MINISTERID"), GetWorkerIDByArchives(Str(line, F("F_MINISTERID"))));
    Set(&sheet, F("F_CLOCKTYPE"), GetClockTypeText(workers));
    if (ShopParameter.IsUseReportPrintCount) {
      TReportPrintRuleClient prints;
      // Adds this printing to the log and puts the returned number on the sheet, so it must come
      // before the sheet is encoded. The log entry is keyed by the line and the technician's row,
      // so each technician counts separately. With the setting off the field stays blank.
      Set(&sheet, F("F_PRINTCOUNT"), prints.AddPrintLog(CurrentShopID, F("ConsumeWorkerID"), lineID,
                                                        Str(workers, F("F_ID")), LoginUserName));
    }
    sheet.Post();
    SheetPrinter()(QStringLiteral(u"项目核对单"), TWexoService::EncWorkerReportPrint(sheet, QString()),
                   Str(line, F("F_GOODSID")));
  }
}
