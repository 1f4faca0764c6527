// TCashAssistBehavior: the messages after a checkout: the member's SMS,
// the WeChat messages about stored-value and counted-use payments, and the
// shoe-bar receipt and spoken checkout through the companion service.
#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_calc_steps.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/checkout_messages.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "online/wechat_push.h"
#include "platform/client_data_set.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

// ---- Records and outlets ----

TCheckoutMessageOutlets DefaultCheckoutMessageOutlets() {
  TCheckoutMessageOutlets o;
  o.SavePushLog = [](const QString& text) {
    QStringList errors;
    SaveWeChatPushLog(text, errors);
  };
  o.PushMessage = [](const QString& text) { TWexoWeChatPush::GetInstance().PushMessage(text); };
  o.SendWeiXin = [save = o.SavePushLog](const QString&, const QString&, const QString& text) { save(text); };
  o.PrintShoesCheckout = &TCashPrintBehavior::PrintShoesCheckout;
  return o;
}

QString CheckoutMsgText(const TCheckOutMsgNew& m) { return TWexoWeChatPush::GetInstance().GetCheckoutMsg(m); }

QString CheckoutCiKaMsgText(const TCheckoutCiKa& m) { return TWexoWeChatPush::GetInstance().GetCheckoutCiKaMsg(m); }

// ---- SMS ----

namespace {

const QString StoredValue = QStringLiteral(u"储值卡");

// A number or amount as the messages write it ("50", "12.5").
QString Amount(TClientDataSet* ds, const QString& field) { return Money(ds, field).toString(); }

QString DateText(TClientDataSet* ds, const QString& field) {
  const TField* f = ds->FindField(field);
  if (!f || f->IsNull()) return QString();
  if (f->DataType() == ftDate || f->DataType() == ftDateTime)
    return f->AsDateTime().toString();
  return f->AsString();
}

// The counted uses of this bill's lines of the member, each with what is
// left of its item.
QString CountedUseDetails(TCashAssistBehavior& self, const QString& member) {
  TClientDataSet* consume = self.Consume();
  TClientDataSet* items = self.Bill().cdsMemberByTime;
  QString details;
  if (!consume->Active()) return details;
  TControlsOff off(consume);
  SetFilterOn(consume, F("F_TIMEMEMBERID =") + Quoted(member));
  for (const TBookmark& row : Rows(consume)) {
    consume->GotoBookmark(row);
    QString left = QStringLiteral("0");
    if (items->Active()) {
      TClientDataSet view;
      view.CloneCursor(items, true);
      if (LocateText(&view, F("F_GOODSID"), Str(consume, F("F_GOODSID")))) left = Amount(&view, F("F_AMOUNT"));
    }
    details += u'[' + Str(consume, F("F_GoodsName")) + u']' + Amount(consume, F("F_AMOUNT")) + QStringLiteral(u"次剩余") +
               left + QStringLiteral(u"次");
  }
  ClearFilter(consume);
  return details;
}

// The stored-value part of the payment, then the other kinds.
QString CardPaymentText(TCashAssistBehavior& self) {
  TClientDataSet* pay = self.Bill().cdsCheckoutPayment;
  QString text;
  if (!pay->Active()) return QStringLiteral(u"元");
  TClientDataSet view;
  view.CloneCursor(pay, true);
  if (LocateText(&view, F("F_TYPE"), StoredValue)) text = Amount(&view, F("F_GATHERING"));
  text += QStringLiteral(u"元");
  if (view.RecordCount() > 1)
    for (view.First(); !view.Eof(); view.Next()) {
      const QString kind = Str(&view, F("F_TYPE"));
      if (kind == StoredValue) continue;
      text += u',' + kind + u':' + Amount(&view, F("F_GATHERING")) + QStringLiteral(u"元");
    }
  return text;
}

void ReplaceAll(QString& text, const QString& key, const QString& value) {
  text.replace(key, value, Qt::CaseInsensitive);
}

// The shop of this workstation in cdsShop; false when it is not there.
bool LocateShop(TClientDataSet& view) {
  if (!CdsDSSM->cdsShop()->Active()) return false;
  view.CloneCursor(CdsDSSM->cdsShop(), true);
  return LocateText(&view, F("F_ID"), CurrentShopID);
}

}  // namespace

