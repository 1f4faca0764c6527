// TGoodsPlusForm "项目等级附加管理": the shop's add-on rows (an add-on item
// for a goods item served by a job title of a level); TGoodsPlusEditForm
// "项目等级附加编辑" edits the rows of one goods item.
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

class TGoodsPlusEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsPlusEditForm(QWidget* aOwner = nullptr);
  ~TGoodsPlusEditForm() override;
  // A goods id opens its rows (goods box disabled); empty: one new row.
  void SetID(const QString& aID);
  void NewRow();
  bool Save();
  // The job titles the goods item's commission rows name, less those of type 1.
  QStringList HeadShipIDs() const;

  TClientDataSet* Rows() const { return FRows.get(); }
  TClientDataSet* Candidates() const { return FCandidates.get(); }
  QComboBox *cbbGoods, *cbbHeadShip, *cbbLevel, *cbbPlus;
  QTableView* grdPlus;
  QPushButton *bbtnAdd, *bbtnDelete, *bbtnSave, *bbtnClose;
  QFrame* pnlHint;
  int HintMilliseconds = 1000;

 private:
  void BuildCandidates(const QString& aShopID);
  void BuildHeadShips(const QString& aGoodsID);
  void ShowRow();
  void WriteRow();
  QString FID, FLastGoods;
  int FNextKey = -10000;
  bool FShowing = false;
  std::unique_ptr<TClientDataSet> FRows, FCandidates;
  TDataSetModel* FModel;
};

class TGoodsPlusForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsPlusForm(QWidget* aOwner = nullptr);
  ~TGoodsPlusForm() override;
  void LoadData();
  void Delete();

  TClientDataSet* List() const { return FList.get(); }
  QComboBox* cbbShop;
  QTableView* grdList;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnRefresh, *bbtnClose;

 private:
  void OpenEditor(const QString& aGoodsID);
  std::unique_ptr<TClientDataSet> FList;
  TDataSetModel* FModel;
};
