/*
 * Books recharges and refunds of consumption cards, prepares the refund receipt and lists past
 * bookings. In the editor, SetType chooses the mode, LoadCard checks a card and sets FCardReady,
 * and Save sends the record, the card row and the payment rows in one call, then writes the log
 * and begins the next record. The record needs the row that BeginRecord appends before Save can
 * fill it. The list turns the payment rows of each booking into one row with a column per pay
 * type, and remembers its last query so that it can reload after a change.
 */
#include "storedvalue/expensecards/expense_supplement.h"

#include <exception>

#include "cards/card_dataset_fields.h"
#include "storedvalue/expensecards/expense_card_manage.h"
#include "storedvalue/expensecards/expense_card_rows.h"
#include "cards/master_slave.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/expense_supplement_rule_client.h"
#include "proxies/members/master_slave_relation_rule_client.h"
#include "serverlink/lost_answer.h"

using namespace cardfields;
using namespace expensecards;

namespace {


// Builds the booking record's set in memory. Since BeginRecord calls it again, closing and
// clearing come first; this also discards the row and changes of the previous booking.
void SupplementRecordFields(TClientDataSet& ds) {
  ds.Close();
  ds.FieldDefs().Clear();
  ds.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 20);
  ds.FieldDefs().Add(QStringLiteral("F_ExpenseCardID"), ftString, 20);
  ds.FieldDefs().Add(QStringLiteral("F_Money"), ftCurrency);
  ds.FieldDefs().Add(QStringLiteral("F_PayType"), ftString, 200);
  ds.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  ds.FieldDefs().Add(QStringLiteral("F_USERID"), ftString, 20);
  ds.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("F_TYPE"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("F_REMARK"), ftString, 250);
  ds.CreateDataSet();
}

// The payment rows of one booking; F_ExpenseSupplementID carries the F_ID of its record.
void SupplementPaymentFields(TClientDataSet& ds) {
  ds.Close();
  ds.FieldDefs().Clear();
  ds.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 20);
  ds.FieldDefs().Add(QStringLiteral("F_ExpenseSupplementID"), ftString, 20);
  ds.FieldDefs().Add(QStringLiteral("F_TYPE"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("F_MONEY"), ftCurrency);
  ds.CreateDataSet();
}

}  // namespace

