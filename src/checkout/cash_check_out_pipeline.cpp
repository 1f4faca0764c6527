/*
 * Takes the open bill to a stored checkout. Run prepares the bill and its charges, Execute builds
 * the record, takes the payment, moves the member's money and saves the receptions and lines,
 * SaveData sends the remaining changes as one packet, and AfterSave and Finish do the follow-up
 * work. One TRun passes by reference through these steps and carries the ids, the room lists and
 * the copies needed to undo the work. The bill thus reaches the server in two saves, and a refusal
 * between or after them goes through PutBillBack, which restores a different state before and
 * after the first save. FLastResult tells the caller how the run ended.
 */
#include "checkout/cash_check_out_pipeline.h"

#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

#include "checkout/bill_session.h"
#include "checkout/cash_form_host.h"
#include "checkout/check_out_payment_host.h"
#include "checkout/cash_form_state.h"
#include "cards/card_content.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "cards/money_log.h"
#include "checkout/cashier_common.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/cash_storage_behavior.h"
#include "checkout/checkout_rows.h"
#include "checkout/cloud_members.h"
#include "checkout/wexo_log_analysis.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "online/quorna_pay_order.h"
#include "pay/orders/wexo_pay_library.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/awoke_checkout_rule_client.h"
#include "proxies/frontdesk/awoke_checkout_save.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/checkout_save.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/lost_answer.h"
#include "serverlink/proxy_base.h"
#include "serverlink/wexo_service.h"
#include "storedvalue/balance_debit.h"

using namespace checkout;

using cashier::Cash;
using cashier::Info;
using cashier::Error;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

const QString StoredValueGift = QStringLiteral(u"储值卡赠送");
const QString CreditPay = QStringLiteral(u"挂账");
const QString MicroPay = QStringLiteral(u"移动支付");

// Number series handed to NewID for the checkout, the credit row and the money log; the follow-on
// receptions pass their own number in place.
constexpr int CheckoutIDKind = 28;
constexpr int CreditIDKind = 50;
constexpr int MoneyLogIDKind = 130;
constexpr int RightKeepMember = 255;


bool Open(const TClientDataSet* ds) { return ds && ds->Active(); }
// Gives Null for a missing, closed or unchanged dataset, so a table without changes goes into the
// packet as an empty part.
Variant DeltaIfChanged(const TClientDataSet* ds) {
  return Open(ds) && ds->ChangeCount() > 0 ? ds->Delta() : Variant::Null();
}
// Merging makes the present rows the baseline, so ChangeCount falls to 0 and a later
// DeltaIfChanged does not send the same rows again.
void MergeLogIfOpen(TClientDataSet* ds) {
  if (Open(ds)) ds->MergeChangeLog();
}
// The snapshot half of PutBack: Null records that the dataset was closed, and PutBack closes it
// again on Null.
Variant DataOf(const TClientDataSet* ds) { return Open(ds) ? ds->Data() : Variant::Null(); }
// Puts a dataset back to a packet taken earlier (closed when it was).
void PutBack(TClientDataSet* ds, const Variant& data) {
  if (!ds) return;
  if (data.isEmptyOrNull()) {
    ds->Close();
    return;
  }
  TControlsOff off(ds);
  // Filter text and flag are read before SetData and set again after it, so the dataset comes back
  // with the same filter whatever the load does to it.
  const QString filter = ds->Filter();
  const bool filtered = ds->Filtered();
  ds->SetData(data);
  ds->SetFilter(filter);
  ds->SetFiltered(filtered);
}

// Empties a dataset (no rows, no change log); a closed one gets its fields
// from the structure.
void Recreate(TClientDataSet* ds, const std::function<void()>& aStructure) {
  // An open dataset that already has F_ID is emptied in place and keeps its fields. The filter
  // goes off first so that hidden rows are in reach, and the merge clears the change log,
  // otherwise the removed rows could be sent to the server as deletions.
  TControlsOff off(ds);
  if (ds->Active() && ds->FindField(QStringLiteral("F_ID"))) {
    ds->SetFiltered(false);
    ds->EmptyDataSet();
    ds->MergeChangeLog();
    return;
  }
  ds->Close();
  // The callback may open the dataset itself, as CheckOutStructure does with SetData, or only
  // define fields, as CreditStructure does. CreateDataSet is therefore called only when the
  // dataset is still closed.
  aStructure();
  if (!ds->Active()) ds->CreateDataSet();
}

// Takes the field list from the server's answer for id "-1", so the record follows the server's
// table without a field list here.
void CheckOutStructure(TClientDataSet* ds) {
  TCheckOutRuleClient checkouts;
  ds->SetData(checkouts.GetByID(QStringLiteral("-1")));
}

// Only defines the fields; Recreate then creates the dataset. Existing definitions are kept,
// because adding them a second time would repeat the names.
void CreditStructure(TClientDataSet* ds) {
  if (ds->FieldDefs().Count() > 0) return;
  TFieldDefs& d = ds->FieldDefs();
  for (const char* f : {"F_ID", "F_CHECKOUTID", "F_CLIENTID", "F_USERID", "F_TYPE", "F_SHOPID"})
    d.Add(QString::fromLatin1(f), ftWideString, 50);
  d.Add(QStringLiteral("F_CREDITDATE"), ftDateTime, 0);
  d.Add(QStringLiteral("F_CREDITMONEY"), ftCurrency, 0);
}

// Each call asks the server for another number, so a caller that needs the number twice must keep
// it, as TRun does with NewCheckOutID.
QString NewID(int aKind, const QString& aShopID) {
  TAutoIDRuleClient ids;
  return ids.GetNewStringIDByShop(aKind, aShopID);
}

// The member's card after the checkout: balance, last visit, this shop,
// this bill's amount and the points; the other lines as read. A card of
// another member is left as it is.
void RewriteMemberCard(TClientDataSet* aCheckOut, TClientDataSet* aClient) {
  TICardReader reader;
  // The same key serves the read and the write; with another one for the write, the next read of
  // the card would fail.
  const QString key = CardContentKey(SystemParameter.CardPassword);
  // The reader window is optional: without a registered one nothing opens, and the user has still
  // seen the message shown before this call.
  auto showReader = [&reader] {
    if (const TICardWindow* w = FindService<TICardWindow>(); w && w->ShowModal) w->ShowModal(reader);
  };
  QString content;
  if (!reader.ReadEncryptAsciiData(content, key)) {
    cashier::Info(QStringLiteral(u"读储值卡错误,请检查!"));
    showReader();
    return;
  }
  QStringList lines = TICardContent::Split(content);
  TICardContent::Complete(lines);
  // Indexes up to 18 are written below, so the size test has to stand before them. The first line
  // is the member's id; a difference means the card on the reader is not the one of this bill.
  if (lines.size() < TICardContent::LineCount || lines[0] != Str(aClient, Q("F_ID"))) return;
  lines[6] = Money(aClient, Q("F_CANCOSTMONEY")).toString();
  // A member without a last visit gets an empty line; otherwise the text looks like 2024-03-05
  // 14:07:09.
  lines[7] = IsNull(aClient, Q("F_LASTDATE"))
                 ? QString()
                 : When(aClient, Q("F_LASTDATE")).toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  lines[8] = ComputerShopID;
  // F_GATHERINGSUM is preferred because Execute sets F_GATHERING to zero for payments other than
  // cash. A stored-value bill of 88 has 88 in the first field and 0 in the second.
  lines[9] = Money(aCheckOut, aCheckOut->FindField(Q("F_GATHERINGSUM")) ? Q("F_GATHERINGSUM") : Q("F_GATHERING")).toString();
  lines[18] = Money(aClient, Q("F_INTEGRAL")).toString();
  // Lines beyond LineCount are cut off, so a longer content read from the card is written back at
  // the fixed length.
  if (!reader.WriteEncryptAsciiData(TICardContent::Join(lines.mid(0, TICardContent::LineCount)), key)) {
    cashier::Info(QStringLiteral(u"写储值卡错误,请检查!"));
    showReader();
  }
}

}  // namespace

const QString TCashCheckOutPipeline::NoLinesText = QStringLiteral(u"您未输入任何消费项目，要继续结帐吗？");
const QString TCashCheckOutPipeline::NoBillText = QStringLiteral(u"您没有开单，不能进行结帐！");
const QString TCashCheckOutPipeline::UnfinishedText = QStringLiteral(u"当前有未完成的项目,不允许结帐,请检查!");
const QString TCashCheckOutPipeline::PackageText =
    QStringLiteral(u"套票项目不能与其它项目一起结账，请进行拆单操作!");
