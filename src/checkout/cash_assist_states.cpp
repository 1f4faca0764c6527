// TCashAssistBehavior: the states a saved or checked-out bill leaves
// behind: rooms, hand tags and technicians on the server, the lines' end
// times and prior flags, the receptions' checkout id, the reservation, the
// member's visit dates, the WeChat pay row and the master-database sync row.
#include <algorithm>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_calc_steps.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/proxy_base.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

namespace {

constexpr int SynBusinessKind = 91;

}  // namespace

// Drops empty and repeated ids before quoting and keeps the order of first appearance: 7, empty,
// 7, 9 leaves 7 and 9. The callers take an empty result as nothing to do and make no server call.
QString TCashAssistBehavior::QuotedIDList(const QStringList& aIDs) {
  QStringList ids;
  for (const QString& id : aIDs)
    if (!id.isEmpty() && !ids.contains(id)) ids << id;
  return QuotedFilterList(ids);
}

// Stores the state first and tells others afterwards. When the server answers false the cashier
// sees a message, and neither the room refresh nor the notice with the room ids goes out.
void TCashAssistBehavior::UpdateRoomState(const QStringList& aIDs, bool aIsRoomCheckOutState) {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateRoomState");
  // A prior checkout passes false here whatever the caller asked for, so its rooms are not sent
  // with the checkout flag set.
  const bool checkoutState = aIsRoomCheckOutState && !Context().IsPriorCheckOut();
  const QString ids = QuotedIDList(aIDs);
  if (ids.isEmpty()) return;
  TRoomRuleClient rooms;
  if (!rooms.UpdateStateByID(ids, checkoutState)) {
    AppInfo(QStringLiteral(u"更新房态出错!"));
    return;
  }
  rooms.AsyncNotifyGenerateRoom(CurrentShopID);
  TWexoService::SendUpdateRoomStateToSmart(ids);
}

void TCashAssistBehavior::UpdateHandBrandState(const QStringList& aIDs) {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateHandBrandState");
  const QString ids = QuotedIDList(aIDs);
  if (ids.isEmpty()) return;
  bool done = false;
  {
    // The inner block ends the tag client before the message box or the room client below comes
    // into play; only the result is carried out of it.
    THandBrandRuleClient tags;
    done = tags.UpdateStateByID(ids);
  }
  if (!done) {
    AppInfo(QStringLiteral(u"更新手牌出错!"));
    return;
  }
  // A changed hand tag is announced through the room client's notification, the same one
  // UpdateRoomState sends.
  TRoomRuleClient rooms;
  rooms.AsyncNotifyGenerateRoom(CurrentShopID);
}

// Works only while IsDestineCombineWorkerQueue is on. Unlike UpdateRoomState it shows no message
// when the server answers false; it just leaves out the notice.
void TCashAssistBehavior::UpdateRoomStateToFree(const QStringList& aIDs) {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateRoomStateToFree");
  if (!ShopParameter.IsDestineCombineWorkerQueue) return;
  const QString ids = QuotedIDList(aIDs);
  if (ids.isEmpty()) return;
  TRoomRuleClient rooms;
  if (rooms.UpdateTakeByID(ids, QString(), true)) TWexoService::SendUpdateRoomStateToSmart(ids);
}

void TCashAssistBehavior::UpdateWorkerState(bool aIsAddReceive) {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateWorkerState");
  if (!Receive()->Active()) return;
  // These tests apply to a newly added reception outside a prior checkout. Any other call with an
  // active reception dataset goes straight to the scheduling below.
  if (aIsAddReceive && !Context().IsPriorCheckOut()) {
    if (!HasRow(Consume())) return;
    if (CheckOut()->Active() && !CheckOut()->IsEmpty() && CheckOut()->UpdateStatus() == usInserted) return;
    TClientDataSet* workers = Bill().cdsConsumeWorker;
    // The filter is cleared before the emptiness test, so technician rows of every line count and
    // not just those a filter happened to show. It stays cleared afterwards.
    ClearFilter(workers);
    if (!workers->Active() || workers->IsEmpty()) return;
  }
  if (ShopParameter.IsUseWorkerQueue) TWexoBackgroundWorker::Schedule(1000);
}

