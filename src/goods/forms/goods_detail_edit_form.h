// TGoodsDetailEdiTForm "产品明细": the composition rows of one goods item,
// each a component counted in one of its units.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QFrame;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TcxGridMenuPool;

class TGoodsDetailEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsDetailEdiTForm(QWidget* aOwner = nullptr);
  ~TGoodsDetailEdiTForm() override;
  // Loads the shop's unit rows and the item's composition (a first row
  // begun when it has none).
  void SetGoodsID(const QString& aID);
  void NewRow();
  // Takes the unit row of the unit list as the current row's component.
  void ChooseUnit(int aUnitAutoID);
  bool Save();
  // "还原表格": the layout file goes and the window closes.
  void ResetLayout();

  TClientDataSet* Rows() const { return FRows.get(); }
  TClientDataSet* Units() const { return FUnits.get(); }
  QTableView* grdDetail;
  QComboBox* cbbUnit;
  QPushButton *bbtnAdd, *bbtnDelete, *bbtnSave, *bbtnClose;
  QFrame* pnlHint;
  int HintMilliseconds = 1000;

 private:
  void ShowCurrentUnit();
  QString FGoodsID;
  int FNextKey = -10000;
  std::unique_ptr<TClientDataSet> FRows, FUnits;
  TDataSetModel* FModel;
  TcxGridMenuPool* FLayout;
};
