/*
 * Maps one upload-log row to named pairs and posts it to the cloud with the current token. The
 * reply is judged in a fixed order: an authentication failure first renews the login, then an
 * empty body gives false, a good status gives true, and anything else raises through HandleError.
 */
#include "online/quorna_update_log.h"

#include "online/quorna_auth.h"

std::vector<TMappedField> DataUploadLogDTO::MappedFields() const {
  return {{QStringLiteral("FhandBrandId"), handBrandId},
          {QStringLiteral("FtableName"), tableName},
          {QStringLiteral("FconsumeWorkerId"), consumeWorkerId},
          {QStringLiteral("FshopId"), shopId},
          {QStringLiteral("FplatformType"), platformType},
          {QStringLiteral("FconsumeId"), consumeId},
          {QStringLiteral("FoldRoomId"), oldRoomId},
          {QStringLiteral("FworkerId"), workerId},
          {QStringLiteral("Fremark"), remark},
          {QStringLiteral("FcheckoutId"), checkoutId},
          {QStringLiteral("FkeyId"), keyId},
          {QStringLiteral("FisUpload"), isUpload},
          {QStringLiteral("Foperation"), operation},
          {QStringLiteral("FroomId"), roomId},
          {QStringLiteral("FreceiveId"), receiveId},
          {QStringLiteral("FdateTime"), MapDateTime(dateTime)},
          {QStringLiteral("FtransmitGroup"), transmitGroup},
          {QStringLiteral("FuserName"), userName}};
}

bool TQuornaUpdateLog::AddUpdateLog(const DataUploadLogDTO& updateLog) {
  THTTP http(Quorna_URI);
  http.SetAuthToken(GetQuornaToken());
  bool ok = false, unauthed = false;
  const QString reply = http.PostObjectSync(QStringLiteral("updateLog"), &updateLog, ok, unauthed);
  if (unauthed) {
    try {
      QuornaReLogin();
    } catch (...) {
      // The row is not sent again; the reply below decides.
    }
  }
  // This test comes before the one on ok, so a good status without a body still returns false. An
  // error that has a body, a 401 included, goes on to HandleError.
  if (reply.isEmpty()) return false;
  if (ok) return true;
  HandleError(reply);
  return false;  // not reached: HandleError raises
}
