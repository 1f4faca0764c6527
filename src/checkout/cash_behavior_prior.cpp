// TCashBehavior: bills settled another way turned into checkouts: prior
// checkouts (lines added since move to a new open reception) and bills
// booked on consumption cards, with the card checkout receipt.
#include <QDir>
#include <QFile>
#include <array>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "online/wexo_log.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

using namespace checkout;

namespace {

const QString PriorCaption = QStringLiteral(u"岚舟软件提示");
const QString ExpenseCardTemplate = QStringLiteral("Report/ExpenseCardCheckOut.frf");
// The kind passed to GetNewStringIDByShop for the split reception. SaveReceive passes the same 27
// for its own new receptions, so both places ask for ids in the same way.
constexpr int ReceiveKind = 27;

// The second button is the default, so a plain Enter answers No. Every answer other than Yes
// counts as a refusal, and both callers then return false before they change a row.
bool ConfirmConversion() {
  return AppMessageBox(QStringLiteral(u"您确定转为结账吗？\r确定之后未下钟的技师也将自动下钟"), PriorCaption,
                       MB::YESNO | MB::DEFBUTTON2 | MB::ICONQUESTION) == ID::YES;
}

// The receptions' ids, rooms and hand tags of the visible rows.
struct TBillLists {
  // Receptions gets an entry for each collected row, while blank rooms and tags are left out, so
  // the three lists can differ in length and must not be matched by index.
  QStringList Receptions, Rooms, HandBrands;
  QString QuotedReceptions() const { return TCashAssistBehavior::QuotedIDList(Receptions); }
};

// Reads only the row the cursor stands on, so the caller positions it first. Duplicates stay: two
// receptions in room R1 put R1 into Rooms twice.
void Collect(TClientDataSet* receive, TBillLists& lists) {
  lists.Receptions << Str(receive, F("F_ID"));
  if (const QString room = Str(receive, F("F_ROOMID")); !room.isEmpty()) lists.Rooms << room;
  if (const QString tag = Str(receive, F("F_HANDBRANDID")); !tag.isEmpty()) lists.HandBrands << tag;
}

// After a conversion: the change logs merged, the bill's tickets and
// member closed.
void MergeAndClose(TCashBehavior& self) {
  // Merging makes the local edits the new baseline, so a later save does not send them again. That
  // is right only once the server has accepted the conversion, which is why both callers reach
  // this after their last error check.
  for (TClientDataSet* ds : {self.Bill().cdsCheckOut, self.Bill().cdsReceive, self.Bill().cdsConsume, self.Bill().cdsClient,
                             self.Bill().cdsMemberByTime, self.Bill().cdsCheckoutPayment})
    if (ds->Active()) ds->MergeChangeLog();
  // The tickets are emptied but the set stays open, unlike the client and member sets below, which
  // are closed.
  if (TClientDataSet* tickets = self.Context().TicketEdit(); tickets && tickets->Active()) tickets->EmptyDataSet();
  self.Bill().cdsClient->Close();
  self.Bill().cdsMemberByTime->Close();
  self.Bill().cdsVMemberByTime->Close();
}

}  // namespace

