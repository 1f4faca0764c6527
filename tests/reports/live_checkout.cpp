/*
 * Turns a TBill into data set rows and stores them through the server's rule clients in two saves.
 * CheckOut first saves receptions, lines and workers, then loads the receptions again and sends
 * their checkout id with the bill, its payments and any change to the member's balance.
 * TwoReceptions builds a bill ready for it, and Undo takes a stored one back by its id. A refused
 * save ends the helper through a gtest ASSERT, which returns from that helper alone: the calling
 * test runs on unless it checks for a fatal failure.
 */
#include "tests/reports/live_checkout.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "cards/money_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/save_all_packet.h"

namespace live_checkout {

namespace {

// Appends one row, sets the fields by name and posts it, so no row is left half entered when a
// packet or delta is built from the data set. Fields that are not named keep what Append gave
// them.
void Put(TClientDataSet& aData, std::initializer_list<std::pair<const char*, Variant>> aValues) {
  aData.Append();
  for (const auto& [field, value] : aValues) aData.FieldByName(QString::fromLatin1(field))->SetAsVariant(value);
  aData.Post();
}

}  // namespace

void CheckOut(const TBill& aBill) {
  TClientDataSet receive, consume, workers, checkout, payments;
  // Asking for the id -1 serves to get the tables' columns without a bill's rows; the rows to save
  // are then appended by Put.
  receive.SetData(TReceiveRuleClient().GetByID(QStringLiteral("-1")));
  consume.SetData(TConsumeRuleClient().GetByReceiveID(QStringLiteral("-1")));
  // This call takes the id with its quotes already around it, unlike the two above.
  workers.SetData(TConsumeRuleClient().GetConsumeWorkerInRecieveID(QStringLiteral("'-1'")));
  // One time serves receptions, lines and checkout, so the whole bill falls into the same report
  // period.
  const Variant at(aBill.At);
  for (const TReception& r : aBill.Receptions)
    Put(receive, {{"F_ID", Variant(r.Id)}, {"F_SHOPID", Variant(aBill.Shop)}, {"F_DATETIME", at},
                  {"F_ROOMID", Variant(r.Room)}, {"F_HANDBRANDID", Variant(r.Tag)}, {"F_CLIENTID", Variant(aBill.Member)}});
  Currency sum;
  for (const TLine& l : aBill.Lines) {
    // No discount is modelled: the amount due and the amount received of a line are both price
    // times amount, so two at 20 give 40 in each.
    const Currency lineSum = l.Price * l.Amount;
    Put(consume, {{"F_ID", Variant(l.Id)},
                  {"F_RECEIVEID", Variant(l.Reception)},
                  {"F_GOODSID", Variant(l.Goods)},
                  {"F_AMOUNT", Variant(Currency(l.Amount))},
                  {"F_PRICE", Variant(l.Price)},
                  {"F_COST", Variant(l.Cost)},
                  {"F_RECEIVABLESUM", Variant(lineSum)},
                  {"F_GATHERINGSUM", Variant(lineSum)},
                  {"F_ENTERDATETIME", at}});
    sum += lineSum;
  }
  for (const TWorker& w : aBill.Workers)
    Put(workers, {{"F_ID", Variant(w.Id)}, {"F_CONSUMEID", Variant(w.Line)}, {"F_RECEIVEID", Variant(w.Reception)},
                  {"F_WORKERID", Variant(w.Worker)}, {"F_HEADSHIPID", Variant(w.Headship)}});
  int errors = 0;
  QString message;
  // The receptions must be on the server before the checkout, since they are fetched from it again
  // below.
  TConsumeRuleClient().Save(BuildSaveAllPacket({{QStringLiteral("T_CONSUME"), &consume}, {QStringLiteral("T_CONSUMEWORKER"), &workers},
                                                {QStringLiteral("T_RECEIVE"), &receive}}),
                            errors, message, true);
  ASSERT_EQ(errors, 0) << message.toStdString();
  // The receptions as the cashier loads them for the checkout.
  QStringList ids;
  for (const TReception& r : aBill.Receptions) ids << r.Id;
  // Replaces the rows appended above, which are saved by now, so that the later delta carries the
  // change of the checkout id and not the same receptions as new ones.
  receive.SetData(TReceiveRuleClient().GetByIDs(ids.join(u',')));
  for (receive.First(); !receive.Eof(); receive.Next()) {
    receive.Edit();
    receive.FieldByName(QStringLiteral("F_CHECKOUTID"))->SetAsString(aBill.Id);
    receive.Post();
  }
  checkout.SetData(TCheckOutRuleClient().GetByID(QStringLiteral("-1")));
  payments.SetData(TCheckOutRuleClient().GetLocalCheckOutPaymentByCheckID(QStringLiteral("-1")));
  // What is left after the vouchers is due; only a cash bill keeps it as received.
  const Currency due = sum - aBill.Ticket;
  // For lines of 170 and vouchers of 20, F_CONSUME is 170 and F_GATHERINGSUM 150; F_GATHERING is
  // 150 for 现金 and zero for another type. The reception ids, joined by commas for the load, are
  // stored here with spaces.
  Put(checkout, {{"F_ID", Variant(aBill.Id)}, {"F_SHOPID", Variant(aBill.Shop)}, {"F_CHECKOUTDATETIME", at},
                 {"F_DATETIME", at}, {"F_USERID", Variant(aBill.User)}, {"F_CONSUME", Variant(sum)},
                 {"F_TICKET", Variant(aBill.Ticket)}, {"F_GATHERINGSUM", Variant(due)},
                 {"F_GATHERING", Variant(aBill.Type == u"现金" ? due : Currency())}, {"F_TYPE", Variant(aBill.Type)},
                 {"F_CLIENTID", Variant(aBill.Member)}, {"F_ROOMID", Variant(aBill.Rooms)},
                 {"F_RECEIVEID", Variant(ids.join(u' '))}, {"F_HANDBRANDID", Variant(QString())}});
  // Numbers the payments within the bill: a bill D1 gets D1-1, D1-2 and so on. The amounts are
  // stored as given, so the caller makes them add up to what is due.
  int n = 0;
  for (const auto& [type, money] : aBill.Payments)
    Put(payments, {{"F_ID", Variant(aBill.Id + u'-' + QString::number(++n))}, {"F_CHECKOUTID", Variant(aBill.Id)},
                   {"F_TYPE", Variant(type)}, {"F_GATHERING", Variant(money)}});
  // Stored value paid: the member's row and its balance log go with the bill.
  Currency stored, gift;
  // Summed over the payments, as a bill may list a type more than once. Stored and gift money are
  // kept apart because they come off different balances of the member.
  for (const auto& [type, money] : aBill.Payments) {
    if (type == u"储值卡") stored += money;
    if (type == u"储值卡赠送") gift += money;
  }
  TClientDataSet member;
  TMoneyLog log;
  // Without a member, or without stored or gift money, the member data set stays closed, and the
  // last packet gets Null for T_CLIENT.
  if (!aBill.Member.isEmpty() && (!stored.isZero() || !gift.isZero())) {
    member.SetData(TClientRuleClient().GetByID(aBill.Member));
    // Read before the edit because the log below needs the balance from before and after. With 500
    // stored and 80 gift, paying 170 and 30 leaves 330 and 50, and the log shows 500 and 330.
    const Currency old = member.FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency();
    member.Edit();
    member.FieldByName(QStringLiteral("F_CANCOSTMONEY"))->SetAsCurrency(old - stored);
    member.FieldByName(QStringLiteral("F_PRESENTMONEY"))
        ->SetAsCurrency(member.FieldByName(QStringLiteral("F_PRESENTMONEY"))->AsCurrency() - gift);
    member.Post();
    // Gift money alone changes the member's row but writes no log, since the log's amounts are
    // those of the stored balance.
    if (!stored.isZero()) {
      log.StartAppend();
      log.SetAutoID(aBill.Id + QStringLiteral("-L"));
      log.SetDateTime();
      log.SetAction(QStringLiteral(u"刷卡消费"));
      log.SetMemberID(aBill.Member);
      log.SetUserID(aBill.User);
      log.SetShopID(aBill.Shop);
      log.SetOldMoney(old);
      log.SetCurMoney(old - stored);
      log.SetKeyID(aBill.Id);
      log.StopAppend();
    }
  }
  // The parts go in one call, so the bill, its receptions' link and the member's balance are
  // handed over together. Tables with nothing to change are passed as Null.
  TCheckOutRuleClient().SaveByAllDelta(
      BuildSaveAllPacketOfDeltas({{QStringLiteral("T_CHECKOUT"), checkout.Delta()},
                                  {QStringLiteral("T_RECEIVE"), receive.Delta()},
                                  {QStringLiteral("T_CHECKOUTPAYMENT"), payments.Delta()},
                                  {QStringLiteral("T_CLIENT"), member.Active() ? member.Delta() : Variant::Null()},
                                  {QStringLiteral("T_MONEYLOG"), stored.isZero() ? Variant::Null() : log.Delta()}}),
      errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
}

// Ids are built from the bill's own, D1 giving D1R1, D1L1 and D1W1, so several such bills can be
// stored side by side as long as aId differs.
TBill TwoReceptions(const QString& aId, const QString& aAt, const QString& aType) {
  TBill b(aId, aType, QString(), TDateTime::StrToDateTime(aAt));
  const QString r1 = b.Id + QStringLiteral("R1"), r2 = b.Id + QStringLiteral("R2");
  b.Receptions = {{r1, QString(), QString()}, {r2, QString(), QString()}};
  b.Lines = {{b.Id + QStringLiteral("L1"), r1, QStringLiteral("S1"), 1, Currency(100)},
             {b.Id + QStringLiteral("L2"), r1, QStringLiteral("G1"), 2, Currency(20)},
             {b.Id + QStringLiteral("L3"), r2, QStringLiteral("S3"), 1, Currency(30)}};
  // The first line has two workers, the second none and the third one, so worker rows and lines do
  // not pair off one to one.
  b.Workers = {{b.Id + QStringLiteral("W1"), b.Id + QStringLiteral("L1"), r1, QStringLiteral("A01"),
                QStringLiteral("H1")},
               {b.Id + QStringLiteral("W2"), b.Id + QStringLiteral("L1"), r1, QStringLiteral("A02"),
                QStringLiteral("H1")},
               {b.Id + QStringLiteral("W3"), b.Id + QStringLiteral("L3"), r2, QStringLiteral("B01"),
                QStringLiteral("H1")}};
  // Equals the lines: 100 + 2 × 20 + 30 = 170, with no vouchers set.
  b.Payments = {{aType, Currency(170)}};
  // Only a stored value bill names a member. DSM must exist before the bill goes to CheckOut,
  // which reads and lowers its balance.
  if (b.Type == QStringLiteral(u"储值卡")) b.Member = QStringLiteral("DSM");
  return b;
}

// Edit and deletion take the same server call; aIsChange is handed on to tell them apart.
void Undo(const QString& aBill, bool aIsChange) {
  int errors = 0;
  QString message;
  TCheckOutRuleClient().DeleteByID(aIsChange, aBill, QStringLiteral(u"收银员"), QStringLiteral("001"), errors,
                                   message);
  ASSERT_EQ(errors, 0) << message.toStdString();
}

}  // namespace live_checkout
