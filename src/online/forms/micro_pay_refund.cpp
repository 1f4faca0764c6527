/*
 * Refunds one journal row, refreshes the states of the rows and sends the changes to the server.
 * The first two only change the data set passed in; nothing reaches the journal on the server
 * until SaveMicroPayRows is called. RefundMicroPayRow works on the current record, so the caller
 * has to position the data set first.
 */
#include "online/forms/micro_pay_refund.h"

#include "foundation/system_parameter.h"
#include "online/micro_pay_journal.h"
#include "pay/orders/shouqianba_api.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"

namespace {

QString RowText(TClientDataSet& d, const char* aField) { return d.FieldByName(QString::fromLatin1(aField))->AsString(); }

void SetRowText(TClientDataSet& d, const char* aField, const QString& aValue) {
  d.FieldByName(QString::fromLatin1(aField))->SetAsString(aValue);
}

// Turns a whole number of fen into yuan by dividing the scaled raw value: "1250" becomes 12.50. A
// text that is not a number gives a default Currency instead of an error.
Currency FenMoney(const QString& aFen) {
  Currency fen;
  return Currency::tryParse(aFen, &fen) ? Currency::fromRaw(fen.raw() / 100) : Currency();
}

// The carrier a row is refunded through.
bool ThroughGateway(TClientDataSet& d) {
  const QString carrier = RowText(d, "F_CarrierOperator");
  if (carrier.compare(QStringLiteral("WEXO"), Qt::CaseInsensitive) == 0) return true;
  if (carrier.compare(QStringLiteral("ShouQianBa"), Qt::CaseInsensitive) == 0) return false;
  return TWexoPayRule::WexoPayCheckIsUse();
}

// Called only after the carrier has confirmed, so a failed refund leaves the row as it was.
void MarkRefunded(TClientDataSet& d, const QDateTime& aNow, const QString& aRefundID, Currency aMoney) {
  d.Edit();
  SetRowText(d, "F_STATE", QStringLiteral(u"退款成功"));
  d.FieldByName(QStringLiteral("F_REFUNDDATETIME"))->SetAsDateTime(TDateTime::fromQDateTime(aNow));
  SetRowText(d, "F_REFUNDID", aRefundID);
  d.FieldByName(QStringLiteral("F_REFUNDMONEY"))->SetAsCurrency(aMoney);
  d.FieldByName(QStringLiteral("F_UpdateState"))->SetAsInteger(2);
  d.Post();
}

}  // namespace

bool RefundMicroPayRow(TClientDataSet& d, const QString& aOperator, const QDateTime& aNow, QString& oError) {
  const QString requestNo = online::MicroPayRefundRequestNo(aNow);
  // The full F_MONEY of the row is refunded, sent as text in fen.
  const QString amount = online::MicroPayFenText(d.FieldByName(QStringLiteral("F_MONEY"))->AsCurrency());
  if (ThroughGateway(d)) {
    TWexoPayRule rule(TWexoPayRule::WexoPayTerminalSn(), TWexoPayRule::WexoPayTerminalKey(),
                      ShopParameter.WexoPayBaseURI);
    rule.TerminalSn = TWexoPayRule::WexoPayTerminalSn();
    rule.PayKey = TWexoPayRule::WexoPayPayKey();
    // The gateway is given the F_RECEIVEID as order number, or the F_CHECKOUTID when that is
    // empty.
    const QString order = RowText(d, "F_RECEIVEID").isEmpty() ? RowText(d, "F_CHECKOUTID") : RowText(d, "F_RECEIVEID");
    // This number goes out with the request and is stored as F_REFUNDID once it succeeds, so both
    // must use the same value.
    const QString refundID = TWexoPayRule::GetTimeStamp();
    const bool alipay = RowText(d, "F_PAYCOMPANY") == QStringLiteral("ALIPAY");
    const TRefundInfo r = rule.refund(order, refundID, aOperator, amount,
                                      QStringLiteral(u"会员号[") + requestNo + u']',
                                      alipay ? ShopParameter.WexoPayExtendedStoreId : QString(),
                                      alipay ? ShopParameter.WexoPayExtendedAliStoreId : QString());
    if (!r.isSuccess) {
      oError = r.ErrorDescribe;
      return false;
    }
    // The amount sent is recorded here, whereas the aggregator's branch records the number and
    // total from its answer.
    MarkRefunded(d, aNow, refundID, FenMoney(amount));
    return true;
  }
  QString error;
  TPaySuccessInfo info;
  if (!TShouQianBaApi::refund(ShouQianBaTerminalSn, ShouQianBaTerminalKey, RowText(d, "F_SHOUQIANBAID"), requestNo,
                              aOperator, amount, error, info)) {
    oError = error;
    return false;
  }
  MarkRefunded(d, aNow, info.sn, FenMoney(info.total_amount));
  return true;
}

bool RefreshMicroPayRows(TClientDataSet& d) {
  bool changed = false;
  // Walks the data set itself, not a clone, so the caller's current row is lost.
  for (d.First(); !d.Eof(); d.Next()) {
    QString error;
    TPaySuccessInfo info;
    if (!TShouQianBaApi::query(ShouQianBaTerminalSn, ShouQianBaTerminalKey, QString(), RowText(d, "F_SHOUQIANBAID"),
                               error, info))
      continue;
    if (info.IsPaid) {
      d.Edit();
      SetRowText(d, "F_STATE", QStringLiteral(u"支付成功"));
      SetRowText(d, "F_BUYER", info.payer_uid);
      SetRowText(d, "F_BUYORDERID", info.trade_no);
      d.FieldByName(QStringLiteral("F_UpdateState"))->SetAsInteger(2);
      d.Post();
      changed = true;
    }
    // Not an else: if an answer is both paid and refunded, the payer is kept from the block above
    // and the state ends as 退款成功.
    if (info.IsRefund) {
      d.Edit();
      SetRowText(d, "F_STATE", QStringLiteral(u"退款成功"));
      SetRowText(d, "F_REFUNDID", info.sn);
      d.FieldByName(QStringLiteral("F_REFUNDMONEY"))->SetAsCurrency(FenMoney(info.total_amount));
      d.FieldByName(QStringLiteral("F_UpdateState"))->SetAsInteger(2);
      d.Post();
      changed = true;
    }
  }
  return changed;
}

bool SaveMicroPayRows(TClientDataSet& d, QString& oMessage) {
  // An edit still open is posted first, because Delta holds only posted changes.
  if (d.State() != dsBrowse) d.Post();
  if (d.ChangeCount() == 0) return true;
  int errors = 0;
  TMicroPayRuleClient().Save(d.Delta(), errors, oMessage);
  if (errors != 0) return false;
  // Clears the change log only after the server has accepted everything; otherwise the next save
  // would send the same changes again.
  d.MergeChangeLog();
  return true;
}
