// TCashAssistBehavior: counted-use items and tickets at checkout. The used
// counts come off the owners' items and the tickets are marked used in the
// bill's datasets; both travel in the checkout's one save packet, whose
// original values the server compares, so a deduction is stored once.
#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_calc_steps.h"
#include "checkout/cloud_members.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "online/quorna_client.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/members/client_rule_client.h"
#include "serverlink/proxy_base.h"

using namespace checkout;

namespace {

constexpr int TicketKind = 44;

// Positions the items on the member's row of the goods; false when none.
bool LocateItem(TClientDataSet* items, const QString& member, const QString& goods) {
  for (const TBookmark& row : Rows(items)) {
    items->GotoBookmark(row);
    if (Str(items, F("F_MEMBERID")) == member && Str(items, F("F_GOODSID")) == goods) return true;
  }
  return false;
}

}  // namespace

namespace {

// Takes the bill's counted uses off the owners' items, which load() puts
// into cdsMemberByTime for the owners; false (with the message) when short.
bool DeductCountedUses(TCashAssistBehavior& self, const std::function<void(TClientDataSet* items, const QStringList& owners)>& load) {
  TClientDataSet* lines = self.FillClone();
  QStringList owners;
  for (const TBookmark& row : Rows(lines)) {
    lines->GotoBookmark(row);
    if (Int(lines, F("F_ISTIME")) == 1) owners << Str(lines, F("F_TIMEMEMBERID"));
  }
  owners.removeDuplicates();
  owners.removeAll(QString());
  if (owners.isEmpty()) return true;
  TClientDataSet* items = self.Bill().cdsMemberByTime;
  load(items, owners);
  for (const TBookmark& row : Rows(lines)) {
    lines->GotoBookmark(row);
    if (Int(lines, F("F_ISTIME")) != 1) continue;
    const QString owner = Str(lines, F("F_TIMEMEMBERID"));
    const Currency used = Money(lines, F("F_AMOUNT"));
    if (!LocateItem(items, owner, Str(lines, F("F_GOODSID"))) || Money(items, F("F_AMOUNT")) < used) {
      AppMessageBox(QStringLiteral(u"会员") + owner + QStringLiteral(u"的按次项目剩余次数已不足!"),
                    QStringLiteral(u"岚舟软件提示"), MB::OK | MB::ICONINFORMATION);
      return false;
    }
    const Currency left = Money(items, F("F_AMOUNT")) - used;
    if (left.isZero() && !ShopParameter.EnableOnlineMemberService) {
      items->Delete();
      continue;
    }
    items->Edit();
    SetMoney(items, F("F_AMOUNT"), left);
    items->Post();
  }
  return true;
}

}  // namespace

bool TCashAssistBehavior::UpdateMemberByTime() {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateMemberByTime");
  return DeductCountedUses(*this, [](TClientDataSet* items, const QStringList& owners) {
    TClientRuleClient members;
    const Variant data = members.GetMemberByTimeByIDs(QuotedIDList(owners));
    TControlsOff off(items);
    items->Close();
    items->SetData(data);
  });
}

// The same with the items of the cloud member service.
bool TCashAssistBehavior::UpdateMemberByTimeOnline() {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateMemberByTimeOnline");
  return DeductCountedUses(*this, [](TClientDataSet* items, const QStringList& owners) {
    const TJsonResult rows = TQuornaClient().GetClientByTimeByIDs(owners.join(u','));
    TControlsOff off(items);
    LoadCloudRows(items, rows, [&] { return TClientRuleClient().GetMemberByTimeByIDs(QuotedIDList(owners)); });
  });
}

void TCashAssistBehavior::UpdateTicketForCheckout() {
  CHECKOUT_TRACE("TCashAssistBehavior.UpdateTicketForCheckout");
  TClientDataSet* checkout = CheckOut();
  TClientDataSet* edit = Context().TicketEdit();
  TClientDataSet* tickets = Context().TicketClone();
  if (!HasRow(checkout) || !edit || !edit->Active() || !HasRow(tickets)) return;
  TClientDataSet chosen;
  chosen.CloneCursor(edit, true);
  for (const TBookmark& row : Rows(tickets)) {
    tickets->GotoBookmark(row);
    if (!LocateText(&chosen, F("F_ID"), Str(tickets, F("F_ID")))) continue;
    const bool inserted = tickets->UpdateStatus() == usInserted;
    tickets->Edit();
    Set(tickets, F("F_STATE"), 1);
    Set(tickets, F("F_CHECKOUTID"), Str(checkout, F("F_ID")));
    if (!CurrentShopID.isEmpty()) Set(tickets, F("F_CHECKOUTSHOPID"), CurrentShopID);
    Set(tickets, F("F_CHECKOUTTIME"), checkout->FieldByName(F("F_DATETIME"))->AsVariant());
    Set(tickets, F("F_CHECKOUTUSER"), LoginUserName);
    if (inserted) {
      Set(tickets, F("F_TYPE"), Variant::Null());
    } else {
      TField* money = tickets->FieldByName(F("F_MONEY"));
      const Variant old = money->OldValue();
      const Currency before = old.isEmptyOrNull() ? Currency() : old.toCurrency();
      if (before != Money(tickets, F("F_MONEY")))
        Set(tickets, F("F_REMARK"), Str(tickets, F("F_REMARK")) + QStringLiteral(u"原金额:") + before.toString());
    }
    tickets->Post();
  }
  AssignAutoIDsByShop(tickets, TicketKind, 2, CurrentShopID);
}
