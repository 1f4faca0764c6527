// TClientPriceForm "会员时段价管理": member prices by card type and time
// slot, one row at a time, for the shop or one item.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TClientPriceForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientPriceForm(QWidget* aOwner = nullptr);
  ~TClientPriceForm() override;
  void SetGoodsID(const QString& aID);
  void LoadDataSource();
  void New();
  void Save();

  TClientDataSet* List() const { return FList.get(); }
  QComboBox *cbbShop, *cbbGoods, *cbbCardType, *cbbTimeQuantum;
  QLineEdit *edtPrice, *edtRemark;
  QTableView* grdList;
  QPushButton *bbtnAdd, *bbtnSave, *bbtnDelete, *bbtnRefresh, *bbtnCancel, *bbtnBatch, *bbtnClose;
  QFrame *pnlEdit, *pnlHint;
  int HintMilliseconds = 1000;

 private:
  void ClearBoxes();
  QString FGoodsID;
  std::unique_ptr<TClientDataSet> FList, FRow, FGoods, FCardTypes, FSlots;
  TDataSetModel* FModel;
};
