// TChangeWorkerDisposeForm "职员模板设置": one or more workers get a roster
// template and their month re-planned from a chosen item, days left and
// start day, previewed on a calendar (TWorkerReplan holds the rules);
// TSelectWorkerToDisposeForm "选择职员" picks further workers of the same
// rotation by last month's last shift.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "staff/worker_replan.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class TDataSetModel;
class TRosterCalendar;

class TSelectWorkerToDisposeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSelectWorkerToDisposeForm(QWidget* aOwner = nullptr);
  ~TSelectWorkerToDisposeForm() override;

  // The chosen workers (the caller's dataset, made when not open).
  void SetCdsWorkerTo(TClientDataSet* aChosen);
  void SetInputWorkerIDs(const QString& aWorkerIDs);
  void Add();  // 添 加 the number in 工号
  void Move(TClientDataSet& aFrom, TClientDataSet& aTo);  // the current row
  void MoveAll(TClientDataSet& aFrom, TClientDataSet& aTo);
  void FilterLastDay(const QString& aShiftID);  // "" removes the filter
  void Confirm();  // 确 定
  void CancelChoice();  // 取 消
  TClientDataSet& Candidates() { return *FWorker; }

  QLineEdit* edtWorkerID = nullptr;
  QComboBox* cbbLastDay = nullptr;
  QTableView *grdWorker = nullptr, *grdWorkerTo = nullptr;
  QPushButton *btnTo = nullptr, *btnFrom = nullptr, *btnAllTo = nullptr, *btnAllFrom = nullptr, *btnAdd = nullptr,
              *btnOK = nullptr, *btnCancel = nullptr;

 private:
  std::unique_ptr<TClientDataSet> FWorker, FSchedule, FHeadShip, FLastMonth;
  TClientDataSet* FcdsWorkerTo = nullptr;
  QByteArray FOld;
  bool FHasOld = false;
  QString FHeadShipIDs;
  TDataSetModel *FModel = nullptr, *FModelTo = nullptr;
};

class TChangeWorkerDisposeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TChangeWorkerDisposeForm(QWidget* aOwner = nullptr);
  ~TChangeWorkerDisposeForm() override;

  void SetShopID(const QString& aShopID) { FReplan.ShopID = aShopID; }
  void SetMonth(const QString& aMonth) { FReplan.Month = aMonth; }
  // Selects the worker; raises EWexoException when no month is set.
  void SetWorkerID(const QString& aWorkerID);
  QString WorkerID() const;
  void ChooseTemplate(const QString& aName);
  void ChooseItem(int aIndex);  // 0-based
  void Preview();   // 预 览
  void Confirm();   // 确 定
  void PickWorkers();  // 选择其他相同排班的职员
  TWorkerReplan& Replan() { return FReplan; }

  QComboBox* cbbTemplate = nullptr;
  QListWidget* lstItems = nullptr;
  QLabel* lblItem = nullptr;
  QLineEdit *edtItem = nullptr, *edtDays = nullptr, *edtStartDay = nullptr, *edtWorkers = nullptr;
  TRosterCalendar* calendar = nullptr;
  QPushButton *btnPreview = nullptr, *btnPick = nullptr, *btnOK = nullptr, *btnCancel = nullptr;
  // The picker's modal run; tests replace it.
  std::function<int(TSelectWorkerToDisposeForm&)> ShowPicker;

 private:
  TWorkerReplan::TChoice Choice() const;
  bool Run(const std::function<QString()>& aStep);
  TWorkerReplan FReplan;
  std::unique_ptr<TClientDataSet> FWorkerTo;
};
