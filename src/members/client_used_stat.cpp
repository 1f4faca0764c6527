/*
 * Runs the member usage statistics on the server and brackets each run with two rows in the upload
 * log. Start and Stop go through the same FRule object, while log rows are written and read
 * through short-lived clients. The constructor prepares the two id lists that each Start passes
 * on.
 */
#include "members/client_used_stat.h"

#include <QStringList>

#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "proxies/members/client_used_stat_rule_client.h"
#include "proxies/members/data_upload_log_rule_client.h"

namespace {

// Written into each log row and used again as the filter in LoadLog; changing it would hide the
// runs logged before.
const QString UsedStatOperation = QStringLiteral(u"会员统计");
const QString UsedStatTable = QStringLiteral("T_CLIENTUSEDSTATGOODS");

QString UsedStatDate(const QDate& aDate) { return aDate.toString(QStringLiteral("yyyy-MM-dd")); }

// One log row saved at once; its result is not the run's.
void LogUsedStat(const QString& aRemark) {
  TWexoLog log;
  log.Start();
  log.CreateDataUploadLog(UsedStatTable, QString(), UsedStatOperation, aRemark, QString(), QString(), {});
  // Both results are dropped on purpose: a failed log row must not stop the statistics.
  int errors = 0;
  QString message;
  TDataUploadLogRuleClient().Save(log.Delta(), errors, message);
}

}  // namespace

// The text A1,,B2 becomes 'A1','B2'. Items are not trimmed, and a text without items gives an
// empty result.
QString QuoteIdList(const QString& aText) {
  QStringList items;
  for (const QString& item : aText.split(u','))
    if (!item.isEmpty()) items << u'\'' + item + u'\'';
  return items.join(u',');
}

TClientUsedStat::TClientUsedStat() : FRule(std::make_unique<TClientUsedStatRuleClient>()) {
  // Read once here, so later changes to the shop's settings do not reach this object by
  // themselves.
  MinisterHeadShipID = GetTechnicianHeadshipIDs();
  FormatDefaultTeaType = QuoteIdList(ShopParameterCopy().DefaultTeaType);
}

TClientUsedStat::~TClientUsedStat() = default;

bool TClientUsedStat::Start(const QDate& aStartDate, const QDate& aEndDate) {
  LogUsedStat(QStringLiteral(u"会员数据统计开始,起始日期为:") + UsedStatDate(aStartDate) + QStringLiteral("->") +
              UsedStatDate(aEndDate));
  const bool done = FRule->Start(CurrentShopID, UsedStatDate(aStartDate), UsedStatDate(aEndDate), FormatDefaultTeaType,
                                 MinisterHeadShipID);
  // Written whether the server answered true or false; the row marks the end of the run, not its
  // success.
  LogUsedStat(QStringLiteral(u"会员数据统计结束"));
  return done;
}

void TClientUsedStat::Stop() { FRule->Stop(); }

Variant TClientUsedStat::LoadLog(const QDate& aStartDate, const QDate& aEndDate, const QString& aShopID) {
  // The end is moved on by a day so that the last day's rows count: up to 2024-05-31 is asked as
  // 2024-06-01.
  return TDataUploadLogRuleClient().GetAllByOperation(UsedStatOperation, UsedStatDate(aStartDate),
                                                      UsedStatDate(aEndDate.addDays(1)), aShopID);
}
