// Points exchanges (TIntegralChangeRule): the list reads and the one save of
// an exchange or its deletion with the member row, the balance log and the
// gifts' stock rows.
#include <QSqlQuery>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/members/integral_change_rule.h"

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

}  // namespace

const TDeltaTables IntegralChangeRuleSaveDeltaTables({u"TIntegralChangeRule.Save"},
                                                     {u"T_INTEGRALCHANGE", u"T_CLIENT", u"T_MONEYLOG",
                                                      u"T_TAKEOUTDETAIL", u"T_STORAGE", u"T_DATAUPLOADLOG"});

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

// The exchange (or its deletion), the member's points and balance, the
// balance log row and the gifts' stock rows (a save-all packet of
// T_TAKEOUTDETAIL, T_STORAGE and T_DATAUPLOADLOG) in one transaction: a
// member or stock row changed since it was read refuses all of it.
void srv::TIntegralChangeRule::Save(const Variant& aIntegralChangeDelta, const Variant& aClientDelta,
                                    const Variant& aMoneyLogDelta, const Variant& aStockDelta, int& oErrorCount,
                                    QString& oMessage) {
  TDataPacket exchange, client, moneyLog, stock;
  TSaveSteps steps;
  steps.before = [&] {
    exchange = DeltaOrEmpty(aIntegralChangeDelta);
    client = DeltaOrEmpty(aClientDelta);
    moneyLog = DeltaOrEmpty(aMoneyLogDelta);
    stock = DeltaOrEmpty(aStockDelta);
    if (!stock.Fields.empty()) IntegralChangeRuleSaveDeltaTables.CheckSaveAll(stock);
    // A new exchange spends points; none or fewer would pay the member.
    const int points = exchange.FieldIndex(QStringLiteral("F_INTEGRAL"));
    for (const TPacketRow& row : exchange.Rows)
      if (row.State == TPacketRowState::Inserted &&
          (points < 0 || row.Values[size_t(points)].toCurrency(true) <= Currency()))
        throw ESaveRefusal(1, QStringLiteral(u"请确认您输入的数据大于0!"));
  };
  steps.statements = [&] {
    TPacketService packets = Packets();
    if (!exchange.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_INTEGRALCHANGE"), exchange);
    if (!client.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_CLIENT"), client);
    if (!moneyLog.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_MONEYLOG"), moneyLog);
    if (stock.Fields.empty()) return;
    for (const TSaveAllRow& row : SaveAllRows(stock)) {
      if (row.delta.isEmptyOrNull()) continue;
      const TDataPacket delta = row.Parse();
      if (!delta.Rows.empty()) packets.ApplyDelta(row.table, delta);
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}
