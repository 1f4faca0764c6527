// The distribution of report files to the chain's workstations:
// TUpdateReportFileManageForm "报表升级管理" lists every file with its target
// workstations and their download state; TUpdateReportFileManageEditForm
// "报表升级编辑" uploads one file into a record with the workstations that
// install it at their next start (the background job 1006).
#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TUpdateReportFileManageEditForm : public QDialog {
  Q_OBJECT

 public:
  explicit TUpdateReportFileManageEditForm(QWidget* aOwner = nullptr);
  ~TUpdateReportFileManageEditForm() override;

  QString ID() const { return FID; }
  // Empty: a new record; else the record with that id and its targets.
  void SetID(const QString& aId);
  // "选择文件": the file's bytes, name and folder into the record.
  void SelectReportFile();
  // The file name chosen (the dialog), checked against the size limit.
  void UseFile(const QString& aFileName);
  // ">" ">>" "<" "<<".
  void MoveComputes(bool aAll, bool aToTargets);
  // "保存(&S)".
  void SaveReportFile();

  TClientDataSet* cdsReportFile() const { return FFile.get(); }
  TClientDataSet* cdsReportFileCompute() const { return FTargets.get(); }
  TClientDataSet* cdsCompute() const { return FAvailable.get(); }
  TClientDataSet* cdsComputeClone() const { return FAll.get(); }
  QLineEdit* edtFileName = nullptr;
  QLineEdit* edtFilePath = nullptr;
  QLineEdit* edtDateTime = nullptr;
  QLineEdit* edtUserID = nullptr;
  QPushButton* btnSelectFile = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnAddAll = nullptr;
  QPushButton* btnRemove = nullptr;
  QPushButton* btnRemoveAll = nullptr;
  QPushButton* bbtnSave = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* grdCompute = nullptr;
  QTableView* grdReportFileCompute = nullptr;
  QFrame* pnlHint = nullptr;

 private:
  void LoadComputeList();
  void LoadReportFile(const QString& aId);
  void BuildComputeList();
  void AppendNewReportFile();
  void ShowRecord();
  void TakeEdits();

  QString FID;
  int FIncAutoId = -10000;
  std::unique_ptr<TClientDataSet> FFile, FTargets, FAvailable, FAll, FList;
  TDataSetModel* FAvailableModel = nullptr;
  TDataSetModel* FTargetModel = nullptr;
};

class TUpdateReportFileManageForm : public QDialog {
  Q_OBJECT

 public:
  explicit TUpdateReportFileManageForm(QWidget* aOwner = nullptr);
  ~TUpdateReportFileManageForm() override;

  void AddReportFile();
  void EditReportFile();
  void DeleteReportFile();
  void RefreshReportFileList();

  TClientDataSet* cdsUpdateFileList() const { return FFiles.get(); }
  TClientDataSet* cdsUpdateFileComputeList() const { return FTargets.get(); }
  QPushButton* bbtnAdd = nullptr;
  QPushButton* bbtnEdit = nullptr;
  QPushButton* bbtnDelete = nullptr;
  QPushButton* bbtnRefresh = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* grdFiles = nullptr;
  QTableView* grdTargets = nullptr;

 private:
  void ShowTargetsOfCurrent();
  void RunEditor(const QString& aId);

  std::unique_ptr<TClientDataSet> FFiles, FTargets;
  TDataSetModel* FFileModel = nullptr;
  TDataSetModel* FTargetModel = nullptr;
};