const QString TCashCheckOutPipeline::GroupText = QStringLiteral(u"该接待单有团体号，要并单结帐吗？");
const QString TCashCheckOutPipeline::CountedUseText = QStringLiteral(u"更新次卡信息失败，请检查！");
const QString TCashCheckOutPipeline::MoneyAbortText = QStringLiteral(u"保存中止：计算金额错误,请重新买单");
const QString TCashCheckOutPipeline::SaveErrorText = QStringLiteral(u"保存结帐信息时有错误产生，请检查！");
// Joined to SaveErrorText and the server's message, hence the leading line break. It states that
// the bill is restored, so it may be shown only after PutBillBack has run.
const QString TCashCheckOutPipeline::BillRestoredText =
    QStringLiteral(u"\r\n账单已恢复到结账前的状态,请检查后重新结账。");

// The state of one checkout, shared by its steps.
struct TCashCheckOutPipeline::TRun {
  QString Type;  // "储值卡" for the QR-code checkout
  bool QRCode = false;
  QString QRClientID;

  // Rooms and hand brands whose state must be refreshed at the end, both those the bill has now
  // and those it had before an unsaved change. They are cleared once the refresh is done.
  QStringList RoomIDs, HandBrandIDs;
  // The reception ids quoted and joined by commas, for example 'R1','R2'; AfterSave hands the text
  // to the room cleaning step.
  QString ReceiveIDList;
  bool IsAddReceive = false;
  bool IsCanCheckOut = true, IsAllPackAge = false;
  // Filled by InputCheckOutPay and printed on the receipt; Finish empties both for stored-value
  // and credit checkouts.
  QString MemoGathering, MemoChange;
  // NewCheckOutID is fixed before the packet is sent, so the same id links the money log and
  // credit row and finds the checkout again after a lost answer.
  QString NewCheckOutID, NewCreditID;
  // Exists only when MoveMemberMoney ran for a stored-value checkout with a member. In other cases
  // the packet gets a Null part for the log.
  std::unique_ptr<TMoneyLog> MoneyLog;
  Variant MoneyLogDelta;
  bool SupplementConfirm = false;
  // Any value other than 0 means the packet was refused; SaveData also turns an exception into a
  // count of at least 1.
  int ErrorCount = 0;
  QString Message;

  // The bill as it was before the checkout began: the member side (never
  // saved before the packet), the line ids already ended, the window's
  // money of an in-room request; and after the consumption save, the
  // receptions and lines as the server then held them.
  bool MemberTouched = false;
  // Client is copied only after the payment, which may load or change the member. The other three
  // are copied at the start of Execute.
  Variant Client, MemberByTime, VMemberByTime, WeiXinPay;
  // Lines that had an end time before this checkout; PutBillBack must leave their times alone.
  QSet<QString> EndedLines;
  // The F_DATETIME of the checkout record. PutBillBack recognises an end time given by this
  // checkout by its being equal to this value.
  TDateTime CheckOutTime;
  bool HasCheckOutTime = false;
  Currency AwokeCanCostMoney, AwokeGathering;
  bool BillSaved = false;
  // Taken straight after the receptions and lines were saved and valid only while BillSaved is
  // true.
  Variant SavedReceive, SavedConsume, SavedTicketClone, SavedTicketEdit;
  // The member's windows show his money as stored: from the move of his
  // money until the server took the checkout or the member was put back.
  std::optional<TControlsOff> MemberShownAsStored;
};

TCashCheckOutPipeline::TCashCheckOutPipeline(TBillSession& aBill, TCashFormHost& aHost, TCheckOutPaymentHost& aPayment)
    : FBill(aBill), FHost(aHost), FPayment(aPayment) {}
TCashCheckOutPipeline::~TCashCheckOutPipeline() = default;

// ---- Entry -------------------------------------------------------------------

bool TCashCheckOutPipeline::SaveCheckOut(const QString& aType) {
  // Each checkout starts with a new TRun, so no list, id or snapshot of an earlier attempt can
  // reach this one.
  TRun r;
  r.Type = aType;
  return Run(r);
}

bool TCashCheckOutPipeline::SaveQRCodeCheckOut(const QString& aClientID) {
  TRun r;
  // The QR-code checkout counts as stored value, so MoveMemberMoney takes the stored-value branch
  // and writes a money log; QRCode then selects the differences in the other steps.
  r.Type = cashier::StoredValue;
  r.QRCode = true;
  r.QRClientID = aClientID;
  return Run(r);
}

bool TCashCheckOutPipeline::Run(TRun& r) {
  // Ended is the result for returns that set nothing else, such as a bill already checked out or a
  // question answered with no. Steps that refuse, cancel or fail set their own value before
  // returning.
  FLastResult = TResult::Ended;
  FLastPacket = Variant::Null();
  TCdsDSSM* m = CdsDSSM;
  TClientDataSet* receive = FBill.cdsReceive;
  TCashFormState& state = FHost.State();

  // 1. Without right 255 the bill is checked out without its member.
  if (!r.QRCode && !HasPopedomIn(UserPopedom, RightKeepMember) && r.Type != cashier::StoredValue && r.Type != CreditPay &&
      receive->Active()) {
    // Stored-value and credit checkouts do not come here, because both need the member's account.
    // The keeper is there because the loop runs the cursor through all receptions of the bill.
    TControlsOff off(receive);
    TRecNoKeeper keep(receive);
    for (receive->First(); !receive->Eof(); receive->Next()) {
      receive->Edit();
      receive->FieldByName(QStringLiteral("F_CLIENTID"))->Clear();
      receive->Post();
    }
    // With the member closed, HasRow on cdsClient is false, so unless the payment loads a member
    // again MoveMemberMoney has nothing to move.
    FBill.cdsClient->Close();
  }
  // 2. The bill's memos.
  FBill.Assist().CheckMemoRandum();
  // 3. A checked-out bill: nothing to do.
  if (HasRow(receive) && !Str(receive, Q("F_CHECKOUTID")).isEmpty()) return false;
  // 4. The group of a single bill joins the checkout.
  if (receive->Active() && receive->RecordCount() == 1 && (r.QRCode || !ShopParameter.IsCheckoutingCancelGroup)) {
    // The group id is copied before SetReceiveID, since the current row of receive may be another
    // one after that call.
    const QString join = Str(receive, Q("F_JOINID"));
    if (!join.isEmpty() && cashier::Ask(GroupText, true)) {
      // The single bill must be saved before the group is added; if that save fails the checkout
      // stops here, before any payment.
      if (!FHost.SaveReceiveAndConsume(true, r.IsAddReceive, false, QString())) return false;
      FHost.SetReceiveID(Str(receive, Q("F_ID")));
      if (!r.QRCode && r.Type == CreditPay) FHost.DisableCreditButton();
      FHost.AddGroupToCheckOut(join);
    }
  }
  // 5. A consumption-card or prior-checkout bill is handled first.
  if ((!r.QRCode && !FPayment.CheckExpenseCardLock()) || !FPayment.CheckPriorCheckOutLock()) {
    // The requested type is kept in the state together with the Locked result, so the caller can
    // tell this stop from a cancelled payment and still knows which checkout was asked for.
    state.cbCheckOutGoOn = true;
    state.cbCheckOutGoOnCaption = r.Type;
    FLastResult = TResult::Locked;
    return false;
  }
  // 6. The bill-level charges.
  FHost.SetGoodsGridEnabled(false);
  // The destructor enables the grid again on every way out of Run from here on, including an
  // exception, and only after Execute has returned.
  struct TGridBack {
    TCashFormHost& h;
    ~TGridBack() { h.SetGoodsGridEnabled(true); }
  } gridBack{FHost};
  // These charges run before Execute so that its line checks, rebates and totals already see
  // whatever they add or change.
  FBill.Calc().CalRoomLeast();
  FBill.Calc().CalHandBrandOverTime();
  FBill.Calc().CalHandBrandLeast(QString());
  FBill.Calc().CalOnlySmallGoodsPaid();
  FBill.Calc().CalWokerHeadShipGoodsPlusMoney_singer(FBill.cdsConsume, FBill.cdsConsumeWorker, m->cdsGoodsPlus(),
                                                           m->cdsVGoods(), m->cdsVGoodsDeductDetailIsSale(),
                                                           m->cdsWorkerNameList());
  FBill.Calc().CalOverNight();
  // 7. The checkout.
  return Execute(r);
}

// ---- Body --------------------------------------------------------------------

