// Member card types with their timed items, saved together in one
// transaction, and the push of one of a type's discounts to its members.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/members/card_type_rule.h"

namespace {

const TDeltaTables CardTypeTables({u"TCardTypeRule.Save"}, {u"T_CARDTYPE", u"T_CARDTYPEBYTIME"});

}  // namespace

Variant srv::TCardTypeRule::GetByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CARDTYPE WHERE F_ID = ?"), {NotNullText(aID)},
                         {QStringLiteral("T_CARDTYPE")});
}

Variant srv::TCardTypeRule::GetCardTypeByTimeByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CARDTYPEBYTIME WHERE F_CARDTYPEID = ? ORDER BY F_AUTOID"),
                         {NotNullText(aID)}, {QStringLiteral("T_CARDTYPEBYTIME")});
}

// The type and its items in one transaction; a new type whose id exists is
// refused by name, a row changed meanwhile by the delta's originals.
void srv::TCardTypeRule::Save(const Variant& aDelta, const Variant& aDetailDelta, int& oErrorCount,
                              QString& oMessage) {
  TDataPacket types, items;
  TSaveSteps steps;
  steps.before = [&] {
    types = DeltaOrEmpty(aDelta);
    items = DeltaOrEmpty(aDetailDelta);
  };
  steps.statements = [&] {
    const int id = types.FieldIndex(QStringLiteral("F_ID"));
    for (const TPacketRow& r : types.Rows) {
      if (r.State != TPacketRowState::Inserted || id < 0 || size_t(id) >= r.Values.size()) continue;
      const QString key = r.Values[size_t(id)].toString().trimmed();
      if (key.isEmpty()) throw ESaveRefusal(1, QStringLiteral(u"编号不能为空！"));
      if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CARDTYPE WHERE F_ID = ?"), {key}).toInt() > 0)
        throw ESaveRefusal(1, QStringLiteral(u"卡类型编号[%1]已经存在!").arg(key));
    }
    TPacketService service(Db());
    if (!types.Rows.empty()) service.ApplyDelta(QStringLiteral("T_CARDTYPE"), types);
    if (!items.Rows.empty()) service.ApplyDelta(QStringLiteral("T_CARDTYPEBYTIME"), items);
  };
  steps.broadcast = QStringLiteral("2");
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// The type and its items; members keep the type id they hold.
bool srv::TCardTypeRule::DeleteByID(const QString& aID, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    const QString id = NotNullText(aID).trimmed();
    Db().Exec(QStringLiteral("DELETE FROM T_CARDTYPEBYTIME WHERE F_CARDTYPEID = ?"), {id});
    if (Db().Exec(QStringLiteral("DELETE FROM T_CARDTYPE WHERE F_ID = ?"), {id}).numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"卡类型[%1]不存在!").arg(id));
  };
  const TApplyResult r = RunSave(Db(), steps);
  oMessage = r.message;
  return r.errorCount == 0;
}
