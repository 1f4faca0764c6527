// The office lists: the income and expense types and the petty cash, each
// one saved delta.
// The notices are the foundation's (foundation/notice_rules.cpp).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/date_time.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/members/account_type_rule.h"

namespace {

const TDeltaTables ImprestTables({u"TCheckOutRule.SaveImprestDelta"}, {u"T_IMPREST"});
const TDeltaTables AccountTypeTables({u"TAccountTypeRule.Save"}, {u"T_ACCOUNTTYPE"});

}  // namespace

// ---- income and expense types ----

Variant srv::TAccountTypeRule::GetAll() {
  return PlainRead(Packets(), u"SELECT * FROM T_ACCOUNTTYPE ORDER BY F_ID", u"T_ACCOUNTTYPE");
}

Variant srv::TAccountTypeRule::GetByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ACCOUNTTYPE WHERE F_ID = ?"), {NotNullText(aID)},
                         {QStringLiteral("T_ACCOUNTTYPE")});
}

void srv::TAccountTypeRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_ACCOUNTTYPE"), aDelta, oErrorCount, oMessage);
}

// ---- petty cash ----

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
