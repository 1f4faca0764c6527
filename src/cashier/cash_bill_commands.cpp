// TCashBillCommands: saving the bill, adding a line, a new saved bill and
// the add-clock start rule.
#include "cashier/cash_bill_commands.h"

#include <memory>
#include <vector>

#include "checkout/bill_session.h"
#include "checkout/cash_form_host.h"
#include "checkout/cash_form_state.h"
#include "checkout/cashier_common.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_storage_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/receive_browse_form.h"
#include "rights/temp_accredit.h"
#include "rotation/dispatch/input_worker_rules.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

using cashier::Info;

namespace {

// Takes string literals only, because QStringLiteral builds its data at compile time.
#define F(name) QStringLiteral(name)
#define CASHIER_TRACE(name) [[maybe_unused]] const auto cashierTrace = TWexoLogger::Enter(QStringLiteral(name))

// The kind of new reception ids (GetNewStringIDByShop).
constexpr int ReceiveIDKind = 27;


// Both tests are needed: a row still being appended is only in state dsInsert, while one already
// posted but not yet applied reports usInserted. A null, closed or empty dataset gives false.
bool IsNewRow(const TClientDataSet* ds) {
  return ds && ds->Active() && !ds->IsEmpty() && (ds->UpdateStatus() == usInserted || ds->State() == dsInsert);
}

// The old value of a changed row's field; null when unchanged or new.
Variant OldValue(TClientDataSet* ds, const QString& name) {
  TField* f = ds->FindField(name);
  return f ? f->OldValue() : Variant::Null();
}

// Empty and null count as the same value, so null to "" is no change, null to "5" is one, and "5"
// to "5" is none. Other values are compared as text; a missing field counts as unchanged.
bool Changed(TClientDataSet* ds, const QString& name) {
  TField* f = ds->FindField(name);
  if (!f) return false;
  const Variant old = f->OldValue();
  const Variant now = f->AsVariant();
  if (old.isEmptyOrNull() != now.isEmptyOrNull()) return true;
  return !old.isEmptyOrNull() && old.toString() != now.toString();
}

// Dropping empty and repeated ids lets callers add the old and the new room or tag without testing
// whether they are equal.
void AddOnce(QStringList& aList, const QString& aID) {
  if (!aID.isEmpty() && !aList.contains(aID)) aList << aID;
}

// Switches the controls of the shared lists off for the guards and the
// append of a line.
class TAppendControlsOff {
 public:
  // Null datasets are skipped. The switches are released with this object, so an early return from
  // the guarded block restores the controls too.
  explicit TAppendControlsOff(const TBillSession& aBill) {
    TCdsDSSM* m = CdsDSSM;
    for (TClientDataSet* ds : {aBill.cdsReceive, aBill.cdsConsume, m->cdsVGoodsIsSale(), aBill.cdsVMemberByTime, aBill.cdsClient,
                               m->cdsVGoods()})
      if (ds) FOff.push_back(std::make_unique<TControlsOff>(ds));
  }

 private:
  std::vector<std::unique_ptr<TControlsOff>> FOff;
};

}  // namespace

// Only a reference is kept, so the host must outlive this object.
TCashBillCommands::TCashBillCommands(TCashFormHost& aHost) : FHost(aHost) {}

TCashFormState& TCashBillCommands::State() { return FHost.State(); }

// Short form for callers that need neither the new-row flag nor a start time; the hand tag least
// charge is calculated.
bool TCashBillCommands::SaveReceiveAndConsume(bool aIsCheckOut) {
  bool added = false;
  return SaveReceiveAndConsume(aIsCheckOut, added, false, QString());
}