TExpenseSupplementEditor::TExpenseSupplementEditor()
    : cdsExpenseCard(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCard"))),
      cdsExpenseSupplement(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseSupplement"))),
      cdsExpenseSupplementPayment(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseSupplementPayment"))),
      cdsConsume(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsume"))),
      cdsConsumeWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsumeWorker"))) {
  SupplementRecordFields(*cdsExpenseSupplement);
  SupplementPaymentFields(*cdsExpenseSupplementPayment);
  // The computed fields have to exist before the first lines are loaded, so they are added here
  // and not in LoadCard.
  AddConsumeLookups(cdsConsume.get());
}

TExpenseSupplementEditor::~TExpenseSupplementEditor() = default;

Currency TExpenseSupplementEditor::Balance() const { return Money(cdsExpenseCard.get(), "F_CANCOSTMONEY"); }

// Leaves edtName and edtMoveTel alone; LoadCard overwrites them once a card has passed its first
// checks.
void TExpenseSupplementEditor::ResetInputs() {
  Amounts = TPayAmounts{};
  if (IsRefund()) Amounts.Cash = Balance();
  lblTotal = lblRemain = QStringLiteral("0");
  payType.clear();
  edtCardID.clear();
  Focus = TFocus::Card;
}

// Any text other than "Refund" selects a recharge. The card is dropped because LoadCard applies
// different checks in each mode, so a card accepted for one must be loaded again for the other.
void TExpenseSupplementEditor::SetType(const QString& aType) {
  FType = aType == QStringLiteral("Refund") ? aType : QStringLiteral("Supplement");
  cdsExpenseCard->Close();
  FCardReady = false;
  cdsConsume->Close();
  cdsConsumeWorker->Close();
  ResetInputs();
}

// Rebuilds both sets instead of only appending, so payment rows of a finished or failed attempt
// are not sent with the next booking.
void TExpenseSupplementEditor::BeginRecord() {
  SupplementRecordFields(*cdsExpenseSupplement);
  SupplementPaymentFields(*cdsExpenseSupplementPayment);
  cdsExpenseSupplement->Append();
  Put(cdsExpenseSupplement.get(), "F_USERID", Variant(LoginUserName));
  Put(cdsExpenseSupplement.get(), "F_SHOPID", Variant(CurrentShopID));
}

// Returns false so that a failed check can leave in one statement. With aEmptyCard the loaded row
// goes too; in either case FCardReady is false and Save sends nothing.
bool TExpenseSupplementEditor::CardFail(const QString& aText, bool aEmptyCard) {
  AppInfo(aText);
  edtCardID.clear();
  Focus = TFocus::Card;
  if (aEmptyCard) cdsExpenseCard->Close();
  FCardReady = false;
  return false;
}

// Asks the server each time, so LoadCard and Save each see the binding as it is at that moment.
// Empty when no tag is bound.
QString TExpenseSupplementEditor::BoundHandTag() const {
  TClientDataSet tags;
  tags.SetData(THandBrandRuleClient().GetBandByBindExpenseCardID(Text(cdsExpenseCard.get(), "F_CARDID")));
  return Row(&tags) ? Text(&tags, "F_SHOWID") : QString();
}

bool TExpenseSupplementEditor::LoadCard(bool aByNumber) {
  // Cleared first, so every early return below leaves the card unusable for Save.
  FCardReady = false;
  // By number the box already holds the card number; otherwise its text is an internal id and is
  // replaced by the card number it belongs to.
  edtCardID = aByNumber ? edtCardID.trimmed() : GetExpenseCardIDByInternalID(edtCardID.trimmed());
  if (edtCardID.isEmpty()) return CardFail(S(u"消费卡不存在!"));
  cdsExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(edtCardID));
  if (!Row(cdsExpenseCard.get())) return CardFail(S(u"消费卡不存在!"));
  if (Text(cdsExpenseCard.get(), "F_TYPE") == S(u"会员")) return CardFail(S(u"会员卡不允许在此充值或退款!"));
  edtName = Text(cdsExpenseCard.get(), "F_NAME");
  edtMoveTel = Text(cdsExpenseCard.get(), "F_MOVETEL");
  const QString card = Text(cdsExpenseCard.get(), "F_CARDID");
  if (IsRefund()) {
    if (Text(cdsExpenseCard.get(), "F_STATE") == S(u"禁用")) return CardFail(S(u"禁用的消费卡不允许退卡操作!"), true);
    if (const QString tag = BoundHandTag(); !tag.isEmpty()) {
      // The card stays loaded and its number stays in the box, so the operator can unbind the tag
      // and try again.
      AppInfo(S(u"未解绑[") + tag + S(u"]手牌,不允许退款,请先解绑手牌!"));
      return false;
    }
    cdsConsume->SetData(TConsumeRuleClient().GetInExpenseCardID(card));
    cdsConsumeWorker->SetData(TConsumeRuleClient().GetConsumeWorkerByExpenseCardID(card));
    // A refund goes no further unless this succeeds; the card then stays shown but not ready.
    if (!masterslave::ConvertOpenOrders(card)) {
      Focus = TFocus::Card;
      return false;
    }
    Amounts = TPayAmounts{};
    // A refund must pay out the whole balance, so all of it is proposed as cash and the operator
    // divides it from there.
    Amounts.Cash = Balance();
    lblRemain = MoneyText(Balance());
    Focus = TFocus::Cash;
    FCardReady = true;
    return true;
  }
  TClientDataSet group;
  group.SetData(TExpenseCardRuleClient().GetByUniqueCode(Text(cdsExpenseCard.get(), "F_UniqueCode")));
  const QString master = GetMasterIDBySlaveID(card);
  // A card counts as a slave only if its unique code is shared by more than one card and its
  // master is a different card.
  if (group.Active() && group.RecordCount() > 1 && !master.isEmpty() && master != card) {
    if (!AppAsk(S(u"消费卡[") + edtCardID + S(u"] 是从卡,充值将会把金额充入主卡,确认要给主卡充值么？"), true)) {
      edtCardID.clear();
      Focus = TFocus::Card;
      return false;
    }
    // After consent the master takes the slave's place in the box, the dataset and the name
    // fields, so Save then works on the master's row.
    edtCardID = master;
    cdsExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(master));
    edtName = Text(cdsExpenseCard.get(), "F_NAME");
    edtMoveTel = Text(cdsExpenseCard.get(), "F_MOVETEL");
  }
  Focus = TFocus::Name;
  // Tested again because the row may have been replaced by the master's.
  FCardReady = Row(cdsExpenseCard.get());
  return FCardReady;
}

void TExpenseSupplementEditor::RefundCashChanged() {
  // The qualification is needed: inside the class the plain name means this method, not the free
  // function.
  Amounts = expensecards::RefundCashChanged(Amounts, Balance());
}

// The texts are refreshed before the check, so the operator sees the difference when it fails.
// With a balance of 100, cash 60 and bank card 30, lblRemain shows 10 and the refund is refused. A
// recharge has no such check and returns true.
bool TExpenseSupplementEditor::BuildPayTypeText() {
  payType = expensecards::BuildPayTypeText(Amounts);
  lblTotal = MoneyText(Amounts.Total());
  if (!IsRefund()) return true;
  lblRemain = MoneyText(Balance() - Amounts.Total());
  if (Amounts.Total() != Balance()) {
    AppInfo(S(u"退款合计金额必须等于可用余额!"));
    return false;
  }
  return true;
}

// Checks the input, fills the record and the card row in memory, sends them with the payments, and
// clears the inputs only after success. On failure the amounts stay for another try.
bool TExpenseSupplementEditor::Save() {
  pnlAWokeShown = false;
  if (!Row(cdsExpenseCard.get()) || edtCardID.trimmed().isEmpty()) {
    AppInfo(S(u"消费卡号不能为空!"));
    edtCardID.clear();
    Focus = TFocus::Card;
    return false;
  }
  if (Text(cdsExpenseCard.get(), "F_TYPE") == S(u"会员")) {
    AppInfo(S(u"会员卡不允许在此充值或退款!"));
    return false;
  }
  if (IsRefund()) {
    // Checked again, since a tag can have been bound after the card was loaded.
    if (const QString tag = BoundHandTag(); !tag.isEmpty()) {
      AppInfo(S(u"未解绑[") + tag + S(u"]手牌,不允许退款,请先解绑手牌!"));
      return false;
    }
    if (!BuildPayTypeText()) return false;
  } else {
    BuildPayTypeText();
  }
  // Nothing to send: the record stays open for the operator to go on.
  const std::vector<TPaymentRow> payments = PaymentRows(Amounts);
  // A refund may go on without payments: a card with balance 0 has nothing to pay out but still
  // has to be disabled and cleared.
  if (!FCardReady || (!IsRefund() && payments.empty())) return false;

  TClientDataSet* record = cdsExpenseSupplement.get();
  TClientDataSet* card = cdsExpenseCard.get();
  const QString cardID = Text(card, "F_CARDID");
  const QString master = GetMasterIDBySlaveID(cardID);
  // The lookup can answer the card itself, which does not count as having a master.
  const bool hasMaster = !master.isEmpty() && master != cardID;
  // Drawn before sending, because the payment rows refer to it and the lookup after a lost answer
  // searches for it.
  const QString id = GetNewStringIDByShop(167);
  const Currency total = Amounts.Total();
  QString logTail;
  bool asMaster = true;
  Edit(record);
  Put(record, "F_ID", Variant(id));
  Put(record, "F_USERID", Variant(LoginUserName));
  Put(record, "F_SHOPID", Variant(CurrentShopID));
  Put(record, "F_DATETIME", Variant(TDateTime::Now()));
  Put(record, "F_PayType", Variant(payType));
  PutMoney(record, "F_Money", total);
  Edit(card);
  if (!IsRefund()) {
    Put(record, "F_TYPE", Variant(S(u"充值")));
    Put(record, "F_ExpenseCardID", Variant(hasMaster ? master : cardID));
    if (hasMaster) {
      logTail = S(u"消费卡[") + cardID + S(u"]自动充入主卡[") + master + u']';
      // The notice is appended to any remark already in the record, and the same text ends the log
      // entry.
      Put(record, "F_REMARK", Variant(Text(record, "F_REMARK") + logTail));
      Put(card, "F_UniqueCode", Variant(GetExpenseCardUniqueCode(master)));
    } else if (Text(card, "F_STATE") == S(u"禁用") || Text(card, "F_UniqueCode").isEmpty()) {
      // A refund clears the unique code and disables the card, so the next recharge gives it a new
      // code. A usable card that has a code keeps it.
      Put(card, "F_UniqueCode", Variant(GetNewStringIDByShop(169)));
    }
    Put(card, "F_STATE", Variant(S(u"可用")));
    Put(card, "F_NAME", edtName.isEmpty() ? Variant::Null() : Variant(edtName));
    Put(card, "F_MOVETEL", edtMoveTel.isEmpty() ? Variant::Null() : Variant(edtMoveTel));
    // Both the lifetime recharge total and the spendable balance grow by the amount: a recharge of
    // 50 on a balance of 20 gives 70.
    PutMoney(card, "F_SUPPLEMENTTOTALMONEY", Money(card, "F_SUPPLEMENTTOTALMONEY") + total);
    PutMoney(card, "F_CANCOSTMONEY", Money(card, "F_CANCOSTMONEY") + total);
  } else {
    Put(record, "F_TYPE", Variant(S(u"退款")));
    Put(record, "F_ExpenseCardID", Variant(cardID));
    TClientDataSet group, relations;
    // The group must be read before the card's F_UniqueCode is set to null further down.
    group.SetData(TExpenseCardRuleClient().GetByUniqueCode(Text(card, "F_UniqueCode")));
    // Only a card with another card as master, in a group of more than one, is treated as a slave.
    // A card without relations falls on the master side, where UnbindText returns an empty text
    // for lack of rows.
    asMaster = !(group.Active() && group.RecordCount() > 1 && hasMaster);
    relations.SetData(asMaster ? TMasterSlaveRelationRuleClient().GetByMasterCardID(cardID)
                               : TMasterSlaveRelationRuleClient().GetBySlaveCardID(cardID));
    logTail = UnbindText(!asMaster, &relations);
    // Remembered here because the loop below sets the field to zero.
    FSupplementTotalMoney = Money(card, "F_SUPPLEMENTTOTALMONEY");
    // A refunded card is emptied of its holder, its group code and its sums, and is left disabled
    // until a recharge makes it usable again.
    for (const char* f : {"F_UniqueCode", "F_NAME", "F_MOVETEL", "F_REMARK"}) Put(card, f, Variant::Null());
    Put(card, "F_STATE", Variant(S(u"禁用")));
    for (const char* f : {"F_SUPPLEMENTTOTALMONEY", "F_CANCOSTMONEY", "F_CURRENTUSEDMONEY", "F_MoneyOut", "F_MoneyIn"})
      PutMoney(card, f, Currency());
  }
  // Both rows are posted before the change counts and deltas are read for sending.
  record->Post();
  card->Post();
  TClientDataSet* pay = cdsExpenseSupplementPayment.get();
  for (const TPaymentRow& row : payments) {
    pay->Append();
    Put(pay, "F_ID", Variant(GetNewStringIDByShop(168)));
    Put(pay, "F_ExpenseSupplementID", Variant(id));
    Put(pay, "F_TYPE", Variant(row.Type));
    PutMoney(pay, "F_MONEY", row.Money);
    pay->Post();
  }
  int errors = 0;
  QString message;
  // After a lost answer the server says whether the record is stored, and a
  // stored one goes on to its log and the next.
  try {
    LostAnswer::Save(
        [&] {
          // A set without changes goes as null, as the payments do when a refund pays out nothing.
          // The master flag can be true only for a refund.
          TExpenseSupplementRuleClient().Save(DeltaOrNull(*record), DeltaOrNull(*card), DeltaOrNull(*pay),
                                              IsRefund() ? cardID : QString(), IsRefund() && asMaster, errors, message);
        },
        [&] { return LostAnswer::Stored([&] { return TExpenseSupplementRuleClient().GetByID(id); }, "F_ID", id); });
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
    errors = -1;
  }
  if (errors != 0) {
    AppError(S(u"有错误产生，请检查！") + message);
    // The card as the server has it now: the operator sees whether it was booked.
    cdsExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(cardID));
    // Discards the failed record and its payment rows; without this a second try would add its
    // payments to the old ones.
    BeginRecord();
    // A refund card that now comes back disabled is not ready again, which keeps the same refund
    // from being sent twice.
    FCardReady = Row(cdsExpenseCard.get()) && (!IsRefund() || Text(cdsExpenseCard.get(), "F_STATE") != S(u"禁用"));
    return false;
  }
  // Read from the record, because a recharge may be booked on the master instead of the loaded
  // card. It has to happen before BeginRecord empties the record.
  const QString logCard = Text(record, "F_ExpenseCardID");
  LastLog = S(u"消费卡[") + logCard + u']' + Text(record, "F_TYPE") + MoneyText(total) + logTail;
  LastRecordID = id;
  QStringList problems;
  SaveExpenseCardLog(logCard, GetExpenseCardUniqueCode(logCard), LastLog, problems);
  pnlAWokeShown = true;
  // The card is closed before the inputs are reset, and the new record begins last, once the log
  // has been built from the old one.
  cdsExpenseCard->Close();
  FCardReady = false;
  ResetInputs();
  BeginRecord();
  return true;
}