QString TCashAssistBehavior::CheckOutMessageText(const QString& aType) {
  TClientDataSet* client = Bill().cdsClient;
  TClientDataSet* checkout = CheckOut();
  if (!HasRow(client) || Int(client, F("F_ISSMSAWOKE")) != 1 || Str(client, F("F_MOVETEL")).isEmpty()) return {};
  TAppInfo info;
  const QString salutation = Str(client, F("F_SEX")) == QStringLiteral(u"男") ? info.CallMan() : info.CallWoman();
  const QString time = Now().FormatDateTime(info.FormatDateTimeByMsg());
  QString card = Str(client, F("F_ID"));
  const int shown = info.FormatClientCardByMsg();
  if (shown >= 0 && card.size() > shown) card = QStringLiteral(u"尾号") + card.right(shown);
  const QString gathering = Amount(checkout, F("F_GATHERINGSUM"));
  QString text, details;
  if (aType == QStringLiteral(u"挂账")) {
    if (!info.IsCreditAutoSend()) return {};
    text = info.CreditMsg();
    ReplaceAll(text, QStringLiteral(u"[卡号]"), card);
    ReplaceAll(text, QStringLiteral(u"[姓名]"), Str(client, F("F_NAME")));
    ReplaceAll(text, QStringLiteral(u"[时间]"), time);
    ReplaceAll(text, QStringLiteral(u"[金额]"), gathering);
    ReplaceAll(text, QStringLiteral(u"[总金额]"), Amount(client, F("F_CREDITMONEY")));
  } else {
    if (info.TimeCardIsCanCostMoneySend()) details = CountedUseDetails(*this, Str(client, F("F_ID")));
    const bool paidByCard = aType == StoredValue && info.IsCanCostMoneySend() &&
                            Money(checkout, F("F_GATHERINGSUM")) > Currency();
    if (paidByCard && !details.isEmpty())
      text = info.TimeCardAndCheckOutMsg();
    else if (paidByCard)
      text = info.ChekcOutMsg();
    else if (aType != StoredValue && info.IsRebateCardSend() && details.isEmpty())
      text = info.RebateCardCheckOutMsg();
    else if (!details.isEmpty())
      text = info.TimeCardCheckOutMsg();
    else
      return {};
  }
  const QString endDate = DateText(client, F("F_ENDDATE"));
  ReplaceAll(text, QStringLiteral(u"[卡号]"), card);
  ReplaceAll(text, QStringLiteral(u"[姓名]"), Str(client, F("F_NAME")));
  ReplaceAll(text, QStringLiteral(u"[时间]"), time);
  ReplaceAll(text, QStringLiteral(u"[金额]"), gathering);
  ReplaceAll(text, QStringLiteral(u"[本次积分]"), Amount(checkout, F("F_INTEGRAL")));
  ReplaceAll(text, QStringLiteral(u"[余额]"), Amount(client, F("F_CANCOSTMONEY")));
  ReplaceAll(text, QStringLiteral(u"[总积分]"), Amount(client, F("F_INTEGRAL")));
  ReplaceAll(text, QStringLiteral(u"[消费明细]"), details);
  ReplaceAll(text, QStringLiteral(u"[称呼]"), salutation);
  ReplaceAll(text, QStringLiteral(u"[卡消费]"), CardPaymentText(*this));
  ReplaceAll(text, QStringLiteral(u"[结束日期]"), endDate.isEmpty() ? QStringLiteral("3000-12-30") : endDate);
  return text;
}

void TCashAssistBehavior::SendMsgByCheckOutType(const QString& aType) {
  CHECKOUT_TRACE("TCashAssistBehavior.SendMsgByCheckOutType");
  const QString text = CheckOutMessageText(aType);
  if (text.isEmpty()) return;
  SendSMSByFile(Str(Bill().cdsClient, F("F_MOVETEL")), text, 1);
}

// ---- WeChat ----

namespace {

// The stored-value part of the payment, "0" when there is none.
QString StoredValuePaid(TCashAssistBehavior& self) {
  TClientDataSet* pay = self.Bill().cdsCheckoutPayment;
  if (!pay->Active()) return QStringLiteral("0");
  TClientDataSet view;
  view.CloneCursor(pay, true);
  return LocateText(&view, F("F_TYPE"), StoredValue) ? Amount(&view, F("F_GATHERING")) : QStringLiteral("0");
}

TCheckOutMsgNew StoredValueMessage(TCashAssistBehavior& self, bool withEvaluation) {
  TClientDataSet* client = self.Bill().cdsClient;
  TClientDataSet* checkout = self.CheckOut();
  TCheckOutMsgNew m;
  m.UserOpenId = Str(client, F("F_OPENID"));
  m.CheckoutDate = DateText(checkout, F("F_DATETIME"));
  m.CosnumeSum = Amount(checkout, F("F_CONSUME"));
  m.CostMoney = StoredValuePaid(self);
  m.CanCostMoney = Amount(client, F("F_CANCOSTMONEY"));
  m.CheckoutId = Str(checkout, F("F_ID"));
  m.CardId = Str(client, F("F_ID"));
  m.Title = QStringLiteral(u"您的卡号为") + m.CardId + QStringLiteral(u"的储值卡刚刚进行了消费\\n") +
            QStringLiteral(u"结账单号:") + m.CheckoutId;
  TClientDataSet shop;
  const bool found = LocateShop(shop);
  const QString name = found ? Str(&shop, F("F_NAME")) : QString();
  const QString phone = found ? Str(&shop, F("F_PHONE")) : QString();
  m.Remark = name + QStringLiteral(u"感谢您的光临！") +
             (withEvaluation ? QStringLiteral(u"\\n\\n欢迎对我们的服务进行评价！") : QString()) +
             QStringLiteral(u"\\n\\n------[") + name + QStringLiteral(u"]------") + QStringLiteral(u"\\n------[电话:") +
             phone + QStringLiteral(u"]------") + QStringLiteral(u"\\n------[技术支持:岚舟软件]------");
  return m;
}

const TCheckoutMessageOutlets* Outlets() { return FindService<TCheckoutMessageOutlets>(); }

void Deliver(const QString& text) {
  const TCheckoutMessageOutlets* outlets = Outlets();
  if (!outlets) return;
  const auto& outlet = ShopParameter.IsPushWeChatByTable ? outlets->SavePushLog : outlets->PushMessage;
  if (outlet) outlet(text);
}

}  // namespace

