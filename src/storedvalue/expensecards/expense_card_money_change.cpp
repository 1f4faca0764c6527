/*
 * Moves money from one consumption card to another. LoadOutCard and LoadInCard fill one dataset
 * per card, MoneyExit checks the amount against the out-card's balance, and Save repeats the main
 * checks before it sends anything. Save changes copies in cdsExpenseCard, so cdsOutCard and
 * cdsInCard keep the rows as they were read. Reset has to run before the first transfer, because
 * it creates the fields of the transfer record and appends its row.
 */
#include "storedvalue/expensecards/expense_card_money_change.h"

#include <exception>

#include "cards/card_dataset_fields.h"
#include "serverlink/lost_answer.h"
#include "storedvalue/expensecards/expense_card_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "proxies/members/expense_card_money_change_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "storedvalue/expensecards/expense_card_texts.h"

using namespace cardfields;
using expensecards::S;

namespace {

// Passed to GetByID where the set is wanted for its columns; Save then appends its own copies of
// the two cards.
const QString NoRow = QStringLiteral("-1");

// Rebuilds the transfer record as an in-memory set. Closing and clearing the definitions first
// lets Reset call this again for each transfer without adding the fields twice.
void TransferRecordFields(TClientDataSet& ds) {
  ds.Close();
  ds.FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_OutCardID", "F_InCardID", "F_UserID"}) ds.FieldDefs().Add(QString::fromLatin1(f), ftString, 20);
  for (const char* f : {"F_Money", "F_OutCanCostMoney", "F_InCanCostMoney"})
    ds.FieldDefs().Add(QString::fromLatin1(f), ftCurrency);
  ds.FieldDefs().Add(QStringLiteral("F_DateTime"), ftDateTime);
  ds.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("F_REMARK"), ftString, 250);
  ds.CreateDataSet();
}

// A text that is no number counts as no amount (-1).
Currency Amount(const QString& aText) {
  // A blank text returns this default zero, so a caller that must tell blank from 0 looks at the
  // text itself, as MoneyExit does.
  Currency money;
  if (aText.trimmed().isEmpty()) return money;
  return Currency::tryParse(aText.trimmed(), &money) ? money : Currency(-1);
}

}  // namespace

