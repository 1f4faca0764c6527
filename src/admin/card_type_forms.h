// The member card types' windows: the list "会员卡类型浏览", the editor
// "卡类型编辑" and the discount push "卡类型折扣批量同步". Thin above
// card_type_setup.h.
#pragma once
#include <QString>
#include <array>
#include <memory>

#include "admin/card_type_setup.h"
#include "admin/grid_editor_form.h"
#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TcxGridMenuPool;

class TCardTypeEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCardTypeEdiTForm(QWidget* aOwner = nullptr);
  ~TCardTypeEdiTForm() override;

  // Empty: a new card type. FCanChangeID: opened on an existing type (a save
  // stays on it); false: each save starts the next new type.
  void SetID(const QString& aID);
  bool FCanChangeID = false;
  TCardTypeRecord& Record() { return FRecord; }
  TClientDataSet* cdsCardType() const { return FType.get(); }
  TClientDataSet* cdsCardTypeByTime() const { return FItems.get(); }

  // "保存(&S)": true when the type reached the server.
  bool SaveCardType();
  // The commission amount box left; typed (checked as money).
  void MoneyLeft();
  void MoneyTyped();
  // The price, daily limit and points edits left.
  void PriceLeft();
  void DailyLimitLeft();
  void IntegralLeft();
  // "同步至会员" of push aIndex (RebatePushes()); tests answer the dialog.
  void Push(int aIndex);
  std::function<void(class TCardTypeRebateSyncForm& aDialog)> RunPush;

  QTabWidget* pgCardType;
  TEditGroup* gbEdit;
  QLineEdit* edtID;
  QLineEdit* edtMoney;
  std::array<QCheckBox*, 6> cbKinds{};
  QTableView* gridItems;
  QPushButton* bbtnSave;
  QPushButton* bbtnClose;
  QFrame* pnlAWoke;

 private:
  void Guard(const std::function<void()>& aCommand);
  void ShowDeductAmount();
  QString CheckedKinds() const;
  std::unique_ptr<TClientDataSet> FType;
  std::unique_ptr<TClientDataSet> FItems;
  std::unique_ptr<TClientDataSet> FGoods;
  TCardTypeRecord FRecord;
  TDataSetModel* FItemModel;
  bool FShowingAmount = false;
};

class TCardTypeRebateSyncForm : public TBaseForm {
  Q_OBJECT

 public:
  // aType: the editor's card type.
  TCardTypeRebateSyncForm(TClientDataSet* aType, QWidget* aOwner = nullptr);
  void SetRebateType(int aType);
  int RebateType() const { return FRebateType; }
  // "同步": asks, pushes, tells the server's message.
  void Sync();
  // The ids of the ticked shops joined by ";".
  QString ShopList() const;

  TCheckComboBox* ccbShop;
  QLabel* lblText;

 private:
  TClientDataSet* FType;
  int FRebateType = 0;
};

class TCardTypeBrowseForm : public TListEditForm {
  Q_OBJECT

 public:
  explicit TCardTypeBrowseForm(QWidget* aOwner = nullptr);
  ~TCardTypeBrowseForm() override;

  // "正常" / "停用" clicked.
  void StateFilter();
  TClientDataSet* cdsVCardTypeByTime() const { return FItems.get(); }

  QComboBox* dblcehShop;
  QCheckBox* chkNormal;
  QCheckBox* chkStop;
  QPushButton* bbtnPrint;
  QTableView* gridItems;
  QLabel* lblCount;  // footer "共:n"
  TcxGridMenuPool* GridMenu;
  TcxGridMenuPool* ItemsMenu;  // the timed items' grid
  // Shows the editor (tests answer it themselves).
  std::function<void(TCardTypeEdiTForm& aEditor)> RunEditor;

 protected:
  void done(int aResult) override;

 private:
  void ShowItems();
  std::unique_ptr<TClientDataSet> FItems;
  TDataSetModel* FItemModel;
};
