// TCashBehavior: the checkout row and its payment rows, and the payment
// rows of a recharge record.
#include "checkout/cash_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"

using namespace checkout;

namespace {

// A pay row of type Credit gets no payment row in BuildCheckoutPayment, yet its name still goes
// into the type text of the checkout row.
const QString Credit = QStringLiteral(u"挂账");
const QString CardGift = QStringLiteral(u"储值卡赠送");
constexpr int CheckoutPaymentIDKind = 73;
constexpr int SupplementPaymentIDKind = 119;

// Serves both append methods. A null aRemark means that F_REMARK is left alone, and F_ID receives
// only a placeholder text here, not a number.
void AppendCheckOutRow(TCashBehavior& self, const QString& aType, const QString* aRemark) {
  TClientDataSet* checkout = self.CheckOut();
  checkout->Append();
  Set(checkout, F("F_ID"), QStringLiteral(u"新增"));
  Set(checkout, F("F_DATETIME"), Now());
  Set(checkout, F("F_TYPE"), aType);
  SetIfHas(checkout, F("F_USERID"), LoginUserName);
  SetIfHas(checkout, F("F_ISDATAUPLOAD"), 0);
  if (!CurrentShopID.isEmpty()) SetIfHas(checkout, F("F_SHOPID"), CurrentShopID);
  // The cut to 80 covers the change text alone. The suffix pointing to the update log is added
  // afterwards, so it survives a long remark, and the stored text can be longer than 80.
  if (aRemark)
    SetIfHas(checkout, F("F_REMARK"), LeftStrDBCS(*aRemark, 80) + QStringLiteral(u" ...详细信息请到更新日志查看"));
  checkout->Post();
  self.Bill().Calc().CalcCheckOut(true, true);
}

// Empties a payment-row dataset, giving it its fields when it has none.
void EmptyPayments(TClientDataSet* ds, std::initializer_list<std::pair<const char*, TFieldType>> aFields) {
  // Field definitions that already exist win: aFields is then ignored and the dataset loses only
  // its rows. Wide strings are created with size 50, other types with size 0.
  ds->Close();
  if (ds->FieldDefs().Count() == 0 && ds->FieldCount() == 0)
    for (const auto& [name, type] : aFields) ds->FieldDefs().Add(QString::fromLatin1(name), type, type == ftWideString ? 50 : 0);
  ds->CreateDataSet();
}

}  // namespace

void TCashBehavior::AppendCheckOut(const QString& aType) {
  CHECKOUT_TRACE("TCashBehavior.AppendCheckOut");
  AppendCheckOutRow(*this, aType, nullptr);
}

void TCashBehavior::AppendCheckOutWithChange(const QString& aType, const QString& ChangeRemark) {
  CHECKOUT_TRACE("TCashBehavior.AppendCheckOutWithChange");
  AppendCheckOutRow(*this, aType, &ChangeRemark);
}

// Works in three steps: prepayments are merged into oCheckoutPay, oCheckoutPayMent is rebuilt from
// the merged rows, and the type text and totals go into the checkout row. The merge changes the
// caller's oCheckoutPay in place, so a second call on the same rows would add the prepayments
// again. With neither pay rows nor prepayments nothing is touched.
void TCashBehavior::BuildCheckoutPayment(TClientDataSet* oCheckout, TClientDataSet* oCheckoutPay,
                                         TClientDataSet* oCheckoutPayMent) {
  CHECKOUT_TRACE("TCashBehavior.BuildCheckoutPayment");
  TClientDataSet* prepay = Bill().cdsReceivePrepay;
  const bool hasPrepay = HasRow(prepay);
  if (!oCheckout || !oCheckout->Active() || !oCheckoutPay || !oCheckoutPay->Active() ||
      (oCheckoutPay->IsEmpty() && !hasPrepay))
    return;
  if (hasPrepay) {
    // The walk uses a cloned cursor, so the current row of cdsReceivePrepay does not move.
    TClientDataSet rows;
    rows.CloneCursor(prepay, true);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const QString type = Str(&rows, F("F_PAYMENTTYPE"));
      // One row is kept per type: 100 entered and 30 prepaid under the same type become a single
      // row of 130. A type found only among the prepayments gets a row of its own.
      if (LocateText(oCheckoutPay, F("F_TYPE"), type)) {
        oCheckoutPay->Edit();
        SetMoney(oCheckoutPay, F("F_GATHERING"), Money(oCheckoutPay, F("F_GATHERING")) + Money(&rows, F("F_GATHERING")));
      } else {
        oCheckoutPay->Append();
        Set(oCheckoutPay, F("F_TYPE"), type);
        SetMoney(oCheckoutPay, F("F_GATHERING"), Money(&rows, F("F_GATHERING")));
      }
      oCheckoutPay->Post();
    }
  }
  EmptyPayments(oCheckoutPayMent,
                {{"F_ID", ftWideString}, {"F_CHECKOUTID", ftWideString}, {"F_TYPE", ftWideString}, {"F_GATHERING", ftCurrency}});
  const QString checkoutID = Str(oCheckout, F("F_ID"));
  // Provisional ids count upwards from -10000 (-10000, -9999, ...) and keep the rows distinct
  // until AssignAutoIDsByShop runs at the end.
  int nextID = -10000;
  auto appendPayment = [&](const QString& aType, Currency aMoney) {
    oCheckoutPayMent->Append();
    Set(oCheckoutPayMent, F("F_ID"), QString::number(nextID++));
    Set(oCheckoutPayMent, F("F_CHECKOUTID"), checkoutID);
    Set(oCheckoutPayMent, F("F_TYPE"), aType);
    SetMoney(oCheckoutPayMent, F("F_GATHERING"), aMoney);
    oCheckoutPayMent->Post();
  };
  QString typeText;
  Currency stored, gift;
  if (oCheckoutPay->RecordCount() == 1) {
    oCheckoutPay->First();
    const QString type = Str(oCheckoutPay, F("F_TYPE"));
    Currency money = Money(oCheckoutPay, F("F_GATHERING"));
    // A single payment without prepayments covers the whole bill, so its amount is derived from
    // the checkout row and not from the entered figure: consumption 200, rebate 20, ticket 30,
    // earnest 50 and oddment 0 give 100. With prepayments the merged amount of the row stands.
    if (!hasPrepay)
      money = Money(oCheckout, F("F_CONSUME")) - Money(oCheckout, F("F_REBATEMONEY")) - Money(oCheckout, F("F_TICKET")) -
              Money(oCheckout, F("F_EARNEST")) - Money(oCheckout, F("F_ODDMENT"));
    if (type != Credit) appendPayment(type, money);
    typeText = type;
    if (type == StoredValueCard && type != Credit) stored = money;
  } else {
    // With several rows each keeps its own amount, and the types are joined in row order, for
    // example "A|B".
    QStringList types;
    for (const TBookmark& b : Rows(oCheckoutPay)) {
      oCheckoutPay->GotoBookmark(b);
      const QString type = Str(oCheckoutPay, F("F_TYPE"));
      const Currency money = Money(oCheckoutPay, F("F_GATHERING"));
      if (type != Credit) appendPayment(type, money);
      types << type;
      if (type == StoredValueCard) stored = money;
      if (type == CardGift) gift = money;
    }
    typeText = types.join(u'|');
  }
  EnsureEdit(oCheckout);
  Set(oCheckout, F("F_TYPE"), typeText);
  // The earnest is cleared only now because the single-payment amount above still subtracts it.
  // The total below leaves it out: 200 less 20 rebate and 30 ticket gives 150.
  SetMoney(oCheckout, F("F_EARNEST"), Currency());
  const Currency gathering = Money(oCheckout, F("F_CONSUME")) - Money(oCheckout, F("F_REBATEMONEY")) -
                             Money(oCheckout, F("F_ODDMENT")) - Money(oCheckout, F("F_TICKET"));
  SetMoney(oCheckout, F("F_GATHERINGSUM"), gathering);
  Currency collected = gathering;
  // Stored value first, then the gift, each from the amount to collect.
  if (stored > Currency()) collected = gathering - stored;
  if (gift > Currency()) collected = gathering - gift;
  SetMoney(oCheckout, F("F_GATHERING"), collected);
  oCheckout->Post();
  AssignAutoIDsByShop(oCheckoutPayMent, CheckoutPaymentIDKind, 2, CurrentShopID);
}

