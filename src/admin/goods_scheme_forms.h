// The goods combination schemes' windows: the list "项目组合方案", the
// editor "项目组合编辑", the batch generator "组合方案批量生成" and the period
// window "组合方案时间设置". Thin above goods_scheme_setup.h.
#pragma once
#include <QString>
#include <memory>

#include "admin/goods_scheme_setup.h"
#include "admin/grid_editor_form.h"
#include "foundation/base_form.h"
#include "foundation/service_slot.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

// The consumption gift window "返优惠活动参数设置", which lives with the
// shop parameters' editor.
struct TConsumptiveGiftWindow {
  std::function<void(QWidget* aOwner)> Show;
};
WEXO_SERVICE_SLOT(TConsumptiveGiftWindow);

// Goods on sale of CdsDSSM.cdsVGoodsIsSale as list items (name, id as data).
void FillSchemeGoods(QListWidget* aList, const QStringList& aOnly = {}, bool aFiltered = false);

class TGoodsSchemeEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsSchemeEditForm(QWidget* aOwner = nullptr);
  ~TGoodsSchemeEditForm() override;

  void SetID(const QString& aID, int aPriority = 0);
  // ">" with the current available item; "<" with the current chosen one.
  void Choose();
  void Unchoose();
  bool SaveScheme();
  TClientDataSet* cdsGoodsScheme() const { return FScheme.get(); }
  TClientDataSet* cdsSchemeDetail() const { return FItems.get(); }

  TEditGroup* gbEdit;
  QListWidget* lstAvailable;
  QTableView* gridChosen;
  QRadioButton* rbContinue;
  QRadioButton* rbView;
  QRadioButton* rbClose;
  QFrame* pnlAWoke;

 private:
  void Guard(const std::function<void()>& aCommand);
  void Narrow();
  std::unique_ptr<TClientDataSet> FScheme;
  std::unique_ptr<TClientDataSet> FItems;
  TGoodsSchemeRecord FRecord;
  TDataSetModel* FItemModel;
};

class TGoodsSchemeMultiAddForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsSchemeMultiAddForm(QWidget* aOwner = nullptr);
  ~TGoodsSchemeMultiAddForm() override;

  TGoodsSchemeBatch& Batch() { return FBatch; }
  // "=>" of sequence 0 (A), 1 (B) or 2 (C) with the current goods item.
  void AddToSequence(int aSequence);
  void Preview();
  bool SaveBatch();
  TClientDataSet* cdsGoodsScheme() const { return FSchemes.get(); }
  TClientDataSet* cdsSchemeDetail() const { return FItems.get(); }

  QLineEdit* edtName;
  QLineEdit* edtValue;
  QLineEdit* edtPriority;
  QComboBox* cbbShop;
  QLineEdit* edtRemark;
  QListWidget* lstGoods;
  QListWidget* lstSequence[3];
  QRadioButton* rbContinue;
  QRadioButton* rbClose;
  QTableView* gridPreview;
  QFrame* pnlAWoke;

 private:
  void Guard(const std::function<void()>& aCommand);
  void ShowSequences();
  std::unique_ptr<TClientDataSet> FSchemes;
  std::unique_ptr<TClientDataSet> FItems;
  TGoodsSchemeBatch FBatch;
  TDataSetModel* FPreviewModel;
};

class TGoodsSchemeTimeSettingForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsSchemeTimeSettingForm(QWidget* aOwner = nullptr);
  ~TGoodsSchemeTimeSettingForm() override;

  void LoadData();
  // The edits of the current scheme: its period, else now, a month on, every day.
  void ShowPeriod();
  // "设置" / "批量设置"; "取消时间".
  void SetPeriod(bool aAllOfName);
  void CancelPeriod();
  TClientDataSet* cdsGoodsScheme() const { return FSchemes.get(); }
  TClientDataSet* cdsSchemeDatetime() const { return FPeriods.get(); }

  QDateTimeEdit* dtpStart;
  QDateTimeEdit* dtpEnd;
  QCheckBox* chkWeek[7];
  QTableView* grid;

 private:
  std::unique_ptr<TClientDataSet> FSchemes;
  std::unique_ptr<TClientDataSet> FPeriods;
  TSchemePeriods FPeriodRule;
  TDataSetModel* FModel;
};

class TGoodsSchemeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsSchemeForm(QWidget* aOwner = nullptr);
  ~TGoodsSchemeForm() override;

  void LoadData();
  void AddScheme();
  void EditScheme();
  void DeleteScheme();
  void DeleteSchemesOfName();
  void BatchAdd();
  void SetTimes();
  TClientDataSet* cdsGoodsScheme() const { return FSchemes.get(); }
  TClientDataSet* cdsSchemeDetail() const { return FItems.get(); }

  QTableView* grid;
  QTableView* gridItems;
  QLabel* lblCount;
  // The windows opened (tests answer them themselves).
  std::function<void(TGoodsSchemeEditForm&)> RunEditor;
  std::function<void(TGoodsSchemeMultiAddForm&)> RunBatch;
  std::function<void(TGoodsSchemeTimeSettingForm&)> RunTimes;

 private:
  void Guard(const std::function<void()>& aCommand);
  void ShowItems();
  std::unique_ptr<TClientDataSet> FSchemes;
  std::unique_ptr<TClientDataSet> FItems;
  TDataSetModel* FModel;
  TDataSetModel* FItemModel;
};
