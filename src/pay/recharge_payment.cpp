#include "pay/recharge_payment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "pay/orders/micro_pay_journal.h"
#include "pay/orders/pay_amount.h"
#include "pay/orders/shouqianba_api.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "rights/temp_accredit.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

const QString PaidState = QStringLiteral(u"支付成功");
const QString CancelledState = QStringLiteral(u"支付取消");
const QString Wechat = QStringLiteral("WECHAT"), Alipay = QStringLiteral("ALIPAY");
// The fixed subject of the aggregator's payments.
const QString AggregatorSubject = QStringLiteral("www.lanzhou-soft.test");

void Tell(const QString& aText, unsigned aIcon = MB::ICONINFORMATION) { AppMessageBox(aText, AppCaption, MB::OK | aIcon); }

Currency Amount(const QString& aText) {
  Currency c;
  return Currency::tryParse(aText.trimmed(), &c) ? c : Currency();
}

TClientDataSet* Journal() { return CdsDSSM->cdsMicroPay(); }

QString Field(const char* aName) {
  return FieldText(Journal(), aName);
}
void SetField(const char* aName, const QString& aValue) {
  Journal()->FieldByName(QString::fromLatin1(aName))->SetAsString(aValue);
}

void EmptyJournal() {
  TClientDataSet* ds = Journal();
  ds->Close();
  ds->FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_SHOPID", "F_PAYCOMPANY", "F_PAYTYPE", "F_RECEIVEID", "F_STATE", "F_SHOUQIANBAID",
                        "F_BUYER", "F_BUYORDERID", "F_CarrierOperator"})
    ds->FieldDefs().Add(QString::fromLatin1(f), ftWideString, 80);
  ds->FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  ds->FieldDefs().Add(QStringLiteral("F_PAYTIME"), ftDateTime);
  ds->FieldDefs().Add(QStringLiteral("F_MONEY"), ftCurrency);
  ds->FieldDefs().Add(QStringLiteral("F_UpdateState"), ftInteger);
  ds->CreateDataSet();
}

void EditJournal() {
  if (Journal()->State() != dsEdit && Journal()->State() != dsInsert) Journal()->Edit();
}

QString ShopName() {
  if (TClientDataSet* shops = CdsDSSM->cdsShop(); shops && shops->Active()) {
    const Variant name = shops->Lookup(QStringLiteral("F_ID"), Variant(CurrentShopID), QStringLiteral("F_NAME"));
    if (!name.isEmptyOrNull()) return name.toString();
  }
  return CurrentShopID;
}

}  // namespace

TRechargePayment::TRechargePayment(const TRechargePaymentRequest& aRequest) : FRequest(aRequest) {
  OtherType = aRequest.OtherType;
  OtherText = aRequest.OtherPayMoney.isEmpty() ? QStringLiteral("0") : aRequest.OtherPayMoney;
  CashText = aRequest.CashPayMoney.isEmpty() ? QStringLiteral("0") : aRequest.CashPayMoney;
  BankText = aRequest.BankPayMoney.isEmpty() ? QStringLiteral("0") : aRequest.BankPayMoney;
  if (BaseDSSM && BaseDSSM->cdsT_CHECKOUTTYPE && BaseDSSM->cdsT_CHECKOUTTYPE->Active()) {
    TClientDataSet types;
    types.CloneCursor(BaseDSSM->cdsT_CHECKOUTTYPE);
    types.SetFilter(QStringLiteral("F_IsStop = 0 and F_IsSupplent = 1"));
    types.SetFiltered(true);
    for (types.First(); !types.Eof(); types.Next()) {
      const QString name = types.FieldByName(QStringLiteral("F_NAME"))->AsString();
      if (name != u"现金" && name != u"挂帐" && name != u"银行卡") OtherTypes << name;
    }
  }
  FState = QStringLiteral(u"点图标生成支付码");
  if (!TWexoPayRule::WexoPayCheckIsUse()) return;
  TWexoPayRule::CheckInSettingsTerminal();
  FIsUseWexoPay = true;
  FWexoPay = std::make_unique<TWexoPayRule>(TWexoPayRule::WexoPayTerminalSn(), TWexoPayRule::WexoPayTerminalKey(),
                                            ShopParameter.WexoPayBaseURI);
  FWexoPay->TerminalSn = TWexoPayRule::WexoPayTerminalSn();
  FWexoPay->PayKey = TWexoPayRule::WexoPayPayKey();
}

