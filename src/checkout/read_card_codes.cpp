// The card payment dialog's member codes and pay-order polling: the code a
// guest scans (the outside platform's order code or the shop's member
// checkout code from the pay library) and the 4-second poll for a pay order
// confirmed on the phone, whose member is entered as if swiped.
#include <QDateTime>

#include "checkout/read_card_rules.h"
#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/log4wexo.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "online/quorna_pay_order.h"
#include "pay/orders/wexo_pay_library.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

namespace {

// An absent, closed or empty reception set gives an empty string, which CodeOrderID hands on as it
// is because it differs from the unsaved marker.
QString ReceiveID(const TBillSession& aBill) {
  TClientDataSet* r = CdsDSSM ? aBill.cdsReceive : nullptr;
  return r && r->Active() && r->RecordCount() > 0 ? checkout::Str(r, QStringLiteral("F_ID")) : QString();
}

// Sums the lines' F_GATHERINGSUM and gives "0" when there are none. The record keeper is created
// before First() because the walk moves the cursor of a dataset shared with the bill.
QString BillTotal(const TBillSession& aBill) {
  TClientDataSet* lines = CdsDSSM ? aBill.cdsConsume : nullptr;
  if (!lines || !lines->Active() || lines->RecordCount() == 0) return QStringLiteral("0");
  Currency sum;
  checkout::TRecNoKeeper keep(lines);
  for (lines->First(); !lines->Eof(); lines->Next()) sum = sum + checkout::Money(lines, QStringLiteral("F_GATHERINGSUM"));
  return sum.toString();
}

}  // namespace

// With both parameters on, both choices are visible but the member checkout code is the one
// selected.
void TReadCardRules::InitCodeChoice() {
  rbHouMiQRCodeVisible = rbHouMiQRCode = ShopParameter.IsUseHouMiAPI;
  rbCheckCheckoutCodeVisible = ShopParameter.IsUseWeChatCheckout;
  if (ShopParameter.IsUseWeChatCheckout) {
    rbCheckCheckoutCode = true;
    rbHouMiQRCode = false;
  }
  TClientDataSet* lines = CdsDSSM ? FBill.cdsConsume : nullptr;
  // Polling starts with the dialog unless the shop uses IsClientCashWeChatCode or the bill has no
  // active lines.
  tmrPayOrderEnabled = !ShopParameter.IsClientCashWeChatCode && lines && lines->Active();
}

// A saved bill uses its own id. An unsaved one gets "new" plus the time to the second, such as
// new20240131093005, kept in NewReceiveID so that later polls ask for the same order.
QString TReadCardRules::CodeOrderID(bool aNewForUnsaved) {
  const QString id = ReceiveID(FBill);
  if (id != u"新增") return id;
  if (aNewForUnsaved || NewReceiveID.isEmpty())
    NewReceiveID = QStringLiteral("new") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
  return NewReceiveID;
}

TReadCardRules::TCodeJob TReadCardRules::PrepareQRCode() {
  TCodeJob job;
  TClientDataSet* client = FBill.cdsClient;
  // The member in the edit is already loaded, so the default job is returned and no code is
  // prepared.
  if (client->Active() && client->RecordCount() > 0 && checkout::Str(client, QStringLiteral("F_ID")) == edtID)
    return job;
  if (rbHouMiQRCodeVisible && rbHouMiQRCode) {
    job.Kind = TCodeJob::HouMi;
    return job;
  }
  if (!(rbCheckCheckoutCodeVisible && rbCheckCheckoutCode)) return job;
  const QString uri = ShopParameter.WeChatClientPayScanQRCodeURI;
  if (uri.isEmpty()) {
    AppInfo(QStringLiteral(u"参数 WeChatClientPayScanQRCodeURI未设置,请检查"));
    return job;
  }
  job.Kind = TCodeJob::Member;
  job.Template = uri;
  // CodeOrderID(true) renews the id of an unsaved bill for this code; the timer's
  // CodeOrderID(false) then polls for that same id.
  job.Values = {ShopParameter.WeChatBaseURI, CurrentShopID, CodeOrderID(true), BillTotal(FBill), ShopParameter.WeChatCRMID};
  return job;
}

