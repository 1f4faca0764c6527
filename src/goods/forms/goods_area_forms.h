// TGoodsAreaForm "项目区域设置" sets the room types (areas) of many goods
// items at once; TGoodsShopEditForm "项目分店设置" the shops that offer them.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QListWidget;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

class TGoodsAreaForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsAreaForm(QWidget* aOwner = nullptr);
  ~TGoodsAreaForm() override;
  void LoadData();
  // One row (the current one) or every row from one list to the other.
  void MoveRight(bool aAll);
  void MoveLeft(bool aAll);
  // Gives the chosen items the ticked areas (none clears them).
  bool SetArea();

  TClientDataSet* Left() const { return FLeft.get(); }
  TClientDataSet* Right() const { return FRight.get(); }
  TCheckComboBox* ccbShop;
  QTableView *grdLeft, *grdRight;
  QListWidget* lstArea;
  QPushButton *bbtnRight, *bbtnAllRight, *bbtnLeft, *bbtnAllLeft, *bbtnSet, *bbtnRefresh, *bbtnClose;

 private:
  void Move(TClientDataSet* aFrom, TClientDataSet* aTo, bool aAll);
  void ShowAreas(TClientDataSet* aRows);
  std::unique_ptr<TClientDataSet> FLeft, FRight;
  TDataSetModel *FLeftModel, *FRightModel;
};

class TGoodsShopEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsShopEditForm(QWidget* aOwner = nullptr);
  ~TGoodsShopEditForm() override;
  void LoadData();
  // The marks of the item on screen into its shop rows, then the rows saved.
  bool Save();

  TClientDataSet* Goods() const { return FGoods.get(); }
  TClientDataSet* ShopGoods() const { return FShopGoods.get(); }
  TClientDataSet* Marks() const { return FMarks.get(); }
  QTableView *grdGoods, *grdMarks;
  QPushButton *bbtnSave, *bbtnRefresh, *bbtnClose;

 private:
  void ShowMarks();
  void ApplyMarks();
  QString FShownGoods;
  std::unique_ptr<TClientDataSet> FGoods, FShopGoods, FMarks;
  TDataSetModel *FGoodsModel, *FMarksModel;
};