// Sorts the lines by receipt and the workers by line and title, and changes the worker rows in
// place for that. Title and name lists that are null, closed or lack the needed column are skipped
// along with their part of the work.
void PrepareRefundReceipt(TClientDataSet* aLines, TClientDataSet* aWorkers, TClientDataSet* aTitles,
                          TClientDataSet* aWorkerNames) {
  if (aLines->Active() && aLines->FindField(QStringLiteral("F_RECEIVEID"))) {
    aLines->AddIndex(QStringLiteral("ixRefundReceive"), QStringLiteral("F_RECEIVEID"));
    aLines->SetIndexName(QStringLiteral("ixRefundReceive"));
  }
  if (!aWorkers->Active() || !aWorkers->FindField(QStringLiteral("F_HEADSHIPID"))) return;
  // The lookups run on a cloned cursor with its own position, so the caller's lists stay on their
  // current row.
  const auto copyOf = [](TClientDataSet* aList, TClientDataSet& aCopy) {
    if (!aList || !aList->Active()) return false;
    aCopy.CloneCursor(aList, true);
    return true;
  };
  TClientDataSet titles, names;
  const bool haveTitles = copyOf(aTitles, titles) && titles.FindField(QStringLiteral("F_ORDERINDEX"));
  const bool haveNames = copyOf(aWorkerNames, names) && names.FindField(QStringLiteral("F_ARCHIVESID"));
  for (aWorkers->First(); !aWorkers->Eof(); aWorkers->Next()) {
    Variant order, archive;
    if (haveTitles)
      order = titles.Lookup(QStringLiteral("F_ID"), Variant(Text(aWorkers, "F_HEADSHIPID")), QStringLiteral("F_ORDERINDEX"));
    const QString worker = Text(aWorkers, "F_WORKERID");
    // Translated only when the value is not already an archive number; a worker found under
    // F_ARCHIVESID is left as he is.
    if (haveNames && names.Lookup(QStringLiteral("F_ARCHIVESID"), Variant(worker), QStringLiteral("F_ID")).isEmptyOrNull())
      archive = names.Lookup(QStringLiteral("F_ID"), Variant(worker), QStringLiteral("F_ARCHIVESID"));
    if (order.isEmptyOrNull() && archive.isEmptyOrNull()) continue;
    Edit(aWorkers);
    // The title id gives way to its order index, padded to ten digits because the field sorts as
    // text: 7 and 12 become "0000000007" and "0000000012", whereas unpadded "12" would come before
    // "7".
    if (!order.isEmptyOrNull()) Put(aWorkers, "F_HEADSHIPID", Variant(order.toString().rightJustified(10, u'0')));
    if (!archive.isEmptyOrNull()) Put(aWorkers, "F_WORKERID", archive);
    aWorkers->Post();
  }
  // The receipt shows a worker by the internal id of his archive number.
  if (haveNames)
    aWorkers->FieldByName(QStringLiteral("F_WORKERID"))->OnGetText = [aWorkerNames](TField* aField, QString& oText, bool aShown) {
      if (!aShown) return;
      const Variant id = aWorkerNames->Lookup(QStringLiteral("F_ARCHIVESID"), Variant(aField->AsString()), QStringLiteral("F_ID"));
      oText = id.isEmptyOrNull() ? QString() : id.toString();
    };
  // Set only after the loop: with this index active, changing F_HEADSHIPID would move rows while
  // they are being walked through.
  aWorkers->AddIndex(QStringLiteral("ixRefundWorkers"), QStringLiteral("F_CONSUMEID;F_HEADSHIPID"));
  aWorkers->SetIndexName(QStringLiteral("ixRefundWorkers"));
}

