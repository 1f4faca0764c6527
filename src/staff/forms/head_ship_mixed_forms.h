// Mixed rotation rules: THeadShipMixedBrowseForm "混排规则管理" (the rules of
// a shop) and THeadShipMixedEdiTForm "混排规则编辑" (one item's linked job
// titles). Closing the list reloads the shared rules the rotation
// statistics read.
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "staff/forms/rule_list_parts.h"

class QComboBox;
class QFrame;
class QListWidget;
class QPushButton;
class TClientDataSet;

class THeadShipMixedEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit THeadShipMixedEdiTForm(QWidget* aOwner = nullptr);
  ~THeadShipMixedEdiTForm() override;

  // The item of the rule to edit; empty for a new rule. Loads the window.
  void SetID(const QString& aID);
  QString ID() const { return FID; }
  void AddHeadShip(const QString& aName);
  bool Save();
  TClientDataSet& Rule() { return *FRule; }

  QComboBox* cbbGoods;
  QListWidget *lstAll, *lstSelected;
  QPushButton *btnOne, *btnAll, *btnBack, *btnAllBack, *btnSave, *btnClose;
  QFrame* pnlAWoke;

 private:
  void ShowCascade();
  void GoodsChosen();
  std::unique_ptr<TClientDataSet> FRule;
  QString FID;
};

class THeadShipMixedBrowseForm : public TRuleListForm {
  Q_OBJECT

 public:
  explicit THeadShipMixedBrowseForm(QWidget* aOwner = nullptr);

  void LoadMixed();
  void AddMixed();
  void EditMixed();
  void DeleteMixed();
  TClientDataSet& Rules() { return *FRows; }
  // The editor, modal (tests replace it).
  std::function<void(const QString& aID)> ShowEdit;
  void done(int r) override;
};
