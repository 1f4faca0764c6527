// The cashiers' petty cash (T_IMPREST): an operator's records of a shop in
// a period and the window's save.
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/server_rule.h"
#include "platform/date_time.h"
#include "srv/frontdesk/check_out_rule.h"

const TDeltaTables ImprestTables({u"TCheckOutRule.SaveImprestDelta"}, {u"T_IMPREST"});

// The operator's records of the shop in the period, newest first (the
// window takes the first as the latest).
Variant srv::TCheckOutRule::GetOneDayImprestData(const QString& aStartDate, const QString& aEndDate,
                                                 const QString& aUserName, const QString& aShopID) {
  TDateTime start, end;
  if (!TDateTime::TryStrToDateTime(aStartDate.trimmed(), &start)) start = TDateTime::EncodeDate(1900, 1, 1);
  if (!TDateTime::TryStrToDateTime(aEndDate.trimmed(), &end)) end = TDateTime::EncodeDate(3000, 1, 1);
  return Packets().Query(QStringLiteral("SELECT * FROM T_IMPREST WHERE F_USERNAME = ? AND COALESCE(F_SHOPID, '') = ? "
                                        "AND F_DATETIME >= ? AND F_DATETIME <= ? ORDER BY F_DATETIME DESC"),
                         {NotNullText(aUserName), NotNullText(aShopID), Variant(start), Variant(end)},
                         {QStringLiteral("T_IMPREST")});
}

void srv::TCheckOutRule::SaveImprestDelta(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_IMPREST"), aDelta, oErrorCount, oMessage);
}