bool TCashCheckOutPipeline::Execute(TRun& r) {
  // The first two returns come before Execute has changed anything and need no undo; the refusals
  // after the snapshots go through Abort. The payment comes before the member's money is moved,
  // and both come before the first save, so a cancelled payment leaves nothing of this step on the
  // server.
  TCdsDSSM* m = CdsDSSM;
  TClientDataSet* receive = FBill.cdsReceive;
  TClientDataSet* consume = FBill.cdsConsume;
  TClientDataSet* checkout = FBill.cdsCheckOut;
  TCashFormState& state = FHost.State();

  // 1, 2. Lines and bill.
  if ((!consume->Active() || consume->IsEmpty()) && !cashier::Ask(NoLinesText, true)) return false;
  if (!receive->Active() || receive->IsEmpty()) {
    Info(NoBillText);
    return false;
  }

  // What the checkout may have to put back.
  r.MemberByTime = DataOf(FBill.cdsMemberByTime);
  r.VMemberByTime = DataOf(FBill.cdsVMemberByTime);
  r.WeiXinPay = DataOf(FBill.cdsWeiXinPayLocal);
  r.AwokeCanCostMoney = state.FAwokeCheckout.CanCostMoney;
  r.AwokeGathering = state.FAwokeCheckout.Gathering;
  if (consume->Active()) {
    // The filter is lifted for the scan so that lines hidden in the window are recorded too; a
    // hidden ended line would otherwise look as if this checkout had ended it.
    TFilterScope all(consume, QString());
    for (consume->First(); !consume->Eof(); consume->Next())
      if (!IsNull(consume, Q("F_ENDDATETIME"))) r.EndedLines.insert(Str(consume, Q("F_ID")));
  }

  // 3. The lists of the bill.
  {
    TRecNoKeeper keep(receive);
    QStringList quoted;
    for (receive->First(); !receive->Eof(); receive->Next()) {
      quoted << u'\'' + Str(receive, Q("F_ID")) + u'\'';
      TField* room = receive->FieldByName(QStringLiteral("F_ROOMID"));
      // OldValue is the room before an unsaved change. A bill moved from 101 to 102 lists both, so
      // the room left behind is refreshed as well. When the room did not change, it can be listed
      // twice.
      const Variant oldRoom = room->OldValue();
      if (!oldRoom.isEmptyOrNull()) r.RoomIDs << oldRoom.toString();
      if (!room->AsString().isEmpty()) r.RoomIDs << room->AsString();
      TField* hand = receive->FieldByName(QStringLiteral("F_HANDBRANDID"));
      const Variant oldHand = hand->OldValue();
      // Unlike the rooms, an unchanged hand brand is skipped here and so enters the list once for
      // its reception, through the next line.
      if (!oldHand.isEmptyOrNull() && oldHand.toString() != hand->AsString()) r.HandBrandIDs << oldHand.toString();
      if (!hand->AsString().isEmpty()) r.HandBrandIDs << hand->AsString();
    }
    r.ReceiveIDList = quoted.join(u',');
  }
  // 4. A fresh checkout record and credit rows.
  Recreate(checkout, [&] { CheckOutStructure(checkout); });
  Recreate(FBill.cdsCredit, [&] { CreditStructure(FBill.cdsCredit); });
  // 5. A bill of several receptions counts as no new reception.
  if (receive->RecordCount() > 1) r.IsAddReceive = false;

  // 6. Unfinished lines.
  TClientDataSet* scan = r.QRCode ? consume : FBill.cdsConsumeClone;
  // The QR-code checkout scans the lines themselves with the filter off. The other checkouts load
  // a copy into the clone, so the scan moves neither the cursor nor the filter of the list in the
  // window.
  auto fillScan = [&] {
    if (r.QRCode) {
      consume->DisableControls();
      consume->SetFilter(QString());
      consume->SetFiltered(false);
    } else {
      scan->Close();
      scan->SetData(consume->Data());
      ClearFilter(scan);
    }
  };
  struct TScanControls {
    TClientDataSet* ds;
    bool on;
    ~TScanControls() {
      if (on) ds->EnableControls();
    }
  } scanControls{consume, r.QRCode};
  // Without this parameter one line lacking an end time is enough to refuse the checkout, and the
  // user has to end it first.
  if (!SystemParameter.CanCheckBeforeEndConsume) {
    fillScan();
    for (scan->First(); !scan->Eof(); scan->Next())
      if (IsNull(scan, Q("F_ENDDATETIME"))) {
        Info(UnfinishedText);
        Abort(r, false);
        FLastResult = TResult::Refused;
        return false;
      }
  } else if (ShopParameter.IsUseWorkerQueue) {
    // Reset before the scan, because the loop only ever sets it to true; the value from an earlier
    // bill would otherwise remain.
    state.FIsWorkerOn = false;
    fillScan();
    int startTimes = 0;
    for (scan->First(); !scan->Eof(); scan->Next()) {
      if (r.QRCode) {
        startTimes = Int(scan, Q("F_STARTTIMES"));
      } else if (TClientDataSet* goods = m->cdsVGoods();
                 goods->Active() && goods->Locate(QStringLiteral("F_ID"), Variant(Str(scan, Q("F_GOODSID"))))) {
        startTimes = Int(goods, Q("F_STARTTIMES"));
      }
      // A line counts as still running when its goods have start times, it has no end time and
      // F_WORKERDEDUCT is filled. One such line decides, so the scan stops there.
      if (startTimes > 0 && IsNull(scan, Q("F_ENDDATETIME")) && !Str(scan, Q("F_WORKERDEDUCT")).isEmpty()) {
        // Makes this a prior checkout, which later keeps AfterSave from starting the room
        // cleaning. Abort and a refused save set the flag back to false.
        if (ShopParameter.IsClientCashWeChatCode) state.FIsPriorCheckOut = true;
        // The message only informs: the checkout goes on after it, whichever of the two texts is
        // shown.
        Info(ShopParameter.IsUseWorkerOnWithPriorCheckOut
                 ? QStringLiteral(u"账单中有未下钟的技师！只能预结账操作。")
                 : QStringLiteral(u"账单中有未下钟的技师！建议预结账操作！\r\n如果不进行预结账，技师将自动下钟"));
        state.FIsWorkerOn = true;
        break;
      }
    }
  }
  // 7. Packages alone.
  FBill.Assist().CheckAllConsumeIsPackAge(r.IsCanCheckOut, r.IsAllPackAge);
  // Both flags are filled by the call above. IsAllPackAge is not needed here but is kept for
  // SaveData, which marks the record with F_ISPACKAGE.
  if (!r.IsCanCheckOut) {
    Info(PackageText);
    Abort(r, false);
    FLastResult = TResult::Refused;
    return false;
  }
  // 8. Not-started items.
  if (!FHost.CheckNotStartIsFree()) {
    Abort(r, false);
    FLastResult = TResult::Refused;
    return false;
  }
  // 9. The checkout record.
  if (r.QRCode)
    FBill.Cash().AppendCheckOut(cashier::StoredValue);
  else if (!state.FChangeRemark.isEmpty())
    FBill.Cash().AppendCheckOutWithChange(r.Type == CreditPay ? cashier::StoredValue : r.Type, state.FChangeRemark);
  else
    FBill.Cash().AppendCheckOut(r.Type == CreditPay ? cashier::StoredValue : r.Type);
  // Read back from the record rather than taken from the clock, since PutBillBack compares line
  // end times with exactly this value.
  r.CheckOutTime = When(checkout, Q("F_DATETIME"));
  r.HasCheckOutTime = true;
  // 10. The bill worked out again.
  FBill.Calc().CalcRoomCharge(QString());
  FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
  FBill.Calc().CalcCheckOut(true, true);
  // 11. The member's reception.
  {
    // Leaves the cursor on the first reception with a member, or on the last one when none has a
    // member. PaymentStage reads F_PASSWORD from the current row, so for R1 without and R2 with a
    // member it must stand on R2.
    bool found = false;
    for (receive->First(); !receive->Eof(); receive->Next())
      if (!Str(receive, Q("F_CLIENTID")).isEmpty()) {
        found = true;
        break;
      }
    if (!found) receive->Last();
  }
  // For the QR-code checkout the end times are set before the payment; the other checkouts do it
  // only after the payment succeeded. A cancelled payment has them cleared again by PutBillBack.
  if (r.QRCode) FBill.Assist().UpdateConsumeEndTime(false);
  // 12. The payment.
  if (!PaymentStage(r)) {
    Abort(r, true);
    FLastResult = TResult::Cancelled;
    return false;
  }
  if (r.QRCode) {
    // The QR-code member is handed in during the payment, after the bill was worked out above.
    // Rebates, line sums and totals are therefore worked out again before any money is moved.
    FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
    FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
    FBill.Calc().CalcCheckOut(false, true);
  } else {
    // 13. End times.
    FBill.Assist().UpdateConsumeEndTime(false);
  }
  // 14. Points, last visit and the rebates in the remark; the member as
  // loaded for this checkout is kept to be put back.
  r.Client = DataOf(FBill.cdsClient);
  // Set only once the copy exists. PutBillBack would otherwise restore from an empty value and
  // close the member.
  r.MemberTouched = true;
  // Held in TRun rather than as a local, because it has to last beyond Execute's own steps until
  // SaveData is stored or PutBillBack has run; destroying the TRun releases it in any case.
  r.MemberShownAsStored.emplace(FBill.cdsClient);
  if (!Str(checkout, Q("F_CLIENTID")).isEmpty()) {
    FBill.Calc().CalcIntegral();
    FBill.Assist().UpdateClientLastDate();
    TClientDataSet* client = FBill.cdsClient;
    EnsureEdit(checkout);
    // The remark is collected in a local text and written once at the end, so the text already in
    // the record stays in front of the rebates.
    QString remark = Str(checkout, Q("F_REMARK"));
    if (!r.QRCode && r.Type == CreditPay) remark = CreditPay + u' ' + remark;
    if (HasRow(client)) {
      const std::pair<const char*, QString> rebates[] = {
          {"F_GOODSREBATE", SystemParameter.GTGoods},   {"F_SERVEREBATE", SystemParameter.GTServe},
          {"F_GOODSREBATE1", SystemParameter.GTGoods1}, {"F_SERVEREBATE1", SystemParameter.GTServe1},
          {"F_SERVEREBATE2", SystemParameter.GTServe2}, {"F_SERVEREBATE3", SystemParameter.GTServe3}};
      for (const auto& [field, label] : rebates) {
        const QString name = QString::fromLatin1(field);
        // Member fields that do not exist or are null are skipped, and so is 100, which means no
        // reduction. A rebate of 80 adds the label followed by ":80%".
        if (!client->FindField(name) || client->FieldByName(name)->IsNull()) continue;
        const Currency rebate = Money(client, name);
        if (rebate != Currency(100)) remark += u' ' + label + u':' + rebate.toString() + u'%';
      }
    }
    Set(checkout, Q("F_REMARK"), remark);
    checkout->Post();
  }
  // 15. The member's money.
  MoveMemberMoney(r);
  // 16. Counted uses.
  const bool counted = ShopParameter.EnableOnlineMemberService ? FBill.Assist().UpdateMemberByTimeOnline()
                                                               : FBill.Assist().UpdateMemberByTime();
  if (!counted) {
    Info(CountedUseText);
    Abort(r, true);
    FLastResult = TResult::Refused;
    return false;
  }
  // 17, 18. Ids and the record's money.
  const QString shop = Str(checkout, Q("F_SHOPID"));
  // The checkout number is taken only after the payment and the counted uses went through, so an
  // attempt that stops earlier uses up none.
  r.NewCheckOutID = NewID(CheckoutIDKind, shop);
  if (!r.QRCode && r.Type == CreditPay) r.NewCreditID = NewID(CreditIDKind, shop);
  EnsureEdit(checkout);
  Set(checkout, Q("F_ID"), r.NewCheckOutID);
  // The log was filled before the checkout had a number. Its key is set now, and the append is
  // closed before Delta is read so that the row is complete in it.
  if (r.MoneyLog) {
    r.MoneyLog->SetKeyID(r.NewCheckOutID);
    r.MoneyLog->StopAppend();
    r.MoneyLogDelta = r.MoneyLog->Delta();
  } else {
    r.MoneyLogDelta = Variant::Null();
  }
  // The full amount must be copied before F_GATHERING is cleared below. A stored-value bill of 120
  // ends with 120 in F_GATHERINGSUM and 0 in F_GATHERING; a cash bill keeps 120 in both.
  SetMoney(checkout, Q("F_GATHERINGSUM"), Money(checkout, Q("F_GATHERING")));
  // A credit checkout was appended as stored value and gets its own type only here, after the
  // calculations and the payment.
  if (!r.QRCode && r.Type == CreditPay) Set(checkout, Q("F_TYPE"), CreditPay);
  if (Str(checkout, Q("F_TYPE")) != Cash) SetMoney(checkout, Q("F_GATHERING"), Currency());
  checkout->Post();
  // 19. Receptions and lines.
  if (!FHost.SaveReceiveAndConsume(true, r.IsAddReceive, !r.QRCode, QString())) {
    // BillSaved is still false, so PutBillBack restores the member and clears the new end times
    // but does not replace receptions and lines from the copies.
    Abort(r, false);
    FLastResult = TResult::SaveFailed;
    return false;
  }
  // From here on the server holds the receptions and lines. The copies are taken before the
  // checkout id is written into them, so a refused packet brings back the saved bill and not one
  // that refers to a checkout which does not exist.
  r.BillSaved = true;
  r.SavedReceive = DataOf(receive);
  r.SavedConsume = DataOf(consume);
  r.SavedTicketClone = DataOf(FBill.Context().TicketClone());
  r.SavedTicketEdit = DataOf(FBill.Context().TicketEdit());
  // 20. The reception and the member's totals.
  EnsureEdit(checkout);
  Set(checkout, Q("F_RECEIVEID"), Str(receive, Q("F_ID")));
  checkout->Post();
  if (TClientDataSet* client = FBill.cdsClient; !Str(checkout, Q("F_CLIENTID")).isEmpty() && HasRow(client)) {
    // Uses F_GATHERINGSUM because F_GATHERING may already be zero. A total of 500 and 3 visits
    // become 620 and 4 after a bill of 120. The change travels in the T_CLIENT part of the packet.
    client->Edit();
    SetMoney(client, Q("F_CONSUMETOTALMONEY"),
             Money(client, Q("F_CONSUMETOTALMONEY")) + Money(checkout, Q("F_GATHERINGSUM")));
    Set(client, Q("F_CONSUMETOTALTIME"), Int(client, Q("F_CONSUMETOTALTIME")) + 1);
    client->Post();
  }
  // 21. The credit row.
  if (!r.QRCode && r.Type == CreditPay && LocateText(FBill.cdsCheckOutPay, Q("F_TYPE"), CreditPay)) {
    // LocateText has placed cdsCheckOutPay on the credit payment, and F_CREDITMONEY is read from
    // that row below, so nothing in between may move its cursor. Without such a payment no credit
    // row is written.
    TClientDataSet* credit = FBill.cdsCredit;
    credit->Append();
    Set(credit, Q("F_ID"), r.NewCreditID);
    Set(credit, Q("F_CHECKOUTID"), r.NewCheckOutID);
    Set(credit, Q("F_CLIENTID"), Str(checkout, Q("F_CLIENTID")));
    Set(credit, Q("F_CREDITDATE"), checkout->FieldByName(Q("F_DATETIME"))->AsVariant());
    Set(credit, Q("F_USERID"), LoginUserName);
    Set(credit, Q("F_TYPE"), cashier::StoredValue);
    SetMoney(credit, Q("F_CREDITMONEY"), Money(FBill.cdsCheckOutPay, Q("F_GATHERING")));
    if (!CurrentShopID.isEmpty()) Set(credit, Q("F_SHOPID"), CurrentShopID);
    credit->Post();
  }
  // 22. Receptions, tickets and WeChat pay take the checkout.
  FBill.Assist().UpdateReceiveCheckOutID();
  FBill.Assist().UpdateTicketForCheckout();
  if (ShopParameter.IsUseWeiXinPay) FBill.Assist().UpdateWeiXinPay();
  // 23. The checkout packet.
  return SaveData(r);
}

