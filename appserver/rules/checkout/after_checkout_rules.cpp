// The server methods a checkout calls when it is done: the checkout's
// one-call save and consumption-card checkouts. Id lists arrive plain or
// quoted; every value is bound.
#include <QSqlQuery>
#include <algorithm>
#include <map>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/checkout/card_checkout.h"
#include "appserver/rules/checkout/checkout_money_check.h"
#include "appserver/rules/checkout/member_balance_move.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/rules/storedvalue/package_ticket_issue.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/frontdesk/destine_rule.h"
#include "srv/frontdesk/room_rule.h"
#include "srv/members/expense_card_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields CheckoutOperatorFields(u"T_CHECKOUT", {u"F_USERID"});

// ---- The checkout's one-call save ----

namespace {

// The checkouts a delta of payment or credit rows touches: each row's
// checkout as the row leaves it and as it was.
void CollectPaidCheckouts(const TDataPacket& aDelta, QStringList& oIDs) {
  const int f = aDelta.FieldIndex(QStringLiteral("F_CHECKOUTID"));
  if (f < 0) return;
  for (const TPacketRow& r : aDelta.Rows)
    for (const std::vector<Variant>* values : {&r.Values, &r.Original}) {
      if (size_t(f) >= values->size()) continue;
      const Variant& v = (*values)[size_t(f)];
      if (v.isUnassigned() || v.isEmptyOrNull()) continue;
      const QString id = v.toString();
      if (!id.isEmpty() && !oIDs.contains(id)) oIDs << id;
    }
}

}  // namespace

// The tables of the checkout packet (the workstation's CheckoutPacketTables),
// for the plain save and cloud mode's local save, which is the same.
const TDeltaTables CheckoutPacketDeltaTables({u"TCheckOutRule.SaveByAllDelta", u"TCheckOutRule.SaveByAllDeltaLocal"},
                                             {u"T_CHECKOUT", u"T_BathAmount", u"T_RECEIVE", u"T_CONSUME",
                                              u"T_CLIENT", u"T_MEMBERBYTIME", u"T_TICKET", u"T_WEIXINPAY",
                                              u"T_CREDIT", u"T_CHECKOUTPAYMENT", u"T_SYN_BUSINESS_M",
                                              u"T_MONEYLOG"});

// Every table of the packet in one transaction (the original values of
// changed rows compared), so a counted use or a ticket is taken once: a
// second save of the same changes finds the rows changed and stores
// nothing. The package goods checked out issue their packages in the same
// transaction. A checkout whose totals, payments or prepayments are out of
// step with its lines and bills as stored refuses the whole. A null packet
// changes nothing.
void srv::TCheckOutRule::SaveByAllDelta(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  if (aAllData.isEmptyOrNull()) return;
  std::vector<TSaveAllRow> rows;
  TSaveSteps steps;
  steps.before = [&] {
    const TDataPacket all = TDataPacket::Parse(aAllData.toBytes());
    rows = SaveAllRows(all);
    CheckoutPacketDeltaTables.CheckSaveAll(all);
  };
  steps.statements = [&] {
    QStringList checkouts, receptions, lines, paidCheckouts;
    for (const TSaveAllRow& row : rows) {
      const TDataPacket delta = row.Parse();
      const bool tickets = row.table.compare(QStringLiteral("T_TICKET"), Qt::CaseInsensitive) == 0;
      if (tickets) {
        Reception::RefuseSpentTickets(Db(), delta);
        Reception::RefuseVoucherWorth(Db(), delta);
      }
      if (row.table.compare(QStringLiteral("T_RECEIVE"), Qt::CaseInsensitive) == 0)
        Reception::RefuseCheckedOutBills(Db(), delta);
      Packets().ApplyDelta(row.table, delta);
      if (tickets) {
        CollectDeltaTexts(delta, "F_CONSUMEID", lines);
        CollectDeltaTexts(delta, "F_RECEIVEID", receptions);
      }
      if (row.table.compare(QStringLiteral("T_CONSUME"), Qt::CaseInsensitive) == 0)
        CollectDeltaTexts(delta, "F_ID", lines);
      if (row.table.compare(QStringLiteral("T_RECEIVE"), Qt::CaseInsensitive) == 0) {
        Reception::MarkPriorCheckouts(Db(), delta);
        CollectDeltaTexts(delta, "F_ID", receptions);
      }
      if (row.table.compare(QStringLiteral("T_CHECKOUT"), Qt::CaseInsensitive) == 0)
        for (const TPacketRow& r : delta.Rows) {
          if (r.State != TPacketRowState::Inserted) continue;
          const QString id = PacketRowText(delta, r, "F_ID");
          checkouts << id;
          // The journals and reports read the checkout's time from
          // F_CHECKOUTDATETIME; the workstation's packet carries F_DATETIME.
          // Set before the receptions join the checkout, so that the day
          // sums take their lines once, on the checkout's day.
          Db().ExecKept(QStringLiteral("UPDATE T_CHECKOUT SET F_CHECKOUTDATETIME = F_DATETIME WHERE F_ID = ? "
                                       "AND F_CHECKOUTDATETIME IS NULL"),
                        {id})
              ->finish();
        }
      if (row.table.compare(QStringLiteral("T_CHECKOUTPAYMENT"), Qt::CaseInsensitive) == 0 ||
          row.table.compare(QStringLiteral("T_CREDIT"), Qt::CaseInsensitive) == 0)
        CollectPaidCheckouts(delta, paidCheckouts);
    }
    IssueSoldPackageTickets(Db(), checkouts);
    // The money of the checkout stands on the lines' voucher parts: each
    // must be what its vouchers come to.
    Reception::RefuseForgedTicketMoney(Db(), receptions, lines);
    // The checkout's totals, payments and prepayments as stored.
    RefuseCheckoutMoneyOutOfStep(Db(), checkouts);
    for (const QString& id : checkouts) paidCheckouts.removeAll(id);
    RefuseCheckoutPaymentsOutOfStep(Db(), paidCheckouts);
  };
  const TApplyResult r = RunSave(Db(), steps);
  oErrorCount = r.errorCount;
  oMessage = r.message;
  if (r.errorCount == 0) BroadcastToChannel(QStringLiteral("1"));
}