// Works in a fixed order: computed lines, checks, numbering, split-off, then the two saves and the
// state updates that depend on them. oIsAddReceive stays false when the method leaves before the
// number is settled.
bool TCashBillCommands::SaveReceiveAndConsume(bool aIsCheckOut, bool& oIsAddReceive, bool isNotCalLeast,
                                              const QString& aStartGoodsStartDataTime) {
  CASHIER_TRACE("TCashForm.SaveReceiveAndConsume");
  oIsAddReceive = false;
  TCdsDSSM* m = CdsDSSM;
  TClientDataSet* receive = FHost.Session().cdsReceive;
  TClientDataSet* consume = FHost.Session().cdsConsume;
  TClientDataSet* workers = FHost.Session().cdsConsumeWorker;
  TCashFormState& s = State();

  // Computed lines.
  FHost.Session().Calc().CalRoomLeast();
  FHost.Session().Calc().CalHandBrandOverTime();
  if (!isNotCalLeast) FHost.Session().Calc().CalHandBrandLeast(aStartGoodsStartDataTime);
  FHost.Session().Calc().CalOnlySmallGoodsPaid();
  FHost.Session().Calc().CalOverNight();
  TCashCalcBehavior::AddChargeTeabill(m->cdsVGoods(), FHost.Session().cdsTeaBill, consume);
  FHost.Session().Calc().CalWokerHeadShipGoodsPlusMoney_singer(consume, workers, m->cdsGoodsPlus(), m->cdsVGoods(),
                                                           m->cdsVGoodsDeductDetailIsSale(), m->cdsWorkerNameList());

  // Placed after the calculations and before both saves, so the check sees the computed lines and
  // a refusal stops the bill before SaveReceive.
  if (SystemParameter.IsConsumeCheckStorage && !FHost.Session().Storage().CheckStorage()) return false;
  if (!receive || !receive->Active()) return false;

  // A reception without number asks for one.
  if (IsNewRow(receive) && Str(receive, F("F_ID")) == u"-1") {
    FHost.InputReceiveNumber(QStringLiteral(u"请输入接待单号！"));
    // The outcome of the entry is read from the row itself: an F_ID that is still "-1" means no
    // number was given, and nothing is saved.
    if (Str(receive, F("F_ID")) == u"-1") {
      Info(QStringLiteral(u"您需要重新输入接待单号，请重新保存或结帐"));
      return false;
    }
    // Lines entered before the number existed carry "-1" as their reception id; they must take the
    // new id or they would no longer belong to this bill.
    if (consume && consume->Active()) {
      const QString id = Str(receive, F("F_ID"));
      // Lines are stamped with the current time unless the worker queue is in use without
      // IsForegroundUsingStartTime; in that case their start is left alone.
      const bool setStart = !ShopParameter.IsUseWorkerQueue || ShopParameter.IsForegroundUsingStartTime;
      TControlsOff off(consume);
      const TBookmark here = consume->IsEmpty() ? TBookmark() : consume->GetBookmark();
      for (const TBookmark& b : Rows(consume)) {
        consume->GotoBookmark(b);
        if (Str(consume, F("F_RECEIVEID")) != u"-1") continue;
        consume->Edit();
        Set(consume, F("F_RECEIVEID"), id);
        if (setStart) Set(consume, F("F_STARTDATETIME"), checkout::Now());
        consume->Post();
      }
      // Returns to the line that was current before the renumbering, because later steps and the
      // user work on the current row.
      if (!consume->IsEmpty() && consume->BookmarkValid(here)) consume->GotoBookmark(here);
    }
  }

  // Taken before the split-off moves the cursor and before SaveReceive, since the row's inserted
  // status may not survive either step. The code below relies on this copy.
  oIsAddReceive = IsNewRow(receive);
  const QString receiveID = Str(receive, F("F_ID"));
  if (oIsAddReceive && !aIsCheckOut && !ShopParameter.IsUseRURMode) {
    const QString tag = Str(receive, F("F_HANDBRANDID"));
    if (!tag.isEmpty()) {
      QString message;
      THandBrandRuleClient tags;
      if (!tags.CheckHandBrand(CurrentShopID, receiveID, tag, message)) {
        Info(message);
        // A refused tag reopens the number entry but does not retry; the caller gets false and the
        // save has to be started again.
        FHost.InputReceiveNumber(QStringLiteral(u"手牌已被登记！"));
        return false;
      }
    }
  }

  // Lines marked for a split-off reception move onto a new one.
  if (consume && consume->Active() && !s.FSplitReceiveID.isEmpty()) {
    TControlsOff off(consume);
    SetFilterOn(consume, F("F_ReceiveID = ") + Quoted(s.FSplitReceiveID));
    // The ids are collected first because writing F_RECEIVEID under this filter would drop each
    // row out of it in the middle of the walk.
    QStringList lines;
    for (consume->First(); !consume->Eof(); consume->Next()) lines << Str(consume, F("F_ID"));
    if (!lines.isEmpty() && s.FSplitReceiveID == u"-2") {
      // Room and tag are read before Append, which moves the cursor to an empty row.
      const QString room = Str(receive, F("F_ROOMID"));
      const QString tag = Str(receive, F("F_HANDBRANDID"));
      bool takeRoom = !room.isEmpty();
      // With room cost on, the room goes along only if its F_ISCHARGE is "0"; a room with "1", or
      // one that is not found, stays with the first bill alone.
      if (takeRoom && SystemParameter.IsRoomCost)
        takeRoom = HasRow(m->cdsRoom()) && m->cdsRoom()->Lookup(F("F_ID"), Variant(room), F("F_ISCHARGE")).toString() == u"0";
      const QString newID = GetNewStringIDByShop(ReceiveIDKind);
      receive->Append();
      Set(receive, F("F_DATETIME"), checkout::Now());
      Set(receive, F("F_USERID"), LoginUserName);
      if (takeRoom) Set(receive, F("F_ROOMID"), room);
      if (!tag.isEmpty()) Set(receive, F("F_HANDBRANDID"), tag);
      if (!CurrentShopID.isEmpty()) Set(receive, F("F_SHOPID"), CurrentShopID);
      Set(receive, F("F_REMARK"), QStringLiteral(u"拆单会员:") + Str(FHost.Session().cdsClient, F("F_ID")));
      Set(receive, F("F_ID"), newID);
      receive->Post();
      // Replacing "-2" with the real id keeps a repeated save from creating a second reception.
      s.FSplitReceiveID = newID;
      // Hides the row just appended, so that the reads of the reception below come from the
      // original bill again.
      SetFilterOn(receive, F("F_ID <> ") + Quoted(newID));
    }
    // The filter has to go before the lines are changed, otherwise LocateText could not reach them
    // once "-2" has been replaced.
    ClearFilter(consume);
    for (const QString& lineID : lines) {
      // Technician rows hold the reception id as well, so they move together with their line.
      if (workers && workers->Active()) {
        SetFilterOn(workers, F("F_CONSUMEID = ") + Quoted(lineID));
        for (const TBookmark& b : Rows(workers)) {
          workers->GotoBookmark(b);
          workers->Edit();
          Set(workers, F("F_RECEIVEID"), s.FSplitReceiveID);
          workers->Post();
        }
        ClearFilter(workers);
      }
      if (!LocateText(consume, F("F_ID"), lineID)) continue;
      consume->Edit();
      Set(consume, F("F_RECEIVEID"), s.FSplitReceiveID);
      consume->Post();
    }
    // The filter is left on: the moved lines stay out of sight for the rest of the save and after
    // it.
    SetFilterOn(consume, F("F_ReceiveID <> ") + Quoted(s.FSplitReceiveID));
  }

  // The rooms and hand tags whose state follows the save.
  QStringList rooms, tags;
  bool issueCard = false;
  const QString room = Str(receive, F("F_ROOMID"));
  const QString tag = Str(receive, F("F_HANDBRANDID"));
  if (!aIsCheckOut) {
    if (oIsAddReceive) {
      AddOnce(rooms, room);
      AddOnce(tags, tag);
      issueCard = !tag.isEmpty();
    } else {
      const Variant oldRoom = OldValue(receive, F("F_ROOMID"));
      // A bill moved from room 3 to room 5 gives 3 and 5, so the room it left is refreshed too; an
      // unchanged room 5 gives just 5.
      if (Changed(receive, F("F_ROOMID")) && !oldRoom.isEmptyOrNull()) AddOnce(rooms, oldRoom.toString());
      AddOnce(rooms, room);
      const bool tagChanged = Changed(receive, F("F_HANDBRANDID"));
      const Variant oldTag = OldValue(receive, F("F_HANDBRANDID"));
      if (tagChanged && !oldTag.isEmptyOrNull()) AddOnce(tags, oldTag.toString());
      AddOnce(tags, tag);
      // An existing bill gets a card only when its tag was changed to another one, not on each
      // later save.
      issueCard = tagChanged && !tag.isEmpty();
    }
  }

  // The reception goes first, and its failure leaves the lines unsaved. The engine is given the
  // form's FIsCheckOut, while the parameter aIsCheckOut only steers the steps in this method.
  if (!FHost.Session().Cash().SaveReceive(s.FIsCheckOut)) return false;
  bool result = FHost.Session().Cash().SaveConsume(!s.FReceiveID.isEmpty(), s.FIsCheckOut, s.FIsSave);
  if (result) CheckSpecialSwitchOff(room);

  // Runs even when the lines failed to save, because the reception itself is stored by then and
  // rooms and tags must follow it. The result still reports the failure.
  if (!aIsCheckOut) {
    FHost.Session().Assist().UpdateRoomState(rooms, s.FIsRoomCheckOutState);
    TCashAssistBehavior::UpdateHandBrandState(tags);
    if (oIsAddReceive) TCashAssistBehavior::UpdateRoomStateToFree(rooms);
    if (issueCard && m->cdsHandBrand() && m->cdsHandBrand()->Active()) {
      // The card id belongs to the hand tag's row; a tag without one passes an empty string.
      const Variant card = m->cdsHandBrand()->Lookup(F("F_ID"), Variant(tag), F("F_CABINETLOCKCARDID"));
      TCashAssistBehavior::IssuingCards(card.isEmptyOrNull() ? QString() : card.toString());
    }
    if (ReceiveBrowseForm) ReceiveBrowseForm->LoadDataSource();
    FHost.Session().Assist().UpdateWorkerState(oIsAddReceive);
  }
  if (SystemParameter.AutoUpdateStorageType == 1) FHost.Session().Storage().CalcStorage(oIsAddReceive);
  return result;
}

