/*
 * Takes payment of a full bill through TShouQianBaApi, either by showing a downloaded QR picture
 * or by charging a scanned pay code. Both ways first settle the order still waiting, then write a
 * new row into the shared cdsMicroPay data set. A scanned code is completed within its own call, a
 * QR order later by PollTick or when the next attempt settles it. Success goes through Complete,
 * which fills the row and leaves saving it and marking the bill paid to PaymentReceived.
 */
#include "checkout/micro_pay_aggregator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "checkout/bill_session.h"
#include "checkout/cashier_common.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "pay/orders/pay_amount.h"
#include "pay/orders/shouqianba_api.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

using namespace checkout;
using cashier::Info;

namespace {

QString A(const char* aName) { return QString::fromLatin1(aName); }
TClientDataSet* Order() { return CdsDSSM->cdsMicroPay(); }
QString Text(const char* aName) { return HasRow(Order()) ? Str(Order(), A(aName)) : QString(); }

}  // namespace

// aMicroPayID is kept as a pointer and written only when a payment is recorded, so it must outlive
// this object; null is accepted.
TMicroPayAggregator::TMicroPayAggregator(TBillSession& aBill, QString* aMicroPayID) : TMicroPayCarrier(aBill) {
  FMicroPayID = aMicroPayID;
  if (HasRow(FBill.cdsReceive)) FReceiveID = Str(FBill.cdsReceive, A("F_ID"));
  FState = QStringLiteral(u"按F8生成支付码");
}

QString TMicroPayAggregator::QRCodeFolder() { return WexoAppPath() + QStringLiteral("QRCodeImg/"); }

// Posts the row first, since PaymentReceived saves it and names the payment type from
// F_PAYCOMPANY; that field must be set by then.
void TMicroPayAggregator::Complete(const TPaySuccessInfo& aInfo) {
  TClientDataSet* p = Order();
  EnsureEdit(p);
  Set(p, A("F_PAYTIME"), TDateTime::Now());
  Set(p, A("F_BUYER"), aInfo.payer_uid);
  Set(p, A("F_BUYORDERID"), aInfo.trade_no);
  Set(p, A("F_STATE"), QStringLiteral(u"支付成功"));
  Set(p, A("F_UpdateState"), 0);
  p->Post();
  PaymentReceived();
}

// The order still open at the aggregator before a new one: paid, the bill
// is complete with it (true); otherwise cancelled. One that can be neither
// queried as cancelled nor cancelled keeps the window on it (true).
bool TMicroPayAggregator::SettleWaitingOrder() {
  const QString sn = Text("F_SHOUQIANBAID");
  if (sn.isEmpty() || Text("F_STATE") == u"支付成功") return false;
  QString error;
  TPaySuccessInfo info;
  // A failed query does not end the check: it falls through to the cancel below, whose result then
  // decides.
  if (TShouQianBaApi::query(ShouQianBaTerminalSn, ShouQianBaTerminalKey, QString(), sn, error, info)) {
    if (info.IsPaid) {
      Complete(info);
      return true;
    }
    if (info.IsCancel) return false;
  }
  if (TShouQianBaApi::cancel(ShouQianBaTerminalSn, ShouQianBaTerminalKey, QString(), sn, error)) {
    FPolling = false;
    return false;
  }
  Info(QStringLiteral(u"上一笔支付订单未能撤销,请稍后重试：") + u'\n' + error);
  return true;
}