void TCashAssistBehavior::SettleTechnicianStates() {
  // A std::exception from the server call ends here, so a failed refresh does not interrupt the
  // caller.
  try {
    TWorkerQueueRuleClient queue;
    queue.UpdateState(CurrentShopID);
  } catch (const std::exception&) {
    // The technicians' states follow with the next refresh.
  }
}

// The rule works on a copy of the lines, which then replaces the contents of cdsConsume. Edits the
// rule makes to the lines reach the bill only through that reload at the end.
void TCashAssistBehavior::UpdateWorkerQueueStatistics(TClientDataSet*& aConsumeWorker, bool aIsCheckOut) {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateWorkerQueueStatistics");
  if (!ShopParameter.IsUseWorkerQueue) return;
  TClientDataSet* consume = Consume();
  TClientDataSet* clone = ConsumeClone();
  clone->Close();
  // Loading the data packet gives the clone its own rows, in contrast to FillClone, which opens a
  // cursor on the same rows.
  clone->SetData(consume->Data());
  ClearFilter(clone);
  TWorkerQueueStatisticsRule::UpdateWorkerQueueStatistics(
      CurrentShopID, LoginUserName, clone, aConsumeWorker, Bill().cdsWorkerQueueStatistics,
      Bill().cdsWorkerQueueStatisticsHistory, CdsDSSM->cdsVGoods(), Bill().cdsVirtualStatistics,
      CdsDSSM->cdsHeadShipMixed(), CdsDSSM->cdsHeadShip(), aIsCheckOut);
  // Bound controls are held off while the dataset is closed and reloaded. The row number is read
  // before Close, because the position is lost with it.
  TControlsOff off(consume);
  const int recNo = consume->RecNo();
  consume->Close();
  consume->SetData(clone->Data());
  // The old position is limited to the new row count: row 5 of a set that now has 3 rows becomes
  // row 3. An empty set is left alone.
  if (recNo > 0 && consume->RecordCount() > 0) consume->SetRecNo(std::min(recNo, consume->RecordCount()));
}

// Fills in only missing end times. With a checkout row each line gets the checkout's time; without
// one it gets the current time, and aPriorToCheckout then limits this to lines marked F_ISPRIOR. A
// prior checkout itself changes nothing.
void TCashAssistBehavior::UpdateConsumeEndTime(bool aPriorToCheckout) {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateConsumeEndTime");
  if (Context().IsPriorCheckOut()) return;
  TClientDataSet* consume = Consume();
  if (!consume->Active()) return;
  TControlsOff off(consume);
  const bool byCheckOut = HasRow(CheckOut());
  const Variant checkOutTime = byCheckOut ? CheckOut()->FieldByName(F("F_DATETIME"))->AsVariant() : Variant();
  const QString freeTypes = ShopParameter.NotStartIsFreedGoodType;
  TClientDataSet* clone = FillClone();
  for (const TBookmark& row : Rows(clone)) {
    clone->GotoBookmark(row);
    // A line that was never started or ended stays open when its goods type is listed in
    // NotStartIsFreedGoodType. FindGoods must come before the type test, since it puts Goods() on
    // the row that is read there.
    if (!freeTypes.isEmpty() && FindGoods(Str(clone, F("F_GOODSID"))) &&
        IsInCommaList(freeTypes, Str(Goods(), F("F_GOODSTYPEID"))) && IsNull(clone, F("F_STARTDATETIME")) &&
        IsNull(clone, F("F_ENDDATETIME")))
      continue;
    if (!IsNull(clone, F("F_ENDDATETIME"))) continue;
    Variant end;
    if (byCheckOut)
      end = checkOutTime;
    else if (aPriorToCheckout) {
      if (Int(clone, F("F_ISPRIOR")) != 1) continue;
      end = Variant(Now());
    } else
      end = Variant(Now());
    clone->Edit();
    Set(clone, F("F_ENDDATETIME"), end);
    clone->Post();
  }
}

