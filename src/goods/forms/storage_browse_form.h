// TStorageBrowseForm "库存查询": the stock rows of a range of months with
// money, the stock in the goods' units and the safety filters; opens the
// ledger of a row.
#pragma once
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/base_form.h"
#include "goods/stock_views.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;
class TSearchFrame;
class TcxGridMenuPool;

class TStorageBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TStorageBrowseForm(QWidget* aOwner = nullptr);
  ~TStorageBrowseForm() override;
  // "刷新(&F)": the rows again, then the safety filter.
  void Refresh();
  void ApplySafetyFilter();
  // "删除(&D)": the current row, refused for another month than the current one.
  void Delete();
  // "明细": the ledger of the current row.
  void ShowDetail();
  // "打印(&P)": "Report\StorageReport.frf" over the rows.
  void Print();
  bool ExportExcel();
  void ChooseColumns();
  void ResetLayout();
  // "合计:n" and the sums of the amounts (and, with right 175, the money).
  QString FooterText() const;

  TClientDataSet* cdsStorage() const { return FRows.get(); }
  // Opens the ledger; the window unless set (tests).
  std::function<void(const QString& month, const QString& shop, const QString& depot, const QString& goods)> OpenDetail;
  std::function<void(TReport&)> ShowPrint;  // the preview unless set
  TCheckComboBox* ccbShop;
  QComboBox *cbbStartMonth, *cbbEndMonth, *cbbDepot;
  QCheckBox *chkLess, *chkMore;
  TSearchFrame* frmSearch;
  QTableView* grdStorage;
  QLabel* lblFooter;
  QPushButton *bbtnRefresh, *bbtnDelete, *bbtnDetail, *bbtnSet, *bbtnPrint, *bbtnPrintGrid, *bbtnClose;

 private:
  void CalcRow(TClientDataSet* aRows);
  void UpdateFooter();
  std::unique_ptr<TClientDataSet> FRows;
  QString FFooter = QStringLiteral(u"合计:0");
  TClientDataSet* FSearched = nullptr;
  std::map<QString, std::vector<TStockUnit>> FUnits;  // by goods
  TDataSetModel* FModel;
  TcxGridMenuPool* FLayout;
};