bool TCashCheckOutPipeline::PaymentStage(TRun& r) {
  // True means the payment was entered and, for stored value, confirmed; on false Execute aborts.
  // The order of the tests matters: a bill with a member and no F_PASSWORD paid by micro pay meets
  // the member branch before the micro-pay one.
  TClientDataSet* checkout = FBill.cdsCheckOut;
  TClientDataSet* client = FBill.cdsClient;
  // Asks for a last confirmation of a stored-value payment, but not when F_SupplementMoney is
  // above zero. With a stored-value row of 80 and a cash row of 20 the question names 80 from the
  // card and 20 as cash, each on its own line.
  auto confirmStoredValue = [&]() {
    r.SupplementConfirm = !(Money(checkout, Q("F_SupplementMoney")) > Currency());
    if (!r.SupplementConfirm) return true;
    // The loaded member gives the card number; without one the question shows the id on the
    // checkout record.
    const QString id = HasRow(client) ? Str(client, Q("F_ID")) : Str(checkout, Q("F_CLIENTID"));
    QString text;
    if (TClientDataSet* pay = FBill.cdsCheckOutPay; Open(pay)) {
      TRecNoKeeper keep(pay);
      for (pay->First(); !pay->Eof(); pay->Next()) {
        const QString type = Str(pay, Q("F_TYPE"));
        const QString amount = Money(pay, Q("F_GATHERING")).toString();
        text += type == cashier::StoredValue
                    ? QStringLiteral(u"将从") + id + QStringLiteral(u"卡扣去") + amount + QStringLiteral(u"元\r\n")
                    : type + QStringLiteral(u"支付:") + amount + QStringLiteral(u"元\r\n");
      }
    }
    // Without payment rows the question names the whole F_GATHERING of the record.
    return cashier::Ask(text.isEmpty() ? QStringLiteral(u"将从") + id + QStringLiteral(u"卡扣去") +
                                             Money(checkout, Q("F_GATHERING")).toString() +
                                             QStringLiteral(u"元，确定要用此储值卡结帐吗？")
                                       : QStringLiteral(u"确认") + text + QStringLiteral(u"使用以上方式结帐吗？"),
                        true);
  };
  // The confirmation runs after the member input, and only when that succeeded, since it reads the
  // payment rows and the member as they then are.
  if (r.QRCode) return FPayment.InputClientByQRCode(true, true, r.QRClientID, true) && confirmStoredValue();
  // A member bill paid another way: the member confirms with the password.
  if (!Str(checkout, Q("F_CLIENTID")).isEmpty() && Str(FBill.cdsReceive, Q("F_PASSWORD")).isEmpty() &&
      r.Type != cashier::StoredValue && r.Type != CreditPay) {
    // The member has to be accepted first; only then is the payment itself entered, and only the
    // answer 1 counts as paid.
    if (!FPayment.InputClient(true, false, 3, true)) return false;
    return FPayment.InputCheckOutPay(r.MemoGathering, r.MemoChange) == 1;
  }
  if (r.Type == MicroPay) return FPayment.InputMicroPay() == 1;
  if (r.Type == cashier::StoredValue) return FPayment.InputClient(true, true, 3, true) && confirmStoredValue();
  // Credit goes on as soon as the member input succeeds, without the stored-value question.
  if (r.Type == CreditPay) return FPayment.InputClient(true, true, 3, false);
  return FPayment.InputCheckOutPay(r.MemoGathering, r.MemoChange) == 1;
}

