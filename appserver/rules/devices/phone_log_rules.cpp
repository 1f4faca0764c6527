// The caller-ID call log.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/members/phone_log_rule.h"

namespace {

const TDeltaTables PhoneLogSaveTables({u"TPhoneLogRule.Save"}, {u"T_PHONELOG"});

const QString PhoneLogSelect = QStringLiteral(
    "SELECT F_ID, F_DATE, F_TIME, F_CLIENTID, F_NAME, F_PHONE, F_STATE, F_REMARK, F_SHOPID FROM T_PHONELOG ");

// The first day and the day after the last, as bound values.
std::pair<TDateTime, TDateTime> Days(const QString& aStart, const QString& aEnd) {
  const QDate start = QDate::fromString(NotNullText(aStart).left(10), QStringLiteral("yyyy-MM-dd"));
  const QDate end = QDate::fromString(NotNullText(aEnd).left(10), QStringLiteral("yyyy-MM-dd"));
  return {TDateTime::fromQDateTime(QDateTime(start, QTime(0, 0))),
          TDateTime::fromQDateTime(QDateTime(end.addDays(1), QTime(0, 0)))};
}

}  // namespace

// The calls of the days from start to end (whole days); an empty shop id:
// every shop's.
Variant srv::TPhoneLogRule::GetByShopIDBetweenDate(const QString& aID, const QString& aStartDate,
                                                  const QString& aEndDate) {
  const QString shop = NotNullText(aID).trimmed();
  const auto [from, to] = Days(aStartDate, aEndDate);
  return Packets().Query(PhoneLogSelect + QStringLiteral("WHERE F_DATE >= ? AND F_DATE < ? AND (? = '' OR F_SHOPID = ?) "
                                                         "ORDER BY F_TIME DESC, F_ID"),
                         {Variant(from), Variant(to), Variant(shop), Variant(shop)},
                         {QStringLiteral("T_PHONELOG")});
}

// Calls are only logged: a delta that changes or deletes a logged call is
// refused (deleting is DeleteByBetween's, under its right).
void srv::TPhoneLogRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] {
    delta = TDataPacket::Parse(aDelta.toBytes());
    for (const TPacketRow& row : delta.Rows)
      if (row.State != TPacketRowState::Inserted) throw ESaveRefusal(1, QStringLiteral(u"来电记录只能新增!"));
  };
  steps.statements = [&] { Packets().ApplyDelta(QStringLiteral("T_PHONELOG"), delta); };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

Variant srv::TPhoneLogRule::GetStruct() {
  return Packets().Query(PhoneLogSelect + QStringLiteral("WHERE 1 = 0"), {}, {QStringLiteral("T_PHONELOG")});
}

bool srv::TPhoneLogRule::DeleteByBetween(const QString& aStartDate, const QString& aEndDate, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    const auto [from, to] = Days(aStartDate, aEndDate);
    Db().Exec(QStringLiteral("DELETE FROM T_PHONELOG WHERE F_DATE >= ? AND F_DATE < ?"),
              {Db().ToDb(Variant(from), TColumnKind::DateTime), Db().ToDb(Variant(to), TColumnKind::DateTime)});
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}