void TMicroPayAggregator::CreatePrecreateOrder(int aMode) {
  if (FPaid) {
    Info(QStringLiteral(u"已经支付成功,请勿再申请支付！"));
    return;
  }
  // True means the bill is now paid or the old order could not be cancelled; going on would let
  // NewOrderRow wipe the row that holds its number.
  if (SettleWaitingOrder()) return;
  NewOrderRow(QStringLiteral(u"客户刷码"), QStringLiteral("ShouQianBa"));
  TClientDataSet* p = Order();
  const bool ali = aMode != 2;
  QString error;
  TShouQianBaPrecreateInfo info;
  if (!TShouQianBaApi::precreate(ShouQianBaTerminalSn, ShouQianBaTerminalKey, Text("F_RECEIVEID"),
                                 PayFenText(Text("F_MONEY")), ali ? QStringLiteral("1") : QStringLiteral("3"),
                                 QStringLiteral("2"), QString(), Subject(), LoginUserName, QString(), QString(),
                                 QString(), QString(), FReceiveID, error, info)) {
    if (ShouQianBaTerminalSn.trimmed().isEmpty()) error += QStringLiteral(u" 设置错误:收钱吧终端ID为空");
    Info(QStringLiteral(u"申请预支付失败:") + error);
    SetState(QStringLiteral(u"申请预支付失败"));
    return;
  }
  QByteArray image;
  if (!DownloadQRCodeImage(info.qr_code_image_url, image)) {
    Info(QStringLiteral(u"下载二维码失败!"));
    SetState(QStringLiteral(u"下载二维码失败"));
    return;
  }
  QDir().mkpath(QRCodeFolder());
  // The time down to the millisecond names the picture, so an order made at 09:45:12.007 ends in
  // 094512007.png.
  FQRCodeFile = QRCodeFolder() + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmsszzz")) + QStringLiteral(".png");
  QFile out(FQRCodeFile);
  if (out.open(QIODevice::WriteOnly)) out.write(image);
  out.close();
  EnsureEdit(p);
  Set(p, A("F_PAYCOMPANY"), ali ? QStringLiteral("ALIPAY") : QStringLiteral("WECHAT"));
  // PollTick and SettleWaitingOrder find the order by this number; while it is empty both treat
  // the row as having nothing to ask about.
  Set(p, A("F_SHOUQIANBAID"), info.sn);
  p->Post();
  FQRCode = TPayCode{QString(), image};
  FPolling = true;
  SetState(QStringLiteral(u"请用手机刷码"));
}

void TMicroPayAggregator::ScanPayCode(int aMode, const QString& aCode) {
  (void)aMode;
  if (FPaid) {
    Info(QStringLiteral(u"已经支付成功,请勿再申请支付！"));
    return;
  }
  if (SettleWaitingOrder()) return;
  NewOrderRow(QStringLiteral(u"扫描枪"), QStringLiteral("ShouQianBa"));
  QString error;
  TPaySuccessInfo info;
  if (!TShouQianBaApi::Pay(ShouQianBaTerminalSn, ShouQianBaTerminalKey, Text("F_RECEIVEID"),
                           PayFenText(Text("F_MONEY")), QString(), aCode.trimmed(), Subject(), LoginUserName,
                           QString(), QString(), QString(), ShouQianBaDeviceID, QString(), FReceiveID, error, info)) {
    Info(error);
    return;
  }
  TClientDataSet* p = Order();
  EnsureEdit(p);
  // The reply decides the company, not aMode: payway "1" gives ALIPAY, anything else WECHAT. The
  // row stays in edit mode for Complete to post.
  Set(p, A("F_PAYCOMPANY"), info.payway == u"1" ? QStringLiteral("ALIPAY") : QStringLiteral("WECHAT"));
  Set(p, A("F_SHOUQIANBAID"), info.sn);
  Complete(info);
}

void TMicroPayAggregator::PollTick() {
  if (!FPolling || FPaid) {
    FPolling = false;
    return;
  }
  const QString sn = Text("F_SHOUQIANBAID");
  if (sn.isEmpty()) return;
  QString error;
  TPaySuccessInfo info;
  if (!TShouQianBaApi::query(ShouQianBaTerminalSn, ShouQianBaTerminalKey, QString(), sn, error, info)) {
    // This one error is passed over without a message. Polling stays on after any failed query, so
    // the next tick asks again.
    if (!error.contains(QStringLiteral("UNEXPECTED_PROVIDER_ERROR"))) Info(error);
    return;
  }
  if (info.IsCancel) {
    SetState(QStringLiteral(u"二维码过期"));
  } else if (info.IsPaid) {
    Complete(info);
  }
}
