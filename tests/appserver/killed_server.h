// What the tests that kill the server program share: a free loopback port
// for it and a save of two rows, which is either whole in the database
// afterwards or not there at all.
#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "tests/support/free_port.h"

// The call of TDataUploadLogRule.Save with the rows id+"a" and id+"b", both
// keyed by id.
inline QByteArray SaveOfTwoRows(const QString& id) {
  QJsonArray fields;
  for (const char* f : {"F_ID", "F_TABLENAME", "F_KEYID"}) fields.append(QJsonObject{{"name", f}, {"type", "string"}});
  QJsonArray rows;
  for (const char* part : {"a", "b"})
    rows.append(QJsonObject{{"state", "inserted"}, {"values", QJsonArray{id + QLatin1String(part), "T_X", id}}});
  const QJsonObject packet{{"format", "wexo-packet"}, {"version", 1}, {"fields", fields}, {"rows", rows}};
  const QJsonObject call{{"class", "TDataUploadLogRule"},
                         {"method", "Save"},
                         {"params", QJsonArray{QJsonObject{{"o", 0}, {"t", "packet"}, {"v", packet}}}}};
  return QJsonDocument(call).toJson(QJsonDocument::Compact);
}

// True when the answer of SaveOfTwoRows reports no error.
inline bool SavedWithoutError(const QJsonObject& answer) {
  for (const QJsonValue& p : answer.value("params").toArray())
    if (p.toObject().value("o").toInt() == 1 && p.toObject().value("v").toInt() == 0) return true;
  return false;
}