// The guards come first, so a refused question adds no line. Then the engine adds the line, the
// technicians are entered, and rebate and sum are calculated last. An empty result covers refusal
// and failure alike.
QString TCashBillCommands::AppendConsume(const QString& aGoodsID, bool aIsAdd, const QString& aFirstWorkerID,
                                         const QString& aFirstWorkerHeadShipID, bool aIsFirstWorkerNamed,
                                         bool aIsSelfCall, bool /*aIsRoomCost*/,
                                         const QString& aSatisfyConsumeWorkerId) {
  CASHIER_TRACE("TCashForm.AppendConsume");
  TCdsDSSM* m = CdsDSSM;
  TClientDataSet* receive = FHost.Session().cdsReceive;
  TClientDataSet* consume = FHost.Session().cdsConsume;
  TCashFormState& s = State();
  const bool goodsPage = FHost.IsGoodsPageShown();
  // Filled in by the engine's AppendConsume below, which can ask for the technician entry even
  // when the conditions of this method do not.
  bool showWorker = false;
  {
    // Lives only to the end of this block, so the lists show their rows again before the
    // technician entry opens.
    TAppendControlsOff off(FHost.Session());
    const QString receiveID = Str(receive, F("F_ID"));
    const QString summary = QStringLiteral(u"接待单号:") + receiveID;
    // Package tickets are sold elsewhere.
    if (ShopParameter.IsUseRURMode) {
      QString goods = aGoodsID;
      // An empty goods id stands for the current row of the page shown, so it is resolved here
      // before the package test can look it up.
      if (goods.isEmpty()) goods = goodsPage ? Str(m->cdsVGoodsIsSale(), F("F_ID")) : Str(FHost.Session().cdsVMemberByTime, F("F_GOODSID"));
      if (HasRow(m->cdsVGoods()) && m->cdsVGoods()->Lookup(F("F_ID"), Variant(goods), F("F_ISPACKAGE")).toString() == u"1") {
        Info(QStringLiteral(u"开单界面不能直接购买套票"));
        return QString();
      }
    }
    // No is the default button. After a Yes, right 270 is enough unless aAlwaysGrant is set; then
    // a temporary login is required even from a user who holds the right.
    auto askLocked = [&](const QString& aQuestion, bool aAlwaysGrant) {
      if (AppMessageBox(aQuestion, AppCaption, MB::YESNO | MB::DEFBUTTON2 | MB::ICONQUESTION) != ID::YES) return false;
      QString refusal;
      if (!aAlwaysGrant && CheckPopedom(UserPopedom, 270, refusal)) return true;
      return IsSuccessfulTempLogin(270, QStringLiteral(u"开单收银"), summary, true);
    };
    if (ShopParameter.IsHandbrandLocking) {
      const QString tag = Str(receive, F("F_HANDBRANDID"));
      TReceiveRuleClient receives;
      if (!tag.isEmpty() && receives.GetHandBrandLockingState(tag) &&
          !askLocked(QStringLiteral(u"本接待单锁定,确定需要添加项目吗?"), false))
        return QString();
    }
    if (ShopParameter.IsRecieveTimingMoneyOutnumberLocking && HasRow(receive)) {
      // State 0 means the lock is worked out now from recent takings, and state 1 that it is
      // already set and always needs a grant. Other values ask nothing.
      const int lockState = Int(receive, F("F_RecieveLockingState"));
      if (lockState == 0) {
        TClientDataSet copy;
        // A cloned cursor shares the rows but has its own position, so the check can walk the
        // lines without moving the bill's current line.
        if (consume && consume->Active()) copy.CloneCursor(consume, true);
        if (copy.Active() &&
            IsRecentGatheringOver(&copy, receiveID, Currency(int(ShopParameter.RecieveTimingMoneyOutnumberLockingMoney)),
                                  ShopParameter.RecieveTimingMoneyOutnumberLockingTime) &&
            !askLocked(QStringLiteral(u"本接待单已锁定,确定需要添加项目吗?"), false))
          return QString();
      } else if (lockState == 1 && !askLocked(QStringLiteral(u"本接待单已锁定,确定需要添加项目吗?"), true)) {
        return QString();
      }
    }
    if (!FHost.Session().Cash().AppendConsume(goodsPage, aGoodsID, aIsAdd, showWorker, s.FIsSeries, aIsSelfCall,
                                      aSatisfyConsumeWorkerId))
      return QString();
  }
  if (!HasRow(consume)) return QString();
  // Kept because the technician entry can move the cursor; the line is found again by this id
  // before it is calculated.
  const QString lineID = Str(consume, F("F_ID"));

  if (ShopParameter.IsClientCashWeChatCode) RefreshPayQRCode();

  // Both the technician and the job title are needed; with either one empty, no first technician
  // is filled in.
  if (!aFirstWorkerID.isEmpty() && !aFirstWorkerHeadShipID.isEmpty()) {
    TInputWorkerEntry entry(CashierInputWorkerSources(FHost.Session()));
    entry.PrepareConsumeWorker();
    entry.FillFirstWorker(aFirstWorkerID, aFirstWorkerHeadShipID, aIsFirstWorkerNamed);
    // Takes off the filter that the entry may have left, so later steps see the technicians of all
    // lines and not just this one.
    if (FHost.Session().cdsConsumeWorker) FHost.Session().cdsConsumeWorker->SetFiltered(false);
  }
  // The entry opens for an added line when cbInputWorker and aIsSelfCall are both on, or whenever
  // the engine asked for it. Series mode suppresses it in both cases.
  if (((aIsAdd && s.cbInputWorker && aIsSelfCall) || showWorker) && !s.FIsSeries) {
    const QString me = GetLoginWorkerArchivesID();
    // When users are tied to employees, the logged-in employee is filled in ahead of the dialog,
    // with no job title and not as a named technician.
    if (ShopParameter.IsUseEmployeeWithUser && !me.isEmpty()) {
      TInputWorkerEntry entry(CashierInputWorkerSources(FHost.Session()));
      entry.PrepareConsumeWorker();
      entry.FillFirstWorker(me, QString(), false);
      if (FHost.Session().cdsConsumeWorker) FHost.Session().cdsConsumeWorker->SetFiltered(false);
    }
    FHost.InputConsumeWorker(true);
  }
  // The technician entry may have moved the cursor.
  if (!LocateText(consume, F("F_ID"), lineID)) return QString();
  FHost.Session().Calc().CalcConsumeRebate(lineID);
  FHost.Session().Calc().CalcConsumeSumPrice(lineID, false);
  if (s.FIsShowForm) FHost.FocusGoodsEdit();
  return lineID;
}

