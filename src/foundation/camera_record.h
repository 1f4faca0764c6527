// The camera's snapshot trail of a business operation, filled by the
// devices module: the next snapshots are filed under the business record
// aKeyID with aAction, one snapshot taken, the record ended (aSaved: the
// operation was saved). Without a camera each does nothing.
#pragma once
#include <QString>
#include <functional>

#include "foundation/service_slot.h"

struct TCameraRecordKey {
  std::function<void(const QString& aKeyID, const QString& aAction)> SetKeyID;
  std::function<void()> TakeOne;
  std::function<void(bool aSaved)> EndNew;
};
WEXO_SERVICE_SLOT(TCameraRecordKey);

// The trail through the slot; each does nothing while it is empty.
namespace CameraRecord {
void SetKeyID(const QString& aKeyID, const QString& aAction);
void TakeOne();
void EndNew(bool aSaved);
}  // namespace CameraRecord
