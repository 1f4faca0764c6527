// TGoodsType1Form: the goods sub-types ("小类") in one editable list, for
// service items, stock goods or all products; for service items also the
// shop's default tea and solution sub-types.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"
#include "goods/goods_texts.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TGoodsType1Form : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsType1Form(QWidget* aOwner = nullptr);
  ~TGoodsType1Form() override;
  // "消费项目", "库存产品" or "产品".
  void SetShowType(const QString& aKind);
  void Refresh();
  void New();
  void Delete();
  bool Save();
  void Cancel();
  void Move(bool aUp);
  // Adds the current sub-type to the default tea (or solution) list, or
  // removes it on that list's tab.
  void ToggleDefault(bool aTea);

  TClientDataSet* List() const { return FList.get(); }
  QTabBar* tabType;
  QTableView* grdType;
  QLineEdit *edtID, *edtName, *edtOrder, *edtIntegral;
  QComboBox* cbbState;
  QCheckBox *chkStorage, *chkSale, *chkPackage;
  QPushButton *bbtnAdd, *bbtnDelete, *bbtnSave, *bbtnCancel, *bbtnRefresh, *bbtnUp, *bbtnDown, *bbtnClose;
  QFrame* pnlHint;
  int HintMilliseconds = 1000;

 protected:
  void done(int aResult) override;

 private:
  void ApplyTab();
  void ShowRow();
  void WriteRow();
  QString FShowType, FTea, FSpice;
  bool FShowing = false;
  std::unique_ptr<TClientDataSet> FList, FAllRows;
  TDataSetModel* FModel;
};
