// TCheckoutTypeEditForm "结帐类型": the checkout types with their order and
// flags, edited in the boxes below the grid and saved in one call.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TCheckoutTypeEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCheckoutTypeEditForm(QWidget* aOwner = nullptr);
  ~TCheckoutTypeEditForm() override;

  void LoadData();
  void btnAddClick();
  void btnCancelClick();
  void btnDeleteClick();
  void btnSaveClick();

  std::unique_ptr<TClientDataSet> cdsCheckoutType, cdsCheckoutTypeClone;
  QTableView* cxgrdCheckoutType;
  QLineEdit *edtID, *edtName, *edtOrderID;
  QCheckBox *chkIsStop, *chkIsSupplent, *chkIsCheckOut, *chkIsNeedAuthorize;
  QPushButton *btnAdd, *btnCancel, *bbtnSave, *btnDelete, *btnRefresh, *btnReturn;
  QFrame* pnlHint;

 private:
  void ShowRow();   // the current row into the boxes
  void StoreRow();  // the boxes into the current row, in edit
  TDataSetModel* FModel;
};