// Converts in a fixed order: collect the prior receptions, move later lines to a split reception,
// save receptions, save lines, convert on the server, then refresh rooms, tags and workers. A
// false return can come after a partial save, and the split made locally is not undone, so the
// method has to cope with being called again on the same bill.
bool TCashBehavior::HandlePriorToCheckout(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave,
                                          bool aIsRoomCheckOutState) {
  CHECKOUT_TRACE("TCashBehavior.HandlePriorToCheckout");
  TClientDataSet* receive = Receive();
  if (!HasRow(receive) || !ConfirmConversion()) return false;
  const bool upload = SystemParameter.IsDataUpLoad;
  TWexoLog log;
  // The log is only started and filled when upload is on. Its rows are not sent here: they travel
  // as an argument of UpdatePriorReceive, together with the conversion they describe.
  if (upload) log.Start();
  TBillLists lists;
  QStringList priorIDs;
  QString roomOfLast, tagOfLast;
  {
    TFilterScope prior(receive, F("F_PRIORCHECKOUTID IS NOT NULL"));
    for (const TBookmark& row : Rows(receive)) {
      receive->GotoBookmark(row);
      const QString priorID = Str(receive, F("F_PRIORCHECKOUTID"));
      // The filter drops null ids; this test also drops ids that are present but blank.
      if (priorID.isEmpty()) continue;
      Collect(receive, lists);
      // Several receptions may share one prior checkout, so its id is kept once. Receptions A and
      // B under P1 and C under P2 give three receptions but only P1 and P2 here.
      if (!priorIDs.contains(priorID)) priorIDs << priorID;
      // Overwritten on every row, so the split reception takes the room and tag of the last
      // converted row, even when that row has none.
      roomOfLast = Str(receive, F("F_ROOMID"));
      tagOfLast = Str(receive, F("F_HANDBRANDID"));
      if (upload) {
        const QString id = Str(receive, F("F_ID"));
        log.CreateDataUploadLog(F("T_RECEIVE"), id, QStringLiteral(u"预结转结账"),
                                QStringLiteral(u"预结账单(") + priorID + QStringLiteral(u")转成结账单"), LoginUserName,
                                QString(),
                                {priorID, id, QString(), Str(receive, F("F_ROOMSHOWID")), Str(receive, F("F_HANDBRANDSHOWID"))});
      }
    }
  }
  // With no prior reception there is nothing to convert, and nothing has been changed yet. Leaving
  // here also keeps the "in (...)" filter below from getting an empty list.
  if (lists.Receptions.isEmpty()) return false;
  const QString receptionList = lists.QuotedReceptions();

  // Lines added after the prior checkout go to a new open reception.
  TClientDataSet* consume = Consume();
  // A conversion tried again after a failed save finds its lines already
  // on the new reception: that one stays the split reception.
  const QString earlierSplit = Context().SplitReceiveID();
  // The earlier id is read before this reset. A conversion without added lines must not leave the
  // id of a former split in the context.
  Context().SetSplitReceiveIDValue(QString());
  if (consume->Active()) {
    TControlsOff off(consume);
    // Selects the lines of the converted receptions that were not part of the prior checkout.
    // Lines moved by an earlier attempt already carry the new reception's id and no longer match,
    // which is what leads to the else branch below.
    SetFilterOn(consume, F("F_ISPRIOR = 0 and F_RECEIVEID in (") + receptionList + u')');
    if (!consume->IsEmpty()) {
      QString newID;
      {
        TAutoIDRuleClient ids;
        // The number is drawn before the row is appended, so the lines can be pointed at their
        // reception at once.
        newID = ids.GetNewStringIDByShop(ReceiveKind, CurrentShopID);
      }
      // With room charges, the new reception keeps only a room that is not
      // charged.
      bool keepRoom = true;
      if (SystemParameter.IsRoomCost) {
        TClientDataSet rooms;
        if (CdsDSSM->cdsRoom()->Active()) rooms.CloneCursor(CdsDSSM->cdsRoom(), true);
        // An unopened room table or an unknown room counts as charged. With room charges on, a
        // room whose F_ISCHARGE is 1 leaves the split reception without a room.
        keepRoom = rooms.Active() && LocateText(&rooms, F("F_ID"), roomOfLast) && Int(&rooms, F("F_ISCHARGE")) == 0;
      }
      receive->Append();
      Set(receive, F("F_DATETIME"), Variant(Now()));
      Set(receive, F("F_USERID"), LoginUserName);
      if (ShopParameter.IsContinuousAndCancelPaidGoods && !priorIDs.isEmpty())
        Set(receive, F("F_ContinuousId"), priorIDs.join(u','));
      if (keepRoom && !roomOfLast.isEmpty()) Set(receive, F("F_ROOMID"), roomOfLast);
      if (!tagOfLast.isEmpty()) Set(receive, F("F_HANDBRANDID"), tagOfLast);
      if (!CurrentShopID.isEmpty()) Set(receive, F("F_SHOPID"), CurrentShopID);
      Set(receive, F("F_REMARK"), QStringLiteral(u"预结拆单:") + receptionList);
      Set(receive, F("F_ID"), newID);
      receive->Post();
      Context().SetSplitReceiveIDValue(newID);
      // The loop goes by bookmark because setting F_RECEIVEID takes a line out of the very filter
      // that found it; stepping with Next could then miss lines.
      for (const TBookmark& row : Rows(consume)) {
        consume->GotoBookmark(row);
        // Read before the field is overwritten, since the remark is the place where the line's
        // former reception stays on record.
        const QString oldReceive = Str(consume, F("F_RECEIVEID"));
        consume->Edit();
        Set(consume, F("F_REMARK"), Str(consume, F("F_REMARK")) + QStringLiteral(u"接待单:") + oldReceive +
                                        QStringLiteral(u" 预结后，新加的项目"));
        Set(consume, F("F_RECEIVEID"), newID);
        consume->Post();
      }
      if (ShopParameter.IsContinuousAndCancelPaidGoods)
        for (const TBookmark& row : Rows(receive)) {
          receive->GotoBookmark(row);
          // The split reception was just inserted and already holds the prior checkout ids in
          // F_ContinuousId; without this skip they would be overwritten.
          if (receive->UpdateStatus() == usInserted) continue;
          receive->Edit();
          Set(receive, F("F_IsContinuous"), 1);
          Set(receive, F("F_ContinuousId"), F("IsContinuous"));
          receive->Post();
        }
    } else if (!earlierSplit.isEmpty()) {
      // Example: a first try moved two lines to N1 and then a save failed. The second try finds no
      // added lines under the old receptions, but it finds lines under N1 and N1 among the
      // receptions, so N1 stays the split reception. If either is missing, the id stays empty.
      SetFilterOn(consume, F("F_RECEIVEID = ") + Quoted(earlierSplit));
      TClientDataSet bills;
      // The clone has its own cursor and filter, so the search covers all receptions without
      // moving or unfiltering receive itself.
      bills.CloneCursor(receive, true);
      ClearFilter(&bills);
      if (!consume->IsEmpty() && LocateText(&bills, F("F_ID"), earlierSplit)) Context().SetSplitReceiveIDValue(earlierSplit);
    }
    // Reached from each branch above, so SaveConsume does not start with the lines narrowed to the
    // split.
    ClearFilter(consume);
  }

  // The receptions, then the lines, each saved whole in one call.
  if (!SaveReceive(aIsCheckout)) return false;
  Bill().Assist().UpdateConsumeEndTime(true);
  // The receptions are already stored at this point. A failure leaves them saved but not
  // converted, and the user can start the conversion again.
  if (!SaveConsume(aIsModifyReceive, aIsCheckout, aIsBroadcastBySave)) return false;

  bool converted = false;
  int errors = 0;
  {
    TReceiveRuleClient receptions;
    // A null Variant takes the place of the log when upload is off.
    converted = receptions.UpdatePriorReceive(CurrentShopID, receptionList, upload ? log.Delta() : Variant::Null(), errors);
  }
  // On failure the method leaves before the merge and before any room, tag or worker state is
  // refreshed.
  if (!converted) {
    AppInfo(QStringLiteral(u"转成结账信息失败！"));
    return false;
  }
  MergeAndClose(*this);
  // The lists were filled before the saves, so the refreshes do not depend on the client sets just
  // closed or on where the receive cursor now stands.
  Bill().Assist().UpdateRoomState(lists.Rooms, aIsRoomCheckOutState);
  TCashAssistBehavior::UpdateHandBrandState(lists.HandBrands);
  Bill().Assist().UpdateWorkerState(false);
  TCashAssistBehavior::SettleTechnicianStates();
  if (ShopParameter.IsDepurate) Bill().Assist().SetRoomDepurateWithReceiveId(lists.Rooms, receptionList);
  return true;
}

