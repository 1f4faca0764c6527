// The office lists: the income and expense types, one saved delta.
// The notices are the foundation's (foundation/notice_rules.cpp).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/date_time.h"
#include "srv/members/account_type_rule.h"

namespace {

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
