#include "appserver/program/demo_history.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "appserver/database.h"
#include "appserver/rules/goods/day_sum_bulk.h"
#include "platform/currency.h"
#include "platform/variant.h"

namespace {

struct TTech {
  QString archive, headship;
};
struct TItem {
  QString id;
  Currency price;
  bool service;
};

// One prepared INSERT of fixed columns.
class TInserter {
 public:
  TInserter(TDatabase& db, const char* table, const QStringList& columns) : FQuery(db.Prepare(Sql(table, columns))) {}
  void Row(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) FQuery.bindValue(i, values[i]);
    TDatabase::Exec(FQuery);
  }

 private:
  static QString Sql(const char* table, const QStringList& columns) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QString::fromLatin1(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  }
  QSqlQuery FQuery;
};

QStringList Cols(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

// A change of a member's stored value, written to the money log in time
// order once the history is made. A recharge points at its row of the
// recharges still to write.
struct TMoneyMove {
  TDateTime at;
  QString member, action, key;
  Currency change;
  int recharge = -1;
  bool dropped = false;
};

// A recharge, written once the money log says it fits.
struct TRecharge {
  QString id;
  TDateTime at;
  QString payer, paidBy, seller;
  Currency amount;
  bool dropped = false;
};

// Fits the moves to the balances the members have now, from the last move
// back: a move that adds money must leave a balance before it of at least
// zero. A recharge that does not fit goes to the member with the most
// money before it, or is left out when it fits no one; a card conversion
// that does not fit is left out with its other half. Answers each member's
// balance before his first move.
std::map<QString, Currency> FitMoves(TDatabase& db, std::vector<TMoneyMove>& moves, std::vector<TRecharge>& recharges,
                                     const QStringList& members) {
  std::stable_sort(moves.begin(), moves.end(), [](const TMoneyMove& a, const TMoneyMove& b) { return a.at < b.at; });
  std::map<QString, Currency> balance;
  for (const QString& member : members) {
    const QVariant v = db.Scalar(QStringLiteral("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = ?"), {member});
    balance[member] = v.isNull() ? Currency() : db.FromDb(v, TColumnKind::Money).toCurrency(true);
  }
  QStringList droppedConversions;
  for (auto m = moves.rbegin(); m != moves.rend(); ++m) {
    if (m->change < Currency() && m->action == u"转卡转出" && droppedConversions.contains(m->key)) {
      m->dropped = true;
      continue;
    }
    Currency& b = balance[m->member];
    if (m->change <= b) {
      b -= m->change;
      continue;
    }
    if (m->recharge >= 0) {
      const auto richest = std::max_element(members.begin(), members.end(), [&balance](const QString& x, const QString& y) {
        return balance[x] < balance[y];
      });
      if (richest != members.end() && m->change <= balance[*richest]) {
        m->member = recharges[size_t(m->recharge)].payer = *richest;
        balance[*richest] -= m->change;
        continue;
      }
      recharges[size_t(m->recharge)].dropped = true;
    } else {
      droppedConversions << m->key;
    }
    m->dropped = true;
  }
  return balance;
}

// The money log of the moves: per member a chain from the balance before
// his first move (each row's old balance the one before's new) that ends at
// the balance the member has now. A card conversion gets its change record
// (换卡/转卡管理), numbered apart from the ones the window numbers, and its
// two rows name it.
void WriteMoneyLog(TDatabase& db, const std::vector<TMoneyMove>& moves, std::map<QString, Currency> balance,
                   const QString& shop, const QString& user, const QString& prefix) {
  TInserter log(db, "T_MONEYLOG",
                Cols("F_ID F_DATETIME F_ACTION F_USERID F_OLDMONEY F_CURMONEY F_KEYID F_SHOPID F_MEMBERID F_REMARK"));
  TInserter change(db, "T_CARDCHANGELOG",
                   Cols("F_AUTOID F_CLIENTID F_NEWCLIENTID F_DATETIME F_TYPE F_USERID F_REMARK F_CLIENTCANCOSTMONEY F_OLDNAME "
                        "F_NEWNAME F_CURSHOPID F_EXPENSE F_MONEY F_ISOLDSTOP F_OLDCANCOSTMONEY F_FACTMONEY F_Integral"));
  int changeNo = db.Scalar(QStringLiteral("SELECT COALESCE(MAX(F_AUTOID), 800000) FROM T_CARDCHANGELOG WHERE F_AUTOID >= 800000"))
                     .toInt();
  auto nameOf = [&](const QString& member) {
    return db.Scalar(QStringLiteral("SELECT F_NAME FROM T_CLIENT WHERE F_ID = ?"), {member}).toString();
  };
  auto money = [&](Currency c) { return db.ToDb(Variant(c), TColumnKind::Money); };
  const TMoneyMove* out = nullptr;
  Currency outBefore;
  QString key;
  int n = 0;
  for (const TMoneyMove& m : moves) {
    if (m.dropped) continue;
    Currency& b = balance[m.member];
    const Currency before = b, after = before + m.change;
    b = after;
    const bool conversion = m.action == u"转卡转出" || m.action == u"转卡转入";
    if (m.action == u"转卡转出") {
      out = &m;
      outBefore = before;
      key = QString::number(++changeNo);
    } else if (m.action == u"转卡转入" && out && out->key == m.key) {
      change.Row({changeNo, out->member, m.member, db.ToDb(Variant(m.at), TColumnKind::DateTime), QStringLiteral("转卡"), user,
                  QString(), money(after), nameOf(out->member), nameOf(m.member), shop, money(Currency()), money(m.change), 0,
                  money(outBefore), money(m.change), money(Currency())});
      out = nullptr;
    }
    log.Row({QStringLiteral("DHM") + prefix + QString::number(++n), db.ToDb(Variant(m.at), TColumnKind::DateTime), m.action,
             user, money(before), money(after), conversion ? key : m.key, shop, m.member,
             QStringLiteral("通过[%1]余额从[%2]变化到[%3]").arg(m.action, before.toString(), after.toString())});
  }
}

}  // namespace

