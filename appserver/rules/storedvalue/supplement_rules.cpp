// Recharges: a recharge saved with every row it changes in one transaction
// (the member row compared with its original values, so two workstations
// recharging one member book once each or are refused), and the reads of
// a saved recharge; the arrears rows' structure.
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <optional>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/abnormal_rows.h"
#include "appserver/operator_sessions.h"
#include "appserver/rules/foundation/micro_pay_orders.h"
#include "appserver/rules/members/card_type_values.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/storedvalue/period_bound.h"
#include "appserver/rules/storedvalue/supplement_rows.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "appserver/stored_value_guard.h"
#include "platform/data_packet.h"
#include "srv/members/arrearage_rule.h"
#include "srv/members/card_type_rule.h"
#include "srv/members/supplement_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields SupplementOperatorFields(u"T_SUPPLEMENT", {u"F_USERID"});

namespace {

// The tables of a recharge packet, of a cash-back, of a change of a saved
// recharge and of a reversal (whose keys of timed items, shares and arrears
// end in "1").
const TDeltaTables SupplementPacketDeltaTables({u"TSupplementRule.SaveByAllDelta"},
                                               {u"T_SUPPLEMENT", u"T_SUPPLEMENTPAYMENT", u"T_CLIENT",
                                                u"T_SUPPLEMENTBYTIME", u"T_MEMBERBYTIME", u"T_DATAUPLOADLOG",
                                                u"T_SUPPLEMENTWORKER", u"T_ARREARAGE", u"T_MONEYLOG",
                                                u"T_SUPPLEMENTBYTIME1", u"T_SUPPLEMENTWORKER1", u"T_ARREARAGE1"});

QString PacketTable(const QString& aKey) {
  for (const char16_t* t : {u"T_SUPPLEMENTBYTIME1", u"T_SUPPLEMENTWORKER1", u"T_ARREARAGE1"})
    if (aKey.compare(QString::fromUtf16(t), Qt::CaseInsensitive) == 0) return aKey.chopped(1);
  return aKey;
}

struct TSupplementPacketRow {
  QString table;
  TDataPacket delta;
};

std::vector<TSupplementPacketRow> SupplementPacketRows(const TDataPacket& aAll) {
  std::vector<TSupplementPacketRow> rows;
  for (const TSaveAllRow& row : SaveAllRows(aAll))
    if (!row.delta.isEmptyOrNull()) rows.push_back({PacketTable(row.table), row.Parse()});
  return rows;
}

struct TInsertedSupplement {
  QString id;
  QString tradeNo;  // the mobile-pay order that paid it, if any
};

// The recharges the packet inserts.
std::vector<TInsertedSupplement> InsertedSupplements(const std::vector<TSupplementPacketRow>& aRows) {
  std::vector<TInsertedSupplement> found;
  for (const TSupplementPacketRow& r : aRows) {
    if (r.table.compare(QStringLiteral("T_SUPPLEMENT"), Qt::CaseInsensitive) != 0) continue;
    const int f = r.delta.FieldIndex(QStringLiteral("F_ID"));
    const int t = r.delta.FieldIndex(QStringLiteral("F_TRADENO"));
    for (const TPacketRow& row : r.delta.Rows)
      if (row.State == TPacketRowState::Inserted && f >= 0 && !row.Values[size_t(f)].isEmptyOrNull())
        found.push_back({row.Values[size_t(f)].toString(),
                         t >= 0 && !row.Values[size_t(t)].isEmptyOrNull() ? row.Values[size_t(t)].toString()
                                                                          : QString()});
  }
  return found;
}

// The keys of the share rows the packet inserts or changes.
QStringList ChangedShareIds(const std::vector<TSupplementPacketRow>& aRows) {
  QStringList ids;
  for (const TSupplementPacketRow& r : aRows)
    if (r.table.compare(QStringLiteral("T_SUPPLEMENTWORKER"), Qt::CaseInsensitive) == 0) CollectDeltaTexts(r.delta, "F_ID", ids);
  return ids;
}

// The rights of the recharge window's boxes: 235 the paid and spendable
// amounts where the card type lets them change (an approval of it, whatever
// the card type), 73 the timed items' prices and numbers.
constexpr int RechargeAmountsRight = 235;
constexpr int RechargeValuesRight = 73;

// A recharge's member row and points as the recharge window makes them.
// The actual discount is always the recharge's: the member's actual money
// and the money paid over the balance and the stored value added (100 when
// these are 0), left as it was by a checkout's top-up and a timed card
// type. Unless the operator may type them (aMayType, right 73), the six
// discounts are the card type's (with IsAerageRebate averaged against the
// balance), or the member's without a card type, a top-up or a timed card
// type; and the recharge's points are none, the card type's (its
// F_INTEGRALTYPE 1) or the points scheme's for the money paid.
void RefuseUncomputedRechargeValues(TDatabase& db, const std::vector<TSupplementPacketRow>& aRows, bool aMayType) {
  const TDataPacket *recharges = nullptr, *members = nullptr;
  for (const TSupplementPacketRow& r : aRows) {
    if (r.table.compare(QStringLiteral("T_SUPPLEMENT"), Qt::CaseInsensitive) == 0) recharges = &r.delta;
    if (r.table.compare(QStringLiteral("T_CLIENT"), Qt::CaseInsensitive) == 0) members = &r.delta;
  }
  if (!recharges) return;
  const char* const kinds[] = {"F_GOODSREBATE",  "F_SERVEREBATE",  "F_GOODSREBATE1",
                               "F_SERVEREBATE1", "F_SERVEREBATE2", "F_SERVEREBATE3"};
  auto cell = [](const TDataPacket& p, const TPacketRow& row, const char* f, bool original = false) {
    const int i = p.FieldIndex(QLatin1String(f));
    const std::vector<Variant>& v = original ? row.Original : row.Values;
    return i < 0 || size_t(i) >= v.size() ? Variant() : v[size_t(i)];
  };
  auto money = [](const Variant& v) { return v.isEmptyOrNull() || v.isUnassigned() ? Currency() : v.toCurrency(true); };
  auto near = [](Currency a, Currency b) { return qAbs((a - b).toDouble()) < 0.00005; };
  const bool averaged = SystemParameterValue(db, QStringLiteral("IsAerageRebate")).trimmed() == u"1";
  std::optional<StoredValueGuard::TPointScheme> scheme;
  for (const TPacketRow& row : recharges->Rows) {
    if (row.State != TPacketRowState::Inserted || !cell(*recharges, row, "F_UNSUPPLEMENTID").isEmptyOrNull()) continue;
    const QString type = cell(*recharges, row, "F_SUPPLEMENTTYPE").toString().trimmed();
    if (type == u"退卡返现" || type == u"反充值") continue;
    const bool topUp = type == u"补充";
    const QString member = cell(*recharges, row, "F_CLIENTID").toString().trimmed();
    const QString cardType = cell(*recharges, row, "F_CARDTYPEID").toString().trimmed();
    const Currency paid = money(cell(*recharges, row, "F_MONEY")), added = money(cell(*recharges, row, "F_CANCOSTMONEY"));
    // The card type as the window reads it; a discount it leaves empty is 100.
    bool timed = false, typePoints = false;
    Currency typeStored, typePointsValue;
    std::map<QString, Currency> typeRebates;
    for (const char* k : kinds) typeRebates[QLatin1String(k)] = Currency::fromInt64(100);
    if (!cardType.isEmpty()) {
      QSqlQuery t = db.Exec(QStringLiteral("SELECT F_ISTIME, F_CANCOSTMONEY, F_INTEGRALTYPE, F_INTEGRAL, F_GOODSREBATE, "
                                           "F_SERVEREBATE, F_GOODSREBATE1, F_SERVEREBATE1, F_SERVEREBATE2, F_SERVEREBATE3 "
                                           "FROM T_CARDTYPE WHERE F_ID = ?"),
                            {cardType});
      if (t.next()) {
        timed = t.value(0).toInt() == 1;
        typeStored = money(db.FromDb(t.value(1), TColumnKind::Money));
        typePoints = t.value(2).toString().trimmed() == u"1";
        typePointsValue = money(db.FromDb(t.value(3), TColumnKind::Money));
        for (int i = 0; i < 6; ++i)
          if (!t.value(4 + i).isNull()) typeRebates[QLatin1String(kinds[i])] = money(db.FromDb(t.value(4 + i), TColumnKind::Money));
      }
    }
    if (!aMayType) {
      if (!scheme) scheme = StoredValueGuard::ReadPointScheme(db);
      Currency byMoney;
      if (!scheme->SupplementMoney.isZero() && !paid.isZero()) {
        byMoney = paid / scheme->SupplementMoney;
        if (scheme->WholePoints) byMoney = Currency::fromInt64(byMoney.trunc());
      }
      const Currency points = money(cell(*recharges, row, "F_INTEGRAL"));
      if (!points.isZero() && !near(points, byMoney) && !(typePoints && near(points, typePointsValue)))
        throw ESaveRefusal(1, QStringLiteral(u"会员[%1]的充值积分与卡类型和积分方案不符,您没有修改的权限!").arg(member));
    }
    // The member row the recharge changes, against the member as stored.
    const TPacketRow* changed = nullptr;
    if (members)
      for (const TPacketRow& m : members->Rows)
        if (m.State == TPacketRowState::Modified && cell(*members, m, "F_ID", true).toString().trimmed() == member)
          changed = &m;
    if (!changed) continue;
    QString columns = QStringLiteral("F_CANCOSTMONEY, F_REBATE");
    for (const char* k : kinds) columns += QStringLiteral(", ") + QLatin1String(k);
    QSqlQuery q = db.Exec(QStringLiteral("SELECT %1 FROM T_CLIENT WHERE F_ID = ?").arg(columns), {member});
    if (!q.next()) continue;  // the save refuses a member that is gone
    auto stored = [&](int i) { return money(db.FromDb(q.value(i), TColumnKind::Money)); };
    auto now = [&](const char* f, Currency was) {
      const Variant v = cell(*members, *changed, f);
      return v.isUnassigned() ? was : money(v);
    };
    const Currency balance = stored(0), rebate = stored(1);
    Currency expected = rebate;
    if (!topUp && !timed) {
      const Currency balances = balance + added;
      expected = balances.isZero() ? Currency::fromInt64(100) : (balance * rebate / 100 + paid) * 100 / balances;
    }
    if (!near(now("F_REBATE", rebate), expected))
      throw ESaveRefusal(1, QStringLiteral(u"会员[%1]的实际折扣与本次充值不符,不能保存!").arg(member));
    if (aMayType) continue;
    for (int i = 0; i < 6; ++i) {
      const QString kind = QLatin1String(kinds[i]);
      const Currency was = stored(2 + i), typeRebate = typeRebates[kind];
      std::vector<Currency> allowed{was};
      if (!topUp && !timed && !cardType.isEmpty()) {
        allowed = {typeRebate};
        if (averaged && !was.isZero() && !typeRebate.isZero()) {
          // Each kind weighed by the money it buys, cut to two places.
          const double weight = balance.toDouble() / was.toDouble() + added.toDouble() / typeRebate.toDouble();
          if (weight != 0 && balance.toDouble() * 100 / was.toDouble() + typeStored.toDouble() * 100 / typeRebate.toDouble() != 0)
            allowed = {Currency::fromDouble(std::floor((balance + added).toDouble() / weight * 100 + 1e-7) / 100)};
        }
      }
      const Currency value = now(kinds[i], was);
      if (std::none_of(allowed.begin(), allowed.end(), [&](Currency a) { return near(a, value); }))
        throw ESaveRefusal(1, QStringLiteral(u"会员[%1]的折扣与卡类型不符,您没有修改的权限!").arg(member));
    }
  }
}

}  // namespace

