// Team PK rules: TGoodsScoreRuleBrowseForm "PK积分设置浏览" (item rules by
// clock kind, recharge rules by card type) and TGoodsScoreRuleEditForm
// "PK项目积分设置"; TItemPickerBox is the item picker both score and
// satisfaction-card editors show.
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "staff/item_picker.h"

class QComboBox;
class QDialog;
class QFormLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class TClientDataSet;
class TDataSetModel;

// The shop box of the rule lists: the current shop chosen, disabled on a
// workstation without one; its shop (empty when disabled).
void PkShops(QComboBox* aBox);
QString PkShopOf(QComboBox* aBox);

class TItemPickerBox : public QWidget {
  Q_OBJECT

 public:
  explicit TItemPickerBox(QWidget* aParent = nullptr);
  TItemPicker& Picker() { return FPicker; }
  // Shows the picker's lists again.
  void ShowLists();
  // A change of the rule's kind: the list restored from the pristine copy,
  // the selection emptied, the items IsFree refuses removed, shown.
  void Renew();
  // Runs RemoveUsedGoods with the editor's availability test.
  std::function<bool(const QString& aName)> IsFree;
  // "<<" leaves out the rule being edited: the editor's test for it.
  std::function<bool(const QString& aName)> IsFreeButEdited;

  QLineEdit* edtSearch;
  QTableWidget* gridItems;
  QListWidget* lstSelected;
  QPushButton *btnAll, *btnOne, *btnBack, *btnAllBack;

 private:
  TItemPicker FPicker;
};

// The frame of the editors on the item picker: the hidden hint panel, the
// form for the rule's own fields, the picker (its availability test
// aFree(name, leaving out the edited rule)), "保存(&S)" running aSave and
// "返回(&R)".
struct TPickerEditParts {
  QFrame* pnlAWoke;
  QFormLayout* form;
  TItemPickerBox* picker;
  QPushButton *btnSave, *btnClose;
};
TPickerEditParts BuildPickerEditor(QDialog* aOwner, std::function<bool(const QString& aName, bool aButEdited)> aFree,
                                   std::function<void()> aSave);

class TGoodsScoreRuleBrowseForm;

class TGoodsScoreRuleEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsScoreRuleEditForm(TGoodsScoreRuleBrowseForm* aBrowse, QWidget* aOwner = nullptr);
  ~TGoodsScoreRuleEditForm() override;

  QString shopID;
  void SetID(const QString& aID);
  QString ID() const { return FID; }
  void ClockTypeChanged();
  bool Save();
  TClientDataSet& Rules() { return *FRules; }

  QComboBox* cbbClockType;
  QLineEdit* edtScore;
  TItemPickerBox* picker;
  QPushButton *btnSave, *btnClose;
  QFrame* pnlAWoke;

 private:
  void LoadRuleData(const QString& aID);
  void ShowRule();
  bool Free(const QString& aName, bool aButEdited) const;
  TGoodsScoreRuleBrowseForm* FBrowse;
  std::unique_ptr<TClientDataSet> FItems, FRules;
  QString FID;
};

class TGoodsScoreRuleBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsScoreRuleBrowseForm(QWidget* aOwner = nullptr);
  ~TGoodsScoreRuleBrowseForm() override;

  void LoadDataSource();
  void LoadSupplementScore();
  void AddGoodsScoreRule();
  void EditGoodsScoreRule();
  void DeleteGoodsScoreRule();
  void AppendSupplementScore();
  void SaveSupplementScore();
  void DeleteSupplementScoreRule();
  TClientDataSet& GoodsRules() { return *FGoods; }
  TClientDataSet& SupplementRules() { return *FSupplement; }
  // The item editor, modal (tests replace it).
  std::function<void(const QString& aShopID, const QString& aID)> ShowEdit;

  QTabWidget* tabs;
  QComboBox *cbbGoodsShop, *cbbSupplementShop;
  QTableView *gridGoods, *gridSupplement;
  QLabel *lblGoodsCount, *lblSupplementCount;
  QPushButton *btnAdd, *btnEdit, *btnDelete, *btnRefresh, *btnClose;
  QComboBox *cbbCardType, *cbbRuleShop;
  QLineEdit* edtSupplementScore;
  QPushButton *btnSupplementAdd, *btnSupplementSave, *btnSupplementDelete, *btnSupplementCancel, *btnSupplementRefresh;
  QFrame* pnlAWoke;

 private:
  void ShowSupplementRow();
  void WriteSupplementRow();
  std::unique_ptr<TClientDataSet> FGoods, FSupplement, FCardTypes;
  TDataSetModel *FGoodsModel, *FSupplementModel;
  bool FShowing = false;
};
