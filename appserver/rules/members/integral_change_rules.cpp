// Points exchanges (TIntegralChangeRule): the list reads, and the members'
// side of the one save of an exchange or its deletion (points_exchange.h):
// the member row, the balance log and the checks of the gifts' lines.
#include <QSqlQuery>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/members/points_exchange.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/members/integral_change_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields IntegralChangeOperatorFields(u"T_INTEGRALCHANGE", {u"F_USERNAME"});

namespace {

// A period bound as "yyyy-MM-dd" (the whole day at the end) or with a time.
QVariant ExchangeDay(TDatabase& db, const QString& aText, bool aEnd) {
  QString text = NotNullText(aText).trimmed().replace(u'/', u'-');
  if (text.isEmpty()) text = aEnd ? QStringLiteral("3000-01-01") : QStringLiteral("1900-01-01");
  TDateTime t;
  if (TDateTime::TryStrToDateTime(text, &t)) return db.ToDb(Variant(t), TColumnKind::DateTime);
  if (!TDateTime::TryStrToDate(text, &t)) throw std::runtime_error(("日期格式错误: " + text).toStdString());
  if (aEnd) t = TDateTime(t.value() + 86399.0 / 86400.0);
  return db.ToDb(Variant(t), TColumnKind::DateTime);
}

const QString ExchangeListSelect = QStringLiteral(
    "SELECT i.F_CHANGEMODE, i.F_AUTOID, i.F_DATE, i.F_CLIENTID, c.F_NAME AS F_CLIENTNAME, i.F_INTEGRAL, "
    "i.F_CHANGEMONEY, i.F_REMARK, i.F_USERNAME, i.F_SHOPID, i.F_TRANSMITGROUP, c.F_INTEGRAL AS F_CLIENTINTEGRAL, "
    "i.F_ISSTORAGE FROM T_INTEGRALCHANGE i LEFT JOIN T_CLIENT c ON c.F_ID = i.F_CLIENTID "
    "WHERE i.F_DATE >= ? AND i.F_DATE <= ? AND {shop:i.F_SHOPID}");

const QString GiftMode = QStringLiteral(u"兑换礼品");
const QString GiftLinesRefused = QStringLiteral(u"积分兑换礼品的出库明细与兑换记录不符,不能保存!");
const QString GiftPointsRefused = QStringLiteral(u"兑换礼品的积分[%1]与所选礼品的积分[%2]不符,不能保存!");

QString CellText(const TDataPacket& p, const std::vector<Variant>& values, const char* field) {
  const int i = p.FieldIndex(QString::fromLatin1(field));
  return i < 0 || size_t(i) >= values.size() ? QString() : TextOf(values[size_t(i)]);
}

const std::vector<Variant>& RowSide(const TPacketRow& row) {
  return row.State == TPacketRowState::Deleted ? row.Original : row.Values;
}

// The gifts the exchanges of a save take out of stock or give back. A new
// exchange that took gifts out (F_ISSTORAGE 1) comes with its lines, each
// under the exchange's number with the gifts' remark; a deleted exchange's
// lines go with it. No other line may ride along.
struct TExchangeGifts {
  struct TTaken {
    Currency points;
    std::map<QString, Currency> pieces;  // goods -> base amount
  };
  std::map<QString, TTaken> taken;  // new gift exchanges out of stock, by number
  std::set<QString> deleted;         // numbers of deleted exchanges

  TExchangeGifts(const TDataPacket& exchange, const TDataPacket* lines) {
    for (const TPacketRow& row : exchange.Rows) {
      const std::vector<Variant>& v = RowSide(row);
      const QString number = CellText(exchange, v, "F_AUTOID");
      if (row.State == TPacketRowState::Deleted) deleted.insert(number);
      if (row.State != TPacketRowState::Inserted || CellText(exchange, v, "F_ISSTORAGE") != u"1") continue;
      if (CellText(exchange, v, "F_CHANGEMODE") != GiftMode) throw ESaveRefusal(1, GiftLinesRefused);
      const int points = exchange.FieldIndex(QStringLiteral("F_INTEGRAL"));
      taken[number].points = points < 0 ? Currency() : MoneyOf(v[size_t(points)]);
    }
    if (lines) {
      const int amount = lines->FieldIndex(QStringLiteral("F_AMOUNT"));
      for (const TPacketRow& row : lines->Rows) {
        const std::vector<Variant>& v = RowSide(row);
        const QString note = CellText(*lines, v, "F_ID");
        const bool gift =
            CellText(*lines, v, "F_REMARK").contains(QString::fromUtf16(PointsExchange::GiftRemark));
        if (row.State == TPacketRowState::Inserted && gift && taken.count(note) && amount >= 0)
          taken[note].pieces[CellText(*lines, v, "F_GOODSID")] += MoneyOf(v[size_t(amount)]);
        else if (!(row.State == TPacketRowState::Deleted && gift && deleted.count(note)))
          throw ESaveRefusal(1, GiftLinesRefused);
      }
    }
    for (const auto& [number, t] : taken)
      if (t.pieces.empty()) throw ESaveRefusal(1, GiftLinesRefused);
  }

