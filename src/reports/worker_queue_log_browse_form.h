// TWorkerQueueLogBrowseForm "员工排钟操作日志": the operations on the
// technicians' rotation queue of a period, the chosen shops and one job
// number, read-only, exported to a workbook.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

class TWorkerQueueLogBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerQueueLogBrowseForm(QWidget* aOwner = nullptr);
  ~TWorkerQueueLogBrowseForm() override;

  // "刷新(&F)".
  void LoadData();
  void ExportToExcel();
  QString FooterText() const;

  TClientDataSet* cdsWorkerQueueLog() const { return FData.get(); }
  TCheckComboBox* cbbShop = nullptr;
  QDateTimeEdit* dbDateEhStart = nullptr;
  QDateTimeEdit* dbDateEhEnd = nullptr;
  QLineEdit* edtWorkerId = nullptr;
  QPushButton* bbtnRefresh = nullptr;
  QPushButton* bbtnExport = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* cxgrdWorkerQueueLog = nullptr;
  QMenu* pmGrid = nullptr;

 private:
  QString LayoutFile() const;
  std::unique_ptr<TClientDataSet> FData;
  TDataSetModel* FModel = nullptr;
  QLabel* FFooter = nullptr;
};