std::function<void(TReport&, int)>& TCashBehavior::ExpenseCardPrinter() {
  // The function-local static is built on the first call and returned by reference, so a caller
  // can assign another printer, which then serves every later receipt of this run.
  static std::function<void(TReport&, int)> printer = [](TReport& report, int copies) { report.Print(copies, true); };
  return printer;
}

namespace {

// Closing first drops the rows of the previous receipt before the new data goes in.
void Load(TClientDataSet* ds, const Variant& data) {
  TControlsOff off(ds);
  ds->Close();
  ds->SetData(data);
}

// The card checkout receipt of the receptions just checked out.
void PrintExpenseCardCheckout(TBillSession& bill, const QString& receptionList, int copies) {
  TClientDataSet* receptions = bill.cdsReceiveExpenseCard;
  TClientDataSet* checkout = bill.cdsCheckoutExpenseCard;
  TClientDataSet* lines = bill.cdsConsumeExpenseCard;
  TClientDataSet* card = bill.cdsClientExpenseCard;
  // The destructor runs on every way out, including the return for a missing template. The report
  // is declared later and so is destroyed earlier, which means its bound sets are still open for
  // as long as it exists.
  struct TCloseAfter {
    std::array<TClientDataSet*, 4> all;
    ~TCloseAfter() {
      for (TClientDataSet* ds : all) ds->Close();
      QDir::setCurrent(WexoAppPath());
    }
  } closeAfter{{receptions, checkout, lines, card}};
  {
    TReceiveRuleClient rule;
    Load(receptions, rule.GetByIDs(receptionList));
  }
  {
    TExpenseCardRuleClient rule;
    // The checkout id comes from the one row the loaded receptions stand on, so the whole list is
    // printed as a single checkout. From there the chain runs to the checkout, its lines and,
    // through F_ExpenseCardID, the card.
    const QString checkoutID = HasRow(receptions) ? Str(receptions, F("F_CHECKOUTID")) : QString();
    Load(checkout, rule.GetCheckoutByID(checkoutID));
    Load(lines, rule.GetConsumeByCheckOutID(checkoutID));
    Load(card, rule.GetExpenseCardInfoByCardID(HasRow(checkout) ? Str(checkout, F("F_ExpenseCardID")) : QString()));
  }
  const QString path = QDir(WexoAppPath()).filePath(ExpenseCardTemplate);
  // By now the checkout has been applied on the server, so a missing template costs only the
  // receipt: the user is told and the caller carries on.
  if (!QFile::exists(path)) {
    AppInfo(QStringLiteral(u"报表文件不存在:Report\\ExpenseCardCheckOut.frf"));
    return;
  }
  TReport report;
  report.LoadFromFile(path);
  report.BindDataSet(F("frDBDataSetECCheckout"), checkout);
  report.BindDataSet(F("frDBDataSetECConsume"), lines);
  report.BindDataSet(F("frDBDataSetECClientInfo"), card);
  report.Prepare();
  // At least one copy is printed: a count of 0 becomes 1, a count of 3 stays 3.
  TCashBehavior::ExpenseCardPrinter()(report, std::max(1, copies));
}

}  // namespace

