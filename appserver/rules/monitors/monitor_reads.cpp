// The reads of the wall screens: the cleaning list. The open lines, teas
// and technicians called are the reception's, the technicians with their
// turns the rotation's, the notices the foundation's.
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/roomboard/running_jobs.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/depurate_rule.h"

// ---- TDepurateRule --------------------------------------------------------

Variant srv::TDepurateRule::GetDepurateDataToMonitor(const QString& aShopID) {
  return PlainRead(Packets(),
                   u"SELECT F_ID, F_DATETIME, F_ROOMID, F_WORKERID, F_DATETIME AS F_STARTTIME, F_ENDDATETIME AS F_ENDTIME, "
                   u"F_SHOPID, F_WORKERIDS FROM T_DEPURATE WHERE {shop:F_SHOPID} AND F_STATE = 0 ORDER BY F_DATETIME, F_ID",
                   u"", aShopID);
}
