// The base-data editor "基础数据": one window for the small lookup tables of
// id, name, order and availability, editing the kind's dataset of the
// shared base module in place (the grid editor of the set-up shape).
#pragma once
#include <QString>

#include "admin/grid_editor_form.h"
#include "proxies/members/base_info_type.h"

class QCheckBox;
class QComboBox;


class TBaseInfoForm : public TGridEditorForm {
  Q_OBJECT

 public:
  // Binds the kind's shared dataset ("找不到控件%s，请检查！" when the module
  // has none) and loads it.
  explicit TBaseInfoForm(TBaseInfoType aType, QWidget* aOwner = nullptr);
  ~TBaseInfoForm() override;

  TBaseInfoType BaseInfoType() const { return FType; }
  // "↑" / "↓": the order numbers of the current row and its neighbour
  // exchanged.
  void MoveUp();
  void MoveDown();

  QPushButton* bbtnUp;
  QPushButton* bbtnDown;
  QCheckBox* chkAllShop = nullptr;
  QComboBox* cbbShop = nullptr;  // room types: the row's shop

  // The opener: the kind with its caption, shown modally.
  static void Run(QWidget* aOwner, TBaseInfoType aType, const QString& aCaption);

 protected:
  void done(int aResult) override;

 private:
  void Swap(int aStep);
  TBaseInfoType FType;
};