TRechargePayment::~TRechargePayment() = default;

QString TRechargePayment::OrderNumber(const QString& aShopID, const QString& aClientID, const QDateTime& aNow) {
  return aShopID + u'-' + aClientID + u'_' + aNow.toString(QStringLiteral("yyMMddHHmmsszzz"));
}

QString TRechargePayment::QRCodeFolder() { return WexoAppPath() + QStringLiteral("QRCodeImg/"); }

void TRechargePayment::SetState(const QString& aText) {
  FState = aText;
  if (OnChanged) OnChanged();
}

// ---- split ----

bool TRechargePayment::CashChanged(const QString& aText) {
  CashText = aText;
  const Currency due = Amount(FRequest.SupplementMoney);
  if (Amount(aText) > due) {
    Tell(QStringLiteral(u"您输入的金额大于应收金额，请检查！"));
    return false;
  }
  if (OtherType.isEmpty()) BankText = (due - Amount(aText) - Amount(OtherText)).toString();
  return true;
}

bool TRechargePayment::BankChanged(const QString& aText) {
  BankText = aText;
  const Currency due = Amount(FRequest.SupplementMoney);
  if (Amount(aText) > due) {
    Tell(QStringLiteral(u"您输入的金额大于应收金额，请检查！"));
    return false;
  }
  if (OtherType.isEmpty()) CashText = (due - Amount(aText) - Amount(OtherText)).toString();
  return true;
}

void TRechargePayment::SetOtherType(const QString& aType) {
  OtherType = aType;
  if (aType.isEmpty()) OtherText = QStringLiteral("0");
}

bool TRechargePayment::Confirm(TRechargePaymentAnswer& oAnswer) {
  oAnswer = TRechargePaymentAnswer();
  TClientDataSet* pay = FRequest.SupplementPay;
  auto refill = [pay] {
    if (!pay) return;
    pay->Close();
    pay->FieldDefs().Clear();
    pay->FieldDefs().Add(QStringLiteral("F_TYPE"), ftWideString, 40);
    pay->FieldDefs().Add(QStringLiteral("F_Money"), ftCurrency);
    pay->CreateDataSet();
  };
  auto add = [pay](const QString& type, Currency money) {
    if (!pay) return;
    pay->Append();
    pay->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(type);
    pay->FieldByName(QStringLiteral("F_Money"))->SetAsCurrency(money);
    pay->Post();
  };
  if (FPaid) {
    refill();
    oAnswer.PayType = Field("F_PAYCOMPANY") == Wechat ? QStringLiteral(u"微信支付") : QStringLiteral(u"支付宝支付");
    add(oAnswer.PayType, Amount(FRequest.SupplementMoney));
    oAnswer.OK = oAnswer.Mobile = true;
    return true;
  }
  if (FRequest.SupplementMoney == u"0") return false;
  if (!OtherType.isEmpty() && IsCheckoutTypeNeedAuthorize(OtherType) && !HasPopedom(303)) {
    const QString summary = QStringLiteral(u"接待单[") + FRequest.ReflectID + QStringLiteral(u"]结账方式[") + OtherType +
                            QStringLiteral(u"]操作员[") + LoginUserName + u']';
    if (!IsSuccessfulTempLogin(303, QStringLiteral(u"多种支付方式"), summary, true)) return false;
  }
  const Currency cash = Amount(CashText), bank = Amount(BankText), other = OtherType.isEmpty() ? Currency() : Amount(OtherText);
  if (Amount(FRequest.SupplementMoney) != cash + bank + other) {
    Tell(QStringLiteral(u"您输入的总金额与应收金额不符合，请检查！"), MB::ICONERROR);
    return false;
  }
  refill();
  QString summary;
  auto part = [&](const QString& type, Currency money, QString& text) {
    if (money <= Currency()) return;
    add(type, money);
    text = money.toString();
    summary += type + text;
  };
  part(QStringLiteral(u"现金"), cash, oAnswer.CashPayType);
  part(QStringLiteral(u"银行卡"), bank, oAnswer.BankPayType);
  if (!OtherType.isEmpty()) part(OtherType, other, oAnswer.OtherPayType);
  oAnswer.MorePayment = summary;
  oAnswer.OK = true;
  return true;
}

