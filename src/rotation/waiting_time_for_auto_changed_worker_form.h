// TWaitingTimeForAutoChangedWorkerForm "自动换技师时间设置": per job title,
// the minutes after which the automatic change of technicians applies.
#pragma once
#include <memory>

#include "rotation/time_settings_form.h"

class QComboBox;
class QLineEdit;

class TWaitingTimeForAutoChangedWorkerForm : public TTimeSettingsForm {
  Q_OBJECT

 public:
  explicit TWaitingTimeForAutoChangedWorkerForm(QWidget* aOwner = nullptr);
  ~TWaitingTimeForAutoChangedWorkerForm() override;

  TClientDataSet* cdsHeadShip() const { return FHeadShip.get(); }
  void PostInputs();

  QComboBox* cbbHeadShip = nullptr;
  QLineEdit* edtTime = nullptr;

 protected:
  void NewRow() override;
  void RowChanged() override;
  void AfterLoad() override;

 private:
  std::unique_ptr<TClientDataSet> FHeadShip;
  std::unique_ptr<TClientDataSet> FOwnRows;
  bool FLoading = false;
};
