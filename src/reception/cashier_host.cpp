/*
 * Maps a checkout's pay type to the one whose button is held, and implements that scoped hold.
 */
#include "reception/cashier_host.h"

QString HeldCheckOutPayType(const QString& aPayType) {
  return aPayType == u"银行卡" ? QStringLiteral("现金") : aPayType;
}

THeldButton::THeldButton(QWidget* aButton, std::function<bool()> aLocked)
    : FButton(aButton), FLocked(std::move(aLocked)) {
  if (!FButton) return;
  FWasEnabled = FButton->isEnabled();
  FButton->setEnabled(false);
}

THeldButton::~THeldButton() {
  // FButton is a QPointer, so a button destroyed during the hold reads null here and is skipped.
  if (FButton && !(FLocked && FLocked())) FButton->setEnabled(FWasEnabled);
}