// ---- TSupplementRule ----------------------------------------------------

// The whole recharge in one transaction. A packet whose new recharge is
// already saved is a resent one: answered as saved, booked once. The
// mobile-pay order of a new recharge (its F_TRADENO) is marked used in the
// same transaction.
void srv::TSupplementRule::SaveByAllDelta(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  if (aAllData.isEmptyOrNull()) return;
  std::vector<TSupplementPacketRow> rows;
  std::vector<TInsertedSupplement> added;
  TSaveSteps steps;
  steps.before = [&] {
    const TDataPacket all = TDataPacket::Parse(aAllData.toBytes());
    SupplementPacketDeltaTables.CheckSaveAll(all);
    rows = SupplementPacketRows(all);
    added = InsertedSupplements(rows);
  };
  steps.statements = [&] {
    for (const TInsertedSupplement& s : added)
      if (!Db().Scalar(QStringLiteral("SELECT F_ID FROM T_SUPPLEMENT WHERE F_ID = ?"), {s.id}).isNull()) return;
    const QString rights = SessionRights();
    TCardTypeValueRights may;
    may.members = false;
    may.amounts = TOperatorSessions::HasRight(rights, RechargeAmountsRight);
    may.timedItems = TOperatorSessions::HasRight(rights, RechargeValuesRight);
    std::vector<std::pair<QString, TDataPacket>> checked;
    for (const TSupplementPacketRow& r : rows) checked.emplace_back(r.table, r.delta);
    bool mayType = may.timedItems;
    auto refuse = [&] {
      RefuseChangedCardTypeValues(Packets(), checked, may);
      RefuseUncomputedRechargeValues(Db(), rows, mayType);
    };
    try {
      refuse();
    } catch (const ESaveRefusal&) {
      // An approval lent the missing rights for this save.
      may.anyAmounts = !may.amounts && TakeSessionLoan(RechargeAmountsRight);
      mayType = mayType || TakeSessionLoan(RechargeValuesRight);
      refuse();
    }
    for (const TSupplementPacketRow& r : rows)
      if (!r.delta.Rows.empty()) Packets().ApplyDelta(r.table, r.delta);
    // A seller's card-sale takings: the recharge's money times the seller's
    // share, worked out here with the rows that record it.
    for (const QString& share : ChangedShareIds(rows))
      Db().Exec(QStringLiteral("UPDATE T_SUPPLEMENTWORKER SET F_MONEY = ROUND((SELECT s.F_MONEY FROM T_SUPPLEMENT s "
                               "WHERE s.F_ID = T_SUPPLEMENTWORKER.F_SUPPLEMENTID) * F_MONEYFACTOR / 100, 4) "
                               "WHERE F_ID = ? AND F_MONEYFACTOR IS NOT NULL"),
                {share});
    for (const TInsertedSupplement& s : added)
      if (!s.tradeNo.isEmpty()) MarkMicroPayProcessed(Db(), s.tradeNo, s.id, QString());
  };
  const TApplyResult r = RunSave(Db(), steps);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

Variant srv::TSupplementRule::GetByAutoID(const QString& aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_SUPPLEMENT WHERE F_ID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_SUPPLEMENT")});
}

Variant srv::TSupplementRule::GetSupplementByTimeByAutoID(const QString& aAutoID) {
  return Packets().Query(QStringLiteral("SELECT t.*, g.F_NAME AS F_GOODSNAME FROM T_SUPPLEMENTBYTIME t "
                                        "LEFT JOIN T_GOODS g ON g.F_ID = t.F_GOODSID WHERE t.F_SUPPLEMENTID = ? "
                                        "ORDER BY t.F_ID"),
                         {Variant(aAutoID)}, {QStringLiteral("T_SUPPLEMENTBYTIME")});
}

// The timed items bought by a member's recharges of the period, the
// recharge's time beside each (the member overview).
Variant srv::TSupplementRule::GetVSupplementByTimeByID(const QString& aStartDate, const QString& aEndDate,
                                                       const QString& aID) {
  return Packets().Query(
      QStringLiteral("SELECT t.F_SUPPLEMENTID, t.F_GOODSID, g.F_NAME AS F_GOODSNAME, t.F_PRICE, t.F_AMOUNT, t.F_REMARK, "
                     "t.F_ID, s.F_DATETIME FROM T_SUPPLEMENTBYTIME t JOIN T_SUPPLEMENT s ON s.F_ID = t.F_SUPPLEMENTID "
                     "LEFT JOIN T_GOODS g ON g.F_ID = t.F_GOODSID "
                     "WHERE s.F_CLIENTID = ? AND s.F_DATETIME >= ? AND s.F_DATETIME <= ? "
                     "ORDER BY s.F_DATETIME, t.F_SUPPLEMENTID, t.F_ID"),
      {Variant(aID.trimmed()), Variant(PeriodBound(aStartDate, "1900-01-01 00:00:00")),
       Variant(PeriodBound(aEndDate, "3000-01-01 00:00:00"))});
}

Variant srv::TSupplementRule::GetSupplementWorkerByAutoID(const QString& aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_SUPPLEMENTWORKER WHERE F_SUPPLEMENTIID = ? ORDER BY F_ID"),
                         {Variant(aAutoID)}, {QStringLiteral("T_SUPPLEMENTWORKER")});
}

