// TDispatchWorkerForm ("智能派工"): up to ten waiting line technicians in a
// grid; a job number typed against a row is checked and selected, 确认
// saves them (TSmartDispatch).
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"
#include "platform/variant.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TClientDataSet;
class TSmartDispatch;

class TDispatchWorkerForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDispatchWorkerForm(QWidget* aOwner = nullptr);
  ~TDispatchWorkerForm() override;

  void LoadData(const Variant& aDelta, bool aIsUseWalkthrough);
  void LoadWorkerQueue(const Variant& aDelta);
  void LoadSelectWorker(TClientDataSet* aDataSet);

  // A job number typed on a row of the grid.
  void EnterWorker(int aRow, const QString& aJobNumber);
  // Enter in the grid: the next row's job number; after the last, 确认.
  void NextWorkerCell();
  // 确认: true when saved (the window then closes).
  bool SaveDispatchWorker();
  TSmartDispatch& Rules() { return *FRules; }

  QString FRoomSysID;
  int WorkerRecNo = 0;
  QLabel* lblRoom;
  QTableWidget* grdDispatchWorker;
  QPushButton *bbtnOk, *bbtnReturn;

 private:
  void Fill();
  TClientDataSet* FSelection = nullptr;
  std::unique_ptr<TSmartDispatch> FRules;
  bool FFilling = false;
};