// oReceiveID is cleared at the start and set only after a successful save, so a caller never sees
// the id of an earlier bill.
bool TCashBillCommands::AppendAndSaveReceive(const QString& aRoomID, const QString& aHandBrandID,
                                             const QString& aStartTime, QString& oReceiveID, const QString& aJoinID) {
  CASHIER_TRACE("TCashForm.AppendAndSaveReceive");
  oReceiveID.clear();
  // An empty id makes the form start a new bill; the row it leaves is the one filled in below.
  FHost.SetReceiveID(QString());
  if (!State().FIsShowForm) return false;
  TClientDataSet* receive = FHost.Session().cdsReceive;
  if (!HasRow(receive)) return false;
  EnsureEdit(receive);
  // Empty arguments leave the values that the new row already has.
  if (!aRoomID.isEmpty()) Set(receive, F("F_ROOMID"), aRoomID);
  if (!aHandBrandID.isEmpty()) Set(receive, F("F_HANDBRANDID"), aHandBrandID);
  if (!aJoinID.isEmpty()) Set(receive, F("F_JOINID"), aJoinID);
  receive->Post();
  TClientDataSet* consume = FHost.Session().cdsConsume;
  // The start time applies only if the configured check-in goods are already on the new bill. Text
  // that is not a valid time leaves the line's own start in place.
  if (!SystemParameter.CheckInStartGoods.isEmpty() && !aStartTime.isEmpty() && HasRow(consume) &&
      LocateText(consume, F("F_GOODSID"), SystemParameter.CheckInStartGoods)) {
    TDateTime start;
    if (TDateTime::TryStrToDateTime(aStartTime, &start)) {
      consume->Edit();
      Set(consume, F("F_STARTDATETIME"), start);
      consume->Post();
    }
  }
  const bool saved = SaveReceiveAndConsume(false);
  // Read after the save because a new reception may get its number there, in exchange for "-1".
  if (saved && HasRow(receive)) oReceiveID = Str(receive, F("F_ID"));
  return saved;
}

