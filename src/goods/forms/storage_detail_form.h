// TStorageDetailForm "库存明细": the ledger of a range of months, per month,
// depot and stock goods: opening balance, each movement with the balance
// after it, closing balance.
#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "foundation/base_form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TcxGridMenuPool;
class TClientDataSet;
class TDataSetModel;
struct TLedgerRow;

class TStorageDetailForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TStorageDetailForm(QWidget* aOwner = nullptr);
  ~TStorageDetailForm() override;
  // Reads the inputs for the properties and builds the ledger.
  void Build();
  // "刷新(&F)": the controls into the properties, then Build.
  void Refresh();
  // "导出Excel": the ledger as shown, as a workbook.
  bool ExportExcel();
  // The footer: the sums of 入库数量 and 出库数量 over the ledger.
  QString FooterText() const;

  QString StartMonth, EndMonth, ShopID, DepotID, GoodsID;
  TClientDataSet* cdsDetail() const { return FRows.get(); }
  TCheckComboBox* ccbShop;
  QComboBox *cbbStartMonth, *cbbEndMonth, *cbbDepot, *cbbGoods;
  QTableView* grdDetail;
  QLabel* lblFooter;
  QPushButton *bbtnRefresh, *bbtnClose;

 private:
  void ShowProperties();
  void ShowWholeTexts(const std::vector<TLedgerRow>& aLedger);
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel;
  TcxGridMenuPool* FLayout;
};
