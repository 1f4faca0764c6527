// The office lists: the shop's reminder schemes, its showcase lists of
// goods and staff and the income and expense types, each one saved delta.
// The notices are the foundation's (foundation/notice_rules.cpp).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/date_time.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/frontdesk/remind_scheme_rule.h"
#include "srv/members/account_type_rule.h"
#include "srv/staff/goods_rule.h"
#include "srv/staff/worker_rule.h"

namespace {

const TDeltaTables RemindSchemeTables({u"TRemindSchemeRule.Save"}, {u"T_REMINDSCHEME"});
const TDeltaTables ShowGoodsTables({u"TGoodsRule.SaveShowGoods"}, {u"T_SHOWGOODS"});
const TDeltaTables ShowWorkerTables({u"TWorkerRule.SaveShowWorker"}, {u"T_SHOWWORKER"});
const TDeltaTables ImprestTables({u"TCheckOutRule.SaveImprestDelta"}, {u"T_IMPREST"});
const TDeltaTables AccountTypeTables({u"TAccountTypeRule.Save"}, {u"T_ACCOUNTTYPE"});

}  // namespace

// ---- reminder schemes ----

// F_ROOMID is stored as typed; the reminder job reads it as a list of
// values (UnquotedList), never as SQL.
void srv::TRemindSchemeRule::Save(const Variant& aDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_REMINDSCHEME"), aDelta, oErrorCount, oErrorMsg);
}

// ---- showcases ----

Variant srv::TGoodsRule::GetShowGoods(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_SHOWGOODS WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_SHOWGOODS",
                   aShopID);
}

void srv::TGoodsRule::SaveShowGoods(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SHOWGOODS"), aDelta, oErrorCount, oMessage);
}

Variant srv::TWorkerRule::GetShowWorker(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_SHOWWORKER WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_SHOWWORKER",
                   aShopID);
}

void srv::TWorkerRule::SaveShowWorker(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SHOWWORKER"), aDelta, oErrorCount, oMessage);
}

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