void TReadCardRules::tmrPayOrderTimer() {
  // The poll is off while a tick is handled, since a tick can open a message or the card choice.
  // The guard's destructor turns it on again on every way out, early returns included.
  tmrPayOrderEnabled = false;
  struct TReenable {
    bool& flag;
    ~TReenable() { flag = true; }
  } reenable{tmrPayOrderEnabled};
  if (!IsShowing || !ShopParameter.IsUseWeChatCheckout || !rbCheckCheckoutCode) return;
  const QString order = CodeOrderID(false);
  QString ids;
  if (ShopParameter.EnableOnlineMemberService) {
    try {
      ids = TQuornaPayOrder().GetClientCheckout(order, ShopParameter.CheckCheckoutCodeTime);
    } catch (const std::exception& e) {
      // As a failing library call: logged, and the next tick asks again.
      LogError(QStringLiteral("GetClientCheckout Error ") + QString::fromUtf8(e.what()));
      return;
    }
    // The cloud's pay order is the bill's order id; finished after the checkout.
    if (PayOrderID && !ids.isEmpty() && ids != u"null") *PayOrderID = order;
  } else {
    TWexoPaySession pay;
    if (!pay.Loaded()) {
      AppInfo(WexoPayMissingText);
      return;
    }
    QString payOrder;
    try {
      payOrder = pay.CheckHaveOrder(order, ShopParameter.CheckCheckoutCodeTime).value_or(QString());
      LogError(QStringLiteral("WexoPayCheckHaveOrder ReceviceID:") + order);
      LogError(QStringLiteral("WexoPayCheckHaveOrder FPayOrderID^:") + payOrder);
    } catch (const std::exception& e) {
      LogError(QStringLiteral("WexoPayCheckHaveOrder Error ") + QString::fromUtf8(e.what()));
      payOrder.clear();
    }
    // On this path the caller's order id is overwritten at each poll, with an empty text too; the
    // online path above writes it when members were returned.
    if (PayOrderID) *PayOrderID = payOrder;
    if (!payOrder.isEmpty()) {
      ids = pay.GetClientIDByPayOrderID(payOrder).value_or(QString());
      if (ids.isEmpty()) LogInfo(QStringLiteral("RecClientID = ''"));
    } else {
      LogInfo(QStringLiteral("FPayOrderID^ = ''"));
    }
  }
  if (ids.isEmpty() || ids == u"null") return;
  // Several members can share one order; empty parts are dropped, so "12,,15" offers two cards.
  if (ids.contains(u',') && ChooseCardID) {
    const QString chosen = ChooseCardID(ids.split(u',', Qt::SkipEmptyParts));
    if (!chosen.isEmpty()) ids = chosen;
  }
  // Later ticks can return the member already entered. Entering it again would run InitPayDetail
  // and reset the typed cash, bank and other amounts to 0.
  if (ids == FClientID && !edtID.isEmpty()) return;
  EnterConfirmedMember(ids, false);
}

// A finger match reloads the member after entry, unlike ScreenConfirmed, which is content with the
// load made by the entry itself.
void TReadCardRules::FingerFound(const QString& aClientID) {
  if (aClientID == FClientID && !edtID.isEmpty()) return;
  EnterConfirmedMember(aClientID, true);
}

void TReadCardRules::ScreenConfirmed(const QString& aClientID) {
  if (aClientID == FClientID && !edtID.isEmpty()) return;
  EnterConfirmedMember(aClientID, false);
}

void TReadCardRules::EnterConfirmedMember(const QString& aClientID, bool aReload) {
  // Has to come before SetClientID: F_CashType 1 lets the entry pass that method's tests for
  // rights 120 and 68.
  MarkCardConfirmed();
  // Holding the id as card content makes edtIDExit take the entry for a swiped card.
  ICardContentItems = QStringList{aClientID};
  SetClientID(aClientID);
  if (aReload) LoadMember();
  if (!FIsCredit) InitPayDetail();
  TClientDataSet* client = FBill.cdsClient;
  if (client->Active() && client->RecordCount() > 0 && checkout::Str(client, QStringLiteral("F_ID")) == aClientID) {
    try {
      // The edit holds plain text because bbtnOKClick enciphers it again; a stored password that
      // can't be deciphered leaves the edit empty.
      edtPassword = TWexoSystem::ZarnDecry(checkout::Str(client, QStringLiteral("F_PASSWORD")), SettingsKey());
    } catch (const std::exception&) {
      edtPassword.clear();
    }
    if (bbtnOKEnabled) Focus = TFocus::OK;
  }
  // Dropped after the entry, so that the same number typed later is not taken for a swiped card.
  ICardContentItems.reset();
}
