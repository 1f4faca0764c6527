/*
 * Loads the shop's online reservations and turns a pending one into a cashier bill, or voids it.
 * Mode and Code choose what LoadOnlineDestine fetches; ProcessCurrent then works on the current
 * row of cdsPending: it creates the bill with prepayment and goods, marks the reservation
 * processed, uses the coupon and loads the list again. Each of the first two steps must succeed
 * before the next one starts.
 */
#include "reception/online_destine_book.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/field.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "reception/cashier_host.h"
#include "reception/reception_day.h"
#include "reception/receive_prepay.h"

namespace {

// Merging the change log makes the fetched rows count as unchanged, so a load leaves no pending
// edits behind.
void OnlineLoad(TClientDataSet& ds, const Variant& packet) {
  ds.Close();
  ds.SetData(packet);
  ds.MergeChangeLog();
}

// A missing column, a closed dataset or an empty one all give an empty text, so callers can build
// questions and compare numbers without checking first.
QString OnlineText(TClientDataSet& ds, const char* field) {
  TField* f = ds.FindField(QString::fromLatin1(field));
  return f && ds.Active() && !ds.IsEmpty() ? f->AsString() : QString();
}

}  // namespace

TOnlineDestineBook::TOnlineDestineBook() = default;

void TOnlineDestineBook::SetDefaultDateRange(TDateTime aNow) {
  const TReceptionDayRange day =
      TReceptionDay(SystemParameter.BusinessStartTime, SystemParameter.BusinessEndTime).Day(aNow);
  DoneStart = day.StartText();
  DoneEnd = day.EndText();
}

void TOnlineDestineBook::LoadOnlineDestine() {
  TDestineRuleClient client;
  const QString code = Code.trimmed();
  // Any Mode other than this text loads the processed reservations. The last argument is the state
  // asked for: 0 pending, 1 processed.
  if (Mode == QStringLiteral("正常")) {
    OnlineLoad(cdsPendingGoods, client.GetHttpDestineGoods(CurrentShopID, 0));
    OnlineLoad(cdsPending, client.GetHttpDestineInfoByShop(CurrentShopID, code, 0));
    return;
  }
  OnlineLoad(cdsDoneGoods, client.GetHttpDestineGoods(CurrentShopID, 1));
  // A code takes precedence over the period: DoneStart and DoneEnd count only while the code is
  // empty.
  if (!code.isEmpty())
    OnlineLoad(cdsDone, client.GetHttpDestineInfoByShop(CurrentShopID, code, 1));
  else
    QueryDone();
}

void TOnlineDestineBook::QueryDone() {
  OnlineLoad(cdsDone, TDestineRuleClient().GetHttpDestineInfoByDate(CurrentShopID, DoneStart, DoneEnd, 1));
}

bool TOnlineDestineBook::ProcessCurrent(bool aFromMenu) {
  if (!cdsPending.Active() || cdsPending.IsEmpty()) return false;
  const QString question = (aFromMenu ? QStringLiteral(u"顾客【") : QStringLiteral(u"客人【")) +
                           OnlineText(cdsPending, "clientName") + QStringLiteral(u"】\n") +
                           OnlineText(cdsPending, "datetime") + QStringLiteral(u"的预约记录确定要处理吗？");
  if (!AppAsk(question, true)) return false;
  const QString trade = OnlineText(cdsPending, "tradeNo"), code = OnlineText(cdsPending, "code");
  if (!CreateReceiveFromOnline()) return false;
  if (!UpdateOnlineState(trade, 1)) return false;
  // The coupon's result does not change the return value, because the bill is made and marked by
  // now; VerifyOnlineCoupon tells a failure itself.
  VerifyOnlineCoupon(code);
  // With the code emptied, the reload fetches the pending list without the search that found this
  // row.
  Code.clear();
  LoadOnlineDestine();
  return true;
}

bool TOnlineDestineBook::VoidCurrent() {
  if (!cdsPending.Active() || cdsPending.IsEmpty()) return false;
  if (!AppAsk(QStringLiteral(u"确定要作废,顾客【") + OnlineText(cdsPending, "clientName") + QStringLiteral(u"】\n") +
                  OnlineText(cdsPending, "datetime") + QStringLiteral(u"的预约记录吗？"),
              true))
    return false;
  // State -1 marks a voided reservation, as 1 marks a processed one. The list is loaded again only
  // when the server accepted the change.
  if (!UpdateOnlineState(OnlineText(cdsPending, "tradeNo"), -1)) return false;
  LoadOnlineDestine();
  return true;
}

bool TOnlineDestineBook::CreateReceiveFromOnline() {
  // Only state 0 may become a bill, so a row already processed or voided is turned away before the
  // cashier is touched.
  if (cdsPending.FieldByName(QStringLiteral("state"))->AsInteger() != 0) return false;
  TCashierHost& cashier = RequireService<TCashierHost>();
  QString bill;
  if (!cashier.AppendAndSaveReceive(QString(), QString(), QString(), bill, QString())) {
    cashier.CloseCashier();
    return false;
  }
  const QString trade = OnlineText(cdsPending, "tradeNo");
  QString message;
  // A prepayment that did not save is told, so the cashier can enter it.
  if (!TReceivePrepay(cashier.Session()).SaveOnlinePrepay(bill, trade, OnlineText(cdsPending, "paymentType"),
                                        cdsPending.FieldByName(QStringLiteral("payMoney"))->AsCurrency(),
                                        cdsPending.FieldByName(QStringLiteral("reduceMoney"))->AsCurrency(), message))
    AppInfo(QStringLiteral(u"在线预付保存失败:") + message);
  // cdsPendingGoods is loaded for the whole shop, so each row is matched by trade number. The loop
  // does not rely on a filter set from outside, and the lines go into the bill appended above
  // before SaveBill stores them.
  for (cdsPendingGoods.First(); !cdsPendingGoods.Eof(); cdsPendingGoods.Next())
    if (OnlineText(cdsPendingGoods, "tradeNo") == trade)
      cashier.AppendConsume(OnlineText(cdsPendingGoods, "goodsId"), true, QString(), QString(), true, false, false,
                            QString());
  if (!cashier.SaveBill()) {
    cashier.CloseCashier();
    return false;
  }
  cashier.ShowSavedBill();
  return true;
}

bool TOnlineDestineBook::UpdateOnlineState(const QString& aTradeNo, int aState) {
  QString message;
  if (TDestineRuleClient().UpdateDestineState(aTradeNo, aState, message)) return true;
  AppInfo(QStringLiteral(u"预约状态更新失败:") + message);
  return false;
}

bool TOnlineDestineBook::VerifyOnlineCoupon(const QString& aCode) {
  // The shop's own e-coupon, used at the shop's pay gateway.
  const TTicketInfo info = TWexoPayRule(QString(), QString(), ShopParameter.WexoPayBaseURI)
                               .VerityECoupon(TVerityECouponType::WexoTicket, ShopParameter.OnlineDestineTenantCode,
                                              aCode, LoginUserName);
  // The text can say that the shop's side succeeded because ProcessCurrent calls this only after
  // the bill is made and the state updated.
  if (!info.isSuccess) AppInfo(QStringLiteral(u"线下预约核销成功,核销线上预约失败：\n") + info.ErrorDescribe);
  return info.isSuccess;
}
