// Windows the consumption card manager opens: hand-tag binding, quick
// consumption and the issued package tickets. Each is filled by the part
// of the stored value that builds it.
#pragma once
#include <functional>

#include "foundation/service_slot.h"

class QWidget;

struct TBandHandBrandWindow {
  std::function<void(QWidget* aOwner)> Show;
};
WEXO_SERVICE_SLOT(TBandHandBrandWindow);

struct TFastConsumeWindow {
  std::function<void(QWidget* aOwner)> Show;
};
WEXO_SERVICE_SLOT(TFastConsumeWindow);

struct TPackageTicketIssuingWindow {
  std::function<void(QWidget* aOwner)> Show;
};
WEXO_SERVICE_SLOT(TPackageTicketIssuingWindow);
