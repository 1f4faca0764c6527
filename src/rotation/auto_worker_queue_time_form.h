// TAutoWorkerQueueTimeForm "自动整理时间设置": the times of day at which the
// queue is arranged automatically, each with its mode and options.
#pragma once
#include <memory>

#include "rotation/time_settings_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimeEdit;

class TAutoWorkerQueueTimeForm : public TTimeSettingsForm {
  Q_OBJECT

 public:
  explicit TAutoWorkerQueueTimeForm(QWidget* aOwner = nullptr);
  ~TAutoWorkerQueueTimeForm() override;

  TClientDataSet* cdsAutoWorkerQueueTime() const { return FRows.get(); }
  // Writes the top panel into the current row.
  void PostInputs();

  QLineEdit* edtName = nullptr;
  QTimeEdit* edtTime = nullptr;
  QComboBox* cbbType = nullptr;
  TCheckComboBox* cbZeroHeadShip = nullptr;
  QCheckBox *cbIsBySchedule = nullptr, *cbIsCheckSchedule = nullptr, *cbFilterOverTime = nullptr,
            *cbScheduleToDispose = nullptr, *cbClearAllRecord = nullptr, *cbTomorrow = nullptr;

 protected:
  void NewRow() override;
  void RowChanged() override;
  void AfterLoad() override;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  bool FLoading = false;
};
