/*
 * Collects a checkout and the rows that hang on it with four queries, puts each packet under its
 * table's name in one JSON object, and stores that object as text in a single backup row. The rows
 * must still exist when it runs, so the deletion has to come after it.
 */
#include "appserver/rules/reports/deleted_data.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/server_now.h"
#include "appserver/server_rule.h"

void WriteCheckoutBackup(TDatabase& aDb, const QString& aShopID, const QString& aCheckoutID, const QString& aUserID,
                         const QString& aDelType) {
  TPacketService packets(aDb);
  const std::vector<Variant> id{Variant(aCheckoutID)};
  // Lines and technicians are found through the bills' ids, since their queries go by F_RECEIVEID.
  // The nested select keeps one placeholder per query, so the same id list serves all four.
  const QString bills = QStringLiteral("SELECT F_ID FROM T_RECEIVE WHERE F_CHECKOUTID = ?");
  QJsonObject doc;
  for (const auto& [table, sql] : std::vector<std::pair<QString, QString>>{
           {QStringLiteral("T_CHECKOUT"), QStringLiteral("SELECT * FROM T_CHECKOUT WHERE F_ID = ?")},
           {QStringLiteral("T_RECEIVE"), QStringLiteral("SELECT * FROM T_RECEIVE WHERE F_CHECKOUTID = ?")},
           {QStringLiteral("T_CONSUME"), QStringLiteral("SELECT * FROM T_CONSUME WHERE F_RECEIVEID IN (%1)").arg(bills)},
           {QStringLiteral("T_CONSUMEWORKER"),
            QStringLiteral("SELECT * FROM T_CONSUMEWORKER WHERE F_RECEIVEID IN (%1)").arg(bills)}})
    doc.insert(table, QJsonDocument::fromJson(packets.QueryPacket(sql, id)).object());
  aDb.Exec(QStringLiteral("INSERT INTO T_DELBUSINESSBACKUP (F_SHOPID, F_DATAID, F_USERID, F_DELTYPE, F_DATATYPE, F_DATETIME, "
                          "F_DATA) VALUES (?, ?, ?, ?, 1, ?, ?)"),
           {aShopID, aCheckoutID, aUserID, aDelType, ServerNowText(),
            QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact))});
}