// Returns false when there is nothing to build from or when the amounts disagree. In the second
// case the payment rows and F_TYPE are already written, but the rows still carry their provisional
// ids.
bool TCashBehavior::BuildSupplementPayment(TClientDataSet* oSupplement, TClientDataSet* oSupplementPay,
                                           TClientDataSet* oSupplementPayMent) {
  CHECKOUT_TRACE("TCashBehavior.BuildSupplementPayment");
  if (!oSupplement || !oSupplement->Active() || !HasRow(oSupplementPay) || !oSupplementPayMent) return false;
  EmptyPayments(oSupplementPayMent, {{"F_ID", ftWideString},
                                     {"F_SupplementAutoID", ftInteger},
                                     {"F_TYPE", ftWideString},
                                     {"F_Money", ftCurrency}});
  int nextID = -10000;
  QString typeText;
  Currency sum;
  auto append = [&](const QString& aType, Currency aMoney) {
    oSupplementPayMent->Append();
    Set(oSupplementPayMent, F("F_ID"), QString::number(nextID++));
    Set(oSupplementPayMent, F("F_SupplementAutoID"), oSupplement->FieldByName(F("F_AutoID"))->AsVariant());
    Set(oSupplementPayMent, F("F_TYPE"), aType);
    SetMoney(oSupplementPayMent, F("F_Money"), aMoney);
    oSupplementPayMent->Post();
  };
  if (oSupplementPay->RecordCount() == 1) {
    oSupplementPay->First();
    typeText = Str(oSupplementPay, F("F_TYPE"));
    // A single row takes the recorded recharge amount, so the comparison at the end can only fail
    // when there are several rows.
    sum = Money(oSupplement, F("F_MONEY"));
    append(typeText, sum);
  } else {
    QStringList parts;
    for (const TBookmark& b : Rows(oSupplementPay)) {
      oSupplementPay->GotoBookmark(b);
      const Currency money = Money(oSupplementPay, F("F_MONEY"));
      append(Str(oSupplementPay, F("F_TYPE")), money);
      // Here the text carries the amounts too, as in "A:300|B:150", while a single row stores the
      // bare type.
      parts << Str(oSupplementPay, F("F_TYPE")) + u':' + money.toString();
      sum += money;
    }
    typeText = parts.join(u'|');
  }
  EnsureEdit(oSupplement);
  Set(oSupplement, F("F_TYPE"), typeText);
  oSupplement->Post();
  const Currency recorded = Money(oSupplement, F("F_Money"));
  // A recharge recorded as 500 with rows of 300 and 150 sums to 450: the user is told both
  // figures, and no ids are drawn for the rows.
  if (recorded != sum) {
    AppMessageBox(QStringLiteral(u"充值金额与实收金额不符，请检查！\r充值金额：") + recorded.toString() +
                      QStringLiteral(u"\r实收金额：") + sum.toString(),
                  AppCaption, MB::ICONINFORMATION);
    return false;
  }
  AssignAutoIDsByShop(oSupplementPayMent, SupplementPaymentIDKind, 1, CurrentShopID);
  return true;
}
