/*
 * Takes payment of a full bill through the shop's gateway (TWexoPayRule) and holds the steps the
 * carriers share. An attempt settles the waiting order, creates a new row and calls the gateway;
 * PollTick follows an order whose outcome is still open, and PaymentReceived saves the row, marks
 * the bill paid and calls OnChanged. The single row of cdsMicroPay is their common state:
 * F_SHOUQIANBAID and F_STATE tell whether an order is waiting. A QR order is also copied to a
 * file, from which RestorePendingMicroPay resumes polling for the same reception on the same day.
 */
#include "checkout/micro_pay_wexo.h"

#include <QDateTime>
#include <QFile>
#include <QThread>

#include "checkout/bill_session.h"
#include "checkout/cashier_common.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "pay/orders/micro_pay_journal.h"
#include "pay/orders/pay_amount.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "serverlink/cds_dssm.h"

using namespace checkout;
using cashier::Info;

namespace {

QString M(const char* aName) { return QString::fromLatin1(aName); }

TClientDataSet* PayOrder() { return CdsDSSM->cdsMicroPay(); }

const QString PaidState = QStringLiteral(u"支付成功");
const QString CancelledState = QStringLiteral(u"支付取消");

// Rebuilds the data set from nothing and so drops the row it held; a waiting order has to be
// settled before this runs.
void CreateMicroPay(TClientDataSet* ds) {
  ds->Close();
  ds->FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_SHOPID", "F_PAYCOMPANY", "F_PAYTYPE", "F_RECEIVEID", "F_STATE", "F_SHOUQIANBAID",
                        "F_BUYER", "F_BUYORDERID", "F_CarrierOperator"})
    ds->FieldDefs().Add(M(f), ftWideString, 80);
  ds->FieldDefs().Add(M("F_DATETIME"), ftDateTime);
  ds->FieldDefs().Add(M("F_PAYTIME"), ftDateTime);
  ds->FieldDefs().Add(M("F_MONEY"), ftCurrency);
  ds->FieldDefs().Add(M("F_UpdateState"), ftInteger);
  ds->CreateDataSet();
}

}  // namespace

TMicroPayWexo::TMicroPayWexo(TBillSession& aBill, QString* aMicroPayID)
    : TMicroPayCarrier(aBill),
      FWexoPay(std::make_unique<TWexoPayRule>(TWexoPayRule::WexoPayTerminalSn(), TWexoPayRule::WexoPayTerminalKey(),
                                              ShopParameter.WexoPayBaseURI)) {
  FWexoPay->TerminalSn = TWexoPayRule::WexoPayTerminalSn();
  FWexoPay->PayKey = TWexoPayRule::WexoPayPayKey();
  FMicroPayID = aMicroPayID;
  if (HasRow(FBill.cdsReceive)) FReceiveID = Str(FBill.cdsReceive, M("F_ID"));
  FState = QStringLiteral(u"按F8生成支付码");
}

// Defined here because unique_ptr needs the complete TWexoPayRule to delete it, and the header
// only declares that class.
TMicroPayWexo::~TMicroPayWexo() = default;

TClientDataSet* TMicroPayWexo::MicroPay() const { return PayOrder(); }

// Characters other than letters, digits, '-' and '_' become '_', so a separator in the id cannot
// change the folder: "A/12" gives MicroPayTmp_A_12.Dat.
QString TMicroPayWexo::PendingFile(const QString& aReceiveID) {
  QString name = aReceiveID;
  for (QChar& c : name)
    if (!c.isLetterOrNumber() && c != u'-' && c != u'_') c = u'_';
  return WexoAppPath() + QStringLiteral("MicroPayTmp_") + name + QStringLiteral(".Dat");
}

QString TMicroPayWexo::FenText(const QString& aYuan) { return PayFenText(aYuan); }

void TMicroPayCarrier::SetState(const QString& aText) {
  FState = aText;
  if (OnChanged) OnChanged();
}

