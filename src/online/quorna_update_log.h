// The cloud's data-upload log: one row posted to "updateLog" for a member
// change made outside the cloud client's own writes.
#pragma once
#include <QString>

#include "online/cloud_http.h"
#include "online/quorna_base.h"
#include "platform/date_time.h"

struct DataUploadLogDTO : TJsonMappable {
  QString handBrandId, tableName, consumeWorkerId, shopId, platformType, consumeId, oldRoomId, workerId, remark,
      checkoutId, keyId;
  int isUpload = 0;
  QString operation, roomId, receiveId;
  TDateTime dateTime;
  QString transmitGroup, userName;
  // The eighteen pairs in their stored order.
  std::vector<TMappedField> MappedFields() const override;
};

class TQuornaUpdateLog : public TQuornaBase {
 public:
  // True when the service took the row (200 with a body); false for an
  // empty reply; an error body raises. After a 401 one re-login, and the
  // row is not sent again.
  bool AddUpdateLog(const DataUploadLogDTO& updateLog);
};