// ---- Consumption-card checkouts ----

// Applies nothing of its packet.
const TDeltaTables ExpenseCardRuleApplyCheckoutDeltaTables({u"TExpenseCardRule.ApplyCheckout"}, {});

// The receptions are checked out against the cards their lines were booked
// on: the cards' balances move by the lines' sums (through their master
// cards; a member's card moves the member's stored value, with its
// balance-log row), one checkout row records it and the receptions take its id, in
// one transaction that also reads the balances. Refusals are those of
// CheckAllowConsumptionByCash; a reception checked out meanwhile refuses
// the whole.
void srv::TExpenseCardCheckoutRule::ApplyCheckout(const QString& aReceiveIDs, const Variant& aUserInfo,
                                                  int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  TCardCheckoutBooking booking;
  booking.receiveIDs = UnquotedList(aReceiveIDs);
  booking.checkVouchers = true;
  if (booking.receiveIDs.isEmpty()) {
    oErrorCount = 1;
    oMessage = QStringLiteral(u"没有需要结账的接待单!");
    return;
  }
  UserInfoShopAndUser(aUserInfo, booking.shop, booking.user);
  booking.user = ActingOperator(booking.user);
  SaveCardCheckout(*this, Db(), booking, oErrorCount, oMessage);
}

void SaveCardCheckout(srv::TExpenseCardCheckoutRule& rule, TDatabase& db, TCardCheckoutBooking& booking,
                      int& oErrorCount, QString& oMessage) {
  TSaveSteps steps;
  steps.before = [&] {
    booking.checkoutID = AutoID::KeyText(AutoID::ReserveBlock(db, CardCheckoutIDKind, booking.shop, 1), booking.shop);
    booking.now = ServerNowValue(db);
  };
  steps.statements = [&] { BookCardCheckout(rule, db, booking); };
  const TApplyResult r = RunSave(db, steps);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

void UserInfoShopAndUser(const Variant& aUserInfo, QString& shop, QString& user) {
  if (aUserInfo.isEmptyOrNull()) return;
  const TDataPacket info = TDataPacket::Parse(aUserInfo.toBytes());
  const int fShop = info.FieldIndex(QStringLiteral("F_SHOPID")), fUser = info.FieldIndex(QStringLiteral("F_USERID"));
  if (info.Rows.empty()) return;
  const auto& v = info.Rows.front().Values;
  if (fShop >= 0 && !v[size_t(fShop)].isEmptyOrNull()) shop = v[size_t(fShop)].toString();
  if (fUser >= 0 && !v[size_t(fUser)].isEmptyOrNull()) user = v[size_t(fUser)].toString();
}

namespace {

// The member's stored value less what the member's card spent, with its
// balance-log row naming the checkout; answers the balance left.
Currency ChargeMember(TDatabase& db, const QString& member, Currency amount, const TCardCheckoutBooking& booking) {
  TMemberMoney m;
  if (!ReadMemberMoney(db, member, m)) throw EApplyError(QStringLiteral(u"消费卡[%1]的会员不存在!").arg(member));
  MoveBalance(db, m, -amount, QStringLiteral(u"刷卡消费"), booking.checkoutID, booking.shop, booking.user, booking.now);
  return m.balance;
}

}  // namespace

void BookCardCheckout(srv::TExpenseCardCheckoutRule& rule, TDatabase& db,
                      const TCardCheckoutBooking& booking) {
  TPacketService packets(db);
  const QStringList& ids = booking.receiveIDs;
  if (booking.checkVouchers) Reception::RefuseForgedTicketMoney(db, ids);
  if (booking.workOutVouchers) Reception::WorkOutTicketMoney(db, ids);
  QString card;
  Currency consume, gathering;
  // What the lines leave to pay per card (their sums less the vouchers'
  // part): the line's card, else its reception's.
  std::vector<Variant> params;
  const QString in = InCondition(QStringLiteral("r.F_ID"), ids, params);
  TDataPacket sums = TDataPacket::Parse(packets.QueryPacket(
      QStringLiteral("SELECT COALESCE(NULLIF(c.F_ExpenseCardID, ''), r.F_ExpenseCardID) AS F_ExpenseCardID, "
                     "SUM(COALESCE(c.F_GATHERINGSUM, 0) - COALESCE(c.F_TICKETMONEY, 0)) AS F_GATHERINGSUM, "
                     "SUM(c.F_RECEIVABLESUM) AS F_RECEIVABLESUM, SUM(COALESCE(c.F_TICKETMONEY, 0)) AS F_TICKETMONEY "
                     "FROM T_RECEIVE r JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID WHERE ") +
          in + QStringLiteral(" GROUP BY COALESCE(NULLIF(c.F_ExpenseCardID, ''), r.F_ExpenseCardID) ORDER BY 1"),
      params));
  const int fCard = sums.FieldIndex(QStringLiteral("F_ExpenseCardID")), fSum = sums.FieldIndex(QStringLiteral("F_GATHERINGSUM"));
  const int fReceivable = sums.FieldIndex(QStringLiteral("F_RECEIVABLESUM"));
  const int fTicket = sums.FieldIndex(QStringLiteral("F_TICKETMONEY"));
  Currency tickets;
  for (const TPacketRow& row : sums.Rows) {
    auto money = [&](int i) { return MoneyOf(row.Values[size_t(i)]); };
    const QString lineCard = TextOf(row.Values[size_t(fCard)]);
    // Money owed on no card would be checked out unpaid.
    if (lineCard.trimmed().isEmpty() && !money(fSum).isZero())
      throw EApplyError(QStringLiteral(u"消费未记在消费卡上,不能按消费卡结账!"));
    gathering += money(fSum);
    consume += money(fReceivable);
    tickets += money(fTicket);
    if (card.isEmpty()) card = lineCard;
  }
  // What members' cards and their sub cards spend, per member; the members
  // are held from here on, so the check below reads balances that stay.
  std::vector<std::pair<QString, Currency>> members;
  for (const TPacketRow& row : sums.Rows) {
    const QString master = rule.GetMasterCardIdByCardId(TextOf(row.Values[size_t(fCard)]).trimmed());
    if (master.isEmpty() || TextOf(db.Scalar(QStringLiteral("SELECT F_TYPE FROM T_ExpenseCard WHERE F_CARDID = ?"),
                                             {master})) != u"会员")
      continue;
    auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == master; });
    if (it == members.end()) it = members.insert(members.end(), {master, Currency()});
    it->second += MoneyOf(row.Values[size_t(fSum)]);
  }
  for (const auto& m : members) db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_ID = F_ID WHERE F_ID = ?"), {m.first});
  QStringList quoted;
  for (const QString& id : ids) quoted << QuotedItem(id);
  int refused = 0;
  QString refusals;
  const Variant cards = rule.CheckAllowConsumptionByCash(quoted.join(u','), Variant(sums.ToJson()), refused, refusals);
  if (refused != 0) throw ESaveRefusal(refused, refusals);
  if (!cards.isEmptyOrNull()) packets.ApplyDelta(QStringLiteral("T_ExpenseCard"), TDataPacket::Parse(cards.toBytes()));
  // The first member paying holds the checkout, as a stored-value checkout
  // does, so it shows in the member's history beside its balance-log row.
  QString client;
  Currency clientBalance;
  for (const auto& m : members) {
    const Currency left = ChargeMember(db, m.first, m.second, booking);
    if (client.isEmpty()) {
      client = m.first;
      clientBalance = left;
    }
  }
  QSqlQuery u = db.Prepare(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = ? WHERE F_ID = ? AND ") +
                           QString::fromUtf16(WEXO_OPEN_BILL).replace(QStringLiteral("r."), QString()));
  for (const QString& id : ids) {
    u.addBindValue(booking.checkoutID);
    u.addBindValue(id);
    TDatabase::Exec(u);
    if (u.numRowsAffected() < 1) throw EApplyError(QStringLiteral(u"单据[%1]已结帐!").arg(id));
  }
  u.finish();
  // The vouchers of the lines are used by this checkout, so none pays
  // another bill; a voided one or one used by another checkout refuses.
  {
    std::vector<Variant> lineParams;
    const QString lines = QStringLiteral("F_CONSUMEID IN (SELECT c.F_ID FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = "
                                         "c.F_RECEIVEID WHERE ") +
                          InCondition(QStringLiteral("r.F_ID"), ids, lineParams) + u')';
    const QVariantList bound = BoundValues(lineParams);
    QSqlQuery spent = db.Exec(QStringLiteral("SELECT COALESCE(F_SNID, F_ID), F_STATE FROM T_TICKET WHERE ") + lines +
                                  QStringLiteral(" AND (F_STATE = 2 OR (F_STATE = 1 AND COALESCE(F_CHECKOUTID, '') <> '')) "
                                                 "ORDER BY F_ID"),
                              bound);
    if (spent.next())
      throw ESaveRefusal(1, QStringLiteral(u"【消费券:%1】%2").arg(spent.value(0).toString(),
                                                                  spent.value(1).toInt() == 2 ? QStringLiteral(u"已经作废！")
                                                                                              : QStringLiteral(u"已经使用！")));
    spent.finish();
    QVariantList values{booking.checkoutID, NotNullText(booking.shop), booking.now, NotNullText(booking.user)};
    values += bound;
    db.Exec(QStringLiteral("UPDATE T_TICKET SET F_STATE = 1, F_CHECKOUTID = ?, F_CHECKOUTSHOPID = COALESCE(NULLIF(F_CHECKOUTSHOPID, "
                           "''), ?), F_CHECKOUTTIME = COALESCE(F_CHECKOUTTIME, ?), F_CHECKOUTUSER = ? WHERE ") +
                lines,
            values);
  }
  const QString remark = QStringLiteral(u"消费卡结账");
  QString columns = QStringLiteral("F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_DATETIME, F_USERID, F_REMARK, F_ExpenseCardID, "
                                   "F_RECEIVEID");
  QVariantList values{booking.checkoutID, NotNullText(booking.shop), booking.now, booking.now, NotNullText(booking.user),
                      remark, NotNullText(card), ids.join(u' ').left(500)};
  // Paid from a member's stored value: the member's checkout, with what it
  // came to, the voucher part, what the member paid and the balance left.
  if (!client.isEmpty()) {
    const auto money = [&](Currency c) { return db.ToDb(Variant(c), TColumnKind::Money); };
    columns += QStringLiteral(", F_CLIENTID, F_CONSUME, F_TICKET, F_GATHERINGSUM, F_CLIENTCANCOSTMONEY");
    values << client << money(consume) << money(tickets) << money(gathering) << money(clientBalance);
  }
  QStringList marks;
  for (qsizetype i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
  db.Exec(QStringLiteral("INSERT INTO T_CHECKOUT (%1) VALUES (%2)").arg(columns, marks.join(QStringLiteral(", "))), values);
  db.Exec(QStringLiteral("INSERT INTO T_EXPENSECARDCHECKOUT (F_ID, F_SHOPID, F_DATETIME, F_USERID, F_ExpenseCardID, "
                         "F_RECEIVEID, F_CONSUME, F_GATHERINGSUM, F_REMARK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {booking.checkoutID, NotNullText(booking.shop), booking.now, NotNullText(booking.user), NotNullText(card),
           ids.join(u' '), db.ToDb(Variant(consume), TColumnKind::Money), db.ToDb(Variant(gathering), TColumnKind::Money),
           remark});
}

Variant srv::TExpenseCardCheckoutRule::GetCheckoutByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_EXPENSECARDCHECKOUT WHERE F_ID = ?"), {Variant(NotNullText(aID))},
                         {QStringLiteral("T_EXPENSECARDCHECKOUT")});
}

Variant srv::TExpenseCardCheckoutRule::GetConsumeByCheckOutID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT c.*, g.F_NAME AS F_GOODSNAME FROM T_CONSUME c JOIN T_RECEIVE r ON "
                                        "r.F_ID = c.F_RECEIVEID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                                        "WHERE r.F_CHECKOUTID = ? ORDER BY c.F_RECEIVEID, c.F_ENTERDATETIME, c.F_ID"),
                         {Variant(NotNullText(aID))}, {QStringLiteral("T_CONSUME")});
}
