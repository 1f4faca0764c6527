/*
 * Runs the saving of a checkout as a chain in which every stage must succeed before the next one
 * starts. The consumption packet goes first, then an optional money check, then the checkout
 * packet, and the follow-up steps run only after the server has accepted that packet. The first
 * failure ends the chain and is reported through the result's stage, message and cashier text. The
 * packet itself is built beforehand from a table list whose order is also the order of its
 * entries.
 */
#include "proxies/frontdesk/checkout_save.h"

#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/members/save_all_packet.h"

QStringList CheckoutPacketTables(bool weiXinConfirmed) {
  QStringList t{QStringLiteral("T_CHECKOUT"),       QStringLiteral("T_BathAmount"),
                QStringLiteral("T_RECEIVE"),        QStringLiteral("T_CONSUME"),
                QStringLiteral("T_CLIENT"),         QStringLiteral("T_MEMBERBYTIME"),
                QStringLiteral("T_TICKET"),         QStringLiteral("T_WEIXINPAY"),
                QStringLiteral("T_CREDIT"),         QStringLiteral("T_CHECKOUTPAYMENT"),
                QStringLiteral("T_SYN_BUSINESS_M"), QStringLiteral("T_MONEYLOG")};
  if (weiXinConfirmed) t.removeAll(QStringLiteral("T_BathAmount"));
  return t;
}

QStringList LocalBusinessPacketTables() {
  return {QStringLiteral("T_RECEIVE"),
          QStringLiteral("T_CONSUME"),
          QStringLiteral("T_CONSUMEWORKER"),
          QStringLiteral("T_WORKERQUEUESTATISTICS"),
          QStringLiteral("T_WORKERQUEUESTATISTICS_H"),
          QStringLiteral("T_CHECKOUT"),
          QStringLiteral("T_SYN_BILL")};
}

Variant BuildCheckoutPacket(const QHash<QString, const TClientDataSet*>& dataSets, bool weiXinConfirmed) {
  std::vector<TSaveAllEntry> entries;
  // A table that has no dataset in the hash still gets an entry, with a null pointer, which adds
  // no row to the packet.
  for (const QString& table : CheckoutPacketTables(weiXinConfirmed))
    entries.push_back({table, dataSets.value(table)});
  return BuildSaveAllPacket(entries);
}

bool UsesLocalCheckoutSave(const TCheckoutSaveSettings& settings) {
  // Both conditions are needed: with the online member service on and WeiXinConfirmed set, the
  // answer is false and the ordinary save is used.
  return settings.EnableOnlineMemberService && !settings.WeiXinConfirmed;
}

namespace {

void run(const std::function<void()>& step) {
  // An empty std::function throws when called, so optional steps go through this test.
  if (step) step();
}

}  // namespace

TCheckoutSaveResult RunCheckoutSave(TConsumeRuleClient& consume, TCheckOutRuleClient& checkout,
                                    const Variant& consumePacket, const Variant& checkoutPacket,
                                    const TCheckoutSaveSettings& settings, const TCheckoutSaveSteps& steps) {
  TCheckoutSaveResult r;
  const TConsumeSaveResult c = SaveConsumeByCheckout(consume, consumePacket);
  // A null consumption packet comes back with an error count of 0 and so passes as a success.
  // After a real failure nothing of the checkout is sent.
  if (!c.Ok()) {
    r.Stage = TCheckoutSaveStage::ConsumeFailed;
    r.ErrorCount = c.ErrorCount;
    r.Message = c.Message;
    r.ErrorText = ConsumeSaveErrorText + c.Message;
    return r;
  }
  // The check is skipped when the setting is off or no CheckMoney was given. A first failure is
  // not final: the bill is recalculated and checked once more, and only a second failure stops the
  // save. By then the consumption save has already succeeded, so only the checkout packet is held
  // back.
  if (settings.IsVerifyCheckoutMoney && steps.CheckMoney && !steps.CheckMoney()) {
    run(steps.Recalculate);
    if (!steps.CheckMoney()) {
      r.Stage = TCheckoutSaveStage::MoneyCheckFailed;
      r.ErrorText = CheckoutMoneyAbortText;
      return r;
    }
  }
  // Preset to a failure, so that a call which leaves the count untouched is not taken for a saved
  // checkout.
  r.ErrorCount = -1;
  if (UsesLocalCheckoutSave(settings))
    checkout.SaveByAllDeltaLocal(checkoutPacket, r.ErrorCount, r.Message);
  else
    checkout.SaveByAllDelta(checkoutPacket, r.ErrorCount, r.Message);
  if (r.ErrorCount != 0) {
    r.Stage = TCheckoutSaveStage::CheckoutFailed;
    r.ErrorText = CheckoutSaveErrorText + r.Message;
    return r;
  }
  // From here on the checkout is stored. The steps return nothing, so none of them can turn the
  // result into a failure, and Stage keeps its initial Done.
  if (settings.EnableOnlineMemberService) run(steps.CloudCopy);
  if (settings.IsDataUpLoad) run(steps.DataUpload);
  if (settings.PaidByMicroPay) run(steps.MicroPayProcessed);
  run(steps.FinishPayOrder);
  if (settings.IsUseAwokeCheckout && settings.NewCheckout) run(steps.AwokeCheckouts);
  run(steps.RoomAndHandTagStates);
  // A prior checkout gets no cleaning here even when IsDepurate is set.
  if (settings.IsDepurate && !settings.PriorCheckout) run(steps.CleaningDispatch);
  run(steps.CompanionCheckoutData);
  run(steps.TechnicianStates);
  run(steps.QueueCheckoutJob);
  return r;
}
