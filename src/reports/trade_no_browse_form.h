// TTradeNoBrowseForm "微信充值订单": the recharges members paid from the
// official account, by the days picked or, when a card number is typed, of
// that card whatever the days.
#pragma once
#include "reports/report_window.h"

class QLineEdit;

class TTradeNoBrowseForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TTradeNoBrowseForm(QWidget* aOwner = nullptr);
  QLineEdit* edtCardID = nullptr;
};