void TCashBillCommands::ModifyReceiveInfo() {
  CASHIER_TRACE("TCashBehavior.ModifyReceiveInfo");
  // The dialog edits the row directly and its outcome is not returned; what changed is worked out
  // from the row's old values.
  FHost.ShowInputReceiveForm(4);
  TCdsDSSM* m = CdsDSSM;
  TClientDataSet* receive = FHost.Session().cdsReceive;
  TCashFormState& s = State();
  // Collected before the save, since the comparison with the old values is only possible until the
  // row is stored.
  QStringList rooms, tags;
  QString oldRoom, oldRoomShow, newRoomShow;
  if (HasRow(receive)) {
    const QString room = Str(receive, F("F_ROOMID"));
    const QString tag = Str(receive, F("F_HANDBRANDID"));
    if (IsNewRow(receive)) {
      AddOnce(rooms, room);
      AddOnce(tags, tag);
    } else {
      const bool roomChanged = Changed(receive, F("F_ROOMID"));
      // A change of F_AMOUNT alone also refreshes the room, but writes no remark.
      const bool roomOrCount = roomChanged || Changed(receive, F("F_AMOUNT"));
      const Variant old = OldValue(receive, F("F_ROOMID"));
      if (roomOrCount && !old.isEmptyOrNull()) {
        // Stays empty for a new bill or one that had no room before, which ends the method early
        // after the save.
        oldRoom = old.toString();
        const auto showOf = [m](const QString& aRoom) {
          return HasRow(m->cdsRoom()) ? m->cdsRoom()->Lookup(F("F_ID"), Variant(aRoom), F("F_SHOWID")).toString() : QString();
        };
        oldRoomShow = showOf(oldRoom);
        // The dialog stores the room's id; its show id comes from the rooms.
        newRoomShow = showOf(room);
        if (newRoomShow.isEmpty()) newRoomShow = Str(receive, F("F_ROOMSHOWID"));
        AddOnce(rooms, oldRoom);
        // The note is appended to the existing remark and posted before the save, so it is stored
        // with the bill. Moving from 101 to 105 adds " 换房间【101】->【105】".
        if (roomChanged) {
          EnsureEdit(receive);
          Set(receive, F("F_REMARK"),
              Str(receive, F("F_REMARK")) + QStringLiteral(u" 换房间【") + oldRoomShow + QStringLiteral(u"】->【") +
                  newRoomShow + QStringLiteral(u"】"));
          receive->Post();
        }
      }
      if (roomOrCount) AddOnce(rooms, room);
      if (Changed(receive, F("F_HANDBRANDID"))) {
        const Variant oldTag = OldValue(receive, F("F_HANDBRANDID"));
        if (!oldTag.isEmptyOrNull()) AddOnce(tags, oldTag.toString());
        AddOnce(tags, tag);
      }
    }
  }
  bool added = false;
  if (!SaveReceiveAndConsume(s.FIsCheckOut, added, false, QString())) return;
  // Repeated here because SaveReceiveAndConsume updates rooms and tags only outside checkout, and
  // this change must show in either case.
  FHost.Session().Assist().UpdateRoomState(rooms, s.FIsRoomCheckOutState);
  TCashAssistBehavior::UpdateHandBrandState(tags);
  if (oldRoom.isEmpty()) return;
  // Comes after the general update so that the room left behind takes its state from
  // chkIsRoomCheckout and not from FIsRoomCheckOutState.
  FHost.Session().Assist().UpdateRoomState({oldRoom}, !s.chkIsRoomCheckout);
  if (oldRoomShow != newRoomShow)
    TWexoService::PlayVoice(SpeakOption.ChangeRoom, oldRoomShow, newRoomShow, QString(), QString(), true);
}

