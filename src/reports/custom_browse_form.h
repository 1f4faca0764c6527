// TCustomBrowseForm "自定义查询": the administrator's named queries kept in
// "CustomReport.xml" (current folder), one of them run on the server by the
// task "LoadDataSource" (998, 996 the rows, 999 on a failure, 997 last), the
// result shown with whatever columns it has, a row count under the first
// and sums under the columns the definition names.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;
class TClientDataSet;
class TDataSetModel;

class TCustomBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCustomBrowseForm(QWidget* aOwner = nullptr);
  ~TCustomBrowseForm() override;

  void LoadCustomReportList();
  void SaveCustomReportList();
  // "刷新(&F)".
  void RunCustomQuery();
  void AddDefinition();
  void EditDefinition();
  void DeleteDefinition();
  void CancelEdit();
  QString FooterText() const;

  TClientDataSet* cdsCustomBrowse() const { return FList.get(); }
  TClientDataSet* cdsMain() const { return FData.get(); }
  QPushButton* btnAdd = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* btnReturn = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  QDateTimeEdit* dtpStartDate = nullptr;
  QDateTimeEdit* dtpEndDate = nullptr;
  QComboBox* cxLookupComboBox1 = nullptr;
  QTableView* cxGrid1DBTableView1 = nullptr;
  QWidget* pnlEdit = nullptr;
  QLineEdit* edtID = nullptr;
  QLineEdit* edtName = nullptr;
  QPlainTextEdit* memSql = nullptr;
  QLineEdit* edtRemark = nullptr;
  QCheckBox* chkFilterDate = nullptr;
  QLineEdit* edtSumFields = nullptr;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;

 private:
  void FillChooser();
  void ShowDefinition();
  void PutEdits();
  QString SettingsFile() const;

  std::unique_ptr<TClientDataSet> FList;
  std::unique_ptr<TClientDataSet> FData;
  TDataSetModel* FModel = nullptr;
  QLabel* FFooter = nullptr;
  bool FEditing = false;
  bool FLoading = false;
};