// ---- list -------------------------------------------------------------------

TExpenseSupplementList::TExpenseSupplementList()
    : FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsSupplementList"))) {
  // Creates the set with the two fixed pay types, so Load works even if no others are ever given.
  SetPayTypes({});
}

TExpenseSupplementList::~TExpenseSupplementList() = default;

// Each pay type becomes a column named after it; empty names and repeats are left out because
// field names must be unique. The set is created anew, so the rows are gone until the next Load.
void TExpenseSupplementList::SetPayTypes(const QStringList& aOthers) {
  FPayTypes = QStringList{S(u"现金"), S(u"银行卡")};
  for (const QString& t : aOthers)
    if (!t.isEmpty() && !FPayTypes.contains(t)) FPayTypes << t;
  TClientDataSet& ds = *FRows;
  ds.Close();
  ds.FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_ExpenseCardID"}) ds.FieldDefs().Add(QString::fromLatin1(f), ftString, 20);
  ds.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  ds.FieldDefs().Add(QStringLiteral("F_MONEY"), ftFloat);
  ds.FieldDefs().Add(QStringLiteral("F_PAYTYPE"), ftString, 200);
  for (const char* f : {"F_TYPE", "F_PayMentTYPE", "F_SHOPID", "F_USERID"}) ds.FieldDefs().Add(QString::fromLatin1(f), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("F_REMARK"), ftString, 250);
  for (const QString& t : FPayTypes) ds.FieldDefs().Add(t, ftFloat);
  ds.CreateDataSet();
}

