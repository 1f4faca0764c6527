// The shop structure's editors: shops "分店管理", shop groups "店组管理",
// floors "楼层管理" and room areas "房间区域", each the grid editor of the
// set-up shape configured with its variant.
#pragma once
#include <QString>

#include "admin/grid_editor_form.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class TClientDataSet;

class TShopForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit TShopForm(QWidget* aOwner = nullptr);
  ~TShopForm() override;
  TClientDataSet* cdsMonthFinancial() const { return FMonths.get(); }

 private:
  std::unique_ptr<TClientDataSet> FMonths;
};

class TFloorForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit TFloorForm(QWidget* aOwner = nullptr);
  QComboBox* cbbQueryShop;
};

class TRoomAreaForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit TRoomAreaForm(QWidget* aOwner = nullptr);
  QComboBox* clcbShop;
};

// The groups and their member shops, edited in the shared datasets
// CdsDSSM.cdsShopGroup and cdsShopGroupDetail.
class TShopGroupForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TShopGroupForm(QWidget* aOwner = nullptr);
  ~TShopGroupForm() override;

  void LoadData();
  void AddGroup();
  void DeleteGroup();
  void CancelChanges();
  // True when the changes reached the server.
  bool SaveData();
  // The shops the current group may hold (none of another group), checked
  // when it holds them.
  void RebuildShopList();
  // A shop of the list ticked or unticked.
  void ShopChecked(int aRow, bool aChecked);

  QListWidget* lstShops;
  QTableView* grid;
  TEditGroup* gbEdit;
  QLineEdit* edtName;

 protected:
  void done(int aResult) override;

 private:
  void Guard(const std::function<void()>& aCommand);
  TClientDataSet* FGroups;
  TClientDataSet* FMembers;
  TDataSetModel* FModel;
  int FNewAutoID = -10000;
  int FNewDetailAutoID = -10000;
  bool FRebuilding = false;
};