  // Inside the transaction: each new exchange spends what its gifts cost
  // now (pieces times the points of the gift's subcategory).
  void CheckPoints(TDatabase& db) const {
    for (const auto& [number, t] : taken) {
      Currency due;
      for (const auto& [goods, pieces] : t.pieces) {
        const QVariant each = db.Scalar(QStringLiteral("SELECT t1.F_INTEGRAL FROM T_GOODS g JOIN T_GOODSTYPE1 t1 "
                                                       "ON t1.F_ID = g.F_GOODSTYPE1ID WHERE g.F_ID = ?"),
                                        {goods});
        due += pieces * (each.isNull() ? Currency() : db.FromDb(each, TColumnKind::Money).toCurrency(true));
      }
      if (due != t.points) throw ESaveRefusal(1, GiftPointsRefused.arg(t.points.toString(), due.toString()));
    }
  }
};

}  // namespace

// The tables of the three deltas; the gifts' stock packet is a take-out
// note's, checked and booked by the goods rules that serve the save.
const TDeltaTables IntegralChangeRuleSaveDeltaTables({u"TIntegralChangeRule.Save"},
                                                     {u"T_INTEGRALCHANGE", u"T_CLIENT", u"T_MONEYLOG"});

Variant srv::TIntegralChangeRule::GetByAutoID(int aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_INTEGRALCHANGE WHERE F_AUTOID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_INTEGRALCHANGE")});
}

Variant srv::TIntegralChangeRule::GetVByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  return PlainRead(Packets(), ExchangeListSelect + QStringLiteral(" ORDER BY i.F_DATE, i.F_AUTOID"),
                   QStringLiteral("T_INTEGRALCHANGE"), NotNullText(aShopID),
                   {Variant::fromQVariant(ExchangeDay(Db(), aStartDate, false)),
                    Variant::fromQVariant(ExchangeDay(Db(), aEndDate, true))});
}

Variant srv::TIntegralChangeRule::GetVByDateWithClientID(const QString& aStartDate, const QString& aEndDate,
                                                         const QString& aShopID, const QString& aClientID) {
  return PlainRead(Packets(), ExchangeListSelect + QStringLiteral(" AND i.F_CLIENTID = ? ORDER BY i.F_DATE, i.F_AUTOID"),
                   QStringLiteral("T_INTEGRALCHANGE"), NotNullText(aShopID),
                   {Variant::fromQVariant(ExchangeDay(Db(), aStartDate, false)),
                    Variant::fromQVariant(ExchangeDay(Db(), aEndDate, true)), Variant(NotNullText(aClientID).trimmed())});
}

struct PointsExchange::TMembersSide::TState {
  TDataPacket exchange, client, moneyLog;
  std::unique_ptr<TExchangeGifts> gifts;
};

PointsExchange::TMembersSide::TMembersSide(const Variant& aIntegralChangeDelta, const Variant& aClientDelta,
                                           const Variant& aMoneyLogDelta)
    : F(new TState{DeltaOrEmpty(aIntegralChangeDelta), DeltaOrEmpty(aClientDelta), DeltaOrEmpty(aMoneyLogDelta),
                   nullptr}) {
  // A new exchange spends points; none or fewer would pay the member.
  const int points = F->exchange.FieldIndex(QStringLiteral("F_INTEGRAL"));
  for (const TPacketRow& row : F->exchange.Rows)
    if (row.State == TPacketRowState::Inserted &&
        (points < 0 || row.Values[size_t(points)].toCurrency(true) <= Currency()))
      throw ESaveRefusal(1, QStringLiteral(u"请确认您输入的数据大于0!"));
}

PointsExchange::TMembersSide::~TMembersSide() = default;

void PointsExchange::TMembersSide::CheckGiftLines(const TDataPacket* aLines) {
  F->gifts = std::make_unique<TExchangeGifts>(F->exchange, aLines);
}

void PointsExchange::TMembersSide::Apply(TDatabase& db) {
  TPacketService packets(db);
  if (!F->exchange.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_INTEGRALCHANGE"), F->exchange);
  if (!F->client.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_CLIENT"), F->client);
  if (!F->moneyLog.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_MONEYLOG"), F->moneyLog);
}

void PointsExchange::TMembersSide::CheckGiftPoints(TDatabase& db) const {
  if (!F->gifts) throw std::logic_error("the exchange's gift lines were not checked");
  F->gifts->CheckPoints(db);
}

const std::set<QString>& PointsExchange::TMembersSide::Deleted() const {
  if (!F->gifts) throw std::logic_error("the exchange's gift lines were not checked");
  return F->gifts->deleted;
}