QString TMicroPayCarrier::Subject() const {
  QString shop = CurrentShopID;
  // The shop's id stands in for its name when the shop table is closed or the lookup finds no
  // name.
  if (TClientDataSet* shops = CdsDSSM->cdsShop(); shops && shops->Active()) {
    const Variant name = shops->Lookup(M("F_ID"), Variant(CurrentShopID), M("F_NAME"));
    if (!name.isEmptyOrNull()) shop = name.toString();
  }
  return QStringLiteral(u"店名[") + shop + QStringLiteral(u"]结帐单 ") + QStringLiteral(u" - 岚舟会员管理系统");
}

bool TMicroPayWexo::RestorePendingMicroPay() {
  const QString file = PendingFile(FReceiveID);
  if (FReceiveID.isEmpty() || !QFile::exists(file)) return false;
  // The file is tried in a local data set first, so an unreadable, empty or outdated one leaves
  // cdsMicroPay as it was.
  TClientDataSet probe;
  try {
    probe.LoadFromFile(file);
  } catch (const std::exception&) {
    return false;
  }
  if (!HasRow(&probe)) return false;
  // NewOrderRow numbers an order as reception, '_' and yyMMddHHmmsszzz, so reception plus today's
  // yyMMdd matches its beginning; an order of an earlier day fails the test.
  const QString today = FReceiveID + u'_' + QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd"));
  if (!Str(&probe, M("F_RECEIVEID")).contains(today)) return false;
  PayOrder()->Close();
  PayOrder()->LoadFromFile(file);
  FPolling = true;
  SetState(QStringLiteral(u"恢复上次接待单数据,查询支付结果..."));
  return true;
}

void TMicroPayCarrier::NewOrderRow(const QString& aPayType, const QString& aCarrier) {
  CreateMicroPay(PayOrder());
  TClientDataSet* p = PayOrder();
  p->Append();
  Set(p, M("F_ID"), QStringLiteral("-1"));
  Set(p, M("F_SHOPID"), CurrentShopID);
  Set(p, M("F_DATETIME"), TDateTime::Now());
  Set(p, M("F_PAYTYPE"), aPayType);
  // A new attempt gets a new merchant order number, also within one millisecond.
  QString order;
  // The number ends in milliseconds, so a wait of 1 ms is enough to change it. FLastOrder belongs
  // to this object, and only its own previous order is compared.
  do {
    order = FReceiveID + u'_' + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmsszzz"));
    if (order == FLastOrder) QThread::msleep(1);
  } while (order == FLastOrder);
  FLastOrder = order;
  Set(p, M("F_RECEIVEID"), order);
  SetMoney(p, M("F_MONEY"), Money(FBill.cdsCheckOut, M("F_Gatheringed")));
  Set(p, M("F_STATE"), QStringLiteral(u"生成"));
  Set(p, M("F_CarrierOperator"), aCarrier);
  Set(p, M("F_UpdateState"), 0);
  p->Post();
}

// The order still waiting at the gateway before a new one is made: paid,
// the bill is complete (true); otherwise it is cancelled so that the guest
// cannot pay it any more. A waiting order that cannot be cancelled keeps
// the window on it (true).
bool TMicroPayWexo::SettleWaitingOrder() {
  TClientDataSet* p = PayOrder();
  // A failed attempt leaves a row without the gateway's number; there is nothing to cancel for it,
  // and a new order may start.
  if (!HasRow(p) || Str(p, M("F_SHOUQIANBAID")).isEmpty()) return false;
  const QString state = Str(p, M("F_STATE"));
  if (state == PaidState || state == CancelledState) return false;
  // FetchOrderState returns an error text, empty on success; what it found is read from F_STATE of
  // the row passed in, so the field is read again here.
  if (const QString error = FWexoPay->FetchOrderState(p, LoginUserName); error.isEmpty()) {
    if (Str(p, M("F_STATE")) == PaidState) {
      PaymentReceived();
      return true;
    }
    if (Str(p, M("F_STATE")) == CancelledState) {
      QFile::remove(PendingFile(FReceiveID));
      return false;
    }
  }
  // Reached when the query failed or the order is still open. The cancel goes by the merchant
  // number in F_RECEIVEID, not by the gateway's number.
  const TCancelInfo c = FWexoPay->cancel(Str(p, M("F_RECEIVEID")), LoginUserName);
  if (!c.isSuccess) {
    // Paid meanwhile, or the gateway unreachable: the old order stays.
    if (FWexoPay->FetchOrderState(p, LoginUserName).isEmpty() && Str(p, M("F_STATE")) == PaidState) {
      PaymentReceived();
      return true;
    }
    Info(QStringLiteral(u"上一笔支付订单未能撤销,请稍后重试：") + u'\n' + c.ErrorDescribe);
    return true;
  }
  FPolling = false;
  QFile::remove(PendingFile(FReceiveID));
  return false;
}

