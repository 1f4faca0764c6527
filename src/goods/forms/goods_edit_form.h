// TGoodsEdiTForm: the goods editor's window over TGoodsEditor; the main
// panel's fields, the tabs "提成设置" (commissions and periods) and "K5设置"
// (the touch console's category).
#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "foundation/base_form.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TGoodsEditor;

class TGoodsEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsEdiTForm(QWidget* aOwner = nullptr);
  ~TGoodsEdiTForm() override;

  // Set in this order by the opener.
  void SetShowType(const QString& aKind);
  void SetID(const QString& aID);
  void SetCanChangeID(bool aCanChange) { FCanChangeID = aCanChange; }

  TGoodsEditor& Editor() { return *FEditor; }
  void Save();
  void ChooseTemplate();

  QLineEdit *edtShowID, *edtName, *edtPrice, *edtVipPrice, *edtCost, *edtStartTimes, *edtBarcode, *edtRemark,
      *edtNewCategory;
  QComboBox *cbbUnit, *cbbType, *cbbType1, *cbbK5Type, *cbbK5Category;
  // The secondary unit's boxes (not shown; the editor keeps that row).
  QComboBox* cbbUnit2;
  QLineEdit *edtRate, *edtBarcode2;
  QTabWidget* pgcGoods;
  QTableView *grdDeduct, *grdTime;
  QPushButton *bbtnSave, *bbtnClose, *bbtnTemplate, *bbtnClientPrice, *bbtnSaveCategory;
  QFrame* pnlHint;
  int HintMilliseconds = 1000;

 private:
  void ShowRecord();
  void FillK5Categories();
  std::unique_ptr<TGoodsEditor> FEditor;
  TDataSetModel *FDeductModel, *FTimeModel;
  bool FCanChangeID = false;
  bool FShowing = false;
  std::vector<std::pair<QLineEdit*, QString>> FEdits;
  std::vector<std::pair<QComboBox*, QString>> FCombos;
};