TExpenseCardMoneyChangeEditor::TExpenseCardMoneyChangeEditor()
    : cdsOutCard(std::make_unique<TClientDataSet>(QStringLiteral("cdsOutCard"))),
      cdsInCard(std::make_unique<TClientDataSet>(QStringLiteral("cdsInCard"))),
      cdsExpenseCard(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCard"))),
      cdsExpenseCardMoneyChange(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCardMoneyChange"))) {}

TExpenseCardMoneyChangeEditor::~TExpenseCardMoneyChangeEditor() = default;

void TExpenseCardMoneyChangeEditor::Reset() {
  cdsOutCard->Close();
  cdsInCard->Close();
  cdsExpenseCard->SetData(TExpenseCardRuleClient().GetByID(NoRow));
  TransferRecordFields(*cdsExpenseCardMoneyChange);
  cdsExpenseCardMoneyChange->Append();
  edtOutCardID.clear();
  edtInCardID.clear();
  edtMoney = QStringLiteral("0");
  edtRemark.clear();
  Focus = TFocus::OutCard;
}

// Returns false in every case, so a check can report and leave in one statement. For OutCard or
// InCard it also empties the box and closes that card's set, so Save finds no row of a refused
// card; with None or Money the boxes and sets stay.
bool TExpenseCardMoneyChangeEditor::Refuse(const QString& aText, TFocus aFocus) {
  AppInfo(aText);
  if (aFocus == TFocus::OutCard) {
    edtOutCardID.clear();
    cdsOutCard->Close();
  } else if (aFocus == TFocus::InCard) {
    edtInCardID.clear();
    cdsInCard->Close();
  }
  Focus = aFocus;
  return false;
}

bool TExpenseCardMoneyChangeEditor::LoadOutCard() {
  const QString text = edtOutCardID.trimmed();
  if (text.isEmpty()) return false;
  // The row is loaded before the checks, and Refuse closes it again when one of them fails.
  cdsOutCard->SetData(TExpenseCardRuleClient().GetByCardID(text));
  if (!Row(cdsOutCard.get())) return Refuse(S(u"消费卡[") + text + S(u"]不存在"), TFocus::OutCard);
  if (Text(cdsOutCard.get(), "F_STATE") == S(u"禁用"))
    return Refuse(S(u"消费卡[") + text + S(u"]处于禁用状态,请先对消费卡进行激活"), TFocus::OutCard);
  Focus = TFocus::InCard;
  return true;
}

bool TExpenseCardMoneyChangeEditor::LoadInCard() {
  const QString text = edtInCardID.trimmed();
  if (text.isEmpty()) return false;
  cdsInCard->SetData(TExpenseCardRuleClient().GetByCardID(text));
  if (!Row(cdsInCard.get())) return Refuse(S(u"消费卡[") + text + S(u"]不存在"), TFocus::InCard);
  if (Text(cdsInCard.get(), "F_TYPE") == S(u"会员")) return Refuse(S(u"不允许给会员卡转钱!"), TFocus::InCard);
  if (Text(cdsInCard.get(), "F_STATE") == S(u"禁用")) return Refuse(S(u"不允许给禁用的消费卡转钱!"), TFocus::InCard);
  // The numbers come from the loaded rows, not from the typed text. Both comparisons below are
  // skipped while the out-card number is empty; Save tests the two numbers for equality again.
  const QString out = Text(cdsOutCard.get(), "F_CARDID");
  const QString in = Text(cdsInCard.get(), "F_CARDID");
  if (!out.isEmpty() && in == out) return Refuse(S(u"不允许给转出卡[") + in + S(u"]转钱!"), TFocus::InCard);
  if (!out.isEmpty() && GetMasterIDBySlaveID(in) == out)
    return Refuse(S(u"不允许给从卡[") + in + S(u"]转钱!"), TFocus::InCard);
  Focus = TFocus::Money;
  return true;
}

// Text that is no number arrives as -1 and is reset to 0 like a negative amount. An amount above
// the balance stays in the box for correction. With a balance of 100, 100 passes and 101 is
// refused; 0 passes here and is refused by Save.
bool TExpenseCardMoneyChangeEditor::MoneyExit() {
  const Currency money = Amount(edtMoney);
  if (edtMoney.trimmed().isEmpty() || money < Currency()) {
    edtMoney = QStringLiteral("0");
    Focus = TFocus::Money;
    return false;
  }
  if (money > Money(cdsOutCard.get(), "F_CANCOSTMONEY")) {
    AppInfo(S(u"转入金额不能大于转出卡的可用金额"));
    Focus = TFocus::Money;
    return false;
  }
  return true;
}

bool TExpenseCardMoneyChangeEditor::Save() {
  pnlAWokeShown = false;
  // TFocus::None shows the message only and keeps whatever cards are loaded.
  if (edtOutCardID.trimmed().isEmpty()) return Refuse(S(u"转出卡号不能为空!"), TFocus::None);
  if (edtInCardID.trimmed().isEmpty()) return Refuse(S(u"转入卡号不能为空!"), TFocus::None);
  if (!Row(cdsOutCard.get()) || !Row(cdsInCard.get())) return false;
  const Currency money = Amount(edtMoney);
  if (edtMoney.trimmed() == QStringLiteral("0") || money <= Currency()) return Refuse(S(u"转入金额必须大于0"), TFocus::None);
  const QString out = Text(cdsOutCard.get(), "F_CARDID"), in = Text(cdsInCard.get(), "F_CARDID");
  if (out == in) return Refuse(S(u"不允许给转出卡[") + in + S(u"]转钱!"), TFocus::InCard);
  // Both balances are taken once, before any change, and serve the record, the new card values and
  // the log text alike.
  const Currency outBalance = Money(cdsOutCard.get(), "F_CANCOSTMONEY");
  const Currency inBalance = Money(cdsInCard.get(), "F_CANCOSTMONEY");
  if (money > outBalance) {
    AppInfo(S(u"转入金额不能大于转出卡的可用金额"));
    Focus = TFocus::Money;
    return false;
  }
  TClientDataSet* record = cdsExpenseCardMoneyChange.get();
  // The id is drawn before sending, because after a lost answer it is the key by which the stored
  // transfer is looked for.
  const QString id = GetNewStringIDByShop(172);
  Edit(record);
  Put(record, "F_ID", Variant(id));
  Put(record, "F_UserID", Variant(LoginUserName));
  Put(record, "F_SHOPID", Variant(CurrentShopID));
  Put(record, "F_OutCardID", Variant(out));
  PutMoney(record, "F_OutCanCostMoney", outBalance);
  Put(record, "F_InCardID", Variant(in));
  PutMoney(record, "F_InCanCostMoney", inBalance);
  // Kept in a variable because the lookup after a lost answer must ask for the same day that the
  // record carries.
  const TDateTime at = TDateTime::Now();
  Put(record, "F_DateTime", Variant(at));
  PutMoney(record, "F_Money", money);
  Put(record, "F_REMARK", edtRemark.isEmpty() ? Variant::Null() : Variant(edtRemark));
  record->Post();
  // Copies of the two cards as read, then changed: the delta carries the
  // balances read as its original values.
  TClientDataSet* cards = cdsExpenseCard.get();
  // A fresh set for each attempt, so the delta holds no changes from an earlier one.
  cards->SetData(TExpenseCardRuleClient().GetByID(NoRow));
  AppendUnchanged(*cards, *cdsOutCard);
  AppendUnchanged(*cards, *cdsInCard);
  if (cards->Locate(QStringLiteral("F_CARDID"), Variant(out))) {
    Edit(cards);
    // With balances of 100 and 20 and an amount of 30, the out-card goes to 70 and its F_MONEYOUT
    // grows by 30; the in-card below goes to 50 and its F_MONEYIn grows by 30.
    PutMoney(cards, "F_CANCOSTMONEY", outBalance - money);
    PutMoney(cards, "F_MONEYOUT", Money(cdsOutCard.get(), "F_MoneyOut") + money);
    cards->Post();
  }
  if (cards->Locate(QStringLiteral("F_CARDID"), Variant(in))) {
    Edit(cards);
    PutMoney(cards, "F_CANCOSTMONEY", inBalance + money);
    PutMoney(cards, "F_MONEYIn", Money(cdsInCard.get(), "F_MoneyIn") + money);
    cards->Post();
  }
  const QString log = expensecards::TransferLogText(out, outBalance, in, inBalance, edtMoney.trimmed());
  int errors = 0;
  QString message;
  // After a lost answer the transfers of the record's day say whether it is
  // stored.
  try {
    LostAnswer::Save([&] { TExpenseCardMoneyChangeRuleClient().Save(record->Delta(), cards->Delta(), errors, message); },
                     [&] {
                       const QDate day = at.toQDate();
                       return LostAnswer::Stored(
                           [&] {
                             return TExpenseCardMoneyChangeRuleClient().GetBetweenDate(
                                 day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate), CurrentShopID);
                           },
                           "F_ID", id);
                     });
  } catch (const std::exception& e) {
    // An exception becomes error -1, so it takes the same path as an error reported by the server.
    message = QString::fromUtf8(e.what());
    errors = -1;
  }
  if (errors != 0) {
    AppError(S(u"有错误产生，请检查！") + message);
    // The two cards as the server has them now.
    cdsOutCard->SetData(TExpenseCardRuleClient().GetByCardID(out));
    cdsInCard->SetData(TExpenseCardRuleClient().GetByCardID(in));
    // Drops the changed copies; the next Save starts again from the reloaded balances.
    cards->SetData(TExpenseCardRuleClient().GetByID(NoRow));
    return false;
  }
  QStringList problems;
  // Logged only once the save has succeeded. cdsOutCard still holds the row read before the
  // transfer, which supplies the unique code.
  SaveExpenseCardLog(out, Text(cdsOutCard.get(), "F_UniqueCode"), log, problems);
  LastLog = log;
  LastRecordID = id;
  pnlAWokeShown = true;
  return true;
}
