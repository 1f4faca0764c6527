#include "roomboard/board_drag.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

QString TBoardWorkerDrag::MimeType() { return QStringLiteral("application/x-wexo-board-worker"); }

QMimeData* TBoardWorkerDrag::ToMime() const {
  auto* data = new QMimeData;
  const QJsonObject o{{QStringLiteral("worker"), ShowWorkerID},
                      {QStringLiteral("headship"), HeadShipID},
                      {QStringLiteral("named"), IsNamed}};
  data->setData(MimeType(), QJsonDocument(o).toJson(QJsonDocument::Compact));
  return data;
}

std::optional<TBoardWorkerDrag> TBoardWorkerDrag::FromMime(const QMimeData* data) {
  if (!data || !data->hasFormat(MimeType())) return std::nullopt;
  const QJsonObject o = QJsonDocument::fromJson(data->data(MimeType())).object();
  TBoardWorkerDrag d;
  d.ShowWorkerID = o.value(QStringLiteral("worker")).toString();
  d.HeadShipID = o.value(QStringLiteral("headship")).toString();
  d.IsNamed = o.value(QStringLiteral("named")).toBool();
  if (d.ShowWorkerID.isEmpty()) return std::nullopt;
  return d;
}

QString TBoardRoomDrag::MimeType() { return QStringLiteral("application/x-wexo-board-room"); }
