/*
 * Decides whether a member's card type may pay for a goods class, and loads the member's
 * counted-use items. The items come from the rule server or from the cloud client, and both ways
 * fill the bill's cdsVMemberByTime from the member in cdsClient, which must be loaded first. A
 * repeated call for a member whose items are already there returns early. After a load,
 * AddDeductSlots tops up the commission slot list in CdsDSSM that the checks before saving read.
 */
#include "checkout/cash_assist_behavior.h"

#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "checkout/cloud_members.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "online/quorna_client.h"
#include "platform/client_data_set.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

using namespace checkout;

QString TCashAssistBehavior::GoodsTypeCode(const QString& aGoodsTypeName) {
  // Codes are searched for as plain text inside the card type's list, so each must stay a single
  // character: a code "12" would make "1" and "2" match as well.
  static const std::pair<const char16_t*, const char*> codes[] = {
      {u"服务项目", "1"}, {u"产品", "2"}, {u"服务项目1", "3"}, {u"服务项目2", "4"}, {u"服务项目3", "5"}, {u"产品1", "6"}};
  for (const auto& [name, code] : codes)
    if (aGoodsTypeName == QString::fromUtf16(name)) return QString::fromLatin1(code);
  return QString();
}

bool TCashAssistBehavior::CheckCanGoodsType(const QString& aGoodsTypeName) {
  TClientDataSet* client = Bill().cdsClient;
  if (aGoodsTypeName.isEmpty() || !HasRow(client) || Str(client, QStringLiteral("F_CARDTYPEID")).isEmpty()) return true;
  const QString code = GoodsTypeCode(aGoodsTypeName);
  // An unknown class name has an empty code, and every text contains the empty text, so that case
  // must be refused before the search. With the list "13", "服务项目" and "服务项目1" pass and "产品" does
  // not.
  return !code.isEmpty() && Str(client, QStringLiteral("F_CardTypeCANGOODSTYPE")).contains(code);
}

namespace {

// Appends the commission deductSlots of the items' goods that the slot list
// lacks.
void AddDeductSlots(TClientDataSet* items) {
  TClientDataSet* deductSlots = CdsDSSM->cdsVGoodsDeductDetailIsSale();
  if (!deductSlots->Active() || !HasRow(items)) return;
  // A slot hidden by a filter would look absent and be appended a second time.
  ClearFilter(deductSlots);
  TGoodsRuleClient client;
  for (items->First(); !items->Eof(); items->Next()) {
    const QString goods = Str(items, QStringLiteral("F_GOODSID"));
    // Rows appended for one item are found here for the next item with the same goods, which saves
    // another server call.
    if (goods.isEmpty() || LocateText(deductSlots, QStringLiteral("F_GOODSID"), goods)) continue;
    TClientDataSet rows;
    rows.SetData(client.GetVGoodsDeductDetailByGoodsID(goods));
    for (rows.First(); !rows.Eof(); rows.Next()) {
      deductSlots->Append();
      // Fields are matched by name, and only those that are data fields in the slot list are
      // written.
      for (TField* f : rows.FieldList())
        if (TField* to = deductSlots->FindField(f->FieldName()); to && to->FieldKind() == fkData) to->SetAsVariant(f->AsVariant());
      deductSlots->Post();
    }
  }
}

}  // namespace

void TCashAssistBehavior::GetMemberbyTime() {
  TClientDataSet* client = Bill().cdsClient;
  TClientDataSet* items = Bill().cdsVMemberByTime;
  QString id = HasRow(client) ? Str(client, QStringLiteral("F_ID")) : QString();
  // In this mode the items are looked up under the master card's id. An empty answer closes the
  // items just as a missing member does.
  if (ShopParameter.IsUseRURMode && !id.isEmpty()) {
    TExpenseCardRuleClient cards;
    id = cards.GetMasterCardIdByCardId(id);
  }
  if (id.isEmpty()) {
    items->Close();
    return;
  }
  // One row of this member counts as loaded. A member without items leaves no such row, so the
  // server is asked again on each call.
  if (items->Active() && LocateText(items, QStringLiteral("F_MEMBERID"), id)) return;
  {
    TClientRuleClient members;
    const Variant data = members.GetVMemberByTimeByID(id);
    TControlsOff off(items);
    items->Close();
    items->SetData(data);
  }
  AddDeductSlots(items);
}

// The same from the cloud member service, without the master-card lookup.
void TCashAssistBehavior::GetMemberByTimeOnline() {
  TClientDataSet* client = Bill().cdsClient;
  TClientDataSet* items = Bill().cdsVMemberByTime;
  const QString id = HasRow(client) ? Str(client, QStringLiteral("F_ID")) : QString();
  if (id.isEmpty()) {
    items->Close();
    return;
  }
  if (items->Active() && LocateText(items, QStringLiteral("F_MEMBERID"), id)) return;
  const TJsonResult rows = TQuornaClient().GetClientByTimeByID(id);
  {
    TControlsOff off(items);
    LoadCloudRows(items, rows, [&] { return TClientRuleClient().GetVMemberByTimeByID(id); });
  }
  AddDeductSlots(items);
}