void TExpenseSupplementList::Load(const QString& aStart, const QString& aEnd, const QString& aType,
                                  const QString& aShops) {
  // The query is kept so that ChangePayType can repeat it.
  FStart = aStart;
  FEnd = aEnd;
  FType = aType;
  FShops = aShops;
  TClientDataSet src;
  src.SetData(TExpenseSupplementRuleClient().GetVPaymentByDateAndType(aStart, aEnd, aType, aShops));
  TClientDataSet* out = FRows.get();
  out->EmptyDataSet();
  QString current;
  for (src.First(); src.Active() && !src.Eof(); src.Next()) {
    const QString id = Text(&src, "F_EXPENSESUPPLEMENTID");
    // A new list row starts whenever the id changes, so the payments of one booking must arrive
    // next to each other. Two payments, cash 60 and bank card 40, become one row with F_MONEY 100
    // and both columns filled.
    if (id != current) {
      // Posting waits until the id changes, because later payments still fill columns of the open
      // row.
      if (!current.isEmpty()) out->Post();
      current = id;
      out->Append();
      Put(out, "F_ID", Variant(id));
      Put(out, "F_ExpenseCardID", Variant(Text(&src, "F_EXPENSECARDID")));
      Put(out, "F_DATETIME", src.FieldByName(QStringLiteral("F_DATETIME"))->AsVariant());
      out->FieldByName(QStringLiteral("F_MONEY"))->SetAsFloat(Money(&src, "F_MONEYSUM").toDouble());
      Put(out, "F_SHOPID", Variant(Text(&src, "F_SHOPID")));
      Put(out, "F_USERID", Variant(Text(&src, "F_USERID")));
      Put(out, "F_REMARK", Variant(Text(&src, "F_REMARK")));
      Put(out, "F_TYPE", Variant(Text(&src, "F_TYPE")));
      Put(out, "F_PAYTYPE", Variant(Text(&src, "F_SUPPLEMENTTYPE")));
      Put(out, "F_PayMentTYPE", Variant(Text(&src, "F_PAYMENTTYPE")));
    }
    // A pay type without a column gets no amount of its own, yet it remains part of F_MONEY, which
    // comes from the booking's sum.
    if (TField* column = out->FindField(Text(&src, "F_PAYMENTTYPE")))
      column->SetAsFloat(Money(&src, "F_MONEY").toDouble());
  }
  // The last booking has no following id to post it; with no rows at all nothing was appended.
  if (!current.isEmpty()) out->Post();
  out->First();
}