void TCashCheckOutPipeline::MoveMemberMoney(TRun& r) {
  // Changes the member in memory only. The new balance reaches the server with the T_CLIENT part
  // of SaveData's packet, and until then PutBillBack can undo it.
  TClientDataSet* checkout = FBill.cdsCheckOut;
  TClientDataSet* client = FBill.cdsClient;
  TClientDataSet* pay = FBill.cdsCheckOutPay;
  TCashFormState& state = FHost.State();
  if (!HasRow(client)) return;
  if (r.Type == cashier::StoredValue) {
    // The balance before the payment is kept for the log. Without a stored-value payment row both
    // amounts stay equal, for example 300 and 300, and the log is written all the same.
    const Currency old = Money(client, Q("F_CANCOSTMONEY"));
    Currency now = old;
    if (LocateText(pay, Q("F_TYPE"), cashier::StoredValue))
      now = storedvalue::DebitBalance(client, Str(client, Q("F_ID")), old, Money(pay, Q("F_GATHERING")),
                                      ShopParameter.IsCompelVerificationClinetCanMoney);
    // The gift money is a payment row of its own, so the pay cursor is placed again before its
    // amount is read. The QR-code checkout does not debit it.
    if (!r.QRCode && LocateText(pay, Q("F_TYPE"), StoredValueGift))
      storedvalue::DebitGiftMoney(client, Money(client, Q("F_PRESENTMONEY")), Money(pay, Q("F_GATHERING")));
    r.MoneyLog = std::make_unique<TMoneyLog>();
    TMoneyLog& log = *r.MoneyLog;
    // The log row stays open after this method; Execute adds the checkout number and closes it
    // with StopAppend.
    log.StartAppend();
    log.SetDateTime();
    log.SetAction(QStringLiteral(u"刷卡消费"));
    log.SetMemberName(Str(client, Q("F_NAME")));
    log.SetMemberID(Str(client, Q("F_ID")));
    log.SetUserID(LoginUserName);
    log.SetShopID(CurrentShopID);
    log.SetOldMoney(old);
    log.SetAutoID(NewID(MoneyLogIDKind, CurrentShopID));
    log.SetCurMoney(now);
    log.SetRemark();
    EnsureEdit(checkout);
    SetMoney(checkout, Q("F_CLIENTCANCOSTMONEY"), now);
    checkout->Post();
    // Kept in the state because Execute clears F_GATHERING for this payment type soon after.
    // AfterSave reads both values for the in-room requests, and PutBillBack restores the earlier
    // ones.
    state.FAwokeCheckout.CanCostMoney = now;
    state.FAwokeCheckout.Gathering = Money(checkout, Q("F_GATHERING"));
  } else if (r.Type == CreditPay) {
    // Credit leaves the balance as it is and only records it on the checkout; the amount owed is
    // added to the member's credit money below.
    EnsureEdit(checkout);
    SetMoney(checkout, Q("F_CLIENTCANCOSTMONEY"), Money(client, Q("F_CANCOSTMONEY")));
    checkout->Post();
    if (LocateText(pay, Q("F_TYPE"), CreditPay))
      storedvalue::AddCreditMoney(client, Money(client, Q("F_CREDITMONEY")), Money(pay, Q("F_GATHERING")));
  }
}

// ---- Cancel and failure -------------------------------------------------------

void TCashCheckOutPipeline::Abort(TRun& r, bool aCloseCheckOut) {
  // The bill is put back first and the states of rooms, hand brands and workers are refreshed
  // afterwards. The lists are then emptied, so the same rooms are not handled twice.
  TCashFormState& state = FHost.State();
  state.FIsPriorCheckOut = false;
  if (aCloseCheckOut && FBill.cdsCheckOut->Active()) FBill.cdsCheckOut->Close();
  PutBillBack(r);
  FBill.Assist().UpdateRoomState(r.RoomIDs, false);
  TCashAssistBehavior::UpdateHandBrandState(r.HandBrandIDs);
  FBill.Assist().UpdateWorkerState(r.IsAddReceive);
  r.RoomIDs.clear();
  r.HandBrandIDs.clear();
}

// Everything this checkout changed in memory goes back: the member's money
// and counted uses, the in-room request's money, and the end times the
// checkout gave the lines; after the consumption save the receptions and
// lines are put back as the server holds them, the end times then waiting
// for the next save.
void TCashCheckOutPipeline::PutBillBack(TRun& r) {
  // Called by Abort and by the refusals in SaveData. It restores memory only; receptions and lines
  // already saved stay on the server.
  TCashFormState& state = FHost.State();
  // Skipped before the member was copied, since an empty copy would close him. The in-room amounts
  // belong to the same change and go back with him.
  if (r.MemberTouched) {
    PutBack(FBill.cdsClient, r.Client);
    state.FAwokeCheckout.CanCostMoney = r.AwokeCanCostMoney;
    state.FAwokeCheckout.Gathering = r.AwokeGathering;
    r.MemberTouched = false;
  }
  // Released only after the member is restored, so his windows go from the stored balance to the
  // stored balance and do not show the debited one.
  r.MemberShownAsStored.reset();
  // A Null copy means that the dataset was closed when Execute began, and it is closed again here.
  PutBack(FBill.cdsMemberByTime, r.MemberByTime);
  PutBack(FBill.cdsVMemberByTime, r.VMemberByTime);
  PutBack(FBill.cdsWeiXinPayLocal, r.WeiXinPay);
  r.MoneyLog.reset();
  r.MoneyLogDelta = Variant::Null();
  if (r.BillSaved) {
    PutBack(FBill.cdsReceive, r.SavedReceive);
    PutBack(FBill.cdsConsume, r.SavedConsume);
    if (TClientDataSet* t = FBill.Context().TicketClone()) PutBack(t, r.SavedTicketClone);
    if (TClientDataSet* t = FBill.Context().TicketEdit()) PutBack(t, r.SavedTicketEdit);
  }
  // This has to follow the restore above, because the lines saved on the server already carry the
  // end times of this checkout.
  TClientDataSet* consume = FBill.cdsConsume;
  if (r.HasCheckOutTime && Open(consume)) {
    TControlsOff off(consume);
    TFilterScope all(consume, QString());
    for (consume->First(); !consume->Eof(); consume->Next()) {
      // With a checkout time of 15:30:00, a line ended at 14:50:00 stays as it is, while a line
      // that was open and now has 15:30:00 is opened again.
      if (r.EndedLines.contains(Str(consume, Q("F_ID"))) || IsNull(consume, Q("F_ENDDATETIME"))) continue;
      if (When(consume, Q("F_ENDDATETIME")) != r.CheckOutTime) continue;
      consume->Edit();
      consume->FieldByName(Q("F_ENDDATETIME"))->Clear();
      consume->Post();
    }
  }
  r.HasCheckOutTime = false;
}