// SettleWaitingOrder is virtual, so each carrier asks its own service. A bill already paid answers
// false without asking, and polling stops here only once no order holds the window.
bool TMicroPayCarrier::Close() {
  if (FPaid || SettleWaitingOrder()) return false;
  FPolling = false;
  return true;
}

void TMicroPayWexo::CreatePrecreateOrder(int aMode) {
  if (FPaid) {
    Info(QStringLiteral(u"已经支付成功,请勿再申请支付！"));
    return;
  }
  if (SettleWaitingOrder()) return;
  NewOrderRow(QStringLiteral(u"客户刷码"), QStringLiteral("WEXO"));
  TClientDataSet* p = PayOrder();
  const bool ali = aMode != 2;
  const TPrecreateInfo info = FWexoPay->precreate(
      Str(p, M("F_RECEIVEID")), FenText(Str(p, M("F_MONEY"))), Subject(), LoginUserName,
      QStringLiteral(u"店号[") + CurrentShopID + u']', ali ? TPayWay::pwAliPay : TPayWay::pwWeiXin,
      TSubPayWay::spwQRCode, ShopParameter.WexoPayExtendedStoreId, ShopParameter.WexoPayExtendedAliStoreId);
  if (!info.isSuccess) {
    Info(QStringLiteral(u"预支付二维码申请失败,请重试：") + u'\n' + info.ErrorDescribe);
    SetState(QStringLiteral(u"申请预支付失败:") + info.ErrorDescribe);
    return;
  }
  FQRCode = TPayCode{info.orderQRCodeUrl, {}};
  p->Edit();
  Set(p, M("F_PAYCOMPANY"), ali ? QStringLiteral("ALIPAY") : QStringLiteral("WECHAT"));
  Set(p, M("F_SHOUQIANBAID"), info.wexoOrderSn);
  Set(p, M("F_UpdateState"), 0);
  p->Post();
  // Saved after the post so that the file carries F_SHOUQIANBAID; PollTick would ignore a restored
  // row without it.
  p->SaveToFile(PendingFile(FReceiveID));
  FPolling = true;
  SetState(QStringLiteral(u"请用手机刷码"));
}

void TMicroPayWexo::ScanPayCode(int aMode, const QString& aCode) {
  if (FPaid) {
    Info(QStringLiteral(u"已经支付成功,请勿再申请支付！"));
    return;
  }
  if (SettleWaitingOrder()) return;
  const bool weixin = aMode == 4;
  NewOrderRow(QStringLiteral(u"扫描枪"), QStringLiteral("WEXO"));
  TClientDataSet* p = PayOrder();
  const TScanPayOrderInfo info = FWexoPay->ScanPay(
      Str(p, M("F_RECEIVEID")), FenText(Str(p, M("F_MONEY"))), aCode.trimmed(), Subject(), LoginUserName,
      QStringLiteral(u"店号[") + CurrentShopID + u']', weixin ? TPayWay::pwWeiXin : TPayWay::pwAliPay,
      ShopParameter.WexoPayExtendedStoreId, ShopParameter.WexoPayExtendedAliStoreId);
  // isNeedCheckOrder means the outcome is still open, not that the charge failed: the row is then
  // posted with its state still "生成", and PollTick finishes it.
  if (!info.isSuccess && !info.isNeedCheckOrder) {
    Info(QStringLiteral(u"支付失败:") + info.ErrorDescribe);
    return;
  }
  p->Edit();
  Set(p, M("F_PAYCOMPANY"), weixin ? QStringLiteral("WECHAT") : QStringLiteral("ALIPAY"));
  Set(p, M("F_SHOUQIANBAID"), info.wexoOrderSn);
  Set(p, M("F_PAYTIME"), TDateTime::Now());
  Set(p, M("F_BUYER"), LoginUserName);
  Set(p, M("F_UpdateState"), 0);
  if (info.isNeedCheckOrder) {
    p->Post();
    FPolling = true;
    SetState(QStringLiteral(u"等待客人确认支付..."));
    return;
  }
  Set(p, M("F_STATE"), PaidState);
  p->Post();
  PaymentReceived();
}

