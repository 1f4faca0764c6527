// The end of a test that installed the cashier: the cashier window freed
// and the cashier taken out of the reception windows and the room boards.
#pragma once
#include <QCoreApplication>
#include <QEvent>

#include "cashier/cash_form.h"
#include "checkout/bill_session.h"
#include "checkout/cash_base_behavior.h"
#include "foundation/module_registry.h"
#include "reception/cashier_host.h"
#include "roomboard/room_board_cashier.h"

inline void ReleaseInstalledCashier() {
  delete CashForm;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ModuleRegistry().Empty<TCashierHost>();
  ModuleRegistry().Empty<TRoomBoardCashier>();
  if (TBillSession* bill = CurrentBillSession()) bill->Context().Reset();
}
