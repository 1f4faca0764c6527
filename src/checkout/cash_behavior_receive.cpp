// TCashBehavior::SaveReceive: the reception rows of the open bill with its
// reservations in one server call, after the refusals, the consumption
// card binding, the new reception ids and the head counts.
#include <QHash>
#include <exception>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/shared/common_routines.h"
#include "checkout/wexo_log_analysis.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/lost_answer.h"
#include "serverlink/proxy_base.h"

using namespace checkout;

namespace {

QString ReceiveName(const char* name) { return QString::fromLatin1(name); }

// The result is false in every case, so a check can show its text and leave in one statement with
// "return Refuse(...)".
bool Refuse(const QString& text) {
  AppMessageBox(text, AppCaption, MB::OK | MB::ICONINFORMATION);
  return false;
}

// A reception not yet numbered by the server is known by this text inside its id. SaveReceive
// swaps such an id for a real one, after which the row no longer counts as new here.
bool IsNewReceiveID(const QString& id) { return id.contains(QStringLiteral(u"新增")); }

// Detaches a field's change handler for the scope.
class THandlerOff {
 public:
  THandlerOff(TClientDataSet* ds, const char* field) : FField(ds->FindField(ReceiveName(field))) {
    // The swap leaves the field without a handler and keeps the old one in FSaved; the
    // destructor's swap puts it back. A dataset without the field makes the guard do nothing.
    if (FField) std::swap(FSaved, FField->OnChange);
  }
  // FField is a plain pointer, so the dataset must keep its fields until the scope ends.
  ~THandlerOff() {
    if (FField) std::swap(FSaved, FField->OnChange);
  }
  // A copy would swap the handler a second time, so copying is ruled out.
  THandlerOff(const THandlerOff&) = delete;
  THandlerOff& operator=(const THandlerOff&) = delete;