TDemoHistoryResult GenerateDemoHistory(TDatabase& db, const TDemoHistoryOptions& o) {
  TDemoHistoryResult result;
  TWriteTransaction tx(db);
  auto time = [&](TDateTime t) { return db.ToDb(Variant(t), TColumnKind::DateTime); };
  auto money = [&](Currency c) { return db.ToDb(Variant(c), TColumnKind::Money); };
  const QVariant shop = o.shopId;

  std::vector<TTech> techs;
  {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT w.F_ARCHIVESID, w.F_HEADSHIPID FROM T_WORKER w JOIN T_HEADSHIP h "
                                         "ON h.F_ID = w.F_HEADSHIPID WHERE w.F_SHOPID = ? AND h.F_ISQUEUE = 1 "
                                         "ORDER BY w.F_ARCHIVESID"),
                          {shop});
    while (q.next()) techs.push_back({q.value(0).toString(), q.value(1).toString()});
  }
  std::vector<TItem> services, goods;
  {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID, F_PRICE, COALESCE(F_TIMEKEEPING, 0), COALESCE(F_HUMANAMOUNT, 0) "
                                         "FROM T_GOODS ORDER BY F_ID"),
                          {});
    while (q.next()) {
      const TItem item{q.value(0).toString(), db.FromDb(q.value(1), TColumnKind::Money).toCurrency(true),
                       q.value(2).toInt() > 0};
      if (item.service && q.value(3).toInt() > 0)
        services.push_back(item);
      else if (!item.service)
        goods.push_back(item);
    }
  }
  if (techs.empty() || services.empty()) return result;
  // Commission per service and job title (元); 10 % of the line otherwise.
  std::map<std::pair<QString, QString>, std::pair<Currency, Currency>> commissions;
  // A service's commission slot: its job title and id (the cashier wants a
  // technician of that title on the line, linked to the slot).
  std::map<QString, std::pair<QString, QVariant>> slotOf;
  {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_GOODSID, F_HEADSHIPID, F_DEDUCT, F_NAMEDEDUCT, F_AUTOID FROM "
                                         "T_GOODSDEDUCTDETAIL ORDER BY F_AUTOID"),
                          {});
    while (q.next()) {
      commissions[{q.value(0).toString(), q.value(1).toString()}] = {
          db.FromDb(q.value(2), TColumnKind::Money).toCurrency(true), db.FromDb(q.value(3), TColumnKind::Money).toCurrency(true)};
      slotOf.try_emplace(q.value(0).toString(), q.value(1).toString(), q.value(4));
    }
  }
  std::map<QString, std::vector<const TTech*>> techsOf;
  for (const TTech& t : techs) techsOf[t.headship].push_back(&t);
  QStringList payTypes;
  {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_NAME FROM T_CHECKOUTTYPE ORDER BY F_ORDERINDEX, F_ID"), {});
    while (q.next()) payTypes << q.value(0).toString();
  }
  if (payTypes.isEmpty()) payTypes << QStringLiteral("现金");
  const QString memberPay = QStringLiteral("储值卡");
  QStringList outsidePays = payTypes;
  outsidePays.removeAll(memberPay);
  if (outsidePays.isEmpty()) outsidePays << QStringLiteral("现金");

  std::mt19937 rnd(o.seed);
  auto pick = [&](int n) { return int(rnd() % uint32_t(n)); };

  // Members.
  QStringList members;
  QHash<QString, QVariant> cardTypes;  // a recharge keeps the card type it was made on
  {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID, F_CARDTYPEID FROM T_CLIENT WHERE F_SHOPID = ? ORDER BY F_ID"), {shop});
    while (q.next()) {
      members << q.value(0).toString();
      cardTypes.insert(members.last(), q.value(1));
    }
  }
  if (members.size() < 30) {
    static const char16_t* surnames[] = {u"王", u"李", u"张", u"刘", u"陈", u"杨", u"赵", u"黄", u"周", u"吴"};
    static const char16_t* given[] = {u"先生", u"女士", u"小姐", u"总"};
    TInserter in(db, "T_CLIENT", Cols("F_ID F_NAME F_MOVETEL F_CANCOSTMONEY F_SHOPID F_CARDTYPEID F_STATE F_FIRSTDATE"));
    for (int i = members.size(); i < 30; ++i) {
      const QString id = o.keyPrefix + QStringLiteral("DM%1").arg(i + 1, 4, 10, QLatin1Char('0'));
      const QString cardType = i % 3 == 0 ? QStringLiteral("D2") : QStringLiteral("D1");
      in.Row({id, QString::fromUtf16(surnames[i % 10]) + QString::fromUtf16(given[i % 4]),
              QStringLiteral("139%1").arg(10000000 + i * 7919, 8, 10, QLatin1Char('0')), money(Currency(1000)), shop,
              cardType, QStringLiteral("正常"), time(o.firstDay)});
      members << id;
      cardTypes.insert(id, cardType);
    }
  }
  // A shift for the attendance records, which are on-duty clocks only; its
  // name is not one of the roster's shifts (the shift window refuses a name twice).
  const QString schedule = QStringLiteral("DHS1");
  if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_SCHEDULE WHERE F_ID = ?"), {schedule}).toInt() == 0)
    db.Exec(QStringLiteral("INSERT INTO T_SCHEDULE (F_ID, F_NAME, F_TYPE, F_TIME, F_TIMEOFF, F_SHOPID) VALUES (?, ?, ?, ?, ?, ?)"),
            {schedule, QStringLiteral("白班"), QStringLiteral("上班"), time(TDateTime::EncodeTime(10, 0, 0)),
             time(TDateTime::EncodeTime(2, 0, 0)), shop});
  QString rewardType;
  {
    const QVariant t = db.Scalar(QStringLiteral("SELECT F_ID FROM T_HORTATIVETYPE ORDER BY F_ID"));
    if (t.isNull()) {
      db.Exec(QStringLiteral("INSERT INTO T_HORTATIVETYPE (F_ID, F_NAME, F_ORDERINDEX, F_AVAILABLE) VALUES ('DH1', ?, 1, 1)"),
              {QStringLiteral("好评奖励")});
      rewardType = QStringLiteral("DH1");
    } else {
      rewardType = t.toString();
    }
  }

  // The day sums are left by the triggers while the history's rows go in
  // and summed once from them at the end (schema goods/1001): a trigger a
  // row took most of a demo shop's time on PostgreSQL.
  DaySumBulk::Begin(db);
  TInserter checkout(db, "T_CHECKOUT",
                     Cols("F_ID F_SHOPID F_CHECKOUTDATETIME F_DATETIME F_USERID F_TYPE F_CLIENTID F_RECEIVEID F_ROOMID "
                          "F_CONSUME F_REBATE F_REBATEMONEY F_TICKET F_EARNEST F_ODDMENT F_GATHERING F_GATHERINGSUM "
                          "F_CLIENTCANCOSTMONEY"));
  TInserter payment(db, "T_CHECKOUTPAYMENT", Cols("F_ID F_CHECKOUTID F_TYPE F_GATHERING"));
  TInserter receive(db, "T_RECEIVE",
                    Cols("F_ID F_SHOPID F_ROOMID F_CHECKOUTID F_STATE F_DATETIME F_PERSONAMOUNT F_USERID F_CLIENTID"));
  TInserter consume(db, "T_CONSUME",
                    Cols("F_ID F_RECEIVEID F_GOODSID F_STATE F_STARTDATETIME F_ENDDATETIME F_ENTERDATETIME F_OLDPRICE "
                         "F_PRICE F_AMOUNT F_OLDSUM F_RECEIVABLESUM F_GATHERINGSUM F_USERID"));
  TInserter worker(db, "T_CONSUMEWORKER",
                   Cols("F_ID F_CONSUMEID F_RECEIVEID F_HEADSHIPID F_WORKERID F_ISNAMED F_DEDUCTTYPE F_DEDUCT F_MONEY "
                        "F_ENTERDATETIME F_ISADDCLOCK F_GOODSDEDUCTAUTOID"));
  TInserter supplement(db, "T_SUPPLEMENT",
                       Cols("F_ID F_SHOPID F_DATETIME F_CLIENTID F_USERID F_MONEY F_FACTMONEY F_CANCOSTMONEY "
                            "F_SUPPLEMENTTYPE F_PAYMENT F_TYPE F_CARDTYPEID"));
  TInserter supplementPayment(db, "T_SUPPLEMENTPAYMENT", Cols("F_ID F_SupplementID F_TYPE F_Money"));
  TInserter seller(db, "T_SUPPLEMENTWORKER", Cols("F_ID F_SUPPLEMENTID F_WORKERID F_MONEY F_DEDUCT"));
  TInserter attendance(db, "T_ATTENDANCE", Cols("F_ID F_STATE F_SCHEDULEID F_WORKERID F_DATETIME F_ONTIME F_ISONDUTY F_ISOUT F_SHOPID F_ISHANDCRAFT"));
  TInserter reward(db, "T_HORTATIVE", Cols("F_ID F_WORKERID F_HORTATIVETYPEID F_MONEY F_DATETIME F_SHOPID F_USERID F_REMARK"));

  // The money log's moves; card conversions drawn apart, so that the rest
  // of the history stays as the seed makes it.
  std::vector<TMoneyMove> moves;
  std::vector<TRecharge> recharges;
  std::mt19937 conversions(o.seed + 1);
  const double day0 = std::floor(o.firstDay.value());
  int lineNo = 0;
  for (int d = 0; d < o.days; ++d) {
    const TDateTime open = TDateTime(day0 + d).IncHour(10);  // 10:00, the day ends 02:00
    const QString dayTag = o.keyPrefix + QStringLiteral("%1").arg(d, 4, 10, QLatin1Char('0'));
    for (int b = 0; b < o.billsPerDay; ++b) {
      const QString tag = dayTag + QStringLiteral("%1").arg(b, 4, 10, QLatin1Char('0'));
      const QString billId = QStringLiteral("DHR") + tag, checkoutId = QStringLiteral("DHC") + tag;
      const TDateTime opened = open.IncMinute(int64_t(pick(15 * 60)));
      const bool member = pick(10) < 3;
      const QString client = member ? members[pick(int(members.size()))] : QString();
      Currency total;
      TDateTime last = opened;
      for (int l = 0; l < o.linesPerBill; ++l) {
        ++lineNo;
        const QString lineId = QStringLiteral("DHL") + tag + QString::number(l);
        const bool isService = goods.empty() || l == 0 || pick(10) < 6;
        const TItem& item = isService ? services[pick(int(services.size()))] : goods[pick(int(goods.size()))];
        const int amount = isService ? 1 : 1 + pick(3);
        const Currency sum = item.price * amount;
        const TDateTime start = opened.IncMinute(int64_t(5 + 10 * l)), end = start.IncMinute(60);
        if (end > last) last = end;
        consume.Row({lineId, billId, item.id, QStringLiteral("已结账"), time(start), time(end), time(opened),
                     money(item.price), money(item.price), money(Currency(amount)), money(sum), money(sum), money(sum),
                     o.userName});
        total += sum;
        if (isService || pick(2) == 0) {
          const auto slot = isService ? slotOf.find(item.id) : slotOf.end();
          const auto titled = slot != slotOf.end() ? techsOf.find(slot->second.first) : techsOf.end();
          const TTech& t = titled != techsOf.end() ? *titled->second[size_t(pick(int(titled->second.size())))]
                                                   : techs[size_t(pick(int(techs.size())))];
          const bool named = isService && pick(10) < 3;
          const auto c = commissions.find({item.id, t.headship});
          Currency deduct;
          if (!isService)
            deduct = sum / 10;
          else if (c != commissions.end())
            deduct = named ? c->second.second : c->second.first;
          else
            deduct = sum * Currency::fromRaw(1500);  // 15 %
          worker.Row({QStringLiteral("DHW") + tag + QString::number(l), lineId, billId, t.headship, t.archive,
                      named ? 1 : 0, QStringLiteral("元"), money(deduct), money(sum), time(start), pick(20) == 0 ? 1 : 0,
                      titled != techsOf.end() ? slot->second.second : QVariant()});
        }
        ++result.lines;
      }
      const TDateTime paid = last.IncMinute(int64_t(pick(20)));
      const QString pay = member ? memberPay : outsidePays[pick(int(outsidePays.size()))];
      receive.Row({billId, shop, QVariant(), checkoutId, QStringLiteral("已结账"), time(opened), 1 + pick(2),
                   o.userName, member ? QVariant(client) : QVariant()});
      checkout.Row({checkoutId, shop, time(paid), time(paid), o.userName, pay, member ? QVariant(client) : QVariant(),
                    billId, QVariant(), money(total), money(Currency(100)), money(Currency()), money(Currency()),
                    money(Currency()), money(Currency()), money(total), money(total),
                    member ? money(Currency(500)) : QVariant()});
      payment.Row({QStringLiteral("DHP") + tag, checkoutId, pay, money(total)});
      if (member) moves.push_back({paid, client, QStringLiteral("刷卡消费"), checkoutId, -total, -1, false});
      ++result.bills;
    }
    // Recharges, each sold by a technician; written once the money log
    // has fitted them to the members' balances.
    for (int r = 0; r < 3; ++r) {
      const QString id = QStringLiteral("DHS") + dayTag + QString::number(r);
      const Currency amount = Currency(500 * (1 + pick(4)));
      const TDateTime at = open.IncMinute(int64_t(pick(14 * 60)));
      const QString payer = members[pick(int(members.size()))];
      // Paid one way, as the recharge window records it: the type on the
      // recharge and its payment row.
      const QString paidBy = outsidePays[pick(int(outsidePays.size()))];
      moves.push_back({at, payer, QStringLiteral("会员充值"), id, amount + amount / 10, int(recharges.size()), false});
      const TTech& t = techs[size_t(pick(int(techs.size())))];
      recharges.push_back({id, at, payer, paidBy, t.archive, amount, false});
    }
    // Clock-in of every technician, due at the shift's 10:00 as the clock-in
    // writes it; now and then late.
    int n = 0;
    for (const TTech& t : techs) {
      const bool late = pick(12) == 0;
      const TDateTime at = open.IncMinute(late ? int64_t(5 + pick(40)) : -int64_t(pick(15)));
      attendance.Row({QStringLiteral("DHA") + dayTag + QString::number(n++), late ? QStringLiteral("迟到") : QStringLiteral("正常"),
                      schedule, t.archive, time(at), time(open), 1, 0, shop, 0});
      ++result.attendances;
    }
    // Now and then a member moves 100 to another card.
    if (d % 7 == 3) {
      const QString from = members[int(conversions() % uint32_t(members.size()))];
      const QString to = members[int(conversions() % uint32_t(members.size()))];
      const TDateTime at = open.IncHour(3);
      if (from != to) {
        moves.push_back({at, from, QStringLiteral("转卡转出"), QStringLiteral("DHT") + dayTag, Currency(-100), -1, false});
        moves.push_back({at, to, QStringLiteral("转卡转入"), QStringLiteral("DHT") + dayTag, Currency(100), -1, false});
      }
    }
    if (d % 3 == 0) {
      const TTech& t = techs[size_t(pick(int(techs.size())))];
      reward.Row({QStringLiteral("DHH") + dayTag, t.archive, rewardType, money(Currency(50)), time(open.IncHour(6)), shop,
                  o.userName, QStringLiteral("顾客好评")});
      ++result.rewards;
    }
  }
  DaySumBulk::NoteDays(db, QStringLiteral("F_COID LIKE ?"), {QStringLiteral("DHC") + o.keyPrefix + u'%'});
  DaySumBulk::End(db);
  WriteMoneyLog(db, moves, FitMoves(db, moves, recharges, members), o.shopId, o.userName, o.keyPrefix);
  for (const TRecharge& r : recharges) {
    if (r.dropped) continue;
    const Currency stored = r.amount + r.amount / 10;
    supplement.Row({r.id, shop, time(r.at), r.payer, o.userName, money(r.amount), money(stored), money(stored),
                    QStringLiteral("充值"), r.paidBy, r.paidBy, cardTypes.value(r.payer)});
    supplementPayment.Row({r.id + QStringLiteral("P"), r.id, r.paidBy, money(r.amount)});
    seller.Row({r.id + QStringLiteral("W"), r.id, r.seller, money(r.amount), money(r.amount * Currency::fromRaw(250))});
    ++result.recharges;
  }
  // Each recharge keeps the balance it left, as the money log has it.
  db.Exec(QStringLiteral("UPDATE T_SUPPLEMENT SET F_CLIENTCANCOSTMONEY = (SELECT MAX(l.F_CURMONEY) FROM T_MONEYLOG l "
                         "WHERE l.F_KEYID = T_SUPPLEMENT.F_ID AND l.F_MEMBERID = T_SUPPLEMENT.F_CLIENTID) "
                         "WHERE F_ID LIKE ?"),
          {QStringLiteral("DHS") + o.keyPrefix + u'%'});
  // Each member bill keeps the balance it left.
  db.Exec(QStringLiteral("UPDATE T_CHECKOUT SET F_CLIENTCANCOSTMONEY = (SELECT MIN(l.F_CURMONEY) FROM T_MONEYLOG l "
                         "WHERE l.F_KEYID = T_CHECKOUT.F_ID AND l.F_MEMBERID = T_CHECKOUT.F_CLIENTID) "
                         "WHERE F_ID LIKE ? AND F_CLIENTID IS NOT NULL"),
          {QStringLiteral("DHC") + o.keyPrefix + u'%'});
  // The members' recharge totals, count and last time, as a recharge keeps them.
  const QString mine = QStringLiteral("FROM T_SUPPLEMENT s WHERE s.F_CLIENTID = T_CLIENT.F_ID AND s.F_ID LIKE ?");
  const QString pattern = QStringLiteral("DHS") + o.keyPrefix + u'%';
  db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_SUPPLEMENTTOTALMONEY = COALESCE(F_SUPPLEMENTTOTALMONEY, 0) + "
                         "(SELECT SUM(s.F_CANCOSTMONEY) %1), F_SUPPLEMENTTOTALTIME = COALESCE(F_SUPPLEMENTTOTALTIME, 0) + "
                         "(SELECT COUNT(*) %1), F_LASTSUPPLEMENTDATETIME = CASE WHEN F_LASTSUPPLEMENTDATETIME IS NULL OR "
                         "F_LASTSUPPLEMENTDATETIME < (SELECT MAX(s.F_DATETIME) %1) THEN (SELECT MAX(s.F_DATETIME) %1) "
                         "ELSE F_LASTSUPPLEMENTDATETIME END WHERE EXISTS (SELECT 1 %1)")
              .arg(mine),
          {pattern, pattern, pattern, pattern, pattern});
  // The members' consumption totals and counts, as a checkout keeps them.
  // Their last visit stays: the demo's member cards carry none, and a card
  // without the visit the shop has is reported at every swipe.
  const QString billsOf = QStringLiteral("FROM T_CHECKOUT co WHERE co.F_CLIENTID = T_CLIENT.F_ID AND co.F_ID LIKE ?");
  const QString bills = QStringLiteral("DHC") + o.keyPrefix + u'%';
  db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_CONSUMETOTALMONEY = COALESCE(F_CONSUMETOTALMONEY, 0) + "
                         "(SELECT SUM(co.F_GATHERINGSUM) %1), F_CONSUMETOTALTIME = COALESCE(F_CONSUMETOTALTIME, 0) + "
                         "(SELECT COUNT(*) %1) WHERE EXISTS (SELECT 1 %1)")
              .arg(billsOf),
          {bills, bills, bills});
  tx.Commit();
  return result;
}
