#include "appserver/stored_value_guard.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "appserver/database.h"
#include "appserver/save_skeleton.h"
#include "platform/currency.h"
#include "platform/data_packet.h"
#include "platform/verification_word.h"

namespace StoredValueGuard {

namespace {

using TValues = std::map<QString, Variant>;

struct TRow {
  QString table;  // upper case
  TPacketRowState state;
  TValues before;  // as stored, for modified and deleted rows
  TValues after;   // as written, for inserted and modified rows
};

struct TLedger {
  std::vector<TRow> rows;
  bool cloudCopy = false;
};

thread_local TLedger* Current = nullptr;

std::mutex KeyLock;
QString& Key() {
  static QString key = DefaultVerificationKey();
  return key;
}

const QString Client = QStringLiteral("T_CLIENT");
const QString MoneyLog = QStringLiteral("T_MONEYLOG");
const QString Balance = QStringLiteral("F_CANCOSTMONEY");
const QString Gift = QStringLiteral("F_PRESENTMONEY");
const QString Credit = QStringLiteral("F_CREDITMONEY");
const QString Word = QStringLiteral("F_VERIFICATIONWORD");
const QString StoredValuePay = QStringLiteral(u"储值卡");
const QString GiftPay = QStringLiteral(u"储值卡赠送");
const QString PointsToMoney = QStringLiteral(u"兑换充值");
const QString Points = QStringLiteral("F_INTEGRAL");
const QString Arrears = QStringLiteral("F_ARREARAGEMONEY");
const QString RechargeTotal = QStringLiteral("F_SUPPLEMENTTOTALMONEY");
const QString RechargeCount = QStringLiteral("F_SUPPLEMENTTOTALTIME");
const QString TopUp = QStringLiteral(u"补充");
const QString CashBack = QStringLiteral(u"退卡返现");
const QString Debt = QStringLiteral(u"欠款");
const QString Repayment = QStringLiteral(u"还款");

const std::set<QString>& Watched() {
  static const std::set<QString> tables{Client,
                                        MoneyLog,
                                        QStringLiteral("T_SUPPLEMENT"),
                                        QStringLiteral("T_CHECKOUT"),
                                        QStringLiteral("T_CHECKOUTPAYMENT"),
                                        QStringLiteral("T_CREDIT"),
                                        QStringLiteral("T_ARREARAGE"),
                                        QStringLiteral("T_INTEGRALCHANGE"),
                                        QStringLiteral("T_CARDCHANGELOG"),
                                        QStringLiteral("T_SMSMONTHFEE"),
                                        QStringLiteral("T_MEMBERBYTIME"),
                                        QStringLiteral("T_SUPPLEMENTBYTIME")};
  return tables;
}

// A member's stored-value column. An exact one must move by what the
// save's rows give it; any other only for a member those rows name.
struct TMoneyColumn {
  QString name;
  const char16_t* label;
  bool exact;
  bool count = false;  // a new member may start with one
  bool fresh = false;  // a new member may start without what the rows give
};

const std::vector<TMoneyColumn>& MoneyColumns() {
  static const std::vector<TMoneyColumn> columns{
      {Balance, u"余额", true},
      {Gift, u"赠送金额", true},
      {Credit, u"挂账金额", true},
      {Points, u"积分", true, false, true},
      {Arrears, u"欠款金额", true},
      {RechargeTotal, u"充值总额", true, false, true},
      {RechargeCount, u"充值次数", true, true, true},
      {QStringLiteral("F_CONSUMETOTALMONEY"), u"消费总额", false},
      {QStringLiteral("F_CONSUMETOTALTIME"), u"消费次数", false, true},
  };
  return columns;
}

Currency ValueMoney(const Variant& v) {
  if (v.isEmptyOrNull()) return Currency();
  try {
    return v.toCurrency(true);
  } catch (const std::exception&) {
    return Currency();
  }
}

Variant ValueOf(const TValues& values, const QString& column) {
  const auto it = values.find(column);
  return it == values.end() ? Variant::Null() : it->second;
}
Currency MoneyIn(const TValues& values, const QString& column) { return ValueMoney(ValueOf(values, column)); }
QString TextIn(const TValues& values, const QString& column) {
  const Variant v = ValueOf(values, column);
  return v.isEmptyOrNull() ? QString() : v.toString().trimmed();
}

// The row's values as they stand after the save, or before a delete.
const TValues& Latest(const TRow& r) { return r.state == TPacketRowState::Deleted ? r.before : r.after; }
QString TextOfRow(const TRow& r, const QString& column) { return TextIn(Latest(r), column); }
// What the row adds to a sum of the column: an inserted row its value, a
// changed one the change, a deleted one minus its value.
Currency AmountOf(const TRow& r, const QString& column) {
  switch (r.state) {
    case TPacketRowState::Inserted: return MoneyIn(r.after, column);
    case TPacketRowState::Modified: return MoneyIn(r.after, column) - MoneyIn(r.before, column);
    case TPacketRowState::Deleted: return -MoneyIn(r.before, column);
    default: return Currency();
  }
}

// One member's row over the save: the values before its first delta and
// after its last.
struct TMember {
  bool inserted = false;
  bool wordNamed = false;
  TValues before, after;
};

using TKey = std::pair<QString, QString>;  // (member, column)

struct TExpected {
  std::map<TKey, Currency> change;
  // A change the rows allow beside the one they give (an introducer's
  // share the workstation books only when the introducer's row is in the
  // save).
  std::map<TKey, Currency> optional;
  std::set<TKey> floored;      // a take that may stop at zero
  std::set<QString> spenders;  // members whose points an exchange or transfer takes
  std::set<QString> forged;    // members of a points-to-money exchange of another worth
  std::set<QString> named;     // members the rows name
  std::set<QString> moved;     // members a payment or recharge row moves the stored value of
  std::set<QString> spending;  // members whose card pays: a payment, an exchange, a card change, a use
  bool unowned = false;        // a stored-value payment of a bill without a member
  void Add(const QString& member, const QString& column, Currency amount) {
    if (!member.isEmpty()) change[{member, column}] += amount;
  }
  void Optional(const QString& member, const QString& column, Currency amount) {
    if (!member.isEmpty() && !amount.isZero()) optional[{member, column}] += amount;
  }
  void Moved(const QString& member) {
    if (!member.isEmpty()) moved.insert(member);
  }
  void Name(const QString& member) {
    if (!member.isEmpty()) named.insert(member);
  }
  void Spends(const QString& member) {
    if (!member.isEmpty()) spending.insert(member);
  }
};

QString StoredText(TDatabase& db, const QString& sql, const QString& key) {
  const QVariant v = db.Scalar(sql, {key});
  return v.isNull() ? QString() : v.toString().trimmed();
}

Currency WholeIf(Currency points, bool whole) { return whole ? Currency::fromInt64(points.trunc()) : points; }

// The points a points-to-money exchange takes beyond those it turns into
// money, as the workstation's exchange computes them.
Currency ExtraPoints(Currency points, const TPointScheme& scheme) {
  if (scheme.Money.isZero() || scheme.ToMoney.isZero()) return Currency();
  const Currency x = points / scheme.Money / scheme.ToMoney;
  return scheme.WholePoints ? Currency::fromDouble(std::trunc(x.toDouble())) : x;
}

// What the save's rows give each member, computed as the workstations'
// money rules compute it.
TExpected ExpectedChanges(TDatabase& db, const TLedger& ledger, const std::map<QString, TMember>& members) {
  TExpected e;
  auto checkoutMember = [&](const QString& checkout) {
    for (const TRow& r : ledger.rows)
      if (r.table == u"T_CHECKOUT" && TextOfRow(r, QStringLiteral("F_ID")) == checkout)
        return TextOfRow(r, QStringLiteral("F_CLIENTID"));
    return StoredText(db, QStringLiteral("SELECT F_CLIENTID FROM T_CHECKOUT WHERE F_ID = ?"), checkout);
  };
  auto stored = [&](const QString& member) -> const TMember* {
    const auto it = members.find(member);
    return it != members.end() && !it->second.inserted ? &it->second : nullptr;
  };
  auto storedMoney = [&](const QString& member, const QString& column) {
    if (const TMember* m = stored(member)) return MoneyIn(m->before, column);
    const QVariant v = db.Scalar(QStringLiteral("SELECT %1 FROM T_CLIENT WHERE F_ID = ?").arg(column), {member});
    return v.isNull() ? Currency() : ValueMoney(db.FromDb(v, TColumnKind::Money));
  };
  auto storedText = [&](const QString& member, const QString& column) {
    if (const TMember* m = stored(member)) return TextIn(m->before, column);
    return StoredText(db, QStringLiteral("SELECT %1 FROM T_CLIENT WHERE F_ID = ?").arg(column), member);
  };
  std::optional<TPointScheme> schemeRead;
  auto scheme = [&]() -> const TPointScheme& {
    if (!schemeRead) schemeRead = ReadPointScheme(db);
    return *schemeRead;
  };
  // What each repaid debt (F_BACKID) still owed before the save's
  // repayments; a repayment takes no more off the member's arrears.
  std::map<QString, Currency> owed;
  for (const TRow& r : ledger.rows) {
    if (r.table != u"T_ARREARAGE" || r.state != TPacketRowState::Inserted ||
        TextIn(r.after, QStringLiteral("F_TYPE")) != Repayment)
      continue;
    const QString debt = TextIn(r.after, QStringLiteral("F_BACKID"));
    if (debt.isEmpty() || owed.count(debt)) continue;
    Currency repaidBefore = ValueMoney(db.FromDb(
        db.Scalar(
            QStringLiteral(u"SELECT SUM(F_MONEY) FROM T_ARREARAGE WHERE F_TYPE = '还款' AND F_BACKID = ?"),
            {debt}),
        TColumnKind::Money));
    for (const TRow& o : ledger.rows)
      if (o.table == u"T_ARREARAGE" && o.state == TPacketRowState::Inserted &&
          TextIn(o.after, QStringLiteral("F_BACKID")) == debt &&
          TextIn(o.after, QStringLiteral("F_TYPE")) == Repayment)
        repaidBefore -= MoneyIn(o.after, QStringLiteral("F_MONEY"));
    const Currency debtMoney = ValueMoney(db.FromDb(
        db.Scalar(QStringLiteral(u"SELECT F_MONEY FROM T_ARREARAGE WHERE F_ID = ? AND F_TYPE = '欠款'"),
                  {debt}),
        TColumnKind::Money));
    owed[debt] = std::max(Currency(), debtMoney - repaidBefore);
  }
  std::set<QString> uses, recharged;  // members whose counted uses fall; members of a recharge row
  for (const TRow& r : ledger.rows) {
    const QString member = TextOfRow(r, QStringLiteral("F_CLIENTID"));
    if (r.table == u"T_SUPPLEMENT") {
      // A recharge, its cash-back, a change of it or its reversal (whose
      // row negates the amounts but keeps the gift money as it was).
      e.Name(member);
      recharged.insert(member);
      const QString introducer = storedText(member, QStringLiteral("F_INTRODUCERID"));
      e.Name(introducer);
      e.Add(member, Balance, AmountOf(r, Balance));
      if (!AmountOf(r, Balance).isZero() || !AmountOf(r, Gift).isZero()) e.Moved(member);
      const bool reversal = r.state == TPacketRowState::Inserted && !TextIn(r.after, QStringLiteral("F_UNSUPPLEMENTID")).isEmpty();
      const Currency gift = AmountOf(r, Gift);
      e.Add(member, Gift, reversal ? -gift : gift);
      // The points it gives (a reversal's take may stop at zero) and but
      // for a cash-back the recharge total and, but for a top-up, the count.
      e.Add(member, Points, AmountOf(r, Points));
      if (reversal) e.floored.insert({member, Points});
      const QString type = TextOfRow(r, QStringLiteral("F_SUPPLEMENTTYPE"));
      if (type != CashBack) {
        e.Add(member, RechargeTotal, AmountOf(r, Balance));
        if (r.state == TPacketRowState::Inserted && type != TopUp)
          e.Add(member, RechargeCount, Currency::fromInt64(reversal ? -1 : 1));
      }
      // The introducer's share of the money paid, at the rate of the
      // member's first visit or of the later ones.
      const Currency paid =
          r.state == TPacketRowState::Inserted ? MoneyIn(r.after, QStringLiteral("F_MONEY")) : Currency();
      const TPointScheme* s = introducer.isEmpty() || paid.isZero() ? nullptr : &scheme();
      if (s && !s->SupplementMoney.isZero()) {
        const Currency rate =
            storedText(member, QStringLiteral("F_FIRSTDATE")).isEmpty() ? s->FirstRate : s->Rate;
        e.Optional(introducer, Points,
                   WholeIf(reversal ? paid / s->SupplementMoney * rate / Currency::fromInt64(100)
                                    : paid / s->SupplementMoney * rate / 100,
                           s->WholePoints));
      }
    } else if (r.table == u"T_CHECKOUT") {
      e.Name(member);
      e.Name(TextOfRow(r, QStringLiteral("F_INTRODUCERID")));
      e.Add(member, Points, AmountOf(r, Points));
    } else if (r.table == u"T_CHECKOUTPAYMENT") {
      const QString type = TextOfRow(r, QStringLiteral("F_TYPE"));
      if (type != StoredValuePay && type != GiftPay) continue;
      const QString payer = checkoutMember(TextOfRow(r, QStringLiteral("F_CHECKOUTID")));
      e.Name(payer);
      const Currency paid = AmountOf(r, QStringLiteral("F_GATHERING"));
      e.Add(payer, type == StoredValuePay ? Balance : Gift, -paid);
      if (!paid.isZero() && payer.isEmpty()) e.unowned = true;
      if (!paid.isZero()) e.Moved(payer);
      if (paid > Currency()) e.Spends(payer);
    } else if (r.table == u"T_CREDIT") {
      e.Name(member);
      const QString cleared = QStringLiteral("F_CLEARCREDITDATE");
      const bool wasOpen = r.state != TPacketRowState::Inserted && TextIn(r.before, cleared).isEmpty();
      const bool isOpen = r.state != TPacketRowState::Deleted && TextIn(r.after, cleared).isEmpty();
      if (r.state == TPacketRowState::Modified && wasOpen != isOpen) {
        // Settled (or opened again): the credit goes (or comes back); a
        // settlement from stored value takes it from the balance.
        const Currency amount = MoneyIn(r.before, Credit);
        const QString type = isOpen ? TextIn(r.before, QStringLiteral("F_TYPE")) : TextIn(r.after, QStringLiteral("F_TYPE"));
        e.Add(member, Credit, isOpen ? amount : -amount);
        if (type == StoredValuePay) e.Add(member, Balance, isOpen ? amount : -amount);
      } else if (isOpen || wasOpen) {
        e.Add(member, Credit, AmountOf(r, Credit));
      }
    } else if (r.table == u"T_ARREARAGE") {
      // A debt adds to the member's arrears, a repayment takes off what its
      // debt still owed.
      e.Name(member);
      const QString type = TextOfRow(r, QStringLiteral("F_TYPE"));
      Currency amount = AmountOf(r, QStringLiteral("F_MONEY"));
      const QString debt = TextIn(r.after, QStringLiteral("F_BACKID"));
      if (type == Repayment && r.state == TPacketRowState::Inserted && owed.count(debt)) {
        amount = std::min(amount, owed[debt]);
        owed[debt] -= amount;
      }
      if (type == Debt) e.Add(member, Arrears, amount);
      if (type == Repayment) e.Add(member, Arrears, -amount);
    } else if (r.table == u"T_INTEGRALCHANGE") {
      // An exchange takes its points (one into money some more by the
      // scheme); its deletion gives them back.
      e.Name(member);
      const Currency points = AmountOf(r, Points);
      e.Add(member, Points, -points);
      if (!points.isZero()) e.Moved(member);
      if (points > Currency()) e.spenders.insert(member);
      if (r.state == TPacketRowState::Inserted) e.Spends(member);
      if (TextOfRow(r, QStringLiteral("F_CHANGEMODE")) == PointsToMoney) {
        const Currency money = AmountOf(r, QStringLiteral("F_CHANGEMONEY"));
        e.Add(member, Balance, money);
        e.Add(member, Points, -ExtraPoints(points, scheme()));
        // The money is the scheme's worth of the points.
        const Currency worth = scheme().ToMoney.isZero() ? Currency() : points / scheme().ToMoney;
        if (r.state == TPacketRowState::Inserted && money != worth) e.forged.insert(member);
      }
    } else if (r.table == u"T_CARDCHANGELOG") {
      // A card transfer moves F_MONEY and the points from the old member to
      // the new; a new member made by a replacement takes the old one's
      // other money, points, recharge totals and arrears as they stand, the
      // old card keeping no gift money, points nor arrears.
      const QString to = TextOfRow(r, QStringLiteral("F_NEWCLIENTID"));
      e.Name(member);
      e.Name(to);
      if (r.state == TPacketRowState::Inserted) e.Spends(member);
      const Currency moved = AmountOf(r, QStringLiteral("F_MONEY"));
      e.Add(member, Balance, -moved);
      e.Add(to, Balance, moved);
      const auto it = members.find(to);
      if (r.state == TPacketRowState::Inserted && it != members.end() && it->second.inserted &&
          to != member) {
        for (const QString& column : {Gift, Credit, Points, RechargeTotal, RechargeCount, Arrears})
          e.Add(to, column, storedMoney(member, column));
        for (const QString& column : {Gift, Points, Arrears}) e.Add(member, column, -storedMoney(member, column));
      } else if (to != member) {
        const Currency points = AmountOf(r, Points);
        e.Add(member, Points, -points);
        e.Add(to, Points, points);
        if (points > Currency()) e.spenders.insert(member);
      }
    } else if (r.table == u"T_MEMBERBYTIME") {
      if (AmountOf(r, QStringLiteral("F_AMOUNT")) < Currency()) uses.insert(TextOfRow(r, QStringLiteral("F_MEMBERID")));
    } else if (r.table == u"T_SMSMONTHFEE") {
      e.Name(member);
      e.Add(member, Balance, -AmountOf(r, QStringLiteral("F_FEE")));
    }
  }
  // Uses a recharge's reversal takes back are not spent.
  for (const QString& member : uses)
    if (!recharged.count(member)) e.Spends(member);
  return e;
}

QString MemberText(const QString& id) { return id.left(40); }

// The system parameter IsMoneySaveCard 1: the member's chip card is the
// master of the balance.
bool MoneyOnCard(TDatabase& db) {
  const QVariant v = db.Scalar(QStringLiteral("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = 'IsMoneySaveCard'"), {});
  return !v.isNull() && v.toString().trimmed() == u"1";
}

// A member's counted uses (T_MEMBERBYTIME) of an item grow only by what a
// recharge's timed items (T_SUPPLEMENTBYTIME) of the member give, or by
// what a card transfer takes off the old card; they fall by a use.
void VerifyCountedUses(TDatabase& db, const TLedger& ledger) {
  const QString memberColumn = QStringLiteral("F_MEMBERID"), goods = QStringLiteral("F_GOODSID"),
                amount = QStringLiteral("F_AMOUNT");
  std::map<QString, QString> rechargeMember;  // recharge id -> member
  for (const TRow& r : ledger.rows)
    if (r.table == u"T_SUPPLEMENT")
      rechargeMember[TextOfRow(r, QStringLiteral("F_ID"))] = TextOfRow(r, QStringLiteral("F_CLIENTID"));
  std::map<TKey, Currency> change, given;  // (member, item)
  std::vector<std::pair<QString, QString>> transfers;
  for (const TRow& r : ledger.rows) {
    if (r.table == u"T_SUPPLEMENTBYTIME") {
      const QString recharge = TextOfRow(r, QStringLiteral("F_SUPPLEMENTID"));
      auto it = rechargeMember.find(recharge);
      if (it == rechargeMember.end())
        it = rechargeMember
                 .emplace(recharge,
                          StoredText(db, QStringLiteral("SELECT F_CLIENTID FROM T_SUPPLEMENT WHERE F_ID = ?"),
                                     recharge))
                 .first;
      given[{it->second, TextOfRow(r, goods)}] += AmountOf(r, amount);
    } else if (r.table == u"T_CARDCHANGELOG") {
      transfers.emplace_back(TextOfRow(r, QStringLiteral("F_CLIENTID")),
                             TextOfRow(r, QStringLiteral("F_NEWCLIENTID")));
    } else if (r.table == u"T_MEMBERBYTIME") {
      if (r.state != TPacketRowState::Inserted)
        change[{TextIn(r.before, memberColumn), TextIn(r.before, goods)}] -= MoneyIn(r.before, amount);
      if (r.state != TPacketRowState::Deleted)
        change[{TextIn(r.after, memberColumn), TextIn(r.after, goods)}] += MoneyIn(r.after, amount);
    }
  }
  for (const auto& [from, to] : transfers)
    for (const auto& [key, moved] : change)
      if (key.first == from && from != to && moved < Currency()) given[{to, key.second}] -= moved;
  for (const auto& [key, grown] : change) {
    if (!(grown > Currency())) continue;
    const auto it = given.find(key);
    if (it == given.end() || it->second != grown)
      throw ESaveRefusal(
          1,
          QString::fromUtf16(MemberMoneyRefusedText).arg(MemberText(key.first), QStringLiteral(u"计次项目")));
  }
}

void Verify(TDatabase& db, const TLedger& ledger) {
  if (!ledger.cloudCopy) VerifyCountedUses(db, ledger);
  std::map<QString, TMember> members;
  std::vector<QString> order;
  for (const TRow& r : ledger.rows) {
    if (r.table != Client || r.state == TPacketRowState::Deleted) continue;
    const QString id = r.state == TPacketRowState::Inserted ? TextIn(r.after, QStringLiteral("F_ID"))
                                                            : TextIn(r.before, QStringLiteral("F_ID"));
    if (id.isEmpty()) continue;
    auto [it, first] = members.try_emplace(id);
    TMember& m = it->second;
    if (first) {
      order.push_back(id);
      m.inserted = r.state == TPacketRowState::Inserted;
      if (!m.inserted) m.before = r.before;
    }
    for (const auto& [column, value] : r.after) m.after[column] = value;
    if (r.after.count(Word) &&
        (r.state == TPacketRowState::Inserted || TextIn(r.after, Word) != TextIn(r.before, Word)))
      m.wordNamed = true;
  }
  if (ledger.cloudCopy) {
    // The cloud member service keeps these members' money; the rows are
    // its copy.
    for (auto& [id, m] : members) m.before = m.after;
  }
  const TExpected expected = ExpectedChanges(db, ledger, members);
  // Where the balance lives in the database (not on the member's card, nor
  // with the cloud member service), a payment or recharge moving stored
  // value needs its member's row in the same save.
  if (!ledger.cloudCopy && !MoneyOnCard(db)) {
    if (expected.unowned) throw ESaveRefusal(1, QString::fromUtf16(StoredValueWithoutMemberText));
    for (const QString& id : expected.moved)
      if (!members.count(id))
        throw ESaveRefusal(1, QString::fromUtf16(MemberMoneyRefusedText).arg(MemberText(id), QStringLiteral(u"余额")));
  }
  // A stopped or cancelled card pays nothing, whatever the workstation let
  // through; what gives back to it (a reversal, a deletion) still saves.
  if (!ledger.cloudCopy)
    for (const QString& id : expected.spending) {
      const auto it = members.find(id);
      const QString state =
          it != members.end() && !it->second.inserted
              ? TextIn(it->second.before, QStringLiteral("F_STATE"))
              : StoredText(db, QStringLiteral("SELECT F_STATE FROM T_CLIENT WHERE F_ID = ?"), id);
      if (state == QStringView(StoppedCardState)) throw ESaveRefusal(1, QString::fromUtf16(StoppedCardText).arg(MemberText(id)));
    }
  auto amountOf = [](const std::map<TKey, Currency>& amounts, const TKey& key) {
    const auto it = amounts.find(key);
    return it == amounts.end() ? Currency() : it->second;
  };
  for (const QString& id : order) {
    TMember& m = members[id];
    for (const TMoneyColumn& c : MoneyColumns()) {
      const Currency before = MoneyIn(m.before, c.name);
      const Currency after = m.after.count(c.name) ? MoneyIn(m.after, c.name) : before;
      const Currency change = after - before;
      const TKey key{id, c.name};
      const Currency wanted = amountOf(expected.change, key), optional = amountOf(expected.optional, key);
      const bool started = m.inserted && ((c.fresh && change.isZero()) || (c.count && change >= Currency() &&
                                                                           change <= Currency::fromInt64(1)));
      const bool floored = expected.floored.count(key) && before + wanted < Currency() && after.isZero();
      const bool agrees =
          change == wanted || (!optional.isZero() && change == wanted + optional) || floored || started;
      const bool refused = c.exact ? !agrees : !change.isZero() && !started && !expected.named.count(id);
      if (refused || (c.name == Balance && expected.forged.count(id)))
        throw ESaveRefusal(1, QString::fromUtf16(MemberMoneyRefusedText).arg(MemberText(id), QString::fromUtf16(c.label)));
      if (c.name == Points && change < Currency() && after < Currency() && expected.spenders.count(id))
        throw ESaveRefusal(1, QString::fromUtf16(PointsShortText).arg(MemberText(id)));
    }
    const Currency balanceChange = MoneyIn(m.after.count(Balance) ? m.after : m.before, Balance) - MoneyIn(m.before, Balance);
    if (!balanceChange.isZero()) {
      // The balance-log rows of the member: from the stored balance, and
      // adding up to the change.
      bool first = true, chained = true;
      Currency logged;
      for (const TRow& r : ledger.rows) {
        if (r.table != MoneyLog || r.state != TPacketRowState::Inserted || TextIn(r.after, QStringLiteral("F_MEMBERID")) != id)
          continue;
        const Currency old = MoneyIn(r.after, QStringLiteral("F_OLDMONEY"));
        if (first && old != MoneyIn(m.before, Balance)) chained = false;
        first = false;
        logged += MoneyIn(r.after, QStringLiteral("F_CURMONEY")) - old;
      }
      if (first || !chained || logged != balanceChange)
        throw ESaveRefusal(1, QString::fromUtf16(BalanceLogRefusedText).arg(MemberText(id)));
    }
    // The check value is the server's: written whenever a delta writes one,
    // from the balance now stored.
    if (m.wordNamed) WriteCheckValue(db, id);
  }
}

TValues StoredRow(TDatabase& db, const TTableInfo& table, const QString& whereSql, const QVariantList& keys) {
  TValues values;
  QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table.name, whereSql), keys);
  if (!q.next()) return values;
  const QSqlRecord rec = q.record();
  for (int i = 0; i < rec.count(); ++i) {
    const TColumnInfo* c = table.Column(rec.fieldName(i));
    values[rec.fieldName(i).toUpper()] = db.FromDb(q.value(i), c ? c->kind : TColumnKind::Text);
  }
  return values;
}

}  // namespace