// ---- mobile ----

void TRechargePayment::NewRow(const QString& aPayType) {
  EmptyJournal();
  Journal()->Append();
  SetField("F_ID", QStringLiteral("-1"));
  SetField("F_SHOPID", CurrentShopID);
  Journal()->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  SetField("F_PAYTYPE", aPayType);
  QString order;
  do {
    order = OrderNumber(CurrentShopID, FRequest.ClientCardID, QDateTime::currentDateTime());
    if (order == FLastOrder) QThread::msleep(1);
  } while (order == FLastOrder);
  FLastOrder = order;
  SetField("F_RECEIVEID", order);
  Journal()->FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(Amount(FRequest.SupplementMoney));
  SetField("F_STATE", QStringLiteral(u"生成"));
  SetField("F_CarrierOperator", FIsUseWexoPay ? QStringLiteral("WEXO") : QStringLiteral("ShouQianBa"));
  Journal()->FieldByName(QStringLiteral("F_UpdateState"))->SetAsInteger(0);
}

// The order still open at the carrier before a new attempt: paid, the
// recharge completes with it (true); otherwise it is cancelled so that the
// guest can no longer pay it. One that can be neither keeps the dialog on
// it (true).
bool TRechargePayment::SettleWaitingOrder() {
  TClientDataSet* p = Journal();
  if (!p->Active() || p->IsEmpty() || Field("F_SHOUQIANBAID").isEmpty() || Field("F_STATE") == PaidState) return false;
  if (FIsUseWexoPay) {
    if (FWexoPay->FetchOrderState(p, LoginUserName).isEmpty()) {
      if (Field("F_STATE") == PaidState) {
        Complete();
        return true;
      }
      if (Field("F_STATE") == CancelledState) return false;
    }
    const TCancelInfo c = FWexoPay->cancel(Field("F_RECEIVEID"), LoginUserName);
    if (c.isSuccess) return false;
    if (FWexoPay->FetchOrderState(p, LoginUserName).isEmpty() && Field("F_STATE") == PaidState) {
      Complete();
      return true;
    }
    Tell(QStringLiteral(u"上一笔支付订单未能撤销,请稍后重试：") + u'\n' + c.ErrorDescribe);
    return true;
  }
  QString error;
  TPaySuccessInfo info;
  const QString sn = Field("F_SHOUQIANBAID");
  if (TShouQianBaApi::query(ShouQianBaTerminalSn, ShouQianBaTerminalKey, QString(), sn, error, info)) {
    if (info.IsPaid) {
      EditJournal();
      Journal()->FieldByName(QStringLiteral("F_PAYTIME"))->SetAsDateTime(TDateTime::Now());
      SetField("F_BUYER", info.payer_uid);
      SetField("F_BUYORDERID", info.trade_no);
      Complete();
      return true;
    }
    if (info.IsCancel) return false;
  }
  if (TShouQianBaApi::cancel(ShouQianBaTerminalSn, ShouQianBaTerminalKey, QString(), sn, error)) return false;
  Tell(QStringLiteral(u"上一笔支付订单未能撤销,请稍后重试：") + u'\n' + error);
  return true;
}

bool TRechargePayment::Close() {
  if (FPaid || SettleWaitingOrder()) return false;
  FPolling = false;
  return true;
}

