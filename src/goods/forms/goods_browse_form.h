// TGoodsBrowseForm "库存产品管理" / "消费项目管理": the goods list with its
// commission ("提成") and composition ("明细") levels, the tabs of default
// and satisfaction-card items, and the commands that open the goods windows.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"
#include "goods/goods_texts.h"

class QCheckBox;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTableView;
class TClientDataSet;
class TDataSetModel;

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

  TClientDataSet* cdsVGoods() const;
  TClientDataSet* cdsGoodsDeductDetail() const;
  TClientDataSet* cdsVGoodsDetail() const;
  QTableView *grdGoods, *grdDeduct, *grdDetail;
  QTabBar* tabGoods;
  QTabWidget* pgcLevels;
  QCheckBox *chkShowDeduct, *chkShowDetail, *chkShowStopped;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnRefresh, *bbtnClose, *bbtnDetail, *bbtnTemplate, *bbtnArea,
      *bbtnShopGoods, *bbtnTouch;

 protected:
  void done(int aResult) override;

 private:
  void ApplyTab();
  void ShowLevels();
  QString FShowType, FDefaultQueueGoodsId, FSatisfyCardGoodsID;
  std::unique_ptr<TClientDataSet> FGoods, FDeducts, FDetails;
  TDataSetModel *FGoodsModel, *FDeductModel, *FDetailModel;
};
