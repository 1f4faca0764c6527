// The camera trail asked for while the test runs: "<key>:<action>" for a
// record key, "snap" for a snapshot, "end:saved" / "end:failed".
#pragma once
#include <QString>
#include <QStringList>

#include "foundation/camera_record.h"
#include "foundation/module_registry.h"

struct CameraKeys {
  CameraKeys() {
    TCameraRecordKey& camera = ModuleRegistry().Refill<TCameraRecordKey>();
    camera.SetKeyID = [this](const QString& aKey, const QString& aAction) { Keys.append(aKey + u':' + aAction); };
    camera.TakeOne = [this] { Keys.append(QStringLiteral("snap")); };
    camera.EndNew = [this](bool aSaved) { Keys.append(aSaved ? QStringLiteral("end:saved") : QStringLiteral("end:failed")); };
  }
  ~CameraKeys() { ModuleRegistry().Empty<TCameraRecordKey>(); }
  QStringList Keys;
};