// ---- Save ---------------------------------------------------------------------

void TCashCheckOutPipeline::AppendContinuousReceives(TRun& r) {
  (void)r;
  // Must run after UpdateReceiveCheckOutID, because the new reception stores the checkout id of
  // the old one in F_ContinuousId. The rows it appends go out in the T_RECEIVE part of the same
  // packet.
  TCdsDSSM* m = CdsDSSM;
  TClientDataSet* receive = FBill.cdsReceive;
  struct TContinuous {
    QString Room, RoomShow, Hand, HandShow, CheckOut;
  };
  // The values are collected first and the rows appended in a second loop; appending during the
  // scan would move the cursor and let the loop meet its own new rows.
  std::vector<TContinuous> list;
  const QString marker = QStringLiteral("IsContinuous");
  {
    TControlsOff off(receive);
    for (receive->First(); !receive->Eof(); receive->Next()) {
      const QString continuous = Str(receive, Q("F_ContinuousId"));
      if (Int(receive, Q("F_IsContinuous")) == 1 && continuous != marker)
        list.push_back({Str(receive, Q("F_ROOMID")), Str(receive, Q("F_ROOMSHOWID")), Str(receive, Q("F_HANDBRANDID")),
                        Str(receive, Q("F_HANDBRANDSHOWID")), Str(receive, Q("F_CHECKOUTID"))});
      // A row holding the marker is not followed by a new reception; only the marker is taken out.
      if (continuous == marker) {
        receive->Edit();
        Set(receive, Q("F_ContinuousId"), QString());
        receive->Post();
      }
    }
  }
  for (const TContinuous& c : list) {
    receive->Append();
    Set(receive, Q("F_DATETIME"), Variant(Now()));
    Set(receive, Q("F_USERID"), LoginUserName);
    Set(receive, Q("F_ContinuousId"), c.CheckOut);
    if (!c.Room.isEmpty()) {
      // When rooms are charged, a room is carried over only if it is found in the list with
      // F_ISCHARGE 0; otherwise the new reception has no room. When they are not charged, the room
      // is taken over without this test.
      if (SystemParameter.IsRoomCost) {
        TClientDataSet* rooms = m->cdsRoom();
        if (Open(rooms) && rooms->Locate(Q("F_ID"), Variant(c.Room)) && Int(rooms, Q("F_ISCHARGE")) == 0) {
          Set(receive, Q("F_ROOMID"), c.Room);
          SetIfHas(receive, Q("F_ROOMSHOWID"), c.RoomShow);
        }
      } else {
        Set(receive, Q("F_ROOMID"), c.Room);
      }
    }
    if (!c.Hand.isEmpty()) {
      Set(receive, Q("F_HANDBRANDID"), c.Hand);
      SetIfHas(receive, Q("F_HANDBRANDSHOWID"), c.HandShow);
    }
    if (!CurrentShopID.isEmpty()) Set(receive, Q("F_SHOPID"), CurrentShopID);
    Set(receive, Q("F_ID"), NewID(27, CurrentShopID));
    receive->Post();
  }
}

bool TCashCheckOutPipeline::SaveData(TRun& r) {
  // Completes the record, checks the money, sends the packet and decides between stored and
  // refused. The receptions and lines are already saved at this point, so each refusal has to call
  // PutBillBack.
  TClientDataSet* checkout = FBill.cdsCheckOut;
  TClientDataSet* receive = FBill.cdsReceive;
  TCashFormState& state = FHost.State();

  // 1. Payment rows; F_GATHERING keeps only cash received, as set before
  // the bill's save.
  const bool cashGathering = Str(checkout, Q("F_TYPE")) == Cash;
  FBill.Cash().BuildCheckoutPayment(checkout, FBill.cdsCheckOutPay, FBill.cdsCheckoutPayment);
  // 2. Upload marks.
  EnsureEdit(checkout);
  // BuildCheckoutPayment is handed the record, so the zero is written again after it. The payment
  // type was read before that call for the same reason.
  if (!cashGathering) SetMoney(checkout, Q("F_GATHERING"), Currency());
  // Written before the loop so that a reception with F_PRIORCHECKOUTID can replace the 5 by 2.
  if (Open(FBill.cdsClient) && FBill.cdsClient->ChangeCount() > 0) SetIfHas(checkout, Q("F_ISDATAUPLOAD"), 5);
  {
    TRecNoKeeper keep(receive);
    for (receive->First(); !receive->Eof(); receive->Next()) {
      if (!Str(receive, Q("F_PRIORCHECKOUTID")).isEmpty()) SetIfHas(checkout, Q("F_ISDATAUPLOAD"), 2);
      if (Int(receive, Q("F_ISSTROKECARD")) == 1) {
        SetIfHas(checkout, Q("F_ISSTROKECARD"), 1);
        break;
      }
    }
  }
  checkout->Post();
  // 3. Follow-on receptions.
  if (!r.QRCode && ShopParameter.IsContinuousAndCancelPaidGoods) AppendContinuousReceives(r);
  // 4. The money check.
  if (!r.QRCode && ShopParameter.IsVerifyCheckoutMoney && !FBill.Assist().VerifyCheckoutMoney()) {
    // A failed check gets one more chance after rebates and line sums are worked out again; only a
    // second failure ends the checkout.
    FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
    FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
    if (!FBill.Assist().VerifyCheckoutMoney()) {
      Info(MoneyAbortText);
      state.FIsPriorCheckOut = false;
      if (checkout->Active()) checkout->Close();
      // BillSaved is true here, so this brings back the receptions and lines as saved, without the
      // checkout id and without the new end times.
      PutBillBack(r);
      FLastResult = TResult::Refused;
      return false;
    }
  }
  // 5. Packages.
  if (r.IsAllPackAge) {
    EnsureEdit(checkout);
    SetIfHas(checkout, Q("F_ISPACKAGE"), 1);
    checkout->Post();
  }
  // The WeChat-confirmed remark.
  if (r.QRCode && !state.FPayOrderID.isEmpty()) {
    EnsureEdit(checkout);
    Set(checkout, Q("F_REMARK"), QStringLiteral(u"微信确认会员 ") + Str(checkout, Q("F_REMARK")));
    checkout->Post();
  }
  // 7, 8. The packet.
  const Variant syn = FBill.Assist().CreateToMasterDBAssistantInfo(state.FIsCheckOut);
  // Unchanged tables stay in the list with a Null delta. The synchronising information and the
  // money log are added as they are, since they do not come from a change count of the bill's
  // datasets.
  std::vector<TSaveAllDelta> parts;
  parts.push_back({Q("T_CHECKOUT"), DeltaIfChanged(checkout)});
  if (!r.QRCode) parts.push_back({Q("T_BathAmount"), DeltaIfChanged(FBill.cdsBathAmount)});
  parts.push_back({Q("T_RECEIVE"), DeltaIfChanged(receive)});
  parts.push_back({Q("T_CONSUME"), DeltaIfChanged(FBill.cdsConsume)});
  parts.push_back({Q("T_CLIENT"), DeltaIfChanged(FBill.cdsClient)});
  parts.push_back({Q("T_MEMBERBYTIME"), DeltaIfChanged(FBill.cdsMemberByTime)});
  // The context's ticket list is preferred when there is one; the bill's own list is the fallback.
  TClientDataSet* ticketClone = FBill.Context().TicketClone() ? FBill.Context().TicketClone() : FBill.cdsTicketClone;
  parts.push_back({Q("T_TICKET"), DeltaIfChanged(ticketClone)});
  parts.push_back({Q("T_WEIXINPAY"), DeltaIfChanged(FBill.cdsWeiXinPayLocal)});
  parts.push_back({Q("T_CREDIT"), DeltaIfChanged(FBill.cdsCredit)});
  parts.push_back({Q("T_CHECKOUTPAYMENT"), DeltaIfChanged(FBill.cdsCheckoutPayment)});
  parts.push_back({Q("T_SYN_BUSINESS_M"), syn});
  parts.push_back({Q("T_MONEYLOG"), r.MoneyLogDelta});
  const Variant packet = BuildSaveAllPacketOfDeltas(parts);
  // Kept because Finish merges the change logs, after which the deltas could not be built again;
  // the upload log receives this same packet.
  FLastPacket = packet;
  // 9. One server call.
  r.ErrorCount = 0;
  r.Message.clear();
  // After a lost answer the server says whether the checkout was stored;
  // stored, it goes on to its receipt and states.
  try {
    // The first function sends, the second asks the server for NewCheckOutID. That works because
    // the id was chosen before sending, so a stored checkout can be recognised although its answer
    // was lost.
    LostAnswer::Save(
        [&] {
          TCheckOutRuleClient proxy;
          // With the online member service this call saves by the local variant; the cloud gets
          // its copy separately in AfterSave.
          if (!r.QRCode && ShopParameter.EnableOnlineMemberService)
            proxy.SaveByAllDeltaLocal(packet, r.ErrorCount, r.Message);
          else
            proxy.SaveByAllDelta(packet, r.ErrorCount, r.Message);
        },
        [&] { return LostAnswer::Stored([&] { return TCheckOutRuleClient().GetByID(r.NewCheckOutID); }); });
  } catch (const std::exception& e) {
    // An exception may arrive while the count is still 0. Raising it to 1 keeps the test below
    // from taking the failure for a stored checkout.
    r.ErrorCount = r.ErrorCount == 0 ? 1 : r.ErrorCount;
    r.Message = QString::fromUtf8(e.what());
  }
  // 10. Refused: the states as they are, the bill as it was.
  if (r.ErrorCount != 0) {
    FBill.Assist().UpdateRoomState(r.RoomIDs, state.FIsRoomCheckOutState);
    TCashAssistBehavior::UpdateHandBrandState(r.HandBrandIDs);
    FBill.Assist().UpdateWorkerState(false);
    r.RoomIDs.clear();
    r.HandBrandIDs.clear();
    state.FIsPriorCheckOut = false;
    if (checkout->Active()) checkout->Close();
    // Comes before the error message, whose text tells the user that the bill is already back in
    // its earlier state.
    PutBillBack(r);
    Error(SaveErrorText + r.Message + BillRestoredText);
    FLastResult = TResult::SaveFailed;
    return false;
  }
  // 11. Stored.
  r.MemberShownAsStored.reset();
  // Written only on success, so after a failed run it may still hold the id of an earlier
  // checkout; FLastResult tells which case applies.
  FLastCheckOutID = r.NewCheckOutID;
  // Set before the follow-up steps, because the checkout is stored whatever becomes of the
  // receipt, messages or states.
  FLastResult = TResult::Stored;
  AfterSave(r);
  return true;
}

