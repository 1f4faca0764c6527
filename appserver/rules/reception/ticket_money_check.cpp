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

// A line's voucher part as stored and as its vouchers make it.
struct TLinePart {
  // The line's F_ID in T_CONSUME, which the refusal names and the correction updates by.
  QString id;
  // Both are rounded to 2 decimals before they are stored here, so callers can compare them
  // directly.
  Currency stated, owed;
};

// Works in three passes: the lines asked for, then the vouchers of every bill those lines belong
// to, then one part per line. The whole bill's vouchers are needed even for a single line, because
// vouchers not bound to a line also enter the calculation.
std::vector<TLinePart> LineParts(TDatabase& db, const QStringList& aReceiveIDs, const QStringList& aLineIDs) {
  std::vector<TLinePart> parts;
  // With both lists empty the WHERE below would have no condition at all.
  if (aReceiveIDs.isEmpty() && aLineIDs.isEmpty()) return parts;
  // The lines: those of the receptions named and those named. The bill:
  // the receptions named and those of the lines.
  struct TLine {
    QString id, reception;
    QVariant rebate, gathering, stated;
  };
  std::vector<TLine> lines;
  // Grows in the loop below by the bills of lines that were asked for by their own id.
  QStringList receptions = aReceiveIDs;
  {
    std::vector<Variant> params;
    QStringList where;
    // The values in params must stand in the order of the placeholders, so the conditions are
    // built in the order they are joined.
    if (!aReceiveIDs.isEmpty()) where << InCondition(QStringLiteral("F_RECEIVEID"), aReceiveIDs, params);
    if (!aLineIDs.isEmpty()) where << InCondition(QStringLiteral("F_ID"), aLineIDs, params);
    const TDatabase::TKeptQuery q(
        db.ExecKept(QStringLiteral("SELECT F_ID, F_RECEIVEID, F_REBATE, F_GATHERINGSUM, F_TICKETMONEY FROM T_CONSUME "
                                   "WHERE ") +
                        where.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY F_ID"),
                    BoundValues(params)));
    while (q->next()) {
      lines.push_back({q->value(0).toString(), q->value(1).toString(), q->value(2), q->value(3), q->value(4)});
      if (!receptions.contains(lines.back().reception)) receptions << lines.back().reception;
    }
  }
  if (lines.empty()) return parts;

  // The bill's vouchers in their order (voided ones count for nothing),
  // with the use kind and rebate rule of their type.
  std::map<QString, std::vector<TVoucherWorth>> byLine;
  // Keeps beside each voucher the line it is bound to, empty when none, so that another line's
  // vouchers can be left out later.
  std::map<QString, std::vector<std::pair<QString, TVoucherWorth>>> byReception;
  std::vector<TVoucherWorth> unbound;
  {
    std::vector<Variant> params;
    const QString in = InCondition(QStringLiteral("t.F_RECEIVEID"), receptions, params);
    const QString ofLines = InCondition(QStringLiteral("c.F_RECEIVEID"), receptions, params);
    // A voucher is found by its own bill or by the bill of the line it is bound to. The type's
    // F_FACTORTYPE goes before the voucher's own, and 0 stands in when neither has one.
    const TDatabase::TKeptQuery q(db.ExecKept(
        QStringLiteral("SELECT COALESCE(t.F_CONSUMEID, ''), COALESCE(t.F_RECEIVEID, ''), "
                       "COALESCE(y.F_FACTORTYPE, t.F_FACTORTYPE, 0), t.F_MONEY, t.F_OLDMONEY, "
                       "COALESCE(y.F_ISMONEYCANREBATE, 0), COALESCE(y.F_CONSUMETYPE, 0) "
                       "FROM T_TICKET t LEFT JOIN T_TICKETTYPE y ON y.F_ID = t.F_TYPE "
                       "WHERE COALESCE(t.F_STATE, 0) <> 2 AND (") +
            in + QStringLiteral(" OR t.F_CONSUMEID IN (SELECT c.F_ID FROM T_CONSUME c WHERE ") + ofLines +
            QStringLiteral(")) ORDER BY t.F_ID"),
        BoundValues(params)));
    while (q->next()) {
      const QString line = q->value(0).toString();
      const TVoucherWorth v{q->value(2).toInt(), MoneyColumn(db, q->value(3)), MoneyColumn(db, q->value(4)),
                            q->value(5).toInt() == 1, q->value(6).toInt(), !line.isEmpty()};
      if (v.Bound)
        byLine[line].push_back(v);
      else
        unbound.push_back(v);
      // A voucher without a bill id is filed under the empty key, so this map is empty only when
      // no voucher was read at all.
      byReception[q->value(1).toString()].push_back({line, v});
    }
  }
  // Without vouchers every line's part is 0.
  const int oddment =
      byReception.empty()
          ? 0
          : ScalarText(db, QStringLiteral("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = 'PriceOddmentType'"))
                .trimmed()
                .toInt();
  // Static because the lambda returns a reference to it, which must outlive the call.
  static const std::vector<TVoucherWorth> none;
  auto of = [](const std::map<QString, std::vector<TVoucherWorth>>& m, const QString& key) -> const std::vector<TVoucherWorth>& {
    const auto it = m.find(key);
    return it == m.end() ? none : it->second;
  };
  for (const TLine& l : lines) {
    const Currency stated = MoneyColumn(db, l.stated).roundTo(2);
    Currency owed;
    if (!byReception.empty()) {
      // A line without a stored rebate counts as 100.
      const Currency rebate = l.rebate.isNull() ? Currency(100) : MoneyColumn(db, l.rebate);
      // The reception's vouchers but those bound to another line.
      std::vector<TVoucherWorth> reception;
      if (const auto it = byReception.find(l.reception); it != byReception.end())
        for (const auto& [bound, v] : it->second)
          if (bound.isEmpty() || bound == l.id) reception.push_back(v);
      // Example: bill R has lines A and B, voucher V1 bound to A and V2 to no line. For A the call
      // gets V1 as its own, V2 as unbound and both as the reception's; for B it gets none, V2 and
      // V2. The unbound list spans all bills read, while the reception list holds this line's bill
      // only.
      owed = LineTicketMoney(of(byLine, l.id), unbound, reception, rebate, MoneyColumn(db, l.gathering), oddment).roundTo(2);
    }
    parts.push_back({l.id, stated, owed});
  }
  return parts;
}

}  // namespace

