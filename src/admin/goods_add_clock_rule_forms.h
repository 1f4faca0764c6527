// The add-clock rules' windows: the list "项目加钟规则" and the editor
// "规则编辑". Thin above goods_add_clock_rule_setup.h.
#pragma once
#include <QString>
#include <memory>

#include "admin/goods_add_clock_rule_setup.h"
#include "admin/grid_editor_form.h"
#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class TClientDataSet;

class TGoodsAddClockRuleEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsAddClockRuleEditForm(QWidget* aOwner = nullptr);
  ~TGoodsAddClockRuleEditForm() override;

  QString ID = NewAddClockRuleID;
  void LoadDataSource();
  // "保存": true when stored; the editor then offers a new rule or closes.
  bool SaveRule();
  TClientDataSet* cdsGoodsAddClockRule() const { return FRule.get(); }
  TClientDataSet* cdsGoods() const { return FGoods.get(); }

  TEditGroup* gbEdit;
  QComboBox* dblcPreGoods;
  QComboBox* dblcCurGoods;
  QComboBox* chkNotAsNamed;
  QLabel* lblPreGoodsName;
  QLabel* lblCurGoodsName;
  QCheckBox* chkContinue;  // "保存后继续添加"
  QFrame* pnlAWoke;

 private:
  void Guard(const std::function<void()>& aCommand);
  void ShowNames();
  std::unique_ptr<TClientDataSet> FRule;
  std::unique_ptr<TClientDataSet> FGoods;
  TGoodsAddClockRuleRecord FRecord;
};

class TGoodsAddClockRuleSettingForm : public TListEditForm {
  Q_OBJECT

 public:
  explicit TGoodsAddClockRuleSettingForm(QWidget* aOwner = nullptr);
  ~TGoodsAddClockRuleSettingForm() override;

  // "删除规则".
  void DeleteRule();
  TClientDataSet* cdsGoods() const { return FGoods.get(); }

  QLabel* lblHint;   // "修改之后请更新K5信息"
  QLabel* lblCount;  // footer "数量:n"
  QFrame* pnlAWoke;
  // Shows the editor (tests answer it themselves).
  std::function<void(TGoodsAddClockRuleEditForm& aEditor)> RunEditor;

 private:
  std::unique_ptr<TClientDataSet> FGoods;
};
