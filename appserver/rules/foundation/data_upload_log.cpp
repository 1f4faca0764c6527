/*
 * Builds one INSERT per change-log row, with a column list that grows by as many ids as the row
 * carries. All rows of a call share one timestamp and one transaction, so they are stored together
 * or not at all. The switch that tells whether logging is on is a separate query, which the append
 * does not consult.
 */
#include "appserver/rules/foundation/data_upload_log.h"

#include <QUuid>
#include <iterator>

#include "appserver/database.h"
#include "appserver/rules/server_now.h"
#include "appserver/server_rule.h"

namespace {
const char* const IdFields[] = {"F_CHECKOUTID", "F_RECEIVEID",       "F_CONSUMEID", "F_ROOMID",
                                "F_HANDBRANDID", "F_CONSUMEWORKERID", "F_WORKERID"};
}

bool DataUploadLogOn(TDatabase& db) {
  return SystemParameterValue(db, QStringLiteral("IsDataUpLoad")).trimmed() == u"1";
}

void AppendDataUploadLog(TDatabase& db, const std::vector<TDataUploadLogRow>& rows) {
  if (rows.empty()) return;
  const QString now = ServerNowText();
  TWriteTransaction tx(db);
  for (const TDataUploadLogRow& r : rows) {
    QString columns = QStringLiteral("F_ID, F_TABLENAME, F_KEYID, F_OPERATION, F_DATETIME, F_USERNAME, F_SHOPID, F_REMARK, "
                                     "F_PLATFORMTYPE");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?");
    QVariantList values{QUuid::createUuid().toString(QUuid::WithoutBraces), r.Table, NotNullText(r.KeyID), r.Operation, now,
                        NotNullText(r.UserName), NotNullText(r.ShopID), NotNullText(r.Remark), QStringLiteral(u"主程序")};
    // Columns, marks and values grow in step: two ids give 9 + 2 = 11 of each, and ids past the
    // end of IdFields are ignored.
    for (int i = 0; i < r.IdList.size() && i < int(std::size(IdFields)); ++i) {
      columns += QStringLiteral(", ") + QLatin1String(IdFields[i]);
      marks += QStringLiteral(", ?");
      values << NotNullText(r.IdList[i]);
    }
    db.Exec(QStringLiteral("INSERT INTO T_DATAUPLOADLOG (%1) VALUES (%2)").arg(columns, marks), values);
  }
  tx.Commit();
}
