// TGoodsBrowseForm "库存产品管理" / "消费项目管理": the goods list with its
// commission ("提成") and composition ("明细") levels, the tabs of default
// and satisfaction-card items, and the commands that open the goods windows.
#pragma once
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "goods/goods_texts.h"

class QAction;
class QCheckBox;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;
class TSearchFrame;
class TcxGridMenuPool;

class TGoodsBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsBrowseForm(QWidget* aOwner = nullptr);
  ~TGoodsBrowseForm() override;
  void SetShowType(const QString& aKind);
  void Refresh();
  void Edit();
  void Delete();
  // Adds the current item to the default items, or removes it on that tab.
  void ToggleDefaultItem();
  // Makes the current item the satisfaction-card item, or clears it on that
  // tab; refused while another is set.
  void ToggleSatisfactionItem();
  // The list into an Excel workbook (the file asked for).
  bool ExportExcel();
  // The show type's template with its datasets and shop memos.
  void Print();
  // "还原表格": the layout file goes and the window closes.
  void ResetLayout();
  // Prepares the pop-up's commands for the tab.
  void PrepareMenu();
  QString ShopText() const;  // the ticked shops' ids joined by ";"

  TClientDataSet* cdsVGoods() const;
  TClientDataSet* cdsGoodsDeductDetail() const;
  TClientDataSet* cdsVGoodsDetail() const;
  TcxGridMenuPool* Layout() const { return FLayout; }
  std::function<void(TReport&)> ShowPrint;  // the preview unless set
  QTableView *grdGoods, *grdDeduct, *grdDetail;
  QTabBar* tabGoods;
  QTabWidget* pgcLevels;
  TCheckComboBox* ccbShop;
  TSearchFrame* frmSearch;
  QCheckBox *chkShowDeduct, *chkShowDetail, *chkShowStopped;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnRefresh, *bbtnClose, *bbtnDetail, *bbtnPrint, *bbtnTemplate, *bbtnArea,
      *bbtnShopGoods, *bbtnTouch, *bbtnTaste, *bbtnTasteSetting;
  QAction *actReset, *actExport, *actExpand, *actDefault, *actSatisfy;

 protected:
  void done(int aResult) override;

 private:
  void ApplyTab();
  void ShowLevels();
  void SaveQueueParameter(const QString& aID, const QString& aValue);
  void StoreChecks();
  QString FShowType, FDefaultQueueGoodsId, FSatisfyCardGoodsID;
  QSet<QString> FShopGoods;
  TClientDataSet* FSearched = nullptr;  // the search frame's dataset  // the current shop's goods, for the row colours
  std::unique_ptr<TClientDataSet> FGoods, FDeducts, FDetails;
  TDataSetModel *FGoodsModel, *FDeductModel, *FDetailModel;
  TcxGridMenuPool* FLayout;
};