bool Watches(const QString& table) { return Watched().count(table.toUpper()) > 0; }

TPointScheme ReadPointScheme(TDatabase& db) {
  TPointScheme s;
  QSqlQuery q = db.Exec(
      QStringLiteral("SELECT F_INTEGRALTYPE, F_INTEGRALMONEY, F_INTEGRALMOD, F_INTEGRALTOMONEY, "
                     "F_INTRODUCERFIRSTBONUSRATE, "
                     "F_INTRODUCERBONUSRATE, F_INTEGRALSUPPLEMENTMONEY FROM T_INTEGRALPROJECT ORDER BY F_ID"),
      {});
  if (!q.next()) return s;
  auto money = [&](int i) { return ValueMoney(db.FromDb(q.value(i), TColumnKind::Money)); };
  s.Type = q.value(0).isNull() ? QStringLiteral("0") : q.value(0).toString();
  s.Money = money(1);
  s.WholePoints = q.value(2).toInt() != 0;
  s.ToMoney = money(3);
  s.FirstRate = money(4);
  s.Rate = money(5);
  s.SupplementMoney = money(6);
  return s;
}

void NoteStored(TDatabase& db, const TTableInfo& table, const QString& whereSql, const QVariantList& keys,
                TPacketRowState state, std::map<QString, Variant> changed) {
  if (!Current) return;
  TRow r{table.name.toUpper(), state, StoredRow(db, table, whereSql, keys), {}};
  if (state == TPacketRowState::Modified) {
    r.after = r.before;
    for (auto& [column, value] : changed) r.after[column] = std::move(value);
  }
  Current->rows.push_back(std::move(r));
}

