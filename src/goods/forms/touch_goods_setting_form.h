// TTouchGoodsSettingForm "大屏沐铃匣项目设置": the touch console's goods
// layout over TTouchGoodsLayout; TTouchGoodsEditForm "添加项目" picks the
// service items not yet placed.
#pragma once
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/base_form.h"

// Forward declarations suffice for the pointers below, but the unique_ptr members need complete
// types where they are destroyed; hence both destructors are defined in the .cpp.
class QFrame;
class QListWidget;
class QPushButton;
class QTabBar;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TTouchGoodsLayout;

class TTouchGoodsSettingForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TTouchGoodsSettingForm(QWidget* aOwner = nullptr);
  ~TTouchGoodsSettingForm() override;
  // The reference is valid as long as the form lives. Changes made through it are not drawn until
  // ShowCategories or ShowMembers is called.
  TTouchGoodsLayout& Layout() { return *FLayout; }
  QString GoodsType() const;
  QString CurrentCategory() const;
  void ShowCategories();
  void ShowMembers();
  void AddCategory();
  // Each pair is goods id, then name, the order in which SelectedGoods returns them.
  void AddGoods(const std::vector<std::pair<QString, QString>>& aGoods);
  void Save();

  QTabBar* tabType;
  QListWidget* lstCategory;
  QTableView* grdGoods;
  QPushButton *bbtnAddCategory, *bbtnDeleteCategory, *bbtnAddGoods, *bbtnDeleteGoods, *bbtnUp, *bbtnDown, *bbtnSave,
      *bbtnRefresh, *bbtnUpload, *bbtnDownload, *bbtnClose;
  QFrame* pnlHint;
  // Passed to ShowPanelHint after a successful save; 1000 is one second.
  int HintMilliseconds = 1000;

 private:
  std::unique_ptr<TTouchGoodsLayout> FLayout;
  TDataSetModel* FModel;
};

class TTouchGoodsEditForm : public TBaseForm {
  Q_OBJECT

 public:
  TTouchGoodsEditForm(const QString& aType, const QString& aCategory, const QStringList& aPlaced, QWidget* aOwner = nullptr);
  ~TTouchGoodsEditForm() override;
  std::vector<std::pair<QString, QString>> SelectedGoods() const;
  QTableView* grdGoods;
  QPushButton *bbtnFinish, *bbtnCancel;

 private:
  // Filled once in the constructor, so the picker does not notice later changes to the goods.
  std::unique_ptr<TClientDataSet> FGoods;
  TDataSetModel* FModel;
};
