// The goods packages' windows: the list "项目套餐浏览" and the editor
// "项目套餐编辑". Thin above goods_packet_setup.h.
#pragma once
#include <QString>
#include <memory>

#include "admin/goods_packet_setup.h"
#include "admin/grid_editor_form.h"
#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TGoodsPacketEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsPacketEditForm(QWidget* aOwner = nullptr);
  ~TGoodsPacketEditForm() override;

  void SetID(const QString& aID);
  TClientDataSet* cdsGoodsPacket() const { return FPacket.get(); }
  TClientDataSet* cdsGoodsPacketDetail() const { return FItems.get(); }
  TClientDataSet* cdsGoods() const { return FGoods.get(); }
  // "保存(&S)": true when the package reached the server.
  bool SavePacket();
  // The shop chosen: the goods that shop's packages may hold.
  void ShopChosen();

  TEditGroup* gbEdit;
  QLineEdit* edtName;
  QComboBox* cbbShop;
  QTableView* gridItems;
  QPushButton* bbtnSave;
  QPushButton* bbtnClose;
  QFrame* pnlAWoke;

 private:
  void Guard(const std::function<void()>& aCommand);
  std::unique_ptr<TClientDataSet> FPacket;
  std::unique_ptr<TClientDataSet> FItems;
  std::unique_ptr<TClientDataSet> FGoods;
  TGoodsPacketRecord FRecord;
  TDataSetModel* FItemModel;
};

class TGoodsPakcetBrowseForm : public TListEditForm {
  Q_OBJECT

 public:
  explicit TGoodsPakcetBrowseForm(QWidget* aOwner = nullptr);

  QComboBox* dblcehShop;
  QCheckBox* chkHideStopped;
  QLabel* lblCount;  // footer "共:n"
  // Shows the editor (tests answer it themselves).
  std::function<void(TGoodsPacketEditForm& aEditor)> RunEditor;

 protected:
  void done(int aResult) override;
};