 private:
  TField* FField;
  decltype(TField::OnChange) FSaved;
};

// Keeps the male count within the total: 5 of 3 becomes 3, and -1 of 3 becomes 0.
int ClampMale(int male, int total) { return male > total ? total : (male < 0 ? 0 : male); }

// Binds the consumption card of each new hand-tag reception; false after
// the refusal of a tag without a usable card.
bool BindExpenseCards(TCashBehavior& self) {
  TCdsDSSM* m = CdsDSSM;
  TClientDataSet* receive = self.Bill().cdsReceive;
  THandBrandRuleClient tags;
  TExpenseCardRuleClient cards;
  for (receive->First(); !receive->Eof(); receive->Next()) {
    const QString tag = Str(receive, ReceiveName("F_HANDBRANDID"));
    // Receptions already stored, and those without a tag, keep whatever card they have.
    if (receive->UpdateStatus() != usInserted || tag.isEmpty()) continue;
    TClientDataSet tagRow;
    tagRow.SetData(tags.GetByID(tag));
    QString message;
    // Asked before the card is chosen but only used further down, where it decides whether the
    // reception may keep the tag.
    const bool tagFree = tags.CheckHandBrand(CurrentShopID, QString(), tag, message);
    // A tag with F_ISHIDE 1 serves as the card itself, through its F_SHOWID; other tags name their
    // card in F_BindExpenseCardID. With F_SHOWID A12 and bound card C9, F_ISHIDE 1 gives A12 and 0
    // gives C9. An unknown tag gives an empty id and is refused.
    const QString cardID = !HasRow(&tagRow)                     ? QString()
                           : Int(&tagRow, ReceiveName("F_ISHIDE")) == 1 ? Str(&tagRow, ReceiveName("F_SHOWID"))
                                                                : Str(&tagRow, ReceiveName("F_BindExpenseCardID"));
    if (cardID.isEmpty()) return Refuse(QStringLiteral(u"不能绑定无效的卡!"));
    TClientDataSet* card = m->cdsExpenseCard();
    // This fills the shared card set of CdsDSSM, so after the loop it holds the card of the last
    // reception handled.
    card->SetData(cards.GetByCardID(cardID));
    if (!HasRow(card)) return Refuse(QStringLiteral(u"不能绑定无效的卡!"));
    const QString code = Str(card, ReceiveName("F_UniqueCode"));
    receive->Edit();
    Set(receive, ReceiveName("F_ExpenseCardID"), Str(card, ReceiveName("F_CARDID")));
    Set(receive, ReceiveName("F_ExpenseCardCode"), code);
    // The last six characters of the code become the join id: AB12345678 gives 345678. A shorter
    // code is taken whole.
    Set(receive, ReceiveName("F_JOINID"), code.right(6));
    // The tag is dropped only after its card has been read. The row then has no tag, so a repeated
    // save passes over it and does not bind it again.
    if (!tagFree) Set(receive, ReceiveName("F_HANDBRANDID"), Variant::Null());
    receive->Post();
    TClientDataSet* lines = self.Bill().cdsConsume;
    if (!lines->Active()) continue;
    // Binding runs before the new ids are given out, so reception and lines still share the same
    // id, temporary or not, and can be matched by it.
    const QString bill = Str(receive, ReceiveName("F_ID"));
    const Variant area = m->cdsRoom()->Active() ? m->cdsRoom()->Lookup(ReceiveName("F_ID"), Variant(Str(receive, ReceiveName("F_ROOMID"))),
                                                                   ReceiveName("F_ROOMAREANAME"))
                                              : Variant();
    // Lines hidden by a filter belong to the reception too and need the card as well.
    ClearFilter(lines);
    for (lines->First(); !lines->Eof(); lines->Next()) {
      if (Str(lines, ReceiveName("F_RECEIVEID")) != bill) continue;
      lines->Edit();
      Set(lines, ReceiveName("F_ExpenseCardID"), Str(card, ReceiveName("F_CARDID")));
      Set(lines, ReceiveName("F_ExpenseCardCode"), code);
      if (!area.isEmptyOrNull()) SetIfHas(lines, ReceiveName("F_ROOMAREA"), area);
      lines->Post();
    }
  }
  return true;
}

// The head count of the current reception from its lines.
void UpdateHeadCount(TCashBehavior& self) {
  TCdsDSSM* m = CdsDSSM;
  TClientDataSet* receive = self.Bill().cdsReceive;
  const QString bill = Str(receive, ReceiveName("F_ID"));
  int total = 0;
  int male = Int(receive, ReceiveName("F_MALEAMOUNT"));
  // In this mode a tag stands for one person, so the total is 1 and the lines are not counted. The
  // tag's type decides the sex; if the tag is not found, the entered male count stays, limited to
  // 1.
  if (ShopParameter.IsUseHandbrand == 2 && ShopParameter.IsUseBathhouseMode) {
    const QString tag = Str(receive, ReceiveName("F_HANDBRANDID"));
    if (m->cdsHandBrand()->Active() && !tag.isEmpty() && m->cdsHandBrand()->Locate(ReceiveName("F_ID"), Variant(tag)))
      male = Str(m->cdsHandBrand(), ReceiveName("F_TYPE")) == QStringLiteral(u"男") ? 1 : 0;
    total = 1;
  } else if (self.Bill().cdsConsume->Active()) {
    TClientDataSet lines, workers;
    // Counting runs on clones so that the cursor and filter of the bill's own lines stay as they
    // are.
    lines.CloneCursor(self.Bill().cdsConsume, true);
    ClearFilter(&lines);
    if (self.Bill().cdsConsumeWorker->Active()) {
      workers.CloneCursor(self.Bill().cdsConsumeWorker, true);
      ClearFilter(&workers);
    }
    TClientDataSet* goods = m->cdsVGoods();
    for (lines.First(); !lines.Eof(); lines.Next()) {
      if (Str(&lines, ReceiveName("F_RECEIVEID")) != bill) continue;
      const Variant persons =
          goods->Active() ? goods->Lookup(ReceiveName("F_ID"), Variant(Str(&lines, ReceiveName("F_GoodsID"))), ReceiveName("F_HUMANAMOUNT")) : Variant();
      const int perUnit = persons.isEmptyOrNull() ? 0 : persons.toInt();
      // Goods without a head count, or not found at all, add nobody.
      if (perUnit <= 0) continue;
      // Under method 1, a line whose located worker row has F_ISADDCLOCK set is left out of the
      // count.
      if (ShopParameter.UpdateTotalAmountMethod == 1 && workers.Active() &&
          workers.Locate(ReceiveName("F_CONSUMEID"), Variant(Str(&lines, ReceiveName("F_ID")))) && Int(&workers, ReceiveName("F_ISADDCLOCK")) != 0)
        continue;
      // The quantity is cut to a whole number before it is multiplied: 2.5 of an item for 2
      // persons counts 4, not 5.
      total += int(lines.FieldByName(ReceiveName("F_AMOUNT"))->AsFloat()) * perUnit;
    }
    bool hasLine = false;
    for (lines.First(); !lines.Eof() && !hasLine; lines.Next()) hasLine = Str(&lines, ReceiveName("F_RECEIVEID")) == bill;
    // A count of zero is raised to 1 while the bill has no checkout row, and in IsUseRURMode also
    // afterwards if the reception has a line. Otherwise zero stands.
    if (total == 0 && (!HasRow(self.Bill().cdsCheckOut) || (ShopParameter.IsUseRURMode && hasLine))) total = 1;
  }
  // The count is written by the program here, so the handler meant for changes of F_AMOUNT must
  // not fire.
  THandlerOff off(receive, "F_AMOUNT");
  receive->Edit();
  Set(receive, ReceiveName("F_AMOUNT"), total);
  Set(receive, ReceiveName("F_MALEAMOUNT"), ClampMale(male, total));
  receive->Post();
}

// Takes the head count from F_PersonAmount instead of working it out from the lines, and limits
// the male count to it.
void UpdateEnteredHeadCount(TCashBehavior& self) {
  TClientDataSet* receive = self.Bill().cdsReceive;
  const int persons = Int(receive, ReceiveName("F_PersonAmount"));
  receive->Edit();
  {
    THandlerOff off(receive, "F_PersonAmount");
    Set(receive, ReceiveName("F_MALEAMOUNT"), ClampMale(Int(receive, ReceiveName("F_MALEAMOUNT")), persons));
  }
  // A zero entry leaves F_AMOUNT untouched until the bill has a checkout row; from then on zero is
  // written as well. The F_PersonAmount handler is attached again by this point.
  if (persons > 0 || HasRow(self.Bill().cdsCheckOut)) Set(receive, ReceiveName("F_AMOUNT"), persons);
  receive->Post();
}

}  // namespace