void TCashAssistBehavior::PushCheckoutMsgToWeChat() {
  CHECKOUT_TRACE("TCashAssistBehavior.PushCheckoutMsgToWeChat");
  TClientDataSet* client = Bill().cdsClient;
  if (!HasRow(client)) return;
  if (!IsValidOpenID(Str(client, F("F_OPENID")))) {
    TWexoLogger::Info(QStringLiteral(u"[PushCheckoutMsgToWeChat]卡号:") + Str(client, F("F_ID")) +
                      QStringLiteral(u" OPENID为空"));
    return;
  }
  Deliver(CheckoutMsgText(StoredValueMessage(*this, true)));
}

void TCashAssistBehavior::PushCheckoutCiKaToWeChat() {
  CHECKOUT_TRACE("TCashAssistBehavior.PushCheckoutCiKaToWeChat");
  TClientDataSet* items = Bill().cdsMemberByTime;
  TClientDataSet* client = Bill().cdsClient;
  if (!HasRow(items) || !HasRow(client)) return;
  const QString openID = Str(client, F("F_OPENID"));
  if (!IsValidOpenID(openID)) {
    TWexoLogger::Info(QStringLiteral("[PushCheckoutCiKaToWeChat]CLIENT:%1 OPENID EMPTY").arg(Str(client, F("F_ID"))));
    return;
  }
  TField* amount = items->FieldByName(F("F_AMOUNT"));
  const Variant old = amount->OldValue();
  const Currency now = Money(items, F("F_AMOUNT"));
  const Currency before = old.isEmptyOrNull() ? now : old.toCurrency();
  TCheckoutCiKa m;
  m.UserOpenId = openID;
  m.ClientID = Str(client, F("F_ID"));
  m.CheckoutId = Str(CheckOut(), F("F_ID"));
  m.ShopID = CurrentShopID;
  m.ShiJian = Now().toDateTimeString();
  m.GoodsName = Str(items, F("F_GoodsName"));
  m.CiShu = QString::number((before - now).trunc());
  m.ShengYuCiShu = now.toString();
  m.YouXiaoQi = DateText(client, F("F_ENDDATE"));
  Deliver(CheckoutCiKaMsgText(m));
}

void TCashAssistBehavior::SendCheckoutMsgToWeiXin() {
  CHECKOUT_TRACE("TCashAssistBehavior.SendCheckoutMsgToWeiXin");
  TClientDataSet* client = Bill().cdsClient;
  if (!HasRow(client) || Str(client, F("F_OPENID")).isEmpty()) return;
  const TCheckoutMsg m = StoredValueMessage(*this, false);
  if (const TCheckoutMessageOutlets* outlets = Outlets(); outlets && outlets->SendWeiXin)
    outlets->SendWeiXin(QString(), m.UserOpenId, CheckoutMsgText(m));
}

// ---- Companion service ----

void TCashAssistBehavior::SendCheckOutDataToWexoSevice() {
  CHECKOUT_TRACE("TCashAssistBehavior.SendCheckOutDataToWexoSevice");
  TClientDataSet* receive = Receive();
  QString rooms, tags;
  if (receive->Active())
    for (const TBookmark& row : Rows(receive)) {
      receive->GotoBookmark(row);
      const QString room = Str(receive, F("F_ROOMSHOWID")), tag = Str(receive, F("F_HANDBRANDSHOWID"));
      rooms += u',' + (room.isEmpty() ? QStringLiteral(u"无房间号") : room);
      tags += u',' + (tag.isEmpty() ? QStringLiteral(u"无手牌号") : tag);
    }
  rooms.remove(0, 1);
  tags.remove(0, 1);
  const QString checkoutID = Str(CheckOut(), F("F_ID"));
  if (const TCheckoutMessageOutlets* outlets = Outlets(); outlets && outlets->PrintShoesCheckout)
    outlets->PrintShoesCheckout(checkoutID, rooms, tags);
  TWexoService::SendMsgToPrint(QStringLiteral(u"鞋吧结账单"), QString(), TWexoService::EncCheckOut(checkoutID, rooms, tags),
                               QString(), QString());
  if (!SpeakOption.CheckOutTTS.isEmpty() && !SpeakOption.CheckOutTTSNoRoom.isEmpty() &&
      !SpeakOption.CheckOutTTSNoHandBrand.isEmpty())
    TWexoService::SendCheckout(tags, rooms);
}
