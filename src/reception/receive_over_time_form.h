// TReceiveOverTimeForm ("接待单超时查询"): the open hand tags with the time
// their stay runs over, and the hand-tag lock commands.
#pragma once
#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class TClientDataSet;
class TReceptionGrid;

class TReceiveOverTimeForm : public QDialog {
  Q_OBJECT

 public:
  explicit TReceiveOverTimeForm(QWidget* aOwner = nullptr);
  ~TReceiveOverTimeForm() override;

  void LoadData();
  void ApplyFilter();
  void LockClick(bool aLock);

  TClientDataSet* cdsReceiveOverTime() const { return FRows.get(); }
  QCheckBox* cbFilter;
  QLabel* lblCount;
  TReceptionGrid* grdOverTime;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  std::unique_ptr<TClientDataSet> FRows;
};
