// TBatchAddClientPriceForm "批量新增会员价": many goods items get a member
// price for one card type and time slot at once; all rows or none are saved.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QFrame;
class QListWidget;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TBatchAddClientPriceForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TBatchAddClientPriceForm(QWidget* aOwner = nullptr);
  ~TBatchAddClientPriceForm() override;
  // The opener's shop (the box is then disabled).
  void SetShopID(const QString& aShopID);
  // "选择 >" (the ticked items) and "全选>>" (every item of the list).
  void Choose(bool aAll);
  void Clear();
  bool Save();

  TClientDataSet* Grid() const { return FGrid.get(); }
  TClientDataSet* Goods() const { return FGoods.get(); }
  std::function<void()> OnSaved;  // the member price window reloads its list
  QComboBox *cbbShop, *cbbCardType, *cbbTimeQuantum;
  QListWidget* lstGoods;
  QTableView* grdPrice;
  QPushButton *bbtnChoose, *bbtnChooseAll, *bbtnClear, *bbtnDelete, *bbtnSave, *bbtnClose;
  QFrame* pnlHint;
  int HintMilliseconds = 1000;

 private:
  void LoadGoods();
  void FillTicks();
  QString SlotID() const;
  std::unique_ptr<TClientDataSet> FGoods, FGrid, FCardTypes, FSlots;
  TDataSetModel* FModel;
};
