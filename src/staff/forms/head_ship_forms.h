// The job-title windows on the set-up editors' shape: THeadShipBrowseForm
// "职务管理" (staff titles with their queue and attendance flags),
// THeadShipTraiTForm "职务特性" (the shared trait list) and
// THeadShipPlusForm "职务附加费" (a title's goods surcharge per shop). A save
// reloads the shared lists.
#pragma once
#include "admin/grid_editor_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class THeadShipBrowseForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit THeadShipBrowseForm(QWidget* aOwner = nullptr);
  ~THeadShipBrowseForm() override;

  void MoveUp();
  void MoveDown();
  // Leaving 名称: warns of another title's name while changes are unsaved.
  void NameLeft();

  QLineEdit* edtName;
  QLineEdit* edtOrder;
  QPushButton* btnUp;
  QPushButton* btnDown;
  // 是否排钟, 是否参与考勤, ... 是否可用, in the flags' order.
  std::vector<QCheckBox*> chkFlags;

 private:
  void ShowFlags();
  int FFlagListener = 0;
};

class THeadShipTraiTForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit THeadShipTraiTForm(QWidget* aOwner = nullptr);
  ~THeadShipTraiTForm() override;

  QLineEdit* edtName;
  QLineEdit* edtRemark;

 protected:
  void showEvent(QShowEvent* aEvent) override;
};

class THeadShipPlusForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit THeadShipPlusForm(QWidget* aOwner = nullptr);
  ~THeadShipPlusForm() override;

  QComboBox* cbbShop;      // the shop shown
  QComboBox* cbbHeadShip;  // 职务
  QComboBox* cbbGoods;     // 项目
  QComboBox* cbbRowShop;   // 店号 of the row

 private:
  std::unique_ptr<TClientDataSet> FTitles;
  int FNameListener = 0;
};
