// TDisposeForm "考勤排班表": one month of the shop's roster, a row per
// attendance worker and a column per day (TRosterMonth holds the rules);
// TBatchChangeDisposeForm "批量修改排班" changes one day for several workers.
#pragma once
#include <QPointer>
#include <functional>

#include "foundation/base_form.h"
#include "staff/roster_month.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TCheckComboBox;
class QMenu;
class QPushButton;
class QTableView;
class TRosterGridModel;
class TcxGridMenuPool;

class TDisposeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDisposeForm(QWidget* aOwner = nullptr);
  ~TDisposeForm() override;

  // The open roster window, where the batch change finds it.
  static TDisposeForm* Current();

  void Refresh();                // 刷新
  void LoadDataSource();         // the month of the month box
  void SaveData();               // 保存(&S)
  void ChangeWorkerDispose();    // 批量排班
  void OpenBatchChange();        // 修改排班
  void ExportExcel(const QString& aFileName);
  // A left click on a cell of the grid (model row and column).
  void CellClicked(int aRow, int aColumn);
  TRosterMonth& Month() { return FMonth; }
  void ShowRows();               // the grid after a change of the rows

  QDateEdit* dtMonth = nullptr;
  QComboBox *cbbShop = nullptr, *cbbSchedule = nullptr, *cbbWeek = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  QCheckBox *chkFixed = nullptr, *chkByWeek = nullptr, *chkHandEdit = nullptr;
  TCheckComboBox* lstHeadShip = nullptr;
  QPushButton *btnRefresh = nullptr, *btnDelete = nullptr, *btnBatch = nullptr, *btnChange = nullptr,
              *btnSave = nullptr, *btnExport = nullptr, *btnReturn = nullptr;
  QTableView* grid = nullptr;
  QLabel* lblFooter = nullptr;
  QMenu* pmDispose = nullptr;
  QAction *actWholeMonth = nullptr, *actClearMonth = nullptr, *actCopy = nullptr, *actPaste = nullptr;

  // Opens the re-planning dialog; tests replace it (shop, month, worker).
  std::function<void(const QString&, const QString&, const QString&)> ShowChangeWorkerDispose;

 private:
  void Notes(const QStringList& aNotes);
  void SetButtons(bool aEnabled);
  void FilterRows();
  QString ChosenShift() const;
  void SaveOptions();
  TRosterMonth FMonth;
  TRosterGridModel* FModel = nullptr;
  TcxGridMenuPool* FGridPool = nullptr;
  bool FShown = false;
};

class TBatchChangeDisposeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TBatchChangeDisposeForm(QWidget* aOwner = nullptr);
  ~TBatchChangeDisposeForm() override;

  void LoadDataSource();
  void FindWorker();  // the number in 输入工号
  bool Apply();       // 应用: false when refused
  void Confirm();     // 确定

  QDateEdit* dtDate = nullptr;
  QComboBox *cbbQuick = nullptr, *cbbSchedule = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  QLabel* lblTime = nullptr;
  QTableView* grid = nullptr;
  QPushButton *btnFind = nullptr, *btnDelete = nullptr, *btnClear = nullptr, *btnOK = nullptr, *btnCancel = nullptr,
              *btnApply = nullptr;
  TClientDataSet& Chosen() { return *FChosen; }

 private:
  std::unique_ptr<TClientDataSet> FSchedule, FWorker, FChosen;
  class TDataSetModel* FModel = nullptr;
};