void NoteWritten(const QString& table, TPacketRowState state, std::map<QString, Variant> values) {
  if (!Current) return;
  TRow r{table.toUpper(), state, {}, {}};
  (state == TPacketRowState::Deleted ? r.before : r.after) = std::move(values);
  Current->rows.push_back(std::move(r));
}

void TrustCloudCopy() {
  if (Current) Current->cloudCopy = true;
}

void NoteInserted(TDatabase&, const TTableInfo& table, std::map<QString, Variant> values) {
  if (!Current) return;
  Current->rows.push_back({table.name.toUpper(), TPacketRowState::Inserted, {}, std::move(values)});
}

TScope::TScope(TDatabase& db) : FDb(db) {
  if (!Current) {
    Current = new TLedger;
    FOwner = true;
  } else {
    FStart = Current->rows.size();
  }
}

TScope::~TScope() {
  if (FOwner) {
    delete Current;
    Current = nullptr;
  } else if (!FClosed && Current) {
    // A save inside another that failed: its rows were rolled back.
    Current->rows.resize(FStart);
  }
}

void TScope::Close() {
  FClosed = true;
  // A save that noted no row of a watched table moved no member's money.
  if (FOwner && Current && !Current->rows.empty()) Verify(FDb, *Current);
}

QString CheckKey() {
  std::lock_guard lock(KeyLock);
  return Key();
}

void SetCheckKey(const QString& key) {
  std::lock_guard lock(KeyLock);
  Key() = key.isEmpty() ? DefaultVerificationKey() : key;
}

void WriteCheckValue(TDatabase& db, const QString& aMemberID) {
  const QVariant stored = db.Scalar(QStringLiteral("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = ?"), {aMemberID});
  const QString balance = stored.isNull() ? Currency().toString() : ValueMoney(db.FromDb(stored, TColumnKind::Money)).toString();
  db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_VerificationWord = ? WHERE F_ID = ?"),
          {MakeVerificationWord(aMemberID, balance, CheckKey()), aMemberID});
}

}  // namespace StoredValueGuard
