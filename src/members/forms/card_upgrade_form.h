// TPromoteClientForm ("会员卡升级"): the upgrade candidates of the checked
// shops and "全部升级", over TCardUpgrade.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "members/card_upgrade.h"

class QLabel;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TDataSetModel;

class TPromoteClientForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TPromoteClientForm(QWidget* aOwner = nullptr);
  ~TPromoteClientForm() override;

  void LoadCandidates();
  // "全部升级": asks first unless IsAutoPromote.
  void PromoteAll();
  TCardUpgrade& Upgrade() { return FUpgrade; }
  bool IsAutoPromote = false;

  TCheckComboBox* cxccbShop;
  QPushButton *btnPromote, *btnRefresh, *btnReturn;
  QTableView* grdPromote;
  QLabel* lblCount;

 private:
  void ShowCandidates();
  TCardUpgrade FUpgrade;
  std::unique_ptr<TDataSetModel> FModel;
};