// Returns true when the rows are stored and also when there was nothing to send. The conversions
// call it before SaveConsume because the lines refer to reception ids that may be created here.
bool TCashBehavior::SaveReceive(bool aIsCheckOut) {
  TClientDataSet* receive = Bill().cdsReceive;
  // An edit still open would be missing from the checks below and from the delta.
  PostIfEditing(receive);

  // 1. Refusals.
  if (HasRow(receive)) {
    // These checks look only at the row the cursor is on, not at the other receptions of the bill.
    const bool noTag = Str(receive, ReceiveName("F_HANDBRANDID")).isEmpty();
    if (!ShopParameter.IsAllowSetHandBrandNull && noTag &&
        !(ShopParameter.EnableInvoiceRoom && !Str(receive, ReceiveName("F_JOINID")).isEmpty()))
      return Refuse(QStringLiteral(u"手牌不允许设置为空,请检查!"));
    // Stricter than the check above: in this mode a new reception without a tag needs right 296,
    // even where the shop allows empty tags.
    if (ShopParameter.IsUseRURMode && receive->UpdateStatus() == usInserted && !HasPopedomIn(UserPopedom, 296) && noTag)
      return Refuse(QStringLiteral(u"手牌不允许设置为空,请检查!"));
    if (!ShopParameter.IsAllowSetRoomNull && Str(receive, ReceiveName("F_ROOMID")).isEmpty())
      return Refuse(QStringLiteral(u"房号不允许设置为空,请检查!"));
  }
  if (!ShopParameter.IsNullConsumeWorker && !Bill().Assist().CheckSaveByWorker())
    return Refuse(QStringLiteral(u"项目提成技师不能为空,请检查!"));

  // 2. Consumption cards of new hand-tag bills.
  if (ShopParameter.IsUseRURMode && receive->Active() && !BindExpenseCards(*this)) return false;

  // 3. New ids, head counts, update times.
  QHash<QString, QString> renamed;
  // Missing start times are filled in unless the shop uses the worker queue without
  // IsForegroundUsingStartTime.
  const bool startTimes = !ShopParameter.IsUseWorkerQueue || ShopParameter.IsForegroundUsingStartTime;
  if (receive->Active()) receive->First();
  for (; receive->Active() && !receive->Eof(); receive->Next()) {
    const QString oldID = Str(receive, ReceiveName("F_ID"));
    if (IsNewReceiveID(oldID)) {
      TAutoIDRuleClient ids;
      const QString newID = ids.GetNewStringIDByShop(27, CurrentShopID);
      receive->Edit();
      Set(receive, ReceiveName("F_ID"), newID);
      Set(receive, ReceiveName("F_DATETIME"), Variant(checkout::Now()));
      receive->Post();
      // The old and new ids are remembered for the reservations in step 4, for the lost-answer
      // check and for the room message after the save.
      renamed.insert(oldID, newID);
      // The lines must follow at once, or they would be saved later under an id the server never
      // gave out.
      if (TClientDataSet* lines = Bill().cdsConsume; lines->Active()) {
        TFilterScope all(lines, QString());
        for (lines->First(); !lines->Eof(); lines->Next()) {
          if (Str(lines, ReceiveName("F_RECEIVEID")) != oldID) continue;
          lines->Edit();
          Set(lines, ReceiveName("F_RECEIVEID"), newID);
          // Only a missing start is filled; a time already entered stays.
          if (startTimes && IsNull(lines, ReceiveName("F_STARTDATETIME"))) Set(lines, ReceiveName("F_STARTDATETIME"), Variant(checkout::Now()));
          lines->Post();
        }
      }
    }
    // Counting from the lines wins if both settings are on. It has to come after the renaming,
    // because it matches lines by the reception's present id.
    if (ShopParameter.AutoUpdateTotalAmount)
      UpdateHeadCount(*this);
    else if (ShopParameter.IsUseInputPersonAmountFlow)
      UpdateEnteredHeadCount(*this);
    receive->Edit();
    SetIfHas(receive, ReceiveName("F_UPDATETIME"), Variant(checkout::Now()));
    receive->Post();
  }

  // 4. Deltas. Each reservation stays on its own reception: one on a new
  // reception follows its new id, one without a reception goes to the
  // current one.
  const Variant receiveDelta = receive->Active() && receive->ChangeCount() > 0 ? receive->Delta() : Variant::Null();
  TClientDataSet* destine = Bill().cdsDestine;
  if (destine->Active() && !destine->IsEmpty()) {
    const QString current = HasRow(receive) ? Str(receive, ReceiveName("F_ID")) : QString();
    TRecNoKeeper keep(destine);
    for (destine->First(); !destine->Eof(); destine->Next()) {
      const QString bill = Str(destine, ReceiveName("F_RECEIVEID"));
      // With 新增1 renamed to R100, a reservation on 新增1 moves to R100, one without a reception
      // takes the current id, and one on R50 stays there. Rows whose id does not change are not
      // edited, so they stay out of the delta.
      const QString target = renamed.contains(bill) ? renamed.value(bill) : bill.isEmpty() ? current : bill;
      if (target == bill) continue;
      destine->Edit();
      Set(destine, ReceiveName("F_RECEIVEID"), target);
      destine->Post();
    }
  }
  const Variant destineDelta = destine->Active() && destine->ChangeCount() > 0 ? destine->Delta() : Variant::Null();

  // 5. The save; nothing to send is a success.
  if (receiveDelta.isEmptyOrNull() && destineDelta.isEmptyOrNull()) return true;
  int errors = 0;
  QString message;
  // After a lost answer a new bill the server holds under its number says
  // the save was stored (one transaction).
  try {
    LostAnswer::Save(
        [&] {
          TReceiveRuleClient bills;
          if (aIsCheckOut)
            bills.SaveByCheckout(receiveDelta, destineDelta, errors, message);
          else
            bills.Save(receiveDelta, destineDelta, errors, message);
        },
        [&] {
          // Without a new id there is nothing on the server whose presence would prove the save,
          // so the answer is then no.
          return !renamed.isEmpty() &&
                 LostAnswer::Stored([&] { return TReceiveRuleClient().GetByIDs(QuotedFilterList(renamed.values())); });
        });
  } catch (const std::exception& e) {
    // A thrown error may leave errors at 0; raising it to 1 sends it through the same failure path
    // as an error reported by the server, and an existing count is kept.
    errors = errors == 0 ? 1 : errors;
    message = QString::fromUtf8(e.what());
  }
  // The change logs stay unmerged, so the next attempt sends the same changes again. Ids already
  // given out remain in the rows and are not drawn a second time.
  if (errors != 0) {
    AppMessageBox(QStringLiteral(u"保存接待信息时有错误产生，请检查！") + message, AppCaption, MB::OK | MB::ICONERROR);
    return false;
  }

  // 7. After the save.
  if (!receive->Active()) {
    // Without open receptions only reservations were sent, so there is nothing to announce, log or
    // read again.
    if (destine->Active() && destine->ChangeCount() > 0) destine->MergeChangeLog();
    return true;
  }
  // Sent only when this save opened at least one reception, not for changes to existing ones.
  if (!renamed.isEmpty()) SendRoomSwitchByOperation(Str(receive, ReceiveName("F_ROOMID")), QStringLiteral(u"开单"));
  if (SystemParameter.IsDataUpLoad && !receiveDelta.isEmptyOrNull()) {
    try {
      TWexoLogAnalysis log;
      // The log needs the rows as they were sent, so it runs before the merge and the reload
      // below.
      log.SetcdsReceive(receive->Data(), QString());
      log.AnalyseLog(receiveDelta, {QStringLiteral("T_RECEIVE")});
    } catch (const std::exception&) {
      // The reception is saved; the change log's rows are not part of it.
    }
  }
  receive->MergeChangeLog();
  QStringList ids;
  for (receive->First(); !receive->Eof(); receive->Next()) ids << Quoted(Str(receive, ReceiveName("F_ID")));
  {
    TReceiveRuleClient bills;
    // The stored rows are read back by id, new receptions included, and replace the local ones, so
    // the bill goes on with what the server now holds.
    const Variant fresh = bills.GetByIDs(ids.join(u','));
    TControlsOff off(receive);
    receive->SetData(fresh);
  }
  // The reservations are not reloaded; merging their log is enough to keep them from being sent
  // twice.
  if (destine->Active() && destine->ChangeCount() > 0) destine->MergeChangeLog();
  return true;
}
