// TReceiveTimingLockingForm ("接待单超额锁定查询"): the bills locked by the
// server's timed-money check, with unlock and resume.
#pragma once
#include <QDialog>
#include <memory>

class TClientDataSet;
class TGridLayoutFile;
class TReceptionGrid;

class TReceiveTimingLockingForm : public QDialog {
  Q_OBJECT

 public:
  explicit TReceiveTimingLockingForm(QWidget* aOwner = nullptr);
  ~TReceiveTimingLockingForm() override;

  void LoadData();
  TClientDataSet* cdsReceive() const { return FRows.get(); }
  TReceptionGrid* grdReceive;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  TGridLayoutFile* FLayout = nullptr;
};