void TRechargePayment::CreateQRCode(int aMode) {
  if (FPaid || SettleWaitingOrder()) return;
  FPolling = false;
  NewRow(QStringLiteral(u"客户刷码"));
  SetField("F_PAYCOMPANY", aMode == 2 ? Wechat : Alipay);
  const QString fen = PayFenText(Amount(FRequest.SupplementMoney).toString());
  if (FIsUseWexoPay) {
    const TPrecreateInfo info = FWexoPay->precreate(
        Field("F_RECEIVEID"), fen, QStringLiteral(u"店名[") + ShopName() + QStringLiteral(u"]结帐单 ") + QStringLiteral(u" - 岚舟会员管理系统"),
        LoginUserName, QStringLiteral(u"店号[") + CurrentShopID + u']', aMode == 2 ? TPayWay::pwWeiXin : TPayWay::pwAliPay,
        TSubPayWay::spwQRCode, ShopParameter.WexoPayExtendedStoreId, ShopParameter.WexoPayExtendedAliStoreId);
    if (!info.isSuccess) {
      Tell(QStringLiteral(u"预支付二维码申请失败,请重试：") + u'\n' + info.ErrorDescribe);
      SetState(QStringLiteral(u"申请预支付失败:") + info.ErrorDescribe);
      return;
    }
    TWexoPayRule::CreateQRCodeBitmap(info.orderQRCodeUrl, FQRCode);
    if (ShopParameter.IsClientCashWeChatCode && OnShowQRCode) OnShowQRCode(FQRCode, QString());
    SetField("F_SHOUQIANBAID", info.wexoOrderSn);
  } else {
    QString error;
    TShouQianBaPrecreateInfo info;
    if (!TShouQianBaApi::precreate(ShouQianBaTerminalSn, ShouQianBaTerminalKey, Field("F_RECEIVEID"), fen,
                                   aMode == 2 ? QStringLiteral("3") : QStringLiteral("1"), QStringLiteral("2"), QString(),
                                   AggregatorSubject, LoginUserName, QString(), QString(), QString(), QString(),
                                   FRequest.ReflectID, error, info)) {
      Tell(QStringLiteral(u"申请预支付失败:") + error);
      SetState(QStringLiteral(u"申请预支付失败"));
      return;
    }
    QByteArray image;
    if (!DownloadQRCodeImage(info.qr_code_image_url, image)) {
      Tell(QStringLiteral(u"下载二维码失败!"));
      SetState(QStringLiteral(u"下载二维码失败"));
      return;
    }
    QDir().mkpath(QRCodeFolder());
    const QString file = QRCodeFolder() + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmsszzz")) +
                         QStringLiteral(".png");
    QFile out(file);
    if (out.open(QIODevice::WriteOnly)) out.write(image);
    out.close();
    SetField("F_UpdateState", QStringLiteral("0"));
    SetField("F_SHOUQIANBAID", info.sn);
    if (QFile::exists(file)) {
      FQRCode.load(file);
      if (ShopParameter.IsClientCashWeChatCode && OnShowQRCode) OnShowQRCode(QImage(), file);
    }
  }
  FPolling = true;
  SetState(QStringLiteral(u"请用手机刷码"));
}

