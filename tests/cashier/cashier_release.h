// The cashier installed on a test's bill without the checkout module, and
// the end of a test that installed the cashier: the cashier window freed and
// the cashier taken out of the reception windows and the room boards.
#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include "cashier/cash_form.h"
#include "cashier/cashier_module.h"
#include "checkout/bill_session.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/cash_form_options.h"
#include "checkout/open_bill.h"
#include "foundation/module_registry.h"
#include "reception/cashier_host.h"
#include "roomboard/room_board_cashier.h"

// The test's bill handed as the checkout module hands the program's.
inline void InstallCashierOn(TBillSession& aBill) {
  ModuleRegistry().Refill<TOpenBill>().Session = [&aBill] { return &aBill; };
  InstallCashier(ModuleRegistry());
}

// The same on a cash form of default options: its option files removed.
inline void InstallDefaultCashierOn(TBillSession& aBill) {
  QFile::remove(TCashFormOptions::FileName());
  QFile::remove(TCashFormOptions::DetailFileName());
  InstallCashierOn(aBill);
}

inline void ReleaseInstalledCashier() {
  delete CashForm;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ModuleRegistry().Empty<TCashierHost>();
  ModuleRegistry().Empty<TRoomBoardCashier>();
  ModuleRegistry().Empty<TOpenBill>();
  if (TBillSession* bill = CurrentBillSession()) bill->Context().Reset();
}
