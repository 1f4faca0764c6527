#include "devices/service_photo.h"

#include <atomic>

#include "foundation/log4wexo.h"

namespace {
std::atomic<bool> LogOn{false};

const char* BoolText(bool aValue) { return aValue ? "True" : "False"; }
}  // namespace

bool TServicePhoto::LogEnabled() { return LogOn; }
void TServicePhoto::SetLogEnabled(bool aValue) { LogOn = aValue; }

void TServicePhoto::SendSetUserShopID() {
  // No photo worker exists here, so nothing is posted.
  if (!LogOn) return;
  LogInfoFmt("调用了 SendSetUserShopID ,但是因为 IsEnabled:%s IsOnLine:%s", BoolText(IsEnabled()),
             BoolText(IsOnLine()));
}
