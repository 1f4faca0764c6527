#include "rotation/worker_wechat_message.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "foundation/log4wexo.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/http_get.h"

const QString WorkerMessageRemark = QStringLiteral("------[微笑在脸,服务在心]------\\n------[技术支持:岚舟软件]------");

bool IsValidWorkerOpenID(const QString& id) {
  const QString t = id.trimmed();
  return !t.isEmpty() && t != QStringLiteral("null");
}

QString MaskedMobile(const QString& mobile) {
  if (mobile.size() != 11) return mobile;
  return mobile.left(3) + QStringLiteral("****") + mobile.right(4);
}

TWexoWeChatPush& TWexoWeChatPush::GetInstance() {
  static TWexoWeChatPush push;
  return push;
}

namespace {

QString Json(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

// The remark's backslash travels doubled in JSON; one backslash makes it the
// line break of the template message.
QString Undoubled(QString text) { return text.replace(QStringLiteral("\\\\"), QStringLiteral("\\")); }

void Deliver(const QString& text) {
  if (ShopParameter.IsPushWeChatByTable) {
    QStringList errors;
    SaveWeChatPushLog(text, errors);
  } else {
    TWexoWeChatPush::GetInstance().PushMessage(text);
  }
}

struct TAddress {
  QString OpenID, WexoUserID, JobNumber;
  bool Valid() const { return IsValidWorkerOpenID(OpenID) || IsValidWorkerOpenID(WexoUserID); }
};

TAddress AddressOf(const QString& archivesID) {
  return {GetWorkerOpenID(archivesID), GetWorkerWexoUserID(archivesID), GetWorkerIDByArchivesID(archivesID)};
}

}  // namespace

void TWexoWeChatPush::GetWorkerClockMsg(const TWorkerClockMsgNew& m, QString& oMsg) {
  oMsg = Json({{QStringLiteral("MsgType"), QStringLiteral("WorkerClock")},
               {QStringLiteral("UserOpenId"), m.UserOpenId},
               {QStringLiteral("WexoUserId"), m.WexoUserId},
               {QStringLiteral("Title"), m.Title},
               {QStringLiteral("DateTime"), m.DateTime},
               {QStringLiteral("RoomId"), m.RoomId},
               {QStringLiteral("GoodsName"), m.GoodsName},
               {QStringLiteral("WorkerId"), m.WorkerId},
               {QStringLiteral("Remark"), m.Remark}});
}

void TWexoWeChatPush::GetWorkerDestineMsg(const TWorkerDestineMsgNew& m, QString& oMsg) {
  oMsg = Json({{QStringLiteral("MsgType"), QStringLiteral("WorkerDestine")},
               {QStringLiteral("UserOpenId"), m.UserOpenId},
               {QStringLiteral("WexoUserId"), m.WexoUserId},
               {QStringLiteral("Title"), m.Title},
               {QStringLiteral("ClientName"), m.ClientName},
               {QStringLiteral("ClientMoveTel"), m.ClientMoveTel},
               {QStringLiteral("GoodsName"), m.GoodsName},
               {QStringLiteral("DateTime"), m.DateTime},
               {QStringLiteral("WorkerID"), m.WorkerID},
               {QStringLiteral("Remark"), m.Remark}});
}

bool TWexoWeChatPush::PushMessage(const QString& msg) {
  if (HttpPost(ShopParameter.WeChatAPIReqURI, msg.toUtf8(), "application/json; charset=utf-8", nullptr, 5, 10))
    return true;
  LogError(QStringLiteral("[TWexoWeChatPush]推送失败: ") + ShopParameter.WeChatAPIReqURI);
  return false;
}

void PushWorkerClockMsgToWeChat(const QString& aArchivesID, const QString& aRoomId, const QString& aGoodsName,
                                const QString& aClockInfo, const QString& aClockTime) {
  const TAddress a = AddressOf(aArchivesID);
  if (!a.Valid()) {
    LogInfo(QStringLiteral("[PushWorkerClockMsgToWeChat]工号:") + a.JobNumber + QStringLiteral(" OPENID.WEXOUSERID 为空"));
    return;
  }
  TWorkerClockMsgNew m;
  if (IsValidWorkerOpenID(a.WexoUserID))
    m.WexoUserId = a.WexoUserID;
  else
    m.UserOpenId = a.OpenID;
  m.Title = aClockInfo + QStringLiteral("提醒");
  m.DateTime = aClockTime;
  m.WorkerId = a.JobNumber;
  m.RoomId = GetRoomShowID(aRoomId);
  m.GoodsName = aGoodsName;
  m.Remark = WorkerMessageRemark;
  QString text;
  TWexoWeChatPush::GetWorkerClockMsg(m, text);
  Deliver(Undoubled(text));
}

void PushDestineInfoToWeChat(const QString& aArchivesID, const QString& aClientName, const QString& aClientMoveTel,
                             const QString& aDestineTime, const QString& aDestineInfo) {
  const TAddress a = AddressOf(aArchivesID);
  if (!a.Valid()) {
    LogInfo(QStringLiteral("[PushDestineInfoToWeChat]worker:%1 OPENID.WEXOUSERID empty").arg(a.JobNumber));
    return;
  }
  TWorkerDestineMsgNew m;
  if (IsValidWorkerOpenID(a.WexoUserID))
    m.WexoUserId = a.WexoUserID;
  else
    m.UserOpenId = a.OpenID;
  m.Title = aDestineInfo + QStringLiteral("提醒");
  m.DateTime = aDestineTime;
  m.WorkerID = a.JobNumber;
  m.ClientName = aClientName;
  m.ClientMoveTel = MaskedMobile(aClientMoveTel);
  m.Remark = WorkerMessageRemark;
  QString text;
  TWexoWeChatPush::GetWorkerDestineMsg(m, text);
  Deliver(Undoubled(text));
}
