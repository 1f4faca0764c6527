// Satisfaction-card commission rules: TSatisfyCardBrowseForm "满意卡浏览"
// (the rules of a shop) and TSatisfyCardEdiTForm "满意卡提成编辑" (one rule:
// its items on the item picker, reward and feedback text). Closing the
// list reloads the shared satisfaction-card data.
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "staff/forms/rule_list_parts.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TItemPickerBox;
class TSatisfyCardBrowseForm;

class TSatisfyCardEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSatisfyCardEdiTForm(TSatisfyCardBrowseForm* aBrowse, QWidget* aOwner = nullptr);
  ~TSatisfyCardEdiTForm() override;

  QString shopID;
  // The rule to edit; empty for a new rule. Loads the window.
  void SetID(const QString& aID);
  QString ID() const { return FID; }
  void EffectChanged();
  bool Save();
  TClientDataSet& Rule() { return *FRule; }

  QLineEdit *edtID, *edtMoney;
  QLabel* lblEffect;
  QComboBox* cbbEffect;
  TItemPickerBox* picker;
  QPushButton *btnSave, *btnClose;
  QFrame* pnlAWoke;

 private:
  void LoadCardData(const QString& aID);
  void AppendSatisfyCard();
  void ShowContactItem();
  QString Effect() const;
  bool Free(const QString& aName, bool aButEdited) const;
  TSatisfyCardBrowseForm* FBrowse;
  std::unique_ptr<TClientDataSet> FItems, FRule;
  QString FID;
};

class TSatisfyCardBrowseForm : public TRuleListForm {
  Q_OBJECT

 public:
  explicit TSatisfyCardBrowseForm(QWidget* aOwner = nullptr);

  void LoadDataSource();
  void AddSatisfyCard();
  void EditSatisfyCard();
  void DeleteSatisfyCard();
  QString ShopID() const;
  TClientDataSet& Rules() { return *FRows; }
  // The editor, modal (tests replace it).
  std::function<void(const QString& aShopID, const QString& aID)> ShowEdit;
  void done(int r) override;
};
