// TWorkerQueueOnTimeForm "员工排钟变动实时日志": the queue's change files of
// a day, the queue before and after a chosen change side by side, and for
// technicians looked up by job number their frames in both grids and their
// clock detail, queue log, attendance log and room-device log of the day.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/base_form.h"
#include "rotation/worker_queue_grid.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QLineEdit;
class TDataSetModel;

// "整理" for a change file of type 0, "自动" for any other.
QString ChangeFileTypeText(int type);

// The look-up box "12,15": the numbers, the quoted job numbers and the
// quoted archive ids (the job-number list as far as built when a number
// names no technician).
struct TOnTimeLookup {
  QStringList Numbers;
  QString JobNumbers, ArchiveIDs;
};
TOnTimeLookup ParseOnTimeLookup(const QString& text);

// The grid cells of a snapshot: each technician at his current position,
// the job number and his state mark, the state colour, bold for a man, the
// marks the display options ask for, framed when looked up.
struct TSnapshotOptions {
  bool ShowTurns = false, ShowSchedule = false, ShowFlag = false;
};
std::vector<TQueueGridCell> SnapshotCells(TClientDataSet& rows, const TSnapshotOptions& options,
                                          const QStringList& framedNumbers);

class TWorkerQueueOnTimeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerQueueOnTimeForm(QWidget* aOwner = nullptr);
  ~TWorkerQueueOnTimeForm() override;

  void LoadList();        // "刷新"
  void ShowChange(int row);  // a click on a list row
  void Search();          // "查找"
  void ToggleLogPages();  // F12
  TClientDataSet& Files() { return *FFiles; }
  TClientDataSet& Attendance() { return *FAttendance; }
  TClientDataSet& SmartLog() { return *FSmartLog; }
  TClientDataSet& Before() { return *FBefore; }
  TClientDataSet& After() { return *FAfter; }
  TClientDataSet& Detail() { return *FDetail; }
  TClientDataSet& QueueLog() { return *FQueueLog; }

  QDateEdit* dtDay = nullptr;
  QLineEdit *edtScan = nullptr, *edtShop = nullptr;
  QPushButton *btnRefresh = nullptr, *btnSearch = nullptr, *btnReturn = nullptr;
  QTableView* lstFiles = nullptr;
  TWorkerQueueGrid *sgBefore = nullptr, *sgAfter = nullptr;
  QTabWidget *pgGrids = nullptr, *pnlLookup = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Draw();
  std::unique_ptr<TClientDataSet> FFiles, FBefore, FAfter, FDetail, FQueueLog, FAttendance, FSmartLog;
  std::vector<std::pair<QString, QString>> FHeadShips;
  TSnapshotOptions FOptions;
  std::vector<TDataSetModel*> FModels;
  QWidget *pgBeforeLog = nullptr, *pgAfterLog = nullptr;
};
