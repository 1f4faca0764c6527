#include "foundation/camera_record.h"

#include "foundation/module_registry.h"

void CameraRecord::SetKeyID(const QString& aKeyID, const QString& aAction) {
  if (const TCameraRecordKey* camera = FindService<TCameraRecordKey>(); camera && camera->SetKeyID)
    camera->SetKeyID(aKeyID, aAction);
}

void CameraRecord::TakeOne() {
  if (const TCameraRecordKey* camera = FindService<TCameraRecordKey>(); camera && camera->TakeOne) camera->TakeOne();
}

void CameraRecord::EndNew(bool aSaved) {
  if (const TCameraRecordKey* camera = FindService<TCameraRecordKey>(); camera && camera->EndNew) camera->EndNew(aSaved);
}
