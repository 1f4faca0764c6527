// The custom goods categories' windows "项目自定义分类" and "项目自定义分类编辑",
// and the reports' sub-types "报表输出小类编辑". Thin above
// goods_custom_type_setup.h.
#pragma once
#include <QString>
#include <memory>

#include "admin/goods_custom_type_setup.h"
#include "admin/grid_editor_form.h"
#include "foundation/base_form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class TClientDataSet;
class TDataSetModel;

// Editor for one category: choose goods on the left, collect them on the right, save both
// together. Set ID, then call LoadDataSource, then show it.
class TGoodsCustomTypeEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsCustomTypeEditForm(QWidget* aOwner = nullptr);
  ~TGoodsCustomTypeEditForm() override;

  // Read only by LoadDataSource; a later change has no effect until that runs again.
  QString ID = NewCustomTypeID;
  void LoadDataSource();
  // ">", "<", "<<清空"; "保存" (true when saved; the window then closes).
  void Include();
  void Exclude();
  void Clear();
  bool SaveType();
  TClientDataSet* cdsGoodsCustomType() const { return FType.get(); }
  TClientDataSet* cdsGoodsCustomTypeDetail() const { return FItems.get(); }
  TClientDataSet* cdsGoods() const { return FGoods.get(); }

  TEditGroup* gbEdit;
  QTableView* gridGoods;
  QTableView* gridItems;
  QFrame* pnlAWoke;

 private:
  void Guard(const std::function<void()>& aCommand);
  std::unique_ptr<TClientDataSet> FType;
  std::unique_ptr<TClientDataSet> FItems;
  std::unique_ptr<TClientDataSet> FGoods;
  // Built from the raw pointers of the data sets, so it has to be declared after them: members are
  // initialised in the order of declaration.
  TGoodsCustomTypeRecord FRecord;
  TDataSetModel* FGoodsModel;
  TDataSetModel* FItemModel;
};

// List of categories with the items of the current one beside it. Adding and editing run a
// TGoodsCustomTypeEditForm; deleting is done here.
class TGoodsCustomTypeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsCustomTypeForm(QWidget* aOwner = nullptr);
  ~TGoodsCustomTypeForm() override;

  void LoadDataSource();
  // Replaces the items by those of the current category and renews the counts.
  void LoadDetail();
  void AddType();
  void EditType();
  void DeleteType();
  TClientDataSet* cdsGoodsCustomType() const { return FTypes.get(); }
  TClientDataSet* cdsGoodsCustomTypeDetail() const { return FItems.get(); }

  QComboBox* dblcShop;
  QTableView* grid;
  QTableView* gridItems;
  QLabel* lblCount;
  QFrame* pnlAWoke;
  // Handed to RunOrExec along with an editor that is already loaded. Empty unless a caller sets
  // it.
  std::function<void(TGoodsCustomTypeEditForm&)> RunEditor;

 private:
  void Guard(const std::function<void()>& aCommand);
  std::unique_ptr<TClientDataSet> FTypes;
  std::unique_ptr<TClientDataSet> FItems;
  std::unique_ptr<TClientDataSet> FGoods;
  TDataSetModel* FModel;
  TDataSetModel* FItemModel;
  bool FDeleting = false;  // the items stay while their category is deleted
};

// Ticks which sub-types the reports show. The rows are edited in the grid and stay local until
// saved.
class TReportUseGoodsType1EditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TReportUseGoodsType1EditForm(QWidget* aOwner = nullptr);
  ~TReportUseGoodsType1EditForm() override;

  TReportType1Rows& Rows() { return FRule; }
  TClientDataSet* cdsReportUseGoodsType1() const { return FRows.get(); }
  QLineEdit* edtMask;
  QTableView* grid;
  QLabel* lblCount;

 private:
  void Guard(const std::function<void()>& aCommand);
  void Count();
  std::unique_ptr<TClientDataSet> FRows;
  // Works on FRows without owning it, hence declared after it.
  TReportType1Rows FRule;
  TDataSetModel* FModel;
};
