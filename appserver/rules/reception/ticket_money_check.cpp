// The voucher part of a bill's lines as the server reads it: worked out
// from the voucher rows bound to each line and their types, by the rule the
// workstation recalculates with.
#include <QSqlQuery>
#include <map>

#include "appserver/database.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "platform/voucher_money.h"

namespace {

Currency MoneyColumn(TDatabase& db, const QVariant& v) {
  return v.isNull() ? Currency() : db.FromDb(v, TColumnKind::Money).toCurrency(true);
}

}  // namespace

void Reception::RefuseForgedTicketMoney(TDatabase& db, const QStringList& aReceiveIDs, const QStringList& aLineIDs) {
  if (aReceiveIDs.isEmpty() && aLineIDs.isEmpty()) return;
  // The bill: the receptions named and those of the lines named.
  QStringList receptions = aReceiveIDs;
  if (!aLineIDs.isEmpty()) {
    std::vector<Variant> params;
    const QString sql =
        QStringLiteral("SELECT DISTINCT F_RECEIVEID FROM T_CONSUME WHERE ") + InCondition(QStringLiteral("F_ID"), aLineIDs, params);
    QSqlQuery q = db.Exec(sql, BoundValues(params));
    while (q.next())
      if (!receptions.contains(q.value(0).toString())) receptions << q.value(0).toString();
  }
  if (receptions.isEmpty()) return;
  const int oddment = ScalarText(db, QStringLiteral("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = 'PriceOddmentType'"))
                          .trimmed()
                          .toInt();

  // The bill's vouchers in their order (voided ones count for nothing),
  // with the use kind and rebate rule of their type.
  std::map<QString, std::vector<TVoucherWorth>> byLine;
  std::map<QString, std::vector<std::pair<QString, TVoucherWorth>>> byReception;
  std::vector<TVoucherWorth> unbound;
  {
    std::vector<Variant> params;
    const QString in = InCondition(QStringLiteral("t.F_RECEIVEID"), receptions, params);
    const QString lines = InCondition(QStringLiteral("c.F_RECEIVEID"), receptions, params);
    QSqlQuery q = db.Exec(
        QStringLiteral("SELECT COALESCE(t.F_CONSUMEID, ''), COALESCE(t.F_RECEIVEID, ''), "
                       "COALESCE(y.F_FACTORTYPE, t.F_FACTORTYPE, 0), t.F_MONEY, t.F_OLDMONEY, "
                       "COALESCE(y.F_ISMONEYCANREBATE, 0), COALESCE(y.F_CONSUMETYPE, 0) "
                       "FROM T_TICKET t LEFT JOIN T_TICKETTYPE y ON y.F_ID = t.F_TYPE "
                       "WHERE COALESCE(t.F_STATE, 0) <> 2 AND (") +
            in + QStringLiteral(" OR t.F_CONSUMEID IN (SELECT c.F_ID FROM T_CONSUME c WHERE ") + lines +
            QStringLiteral(")) ORDER BY t.F_ID"),
        BoundValues(params));
    while (q.next()) {
      const QString line = q.value(0).toString();
      const TVoucherWorth v{q.value(2).toInt(), MoneyColumn(db, q.value(3)), MoneyColumn(db, q.value(4)),
                            q.value(5).toInt() == 1, q.value(6).toInt(), !line.isEmpty()};
      if (v.Bound)
        byLine[line].push_back(v);
      else
        unbound.push_back(v);
      byReception[q.value(1).toString()].push_back({line, v});
    }
  }

  std::vector<Variant> params;
  QString where = InCondition(QStringLiteral("F_RECEIVEID"), aReceiveIDs.isEmpty() ? QStringList{QString()} : aReceiveIDs,
                              params);
  if (!aLineIDs.isEmpty()) where += QStringLiteral(" OR ") + InCondition(QStringLiteral("F_ID"), aLineIDs, params);
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID, F_RECEIVEID, F_REBATE, F_GATHERINGSUM, F_TICKETMONEY FROM T_CONSUME "
                                       "WHERE ") +
                            where + QStringLiteral(" ORDER BY F_ID"),
                        BoundValues(params));
  static const std::vector<TVoucherWorth> none;
  auto of = [](const std::map<QString, std::vector<TVoucherWorth>>& m, const QString& key) -> const std::vector<TVoucherWorth>& {
    const auto it = m.find(key);
    return it == m.end() ? none : it->second;
  };
  while (q.next()) {
    const QString line = q.value(0).toString();
    const Currency rebate = q.value(2).isNull() ? Currency(100) : MoneyColumn(db, q.value(2));
    // The reception's vouchers but those bound to another line.
    std::vector<TVoucherWorth> reception;
    if (const auto it = byReception.find(q.value(1).toString()); it != byReception.end())
      for (const auto& [bound, v] : it->second)
        if (bound.isEmpty() || bound == line) reception.push_back(v);
    const Currency owed =
        LineTicketMoney(of(byLine, line), unbound, reception, rebate, MoneyColumn(db, q.value(3)), oddment).roundTo(2);
    const Currency stated = MoneyColumn(db, q.value(4)).roundTo(2);
    if (owed != stated)
      throw ESaveRefusal(1, QStringLiteral(u"消费[%1]的券金额%2与所用消费券不符,应为%3,请重新计算后再结账!")
                                .arg(line, stated.toFixed(2), owed.toFixed(2)));
  }
}

void Reception::CollectDeltaTexts(const TDataPacket& aDelta, const char* aField, QStringList& oTexts) {
  const int i = aDelta.FieldIndex(QLatin1String(aField));
  if (i < 0) return;
  for (const TPacketRow& r : aDelta.Rows) {
    if (r.State != TPacketRowState::Inserted && r.State != TPacketRowState::Modified) continue;
    const Variant* v = size_t(i) < r.Values.size() && !r.Values[size_t(i)].isUnassigned() ? &r.Values[size_t(i)] : nullptr;
    if (!v && size_t(i) < r.Original.size()) v = &r.Original[size_t(i)];
    if (!v || v->isEmptyOrNull()) continue;
    const QString text = v->toString();
    if (!text.isEmpty() && !oTexts.contains(text)) oTexts << text;
  }
}
