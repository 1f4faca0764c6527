// TWorkerQueueForm "员工排钟": the shop's rotation queues as one grid, edited,
// re-arranged and saved by the front desk, with the history of the day's
// saves in a second tab.
#pragma once
#include <functional>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/base_form.h"
#include "rotation/worker_queue_arrange.h"
#include "rotation/worker_queue_edit.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QKeyEvent;
class TReport;
class TWorkerQueueGrid;
struct TQueueGridCell;

class TWorkerQueueForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerQueueForm(QWidget* aOwner = nullptr);
  ~TWorkerQueueForm() override;

  // Loading and the grid.
  void LoadWorkerQueue();
  void BuildQueueGrid(bool aOriginal);
  bool OriginalOrderChosen() const;

  // Editing.
  void StartOrCancelEditing();
  void SelectWorkers();
  void AppendData(const QString& aWokerSysID, const QString& aHeadShipID);
  void ClickCell(int row, int col);
  void DropCell(int fromRow, int fromCol, int toRow, int toCol, bool swap);

  // Re-arranging.
  void ArrangeOrder();  // "整理顺序"
  // The shift the combine panel proposes at a time of day: "早班" from 5:00:00
  // up to 12:00:00, else "晚班".
  static QString CombineProposal(TDateTime now);
  void RestartWindowQueue(bool aOperatorPresent);
  void CombineWindowQueue(bool IsMoring, bool IsReviseSchedule, bool IsNotAddColock, bool IsDynamic);
  void CheckSchedule();  // "班次校准"
  bool AutoWorkerQueue(QString& oMsg);

  // The search bar: the next technician cell (after the current one) whose
  // job number starts with the text is selected and the grid focused.
  bool FindInGrid(const QString& aText);
  QLineEdit* edtSearch = nullptr;
  QPushButton* btnSearch = nullptr;

  // F12: the tab "当前表数据" (the queue rows beside yesterday's turn counts);
  // F11: the table of the index list. Bound to their data only while shown.
  void ToggleCurrentData();
  void ToggleIndexList();
  QTableView *tvWorkerQueue = nullptr, *tvYesterData = nullptr, *tvWorkerIndex = nullptr;

  // "打印界面(&P)": the grid's picture saved as "Photo/WorkerQueue.bmp" in the
  // program folder, then the report "Report/WorkerQueue.fr3" with that picture
  // in its object "Picture", shown by ShowReport (the preview by default).
  void PrintQueue();
  std::function<void(TReport&)> ShowReport;

  // Saving.
  bool SaveQueue(QString& oMsg);
  void SaveClick();

  // History.
  void LoadChangeFiles();
  void ShowChangeFile(int row);
  void CompareChangeFile();
  void CopyToCurrent();

  TAutoWorkerQueueTimeModule& Module() { return *FModule; }
  TClientDataSet* cdsWorkerAppend() const { return FWorkerAppend.get(); }
  TClientDataSet* cdsWorkerQueueChangeFile() const { return FChangeFiles.get(); }
  TClientDataSet* cdsWorkerQueueStartLog() const { return FStartLog.get(); }
  TClientDataSet* cdsWorkerQueueEndLog() const { return FEndLog.get(); }
  TClientDataSet* cdsWorkerChangeTemp() const { return FChangeTemp.get(); }
  bool IsDevolveData() const { return FIsDevolveData; }

  // Controls.
  QTabWidget* pcMain = nullptr;
  TWorkerQueueGrid* sgWorkerQueue = nullptr;
  TWorkerQueueGrid* sgStartLog = nullptr;
  TWorkerQueueGrid* sgEndLog = nullptr;
  QPushButton *btnStart = nullptr, *btnSelectWorker = nullptr, *btnArrange = nullptr, *btnSave = nullptr,
              *btnLeave = nullptr, *btnExport = nullptr, *btnPrint = nullptr, *btnReturn = nullptr,
              *btnRefresh = nullptr, *btnCopy = nullptr, *btnCheckSchedule = nullptr;
  QCheckBox *cbDelete = nullptr, *cbSchedule = nullptr, *cbMale = nullptr, *cbFemale = nullptr,
            *cbBySchedule = nullptr, *cbClearAll = nullptr, *cbYesterdayCount = nullptr,
            *cbYesterdayNamedAdded = nullptr, *cbScheduleToDispose = nullptr;
  QRadioButton *rbOriginal = nullptr, *rbCurrent = nullptr, *rbHistoryOriginal = nullptr,
               *rbHistoryCurrent = nullptr, *rbTomorrow = nullptr;
  QComboBox* cbbSchedule = nullptr;
  QComboBox* cbbShop = nullptr;
  QDateEdit* dtHistory = nullptr;
  QListWidget* lstChangeFiles = nullptr;
  // The combine panel.
  QWidget* pnlCombine = nullptr;
  QRadioButton *rbMorning = nullptr, *rbEvening = nullptr;
  QCheckBox *cbReviseSchedule = nullptr, *cbFilterOverTime = nullptr;
  QPushButton *btnCombineStart = nullptr, *btnCombineCancel = nullptr;
  // The start panel of attendance mode.
  QWidget* pnlStart = nullptr;
  QRadioButton* rbToday = nullptr;
  QLabel *lblStart = nullptr, *lblEnd = nullptr;
  QCheckBox* cbYesterdayOrder = nullptr;  // "以昨天排钟顺序为当前原始顺序"
  QPushButton *btnStartArrange = nullptr, *btnStartClose = nullptr;
  // The start panel's labels for the chosen day.
  void ShowStartLabels();

 protected:
  void FormCloseQuery(bool& CanClose) override;
  void keyPressEvent(QKeyEvent* e) override;
  // Shown maximised, the grid built in the chosen order.
  void showEvent(QShowEvent* e) override;

 private:
  std::vector<TQueueGridCell> CellsOf(TClientDataSet& rows, bool original, bool history, bool before);
  std::vector<std::pair<QString, QString>> HeadShips();
  TWorkerQueueEditContext Context() const;
  void SetEditing(bool on);
  // The edit, the combine's rows and the roster's changes thrown away, the
  // queue loaded again and shown out of the editing state.
  void ShowQueueAsLoaded();
  void Changed();
  void FillShiftBox();
  void ExportExcel();
  void CloseStartPanel();
  void YesterdayOrderToggled(bool on);
  void LoadSettings();
  void SaveSettings();

  std::unique_ptr<TAutoWorkerQueueTimeModule> FModule;
  std::unique_ptr<TClientDataSet> FWorkerAppend, FWorkerNameList, FChangeFiles, FStartLog, FEndLog, FChangeTemp;
  bool FIsDevolveData = false;
  bool FEditing = false;
  int FDisposeTmpAutoID = -10000;
  int FShownChangeFile = -1;
};
