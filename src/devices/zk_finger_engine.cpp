#include "devices/zk_finger_engine.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "devices/dp_finger_print_reader.h"

namespace {

struct TCaches {
  std::mutex Lock;
  int Next = 1;
  std::map<int, std::map<int, QString>> Items;
};
TCaches& Caches() {
  static TCaches caches;
  return caches;
}

}  // namespace

TZKFingerEngine::~TZKFingerEngine() { EndEngine(); }

bool TZKFingerEngine::InitEngine() {
  EndEngine();
  FDevice = AttachedFingerReader();
  return FDevice != nullptr;
}

void TZKFingerEngine::EndEngine() {
  CancelCapture();
  FDevice = nullptr;
}

void TZKFingerEngine::BeginCapture() {
  if (!FDevice || FCapture) return;
  FCapture = connect(FDevice, &TFingerReaderDevice::Captured, this, &TZKFingerEngine::Pressed);
  FTouch = connect(FDevice, &TFingerReaderDevice::Touched, this, &TZKFingerEngine::FingerTouching);
  FLeave = connect(FDevice, &TFingerReaderDevice::Gone, this, &TZKFingerEngine::FingerLeaving);
}

void TZKFingerEngine::CancelCapture() {
  for (QMetaObject::Connection* c : {&FCapture, &FTouch, &FLeave}) {
    if (*c) disconnect(*c);
    *c = {};
  }
}

void TZKFingerEngine::BeginEnroll() {
  FEnrolling = true;
  FEnrollIndex = std::max(EnrollCount, 1);
  FFirstPress.clear();
  FSamePresses = true;
  BeginCapture();
}

void TZKFingerEngine::CancelEnroll() {
  FEnrolling = false;
  FEnrollIndex = 0;
}

// While enrolling a press counts towards the template; otherwise it is a
// capture for identification.
void TZKFingerEngine::Pressed(const QString& aFeatures) {
  if (!FEnrolling) {
    emit Captured(aFeatures);
    return;
  }
  FLastQuality = aFeatures.isEmpty() || !FDevice ? 0 : FDevice->Quality();
  if (FFirstPress.isEmpty()) FFirstPress = aFeatures;
  else if (aFeatures != FFirstPress) FSamePresses = false;
  const bool last = FEnrollIndex <= 1;
  // Good from 60, doubtful at 0 and below, poor between.
  emit FeatureInfo(aFeatures.isEmpty() ? 1 : FLastQuality >= 60 ? 0 : FLastQuality <= 0 ? -1 : 1);
  if (!last) {
    --FEnrollIndex;
    return;
  }
  FEnrolling = false;
  const bool ok = FSamePresses && !FFirstPress.isEmpty();
  if (ok) FTemplate = FFirstPress;
  emit Enrolled(ok);
}

int TZKFingerEngine::CreateFPCacheDB() {
  std::lock_guard g(Caches().Lock);
  const int handle = Caches().Next++;
  Caches().Items[handle];
  return handle;
}

bool TZKFingerEngine::AddRegTemplateStrToFPCacheDB(int aHandle, int aIndex, const QString& aTemplate) {
  std::lock_guard g(Caches().Lock);
  auto it = Caches().Items.find(aHandle);
  if (it == Caches().Items.end() || aTemplate.isEmpty()) return false;
  it->second[aIndex] = aTemplate;
  return true;
}

void TZKFingerEngine::FreeFPCacheDB(int aHandle) {
  std::lock_guard g(Caches().Lock);
  Caches().Items.erase(aHandle);
}

int TZKFingerEngine::IdentificationInFPCacheDB(int aHandle, const QString& aFeatures) {
  std::lock_guard g(Caches().Lock);
  auto it = Caches().Items.find(aHandle);
  if (it == Caches().Items.end()) return -1;
  const TFingerComparer finger(aFeatures);
  for (const auto& [index, text] : it->second)
    if (finger.Matches(text)) return index;
  return -1;
}

int TZKFingerEngine::IdentificationFromStrInFPCacheDB(int aHandle, const QString& aTemplate, int) {
  return IdentificationInFPCacheDB(aHandle, aTemplate);
}