// Lines are checked in order of F_ID and a difference either way refuses: 50.00 stored against
// 30.00 worked out throws, and so does 20.00.
void Reception::RefuseForgedTicketMoney(TDatabase& db, const QStringList& aReceiveIDs, const QStringList& aLineIDs) {
  for (const TLinePart& p : LineParts(db, aReceiveIDs, aLineIDs))
    if (p.owed != p.stated)
      throw ESaveRefusal(1, QStringLiteral(u"消费[%1]的券金额%2与所用消费券不符,应为%3,请重新计算后再结账!")
                                .arg(p.id, p.stated.toFixed(2), p.owed.toFixed(2)));
}

// LineParts has read everything before the first update, so no update alters what a later line is
// worked out from. Lines that already agree to 2 decimals are not written.
void Reception::WorkOutTicketMoney(TDatabase& db, const QStringList& aReceiveIDs) {
  for (const TLinePart& p : LineParts(db, aReceiveIDs, {}))
    if (p.owed != p.stated)
      db.ExecKept(QStringLiteral("UPDATE T_CONSUME SET F_TICKETMONEY = ? WHERE F_ID = ?"),
                  {db.ToDb(Variant(p.owed), TColumnKind::Money), p.id})
          ->finish();
}

// Each inserted or modified row is checked on its F_OLDMONEY, first against the stored voucher if
// there is one, then against its type. The first row that fails throws.
void Reception::RefuseVoucherWorth(TDatabase& db, const TDataPacket& aTicketDelta) {
  const int fID = aTicketDelta.FieldIndex(QStringLiteral("F_ID")), fOld = aTicketDelta.FieldIndex(QStringLiteral("F_OLDMONEY"));
  // A delta lacking either column is not checked at all.
  if (fID < 0 || fOld < 0) return;
  const int fType = aTicketDelta.FieldIndex(QStringLiteral("F_TYPE"));
  const int fCoupon = aTicketDelta.FieldIndex(QStringLiteral("F_IsECoupon"));
  const int fPackage = aTicketDelta.FieldIndex(QStringLiteral("F_PackageTicketIssuingID"));
  for (const TPacketRow& r : aTicketDelta.Rows) {
    if (r.State != TPacketRowState::Inserted && r.State != TPacketRowState::Modified) continue;
    const bool inserted = r.State == TPacketRowState::Inserted;
    // A modified row that carries no new F_OLDMONEY leaves the amount alone.
    if (!inserted && (size_t(fOld) >= r.Values.size() || r.Values[size_t(fOld)].isUnassigned())) continue;
    const Currency face = MoneyOf(RowLeftValue(r, fOld));
    QString type = TextOf(RowLeftValue(r, fType)).trimmed();
    // Either the delta or, for a modified row, the stored voucher can mark it as exempt from the
    // type's rule.
    bool own = TextOf(RowLeftValue(r, fCoupon)) == u"1" || !TextOf(RowLeftValue(r, fPackage)).trimmed().isEmpty();
    QString number;
    if (!inserted) {
      // A stored voucher keeps what it was issued for; one entered at the
      // checkout may take another amount by its type's rule.
      const TDatabase::TKeptQuery q(db.ExecKept(
          QStringLiteral("SELECT COALESCE(F_SNID, ''), F_OLDMONEY, F_TYPE, COALESCE(F_IsECoupon, 0), "
                         "COALESCE(F_PackageTicketIssuingID, '') FROM T_TICKET WHERE F_ID = ?"),
          {TextOf(RowLeftValue(r, fID))}));
      if (!q->next()) continue;
      number = TextOf(q->value(0)).trimmed();
      if (!number.isEmpty() && MoneyColumn(db, q->value(1)) != face)
        throw ESaveRefusal(1, QStringLiteral(u"【消费券:%1】的金额不能修改!").arg(number));
      // The delta's type goes first; the stored one fills in when the row does not carry it.
      if (type.isEmpty()) type = TextOf(q->value(2)).trimmed();
      own = own || q->value(3).toInt() == 1 || !TextOf(q->value(4)).trimmed().isEmpty();
    }
    // Online coupons and package vouchers are worth what they were bought
    // or issued for.
    if (own || !number.isEmpty()) continue;
    // Reached only by new vouchers and stored ones without a number, neither of them a coupon or
    // package voucher.
    const TDatabase::TKeptQuery t(
        db.ExecKept(QStringLiteral("SELECT F_NAME, F_MONEY, F_COSTTYPE FROM T_TICKETTYPE WHERE F_ID = ?"), {type}));
    const bool known = t->next();
    const QString name = known && !TextOf(t->value(0)).isEmpty() ? TextOf(t->value(0)) : type;
    if (face <= Currency()) throw ESaveRefusal(1, QStringLiteral(u"消费券[%1]的金额必须大于0!").arg(name));
    // A voucher of no known type has no worth the server can vouch for.
    if (!known) throw ESaveRefusal(1, QStringLiteral(u"消费券类型[%1]不存在!").arg(type));
    const Currency typeMoney = MoneyColumn(db, t->value(1)).roundTo(2);
    // A null or non-numeric F_COSTTYPE reads as 0, which sets no limit. With a type worth 100.00,
    // rule 1 accepts 100 alone, rule 2 accepts 80 but refuses 120, and other values accept both.
    const int rule = TextOf(t->value(2)).trimmed().toInt();
    if (rule == 1 && face != typeMoney)
      throw ESaveRefusal(1, QStringLiteral(u"消费券类型[%1]不准改金额,金额应为%2!").arg(name, typeMoney.toFixed(2)));
    if (rule == 2 && face > typeMoney)
      throw ESaveRefusal(1, QStringLiteral(u"消费券类型[%1]只能改小金额,金额不能大于%2!").arg(name, typeMoney.toFixed(2)));
  }
}

