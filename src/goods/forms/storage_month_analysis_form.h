// TStorageMonthAnalysisForm "库存对比分析报表": per goods and depot the
// movements of two months side by side with their whole-number differences.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TReport;
class TcxGridMenuPool;

class TStorageMonthAnalysisForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TStorageMonthAnalysisForm(QWidget* aOwner = nullptr);
  ~TStorageMonthAnalysisForm() override;
  void Refresh();
  // "过滤": the rows again, then those whose goods id starts with the text.
  void Filter();
  void Print();
  void Design();

  TClientDataSet* cdsStorageMonthAnalysis() const { return FRows.get(); }
  std::function<void(TReport&)> ShowPrint;
  QComboBox *cbbMonth1, *cbbMonth2, *cbbShop, *cbbDepot;
  QLineEdit* edtGoodsID;
  QTableView* grdAnalysis;
  QPushButton *bbtnFilter, *bbtnRefresh, *bbtnPrint, *bbtnDesign, *bbtnClose;

 private:
  bool PrepareReport(TReport& aReport);
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel;
  TcxGridMenuPool* FLayout;
};