// ---- After a stored checkout ----------------------------------------------------

void TCashCheckOutPipeline::AfterSave(TRun& r) {
  // Runs only after the server has taken the checkout, so trouble here is shown to the user and
  // nothing is rolled back. The steps are lambdas because the QR-code checkout settles the pay
  // order and the requests before the upload, the others after it.
  TClientDataSet* checkout = FBill.cdsCheckOut;
  TCashFormState& state = FHost.State();
  const QString checkoutID = Str(checkout, Q("F_ID"));

  // The copy at the cloud member service; the local save stands either way.
  if (ShopParameter.EnableOnlineMemberService) {
    // MoneyLog is null for checkouts without a stored-value payment, and the copy is then made
    // without a log.
    QString why;
    if (!CopyCheckoutToCloud(FHost.Session(), r.MoneyLog ? r.MoneyLog->ClientDataSet() : nullptr, &why))
      Error(why.isEmpty() ? CheckoutCloudSaveErrorText : CheckoutCloudSaveErrorText + QStringLiteral("\r\n") + why);
  }

  auto dataUpload = [&] {
    if (!SystemParameter.IsDataUpLoad) return;
    // Takes the data and the sent packet now, before Finish merges the logs and resets the window.
    TWexoLogAnalysis::ScheduleCheckoutLog(DataOf(FBill.cdsReceive), DataOf(FBill.cdsConsume), DataOf(checkout), FLastPacket);
  };
  // The pay order a member confirmed; without the pay library the message
  // is shown and the steps that need no library still run.
  auto payOrder = [&] {
    if (state.FPayOrderID.isEmpty()) return;
    if (ShopParameter.EnableOnlineMemberService) {
      PayOrderDTO order;
      order.orderId = state.FPayOrderID;
      order.finishUserId = LoginUserName;
      order.finishId = checkoutID;
      // An empty text means success; a returned message and an exception end in the same notice,
      // and the checkout goes on.
      QString failed;
      try {
        failed = TQuornaPayOrder().FinishPayOrder(MapObjectToJson(order));
      } catch (const std::exception& e) {
        failed = QString::fromUtf8(e.what());
      }
      if (!failed.isEmpty()) Info(PayOrderFinishFailedText + failed);
      return;
    }
    FinishPayOrderAfterCheckOut(state.FPayOrderID, LoginUserName, checkoutID, QString());
  };
  auto awokeCheckouts = [&] {
    TClientDataSet* requests = FBill.cdsAwokeCheckout;
    // Needs the record still marked as inserted, so this has to run before Finish merges the
    // change log; after the merge the status would differ and no request would be answered.
    if (!ShopParameter.IsUseAwokeCheckout || checkout->UpdateStatus() != usInserted || !HasRow(requests)) return;
    TAwokeCheckoutFill fill;
    fill.CheckoutID = checkoutID;
    fill.CanCostMoney = state.FAwokeCheckout.CanCostMoney;
    // Comes from the state, where MoveMemberMoney put it, because F_GATHERING on the record is
    // zero for payments other than cash.
    fill.Consumption = state.FAwokeCheckout.Gathering;
    fill.PayType = Str(checkout, Q("F_TYPE"));
    fill.EndDateTime = Now();
    const QString receiveID = Str(checkout, Q("F_RECEIVEID"));
    QStringList errors;
    try {
      TAwokeCheckoutRuleClient proxy;
      errors = SaveAwokeCheckouts(proxy, *requests, fill, [&](TClientDataSet& row) {
        TSmartRemindData d;
        d.RoomID = d.ForwardRoomID = Str(&row, Q("F_RoomID"));
        d.RemindType = TSmartRemindType::SRTAwokeCheckout;
        d.WorkerID = Str(&row, Q("F_WorkerID"));
        // The notice carries its data as one text of pairs, for example
        // "ReceiveID=R7,CheckoutID=C9,WorkerID=W3" and so on; the checkout id is read from the
        // request row itself.
        d.Value = QStringLiteral("ReceiveID=") + receiveID + QStringLiteral(",CheckoutID=") +
                  Str(&row, Q("F_CheckoutID")) + QStringLiteral(",WorkerID=") + d.WorkerID +
                  QStringLiteral(",ClientID=") + Str(&row, Q("F_ClientID")) + QStringLiteral(",CanCostMoney=") +
                  fill.CanCostMoney.toString() + QStringLiteral(",Gathering=") + fill.Consumption.toString() +
                  QStringLiteral(",PayType=") + fill.PayType;
        TWexoService::SendSmartRemindData(d);
      });
    } catch (const std::exception& e) {
      // An exception joins the errors collected so far, so a failing request does not stop the
      // room updates and the receipt that follow.
      errors << AwokeCheckoutSaveErrorText + QString::fromUtf8(e.what());
    }
    for (const QString& e : errors) Info(e);
  };
  auto roomsAndCleaning = [&] {
    // Rooms and hand brands are left alone for an added reception unless this is a prior checkout,
    // while cleaning starts only when it is not a prior checkout.
    if (!r.IsAddReceive || state.FIsPriorCheckOut) {
      FBill.Assist().UpdateRoomState(r.RoomIDs, state.FIsRoomCheckOutState);
      TCashAssistBehavior::UpdateHandBrandState(r.HandBrandIDs);
    }
    if (ShopParameter.IsDepurate && !state.FIsPriorCheckOut)
      FBill.Assist().SetRoomDepurateWithReceiveId(r.RoomIDs, r.ReceiveIDList);
    FBill.Assist().SendCheckOutDataToWexoSevice();
    FBill.Assist().UpdateWorkerState(r.IsAddReceive);
  };

  if (r.QRCode) {
    payOrder();
    awokeCheckouts();
    dataUpload();
    roomsAndCleaning();
  } else {
    dataUpload();
    // A micro payment was made before the checkout had a number; the job hands over both ids so
    // that they can be linked in the background.
    if (!state.FMicroPayID.isEmpty()) {
      TWexoJobData job;
      job[Q("MsgId")] = Variant(1002);
      job[Q("MicroPayID")] = Variant(state.FMicroPayID);
      job[Q("SupplentID")] = Variant(QString());
      job[Q("CheckOutID")] = Variant(checkoutID);
      TWexoBackgroundWorker::Schedule(1002, job);
    }
    payOrder();
    awokeCheckouts();
    roomsAndCleaning();
    TCashAssistBehavior::SettleTechnicianStates();
  }
  r.RoomIDs.clear();
  r.HandBrandIDs.clear();
  // Has to come after the steps above: it accepts the change logs, closes the member's datasets
  // and may clear the window's reception.
  Finish(r);
  FHost.CheckClientBirthday(QString());
  TWexoJobData job;
  job[Q("MsgId")] = Variant(1003);
  // Uses the id kept in TRun, which stays valid whatever Finish did to the checkout dataset.
  job[Q("CheckOutID")] = Variant(r.NewCheckOutID);
  TWexoBackgroundWorker::Schedule(1003, job);
}

