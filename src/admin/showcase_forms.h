// The showcase lists of a shop: "展示项目编辑" (goods) and "展示员工编辑"
// (staff), each entry under a showcase category chosen on a tab bar, with
// a batch panel that files many at once. One grid editor of the set-up
// shape for both; the kinds differ in the table below (TShowcaseKind).
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "admin/grid_editor_form.h"

class QComboBox;
class QFrame;
class QListWidget;
class QPushButton;
class QTabBar;
class TClientDataSet;

struct TShowcaseKind {
  bool Goods;             // goods; else staff
  QString Caption;
  QString KeyField;       // F_GOODSID or F_WORKERID (the archives id)
  int NumberKind;         // 84 or 85
  QString NoCategoryText; // none set up: the window does not open
};
const TShowcaseKind& ShowGoodsKind();
const TShowcaseKind& ShowWorkerKind();

class TShowcaseForm : public TGridEditorForm {
  Q_OBJECT

 public:
  TShowcaseForm(const TShowcaseKind& aKind, QWidget* aOwner);
  ~TShowcaseForm() override;

  // False when no category is set up (the window is not shown).
  bool Ready() const { return FReady; }
  TClientDataSet* Entries() const { return FEntries; }
  TClientDataSet* Categories() const { return FCategories.get(); }
  // The id of the current tab's category, empty when none matches.
  QString CurrentTypeID() const;
  void Refresh();
  void OpenBatch();
  void CloseBatch();
  // ">" / "<" the ticked entries, ">>" / "<<" all of them.
  void MoveTicked(bool aRight);
  void MoveAll(bool aRight);
  // "确定": files the right list under the chosen category.
  void BatchOK();

  QComboBox* cxlcbShopId;
  QComboBox* dblcehGoodsId;
  QComboBox* dblcehShop = nullptr;
  QTabBar* tbcType;
  QPushButton* btnBatch;
  QFrame* pnlBatch;
  QComboBox* cbBatchShop;
  QComboBox* cbType;
  QListWidget* lstLeft;
  QListWidget* lstRight;
  QPushButton* btnOK;
  QPushButton* imgClose;

 private:
  void Filter();
  QString NewShop() const;
  void FillCandidates();
  void SetBatchMode(bool aOn);
  void AllowLoadedShop();
  TShowcaseKind FKind;
  TClientDataSet* FEntries;
  std::unique_ptr<TClientDataSet> FCategories;
  bool FReady = false;
  QString FLoadedShop;
};

class TShowGoodsForm : public TShowcaseForm {
  Q_OBJECT

 public:
  explicit TShowGoodsForm(QWidget* aOwner = nullptr) : TShowcaseForm(ShowGoodsKind(), aOwner) {}
};

class TShowWorkerForm : public TShowcaseForm {
  Q_OBJECT

 public:
  explicit TShowWorkerForm(QWidget* aOwner = nullptr) : TShowcaseForm(ShowWorkerKind(), aOwner) {}
};
