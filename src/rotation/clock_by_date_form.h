// TClockByDateForm "钟数统计": the clocks of a period in all, of checked-out
// bills and of open bills.
#pragma once
#include "foundation/base_form.h"
#include "rotation/clock_period_bar.h"

class QLabel;
class QPushButton;

class TClockByDateForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClockByDateForm(QWidget* aOwner = nullptr);
  void Query();  // "查询(&F)"

  TClockPeriodBar* Period = nullptr;
  QPushButton* btnQuery = nullptr;
  QLabel *lblTotal = nullptr, *lblChecked = nullptr, *lblOpen = nullptr;
};