void TCashCheckOutPipeline::Finish(TRun& r) {
  // The follow-up steps share one try block: an exception skips the rest of them and is shown, but
  // the closing steps after the block still run.
  TCdsDSSM* m = CdsDSSM;
  TClientDataSet* checkout = FBill.cdsCheckOut;
  TClientDataSet* client = FBill.cdsClient;
  TCashFormState& state = FHost.State();
  const QString type = r.QRCode ? cashier::StoredValue : r.Type;
  try {
    // 1, 2. WeChat counted uses; the saved changes are accepted.
    FBill.Assist().PushCheckoutCiKaToWeChat();
    // The server has taken these changes. Without the merge the next save would find them in the
    // deltas and send them again.
    for (TClientDataSet* ds : {checkout, FBill.cdsReceive, FBill.cdsConsume, client, FBill.cdsMemberByTime,
                               FBill.cdsCheckoutPayment, FBill.cdsCredit, FBill.cdsWeiXinPayLocal, FBill.cdsTicketClone})
      MergeLogIfOpen(ds);
    if (TClientDataSet* t = FBill.Context().TicketClone()) MergeLogIfOpen(t);
    if (TClientDataSet* edit = FBill.Context().TicketEdit(); Open(edit)) {
      // Emptying alone would leave the rows in the change log as deletions; the merge clears that
      // as well.
      edit->EmptyDataSet();
      edit->MergeChangeLog();
    }
    // 3. The introducer's points.
    const QString introducer = Str(checkout, Q("F_INTRODUCERID"));
    const Currency points = Money(checkout, Q("F_INTRODUCERINTEGRAL"));
    if (!introducer.isEmpty() && !points.isZero()) {
      QString message;
      bool added = false;
      // The points are added by a call of their own after the checkout is stored. The inner try
      // keeps a failure from skipping the receipt; the user is asked to add the points by hand.
      try {
        TClientRuleClient members;
        added = members.AddIntegral(introducer, points, message);
      } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
      }
      if (!added) Info(QStringLiteral(u"更新推荐人积分时出错！请手工增加推荐人积分!") + message);
    }
    // 4. The chip card read for this bill gets the new balance.
    if (HasRow(client) && (SystemParameter.IsMoneySaveCard == 1 || SystemParameter.IsMoneySaveCard == 3) &&
        state.IsReadICCard)
      RewriteMemberCard(checkout, client);
    // Cleared whether or not the card was rewritten, so the next bill does not write to a card
    // read for this one.
    state.IsReadICCard = false;
    // 5. The member's messages.
    if (const QString member = Str(checkout, Q("F_CLIENTID")); !member.isEmpty()) {
      // The message by checkout type is sent only when the check for an open id fails; the WeChat
      // push is called in both cases.
      if (!TCashAssistBehavior::CheckClientOpenIDNew(member, client)) FBill.Assist().SendMsgByCheckOutType(type);
      FBill.Assist().PushCheckoutMsgToWeChat();
    }
    // 6. The balance summary.
    QString summary;
    // Built now because the member is closed further down, but shown only after printing, so that
    // the message box does not hold up the receipt.
    if ((type == cashier::StoredValue || type == CreditPay) && HasRow(client)) {
      summary = QStringLiteral(u"卡号：") + Str(client, Q("F_ID")) + u'\r' + QStringLiteral(u"姓名：") +
                Str(client, Q("F_NAME")) + u'\r' + QStringLiteral(u"余额：") +
                Money(client, Q("F_CANCOSTMONEY")).toString() + u'\r';
      if (!r.QRCode && SystemParameter.EnableClientPresentMoney)
        summary += QStringLiteral(u"赠送金额：") + Money(client, Q("F_PRESENTMONEY")).toString() + u'\r';
      summary += QStringLiteral("-------------");
      // The text is tested as well as the amount, so neither a null field nor a zero adds a line.
      const QString arrears = Str(client, Q("F_ARREARAGEMONEY"));
      if (!arrears.isEmpty() && Money(client, Q("F_ARREARAGEMONEY")) != Currency())
        summary += QStringLiteral(u"\r欠款：") + Money(client, Q("F_ARREARAGEMONEY")).toString();
      const QString credit = Str(client, Q("F_CREDITMONEY"));
      if (!credit.isEmpty() && Money(client, Q("F_CREDITMONEY")) != Currency())
        summary += QStringLiteral(u"\r挂账：") + Money(client, Q("F_CREDITMONEY")).toString();
    }
    if (r.QRCode || type == cashier::StoredValue || type == CreditPay) {
      r.MemoGathering.clear();
      r.MemoChange.clear();
    }
    // 7, 8. The receipt and the visual card (the second screen's effect
    // print comes with the second screen).
    const int pages = state.edtPrintPages > 0 ? state.edtPrintPages : 1;
    // Receipt and visual card use the same call and differ in the last argument; both may be
    // printed for one checkout. The member's datasets must still be open here.
    if (state.cbCheckOutPrint)
      FBill.Print().PrintCheckOut(false, r.MemoGathering, r.MemoChange, type, pages, state.FSplitReceiveID, false);
    if (state.cbViewCard && checkout->Active() && !Str(checkout, Q("F_CLIENTID")).isEmpty())
      FBill.Print().PrintCheckOut(false, r.MemoGathering, r.MemoChange, type, pages, state.FSplitReceiveID, true);
    // 9. The summary.
    if (!summary.isEmpty()) Info(summary);
    // 10. The evaluation.
    if (ShopParameter.IsUseWaitEvaluationForm) FHost.ShowWaitEvaluation(r.NewCheckOutID);
    // 11. Stock.
    if (SystemParameter.AutoUpdateStorageType == 2 && SystemParameter.IsCheckOutMustCheckIn) {
      // Stock is worked out only when both settings ask for it, and while the reception and
      // checkout data are still loaded.
      FBill.Storage().CalcStorage(r.IsAddReceive);
      FBill.Storage().CalcStorageByGratistTea(FBill.cdsReceive, checkout, m->cdsVGoods(),
                                                    FBill.Context().VGoodUnit());
    }
    // 12. The member's datasets.
    client->Close();
    // Closed only after the card, the summary and the printing have read them. The payment rows
    // stay open for the QR-code checkout.
    FBill.cdsMemberByTime->Close();
    FBill.cdsVMemberByTime->Close();
    if (!r.QRCode) FBill.cdsCheckoutPayment->Close();
    // 13. The boards.
    if (!r.IsAddReceive || state.FIsPriorCheckOut) {
      // The window stays visible while another part of a split bill is waiting, since the closing
      // steps load that part next.
      if (state.cbCloseAfterSave && state.FSplitReceiveID.isEmpty()) FHost.HideWindow();
      TWexoBackgroundWorker::Schedule(1005);
      FHost.ReloadRoomViews();
    }
  } catch (const std::exception& e) {
    // The error is only shown; FLastResult remains Stored.
    Error(QString::fromUtf8(e.what()));
  }
  // Closing steps.
  FBill.cdsReceive->SetFiltered(false);
  FBill.cdsReceive->SetFilter(QString());
  if (state.FIsNeedEffectPrint) return;
  if (!state.FSplitReceiveID.isEmpty()) {
    // The id is copied because the state is cleared below while the value is still in use. A
    // waiting split bill takes precedence over closing the window, and its rebates are worked out
    // anew once it is loaded.
    const QString split = state.FSplitReceiveID;
    FHost.SetReceiveID(split);
    state.FSplitReceiveID.clear();
    FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  } else if (state.cbCloseAfterSave) {
    FHost.CloseWindow();
  } else {
    FHost.SetReceiveID(QString());
    FHost.ResetGoodsInput();
  }
}