void TRechargePayment::ScanPayCode(int aMode, const QString& aCode) {
  if (FPaid || SettleWaitingOrder()) return;
  FPolling = false;
  NewRow(QStringLiteral(u"扫描枪"));
  const QString fen = PayFenText(Amount(FRequest.SupplementMoney).toString());
  if (FIsUseWexoPay) {
    const bool weixin = aMode == 4;
    const TScanPayOrderInfo info = FWexoPay->ScanPay(
        Field("F_RECEIVEID"), fen, aCode.trimmed(),
        QStringLiteral(u"店名[") + ShopName() + QStringLiteral(u"]充值单 ") + QStringLiteral(u" - 岚舟会员管理系统"),
        LoginUserName, QStringLiteral(u"店号[") + CurrentShopID + u']', weixin ? TPayWay::pwWeiXin : TPayWay::pwAliPay,
        ShopParameter.WexoPayExtendedStoreId, ShopParameter.WexoPayExtendedAliStoreId);
    if (!info.isSuccess && !info.isNeedCheckOrder) {
      Journal()->Cancel();
      Tell(QStringLiteral(u"支付失败:") + info.ErrorDescribe);
      return;
    }
    SetField("F_PAYCOMPANY", weixin ? Wechat : Alipay);
    SetField("F_SHOUQIANBAID", info.wexoOrderSn);
    Journal()->FieldByName(QStringLiteral("F_PAYTIME"))->SetAsDateTime(TDateTime::Now());
    SetField("F_BUYER", LoginUserName);
    if (info.isNeedCheckOrder) {
      Journal()->Post();
      FPolling = true;
      SetState(QStringLiteral(u"等待客人确认支付..."));
      return;
    }
    Complete();
    return;
  }
  QString error;
  TPaySuccessInfo info;
  if (!TShouQianBaApi::Pay(ShouQianBaTerminalSn, ShouQianBaTerminalKey, Field("F_RECEIVEID"), fen, QString(),
                           aCode.trimmed(), AggregatorSubject, LoginUserName, QString(), QString(), QString(),
                           ShouQianBaDeviceID, QString(), FRequest.ReflectID, error, info)) {
    Journal()->Cancel();
    Tell(error);
    return;
  }
  SetField("F_PAYCOMPANY", info.payway == u"1" ? Alipay : Wechat);
  SetField("F_SHOUQIANBAID", info.sn);
  Journal()->FieldByName(QStringLiteral("F_PAYTIME"))->SetAsDateTime(TDateTime::Now());
  SetField("F_BUYER", info.payer_uid);
  SetField("F_BUYORDERID", info.trade_no);
  Complete();
}

void TRechargePayment::PollTick() {
  if (FPaid || !FPolling) {
    FPolling = false;
    return;
  }
  TClientDataSet* p = Journal();
  if (!p->Active() || p->IsEmpty()) return;
  if (p->State() == dsInsert || p->State() == dsEdit) p->Post();
  if (Field("F_SHOUQIANBAID").isEmpty()) return;
  if (FIsUseWexoPay) {
    const QString error = FWexoPay->FetchOrderState(p, LoginUserName);
    if (!error.isEmpty()) {
      SetState(error);
    } else if (Field("F_STATE") == PaidState) {
      Complete();
    } else if (Field("F_STATE") == CancelledState) {
      FPolling = false;
      SetState(QStringLiteral(u"支付取消...请重新发起支付..."));
    }
    return;
  }
  QString error;
  TPaySuccessInfo info;
  if (!TShouQianBaApi::query(ShouQianBaTerminalSn, ShouQianBaTerminalKey, QString(), Field("F_SHOUQIANBAID"), error,
                             info)) {
    if (!error.contains(QStringLiteral("UNEXPECTED_PROVIDER_ERROR"))) Tell(error);
    return;
  }
  if (info.IsCancel) {
    SetState(QStringLiteral(u"二维码过期"));
  } else if (info.IsPaid) {
    EditJournal();
    Journal()->FieldByName(QStringLiteral("F_PAYTIME"))->SetAsDateTime(TDateTime::Now());
    SetField("F_BUYER", info.payer_uid);
    SetField("F_BUYORDERID", info.trade_no);
    Complete();
  }
}

void TRechargePayment::Save() { SaveMicroPayJournal(Journal(), FState); }

void TRechargePayment::Complete() {
  EditJournal();
  SetField("F_STATE", PaidState);
  Journal()->FieldByName(QStringLiteral("F_UpdateState"))->SetAsInteger(0);
  Journal()->Post();
  FState = QStringLiteral(u"支付成功");
  Save();
  if (FRequest.MicroPayID) *FRequest.MicroPayID = Field("F_ID");
  FPaid = true;
  FPolling = false;
  CashText = BankText = QStringLiteral("0");
  if (OnChanged) OnChanged();
}
