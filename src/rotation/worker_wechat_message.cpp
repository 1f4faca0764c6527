/*
 * Builds and delivers the two WeChat messages a technician can get. Both push routines take the
 * same path: look up the technician's addresses by archives id, stop with a log line if neither is
 * usable, fill a message record, have the push singleton turn it into text and hand that text to
 * Deliver.
 */
#include "rotation/worker_wechat_message.h"

#include "foundation/log4wexo.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"

const QString WorkerMessageRemark = QStringLiteral("------[微笑在脸,服务在心]------\\n------[技术支持:岚舟软件]------");

bool IsValidWorkerOpenID(const QString& id) { return IsValidOpenID(id); }

QString MaskedMobile(const QString& mobile) {
  if (mobile.size() != 11) return mobile;
  // Three and four characters survive around four stars, so the length stays 11: "abcdefghijk"
  // becomes "abc****hijk".
  return mobile.left(3) + QStringLiteral("****") + mobile.right(4);
}

namespace {

struct TAddress {
  QString OpenID, WexoUserID, JobNumber;
  // One usable id is enough to send; JobNumber plays no part and serves the log line and the
  // message text.
  bool Valid() const { return IsValidWorkerOpenID(OpenID) || IsValidWorkerOpenID(WexoUserID); }
};

TAddress AddressOf(const QString& archivesID) {
  return {GetWorkerOpenID(archivesID), GetWorkerWexoUserID(archivesID), GetWorkerIDByArchivesID(archivesID)};
}

}  // namespace

void PushWorkerClockMsgToWeChat(const QString& aArchivesID, const QString& aRoomId, const QString& aGoodsName,
                                const QString& aClockInfo, const QString& aClockTime) {
  const TAddress a = AddressOf(aArchivesID);
  // The job number is looked up before this test, so the log can name the technician who has no
  // address.
  if (!a.Valid()) {
    LogInfo(QStringLiteral("[PushWorkerClockMsgToWeChat]工号:") + a.JobNumber + QStringLiteral(" OPENID.WEXOUSERID 为空"));
    return;
  }
  TWorkerClockMsgNew m;
  // Just one of the two address fields is filled. WexoUserID wins when both are valid; otherwise
  // Valid() has already shown that OpenID is usable.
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
  TWexoWeChatPush& push = TWexoWeChatPush::GetInstance();
  push.Deliver(push.GetWorkerClockMsg(m));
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
  // The client's number is masked before it enters the record, so the full 11-character number
  // never reaches the message text.
  m.ClientMoveTel = MaskedMobile(aClientMoveTel);
  m.Remark = WorkerMessageRemark;
  TWexoWeChatPush& push = TWexoWeChatPush::GetInstance();
  push.Deliver(push.GetWorkerDestineMsg(m));
}