// The add-clock normally starts one minute after the planned end. A base line begun at 14:00 with
// 45 minutes and amount 2 is planned for 90 minutes, so PlannedEnd is 15:30 and Start 15:31.
TAddClockStart TCashBillCommands::GetAddClockStartTime(bool aHasEnded) {
  TAddClockStart r;
  TClientDataSet* consume = FHost.Session().cdsConsume;
  if (!HasRow(consume) || IsNull(consume, F("F_STARTDATETIME"))) return r;
  const TDateTime now = checkout::Now();
  // The fallback for each return below that finds no later start.
  r.Start = now;
  const QString goods = Str(consume, F("F_GOODSID"));
  TClientDataSet* vgoods = CdsDSSM->cdsVGoods();
  // Lines with F_ISPRESENT or F_ISTIME set, and goods missing from cdsVGoods, have no planned
  // length here: they start now and PlannedEnd stays empty.
  if (Int(consume, F("F_ISPRESENT")) != 0 || Int(consume, F("F_ISTIME")) != 0 || !HasRow(vgoods) ||
      vgoods->Lookup(F("F_ID"), Variant(goods), F("F_ID")).isEmptyOrNull())
    return r;
  const TDateTime start = When(consume, F("F_STARTDATETIME"));
  const Currency planned =
      Currency(GetGoodsStartTimes(goods, TimeText(start), vgoods, CdsDSSM->cdsGoodsTime())) * Money(consume, F("F_AMOUNT"));
  // For an ended line the recorded end stands in for the planned one, and the add-clock starts
  // now.
  if (aHasEnded) {
    r.PlannedEnd = When(consume, F("F_ENDDATETIME"));
    return r;
  }
  // Whole minutes only: 45 minutes with amount 1.5 is 67.5, which puts the planned end at 67.
  const int64_t whole = planned.trunc();
  const TDateTime plannedEnd = start.IncMinute(whole);
  r.PlannedEnd = plannedEnd;
  const int64_t between = TDateTime::MinutesBetween(plannedEnd, start);
  if (planned >= Currency(int(between))) {
    int64_t extra = (planned - Currency(int(between))).trunc();
    // The remainder of 0.5 truncates to 0 and is raised to 1, so the added line never starts in
    // the same minute as the planned end.
    if (extra < 1) extra = 1;
    r.Start = plannedEnd.IncMinute(extra);
  }
  return r;
}

// The result points at the bill's datasets and owns none of them; it is meant to be used while the
// bill is open.
TInputWorkerSources CashierInputWorkerSources(TBillSession& aBill) {
  TInputWorkerSources s;
  TCdsDSSM* m = CdsDSSM;
  s.Lines = aBill.cdsConsume;
  s.Workers = aBill.cdsConsumeWorker;
  s.DeductDetails = m->cdsVGoodsDeductDetailIsSale();
  s.Goods = m->cdsVGoods();
  s.Technicians = m->cdsWorkerNameList();
  // BaseDSSM may not exist, so users of HeadShips must be ready for null.
  s.HeadShips = BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr;
  // Captures the bill by reference, so the bill must outlive the sources and the entry built on
  // them.
  s.NewID = [&aBill] { return aBill.Cash().NextConsumeWorkerAutoID(); };
  s.Receive = aBill.cdsReceive;
  s.RecalcDeduct = [m](TField* flag) { m->cdsConsumeWorkerF_ISNAMEDChange(flag); };
  return s;
}