// Unlike the prior conversion, this takes every reception of the bill and splits nothing off. The
// saves come first because ApplyCheckout gets only the reception ids, not the rows.
bool TCashBehavior::HandleExpenseCardToCheckout(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave,
                                                bool aIsRoomCheckOutState, bool aIsPrint, int aPrintCount) {
  CHECKOUT_TRACE("TCashBehavior.HandleExpenseCardToCheckout");
  TClientDataSet* receive = Receive();
  if (!HasRow(receive) || !ConfirmConversion()) return false;
  ClearFilter(receive);
  TBillLists lists;
  for (const TBookmark& row : Rows(receive)) {
    receive->GotoBookmark(row);
    Collect(receive, lists);
  }
  const QString receptionList = lists.QuotedReceptions();
  // The receptions, then the lines with their ends, each saved whole in one
  // call.
  if (!SaveReceive(aIsCheckout)) return false;
  TClientDataSet* consume = Consume();
  if (consume->Active()) {
    TControlsOff off(consume);
    ClearFilter(consume);
    // One moment is taken for the whole loop, so all lines still open end at the same time. A line
    // that already has an end keeps it.
    const Variant now(Now());
    for (const TBookmark& row : Rows(consume)) {
      consume->GotoBookmark(row);
      if (!IsNull(consume, F("F_ENDDATETIME"))) continue;
      consume->Edit();
      Set(consume, F("F_ENDDATETIME"), now);
      consume->Post();
    }
  }
  if (!SaveConsume(aIsModifyReceive, aIsCheckout, aIsBroadcastBySave)) return false;

  TClientDataSet userInfo(QStringLiteral("cdsUserInfo"));
  TClientDataSet* user = &userInfo;
  // All five fields are defined, but only the shop and the user are filled; tag, room and
  // department go to the server as nulls.
  for (const char* name : {"F_SHOPID", "F_USERID", "F_HANDBRANDID", "F_ROOMID", "F_DEPARTMENT"})
    user->FieldDefs().Add(QString::fromLatin1(name), ftString, 50);
  EmptyAll(user);
  user->Append();
  Set(user, F("F_SHOPID"), CurrentShopID);
  Set(user, F("F_USERID"), LoginUserName);
  user->Post();
  int errors = 0;
  QString message;
  {
    TExpenseCardRuleClient cards;
    cards.ApplyCheckout(receptionList, user->Data(), errors, message);
  }
  // The outcome is read from errors, and message holds the text to show. Returning here leaves the
  // change logs unmerged and the bill's sets open.
  if (errors != 0) {
    AppInfo(message);
    return false;
  }
  // Printing must follow ApplyCheckout, because the receipt loads the receptions again to find
  // their F_CHECKOUTID.
  if (aIsPrint) PrintExpenseCardCheckout(Bill(), receptionList, aPrintCount);
  MergeAndClose(*this);
  Bill().Assist().UpdateRoomState(lists.Rooms, aIsRoomCheckOutState);
  if (ShopParameter.IsDepurate) Bill().Assist().SetRoomDepurateWithReceiveId(lists.Rooms, receptionList);
  TCashAssistBehavior::UpdateHandBrandState(lists.HandBrands);
  Bill().Assist().UpdateWorkerState(false);
  return true;
}