// Marks the lines covered by a prior checkout. Lines of the reception named by SplitReceiveID are
// filtered out and keep their flag.
void TCashAssistBehavior::UpdateConsumePrior() {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateConsumePrior");
  if (!Context().IsPriorCheckOut()) return;
  TClientDataSet* consume = Consume();
  if (!consume->Active()) return;
  TControlsOff off(consume);
  SetFilterOn(consume, F("F_ReceiveID <> ") + Quoted(Context().SplitReceiveID()));
  // Read after the filter is set, so this is a position within the filtered lines, as is the one
  // restored at the end.
  const int recNo = consume->RecNo();
  for (const TBookmark& row : Rows(consume)) {
    consume->GotoBookmark(row);
    // Lines already marked are passed over, so they get no needless edit.
    if (Int(consume, F("F_ISPRIOR")) == 1) continue;
    consume->Edit();
    Set(consume, F("F_ISPRIOR"), 1);
    consume->Post();
  }
  if (recNo > 0 && consume->RecordCount() > 0) consume->SetRecNo(std::min(recNo, consume->RecordCount()));
}

// Writes the checkout's id into each reception in view and gathers their ids, hand numbers and
// remarks for the checkout row. A prior checkout uses its own field, so F_CHECKOUTID stays
// untouched.
void TCashAssistBehavior::UpdateReceiveCheckOutID() {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateReceiveCheckOutID");
  TClientDataSet* checkout = CheckOut();
  TClientDataSet* receive = Receive();
  if (!HasRow(checkout) || !receive->Active()) return;
  const QString checkoutID = Str(checkout, F("F_ID"));
  const QString field = Context().IsPriorCheckOut() ? F("F_PRIORCHECKOUTID") : F("F_CHECKOUTID");
  QStringList ids, hands, remarks;
  TControlsOff off(receive);
  for (const TBookmark& row : Rows(receive)) {
    receive->GotoBookmark(row);
    receive->Edit();
    Set(receive, field, checkoutID);
    receive->Post();
    const QString id = Str(receive, F("F_ID"));
    ids << id;
    hands << Str(receive, F("F_SINGELHANDID"));
    const QString remark = Str(receive, F("F_REMARK"));
    // The reception's id goes in front of its remark so the origin stays readable in the joined
    // text: reception 001-12 with remark late gives [001-12]:late.
    if (!remark.isEmpty()) remarks << u'[' + id + QStringLiteral("]:") + remark;
  }
  const QString idText = ids.join(u' '), handText = hands.join(u' '), remarkText = remarks.join(u' ');
  if (!idText.isEmpty()) {
    checkout->Edit();
    Set(checkout, F("F_RECEIVEID"), idText);
    checkout->Post();
  }
  if (!remarkText.isEmpty()) {
    checkout->Edit();
    // The receptions' remarks are put before the checkout's own text, so a second call on the same
    // checkout row would repeat them.
    Set(checkout, F("F_REMARK"), remarkText + u' ' + Str(checkout, F("F_REMARK")));
    checkout->Post();
  }
  // Trimmed for the test because empty hand numbers still leave the separators: two receptions
  // without one join to a single blank, which must not be written.
  if (!handText.trimmed().isEmpty()) {
    const QString old = Str(checkout, F("F_HANDWORKID"));
    checkout->Edit();
    Set(checkout, F("F_HANDWORKID"), old.isEmpty() ? handText : old + u' ' + handText);
    checkout->Post();
  }
}