bool TExpenseSupplementList::ChangePayType(const QString& aNewPayType) {
  TClientDataSet* r = FRows.get();
  if (!Row(r)) return false;
  const QString old = Text(r, "F_PAYTYPE");
  // Each payment part of the text begins with a bracket, so "[现金]:60[银行卡]:40" counts two and is
  // refused.
  if (old.count(u'[') > 1) {
    AppInfo(S(u"不允许修改多种付款方式的记录！"));
    return false;
  }
  if (aNewPayType.isEmpty()) return false;
  const QString id = Text(r, "F_ID"), card = Text(r, "F_ExpenseCardID"), type = Text(r, "F_TYPE");
  QString changed = old;
  // Exchanges only the name inside the text: "[现金]:60" changed to 银行卡 becomes "[银行卡]:60", with the
  // amount kept.
  changed.replace(Text(r, "F_PayMentTYPE"), aNewPayType);
  if (!TExpenseSupplementRuleClient().UpdateSupplementType(id, aNewPayType, changed)) {
    AppInfo(S(u"保存失败："));
    return false;
  }
  QStringList problems;
  // This entry carries the booking's number in the place where the other entries pass the card's
  // unique code.
  SaveExpenseCardLog(card, S(u"编号:") + id,
                     S(u"操作员[") + LoginUserName + S(u"],消费卡[") + card + S(u"] 类型") + type + S(u"] 修改付款方式 ") +
                         old + S(u"->") + changed,
                     problems);
  Load(FStart, FEnd, FType, FShops);
  // Reloading replaces the rows, so the row just changed is found again by the id copied
  // beforehand.
  r->Locate(QStringLiteral("F_ID"), Variant(id));
  return true;
}
