// TStockInDetailBrowseForm "入库单查询"/"出库单查询"/"调整单查询": the lines
// of one note kind by month or date; adds and opens notes and deletes one
// line with its stock, never a line of another month than the current one.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TReport;
class TSearchFrame;
class TcxGridMenuPool;

class TStockInDetailBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TStockInDetailBrowseForm(QWidget* aOwner = nullptr);
  ~TStockInDetailBrowseForm() override;
  void SetTableName(const QString& aTableName);
  QString TableName() const { return FTableName; }

  void Refresh();
  void Add();
  void Edit();
  // The current line and its stock; false when refused or not asked.
  bool Delete();
  void Print();
  bool ExportExcel();
  void ChooseColumns();
  void ResetLayout();
  // "合计:n", the amount and (with right 175) the money.
  QString FooterText() const;

  TClientDataSet* cdsStockInDetail() const { return FRows.get(); }
  // Opens the note editor (table name, line key); the window unless set.
  std::function<void(const QString&, int)> OpenEditor;
  std::function<void(TReport&)> ShowPrint;
  QRadioButton *rbMonth, *rbDate;
  QComboBox *cbbStartMonth, *cbbEndMonth, *cbbShop, *cbbDepot;
  QDateTimeEdit *dtpStart, *dtpEnd;
  QCheckBox *chkStart, *chkEnd;
  TSearchFrame* frmSearch;
  QTableView* grdStockInDetail;
  QLabel* lblFooter;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnRefresh, *bbtnPrint, *bbtnPrintGrid, *bbtnSet, *bbtnClose;

 private:
  void FilterDepots();
  void UpdateFooter();
  QString FTableName = QStringLiteral("STOCKINDETAIL");
  std::unique_ptr<TClientDataSet> FRows, FDepots;
  TClientDataSet* FSearched = nullptr;
  TDataSetModel* FModel;
  TcxGridMenuPool* FLayout;
};