// Compares the reservation the row was loaded with to the current one. Only when an earlier
// reservation was replaced or removed is that earlier one set back to NormalState; the newly
// chosen one is not touched here.
void TCashAssistBehavior::UpdateDestine() {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateDestine");
  TClientDataSet* receive = Receive();
  if (!HasRow(receive)) return;
  const TField* f = receive->FindField(F("F_DESTINEID"));
  if (!f) return;
  const Variant old = f->OldValue();
  const QString oldID = old.isEmptyOrNull() ? QString() : old.toString();
  if (oldID.isEmpty() || oldID == Str(receive, F("F_DESTINEID"))) return;
  TDestineRuleClient destines;
  QString message;
  destines.UpdateState(oldID, NormalState, message);
}

void TCashAssistBehavior::UpdateClientLastDate() {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateClientLastDate");
  TClientDataSet* client = Bill().cdsClient;
  if (!HasRow(client)) return;
  // One time is used for both fields, so a member's first visit gets identical first and last
  // dates.
  const TDateTime now = Now();
  client->Edit();
  if (IsNull(client, F("F_FIRSTDATE"))) Set(client, F("F_FIRSTDATE"), Variant(now));
  Set(client, F("F_LASTDATE"), Variant(now));
  client->Post();
}

void TCashAssistBehavior::UpdateWeiXinPay() {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateWeiXinPay");
  TClientDataSet* pay = Context().WeiXinPayLocal();
  if (!HasRow(CheckOut()) || !HasRow(pay)) return;
  pay->Edit();
  Set(pay, F("F_IsOK"), 0);
  Set(pay, F("F_CHECKOUTID"), Str(CheckOut(), F("F_ID")));
  pay->Post();
}

// Builds the one-row change packet for the sync table. Null means there is nothing to send: the
// parameter is off, the reception has no checkout id, or a checkout has no changed technician
// rows.
Variant TCashAssistBehavior::CreateToMasterDBAssistantInfo(bool IsCheckOut) {
  CHECKOUT_TRACE("TCashAssistBehavior.CreateToMasterDBAssistantInfo");
  if (!ShopParameter.IsSaveSynBusiness) return Variant::Null();
  TClientDataSet* sync = Bill().cdsSynBusiness;
  // The fields are defined on first use only; later calls find them and go on to emptying the
  // dataset.
  if (sync->FieldCount() == 0 && sync->FieldDefs().Count() == 0) {
    sync->FieldDefs().Add(F("F_ID"), ftString, 50);
    sync->FieldDefs().Add(F("F_ISPROCESS"), ftInteger);
    sync->FieldDefs().Add(F("F_TYPE"), ftInteger);
    sync->FieldDefs().Add(F("F_CHECKOUTID"), ftString, 50);
  }
  // Emptied before the early returns below, so no row of a previous call remains in the dataset.
  EmptyAll(sync);
  const QString checkoutID = HasRow(Receive()) ? Str(Receive(), F("F_CHECKOUTID")) : QString();
  if (checkoutID.isEmpty()) return Variant::Null();
  if (IsCheckOut) {
    TClientDataSet* workers = Context().ConsumeWorker();
    // The test counts pending changes, so this has to run before the technician rows' change log
    // is merged.
    if (!workers || !workers->Active() || workers->ChangeCount() == 0) return Variant::Null();
  }
  QString id;
  {
    // The id is fetched after all tests have passed, so a call that ends in Null draws no number
    // from the server.
    TAutoIDRuleClient ids;
    id = ids.GetNewStringIDByShop(SynBusinessKind, CurrentShopID);
  }
  sync->Append();
  Set(sync, F("F_ID"), id);
  Set(sync, F("F_ISPROCESS"), 0);
  Set(sync, F("F_TYPE"), IsCheckOut ? 1 : 4);
  Set(sync, F("F_CHECKOUTID"), checkoutID);
  sync->Post();
  return sync->Delta();
}