Variant srv::TSupplementRule::GetSupplementPaymentDataBySupplenmentAutoID(const QString& aSupplenmentAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_SUPPLEMENTPAYMENT WHERE F_SupplementID = ? ORDER BY F_ID"),
                         {Variant(aSupplenmentAutoID)}, {QStringLiteral("T_SUPPLEMENTPAYMENT")});
}

// ---- TArrearageRule -----------------------------------------------------

Variant srv::TArrearageRule::GetByAutoID(const QString& aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ARREARAGE WHERE F_ID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_ARREARAGE")});
}

// A member's arrears and repayments of the period (the member overview).
Variant srv::TArrearageRule::GetArrearageByClientID(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aClientID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ARREARAGE WHERE F_CLIENTID = ? AND F_DATE >= ? AND F_DATE <= ? "
                                        "ORDER BY F_DATE, F_ID"),
                         {Variant(aClientID.trimmed()), Variant(PeriodBound(aStartDate, "1900-01-01 00:00:00")),
                          Variant(PeriodBound(aEndDate, "3000-01-01 00:00:00"))},
                         {QStringLiteral("T_ARREARAGE")});
}

// The recharges of the period marked against the shop's other recharges
// (abnormal times), for the office book.
Variant srv::TSupplementRule::GetVSupplenmentByTimeAndAutoID(const QString& aStartDate, const QString& aEndDate,
                                                             const QString& aShopID, int& oExceptSupplenmentCount) {
  const TPlainStatement read = ExpandPlainRead(
      QStringLiteral("SELECT s.*, c.F_NAME, c.F_SHOPID AS F_CLIENTSHOPID, t.F_NAME AS F_CARDTYPENAME "
                     "FROM T_SUPPLEMENT s LEFT JOIN T_CLIENT c ON c.F_ID = s.F_CLIENTID "
                     "LEFT JOIN T_CARDTYPE t ON t.F_ID = s.F_CARDTYPEID "
                     "WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND {shop:s.F_SHOPID} "
                     "ORDER BY s.F_SHOPID, s.F_ID"),
      aShopID, {PeriodBound(aStartDate, false), PeriodBound(aEndDate, true)});
  const QByteArray rows = Packets().QueryPacket(read.Sql, read.Params, {QStringLiteral("T_SUPPLEMENT")});
  return Variant(AbnormalRows(TDataPacket::Parse(rows), QStringLiteral("F_DATETIME"), -1, oExceptSupplenmentCount).ToJson());
}

// The shop's latest recharge, for the start-up check of the clock.
TDateTime srv::TSupplementRule::GetLastSupplementDateTime(const QString& aShopID) {
  return LatestTime(Db(), QStringLiteral("SELECT MAX(F_DATETIME) FROM T_SUPPLEMENT WHERE F_SHOPID = ?"), aShopID);
}

void Supplements::DeleteWithRows(TDatabase& db, const QString& aSupplementID) {
  db.Exec(QStringLiteral("DELETE FROM T_SUPPLEMENTPAYMENT WHERE F_SupplementID = ?"), {aSupplementID});
  db.Exec(QStringLiteral("DELETE FROM T_SUPPLEMENTWORKER WHERE F_SUPPLEMENTID = ?"), {aSupplementID});
  db.Exec(QStringLiteral("DELETE FROM T_SUPPLEMENT WHERE F_ID = ?"), {aSupplementID});
}