void TMicroPayWexo::PollTick() {
  if (!FPolling || FPaid) {
    FPolling = false;
    return;
  }
  TClientDataSet* p = PayOrder();
  if (!HasRow(p) || Str(p, M("F_SHOUQIANBAID")).isEmpty()) return;
  bool finished = false;
  if (const QString error = FWexoPay->FetchOrderState(p, LoginUserName); !error.isEmpty()) {
    // An error is only shown as the state text. Polling goes on and the pending file stays, so a
    // later tick can still find the payment.
    SetState(error);
  } else if (Str(p, M("F_STATE")) == PaidState) {
    PaymentReceived();
    finished = true;
  } else if (Str(p, M("F_STATE")) == CancelledState) {
    SetState(QStringLiteral(u"支付取消...请重新发起支付..."));
    finished = true;
  }
  if (finished) {
    FPolling = false;
    QFile::remove(PendingFile(FReceiveID));
  }
}

void SaveMicroPayRow(QString& oState) {
  // On any other result oState keeps what SaveMicroPayJournal left in it. PaymentReceived passes
  // FState, so this becomes the text StateText returns.
  if (SaveMicroPayJournal(PayOrder(), oState) == TJournalSave::Saved)
    oState = QStringLiteral(u"保存支付信息成功");
}

// Hides the base method instead of overriding it: calls inside TMicroPayWexo come here and remove
// the pending file first, while calls made in the base class or another carrier run the base
// version.
void TMicroPayWexo::PaymentReceived() {
  QFile::remove(PendingFile(FReceiveID));
  TMicroPayCarrier::PaymentReceived();
}

void TMicroPayCarrier::PaymentReceived() {
  // The save comes before F_ID is read, as NewOrderRow fills that field with "-1". Its result
  // changes only the text; the steps below run either way.
  SaveMicroPayRow(FState);
  TClientDataSet* p = PayOrder();
  if (FMicroPayID) *FMicroPayID = Str(p, M("F_ID"));
  FPaid = true;
  FPolling = false;
  const QString type = Str(p, M("F_PAYCOMPANY")) == u"WECHAT" ? QStringLiteral(u"微信支付") : QStringLiteral(u"支付宝支付");
  TClientDataSet* co = FBill.cdsCheckOut;
  if (HasRow(co)) {
    EnsureEdit(co);
    Set(co, M("F_REMARK"), Str(co, M("F_REMARK")) + QStringLiteral(u" 移动支付单号:") + Str(p, M("F_ID")));
    Set(co, M("F_TYPE"), type);
    co->Post();
  }
  if (TClientDataSet* pay = FBill.cdsCheckOutPay) {
    // Payment rows entered before are replaced by one row for the whole amount; a closed data set
    // gets its two fields first.
    if (pay->Active()) {
      pay->EmptyDataSet();
    } else {
      pay->FieldDefs().Clear();
      pay->FieldDefs().Add(M("F_TYPE"), ftWideString, 20);
      pay->FieldDefs().Add(M("F_GATHERING"), ftCurrency);
      pay->CreateDataSet();
    }
    pay->Append();
    Set(pay, M("F_TYPE"), type);
    SetMoney(pay, M("F_GATHERING"), Money(co, M("F_Gatheringed")));
    pay->Post();
  }
  if (OnChanged) OnChanged();
}
