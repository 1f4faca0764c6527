// The promotions' and offers' windows: "促销活动管理" with "促销活动编辑",
// "满减活动管理" with "满减活动编辑", and the points scheme "积分方案设置".
// Thin above promotion_setup.h.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "admin/grid_editor_form.h"
#include "admin/promotion_setup.h"
#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TClientDataSet;
class TcxGridMenuPool;

// The dated offer's edit window: the common part of both editors.
class TOfferEditForm : public TBaseForm {
  Q_OBJECT

 public:
  TOfferEditForm(const QString& aName, TShopOfferRecord::TKind aKind, QWidget* aOwner);
  ~TOfferEditForm() override;

  TClientDataSet* Offer() const { return FOffer.get(); }
  // "保存(&S)": true when stored; after a new one the next is started.
  bool SaveOffer();

  TEditGroup* gbEdit;
  QLineEdit* cxdbedtName;
  QComboBox* cxdblcbShopID;
  QPushButton* bbtnSave;
  QPushButton* bbtnClose;
  QFrame* pnlAWoke;

 protected:
  void Load(const QString& aID);
  void ShowOffer();
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  // Before the send (the promotion's card types).
  std::function<void(TClientDataSet*)> BeforeSend;
  // After each load (the promotion's ticks).
  std::function<void()> Shown;
  std::unique_ptr<TClientDataSet> FOffer;
  TShopOfferRecord FRecord;
};

class TPromotionEdiTForm : public TOfferEditForm {
  Q_OBJECT

 public:
  explicit TPromotionEdiTForm(QWidget* aOwner = nullptr);

  QString AutoID() const { return FRecord.ID(); }
  void SetAutoID(const QString& aID) { Load(aID); }
  TClientDataSet* cdsVCardType() const { return FCardTypes.get(); }
  // The ids of the ticked card types, in the list's order.
  QStringList TickedCardTypes() const;

  QListWidget* cxcbCardType;
  QComboBox* dbcbeRebate;
  QComboBox* dbcbeVIP;
  TEditGroup* gbRebate;
  TEditGroup* gbDays;

 private:
  void ShowTicks();
  std::unique_ptr<TClientDataSet> FCardTypes;
};

class TManJianEditForm : public TOfferEditForm {
  Q_OBJECT

 public:
  explicit TManJianEditForm(QWidget* aOwner = nullptr);

  QString ID() const { return FRecord.ID(); }
  void SetID(const QString& aID) { Load(aID); }
  // The ticked subcategories' names joined by ";".
  QString TickedGoodsTypes() const;

  QComboBox* cbbGoodsTypeIds;
  QListWidget* cxccbGoodsType1;

 private:
  void ShowTicks();
};

// The list of a list-and-edit pair of dated offers.
class TOfferBrowseForm : public TListEditForm {
  Q_OBJECT

 public:
  TOfferBrowseForm(const QString& aDataSetName, const QString& aIniName, QWidget* aOwner);
  TcxGridMenuPool* GridMenu;
};

class TPromotionBrowseForm : public TOfferBrowseForm {
  Q_OBJECT

 public:
  explicit TPromotionBrowseForm(QWidget* aOwner = nullptr);
  TClientDataSet* cdsVCardType() const { return FCardTypes.get(); }
  std::function<void(TPromotionEdiTForm& aEditor)> RunEditor;
  QLabel* lblFooter;  // "合计:n"

 private:
  std::unique_ptr<TClientDataSet> FCardTypes;
};

class TManJianHouDongBrowseForm : public TOfferBrowseForm {
  Q_OBJECT

 public:
  explicit TManJianHouDongBrowseForm(QWidget* aOwner = nullptr);
  std::function<void(TManJianEditForm& aEditor)> RunEditor;
};

class TIntegralProjecTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TIntegralProjecTForm(QWidget* aOwner = nullptr);
  ~TIntegralProjecTForm() override;

  TClientDataSet* cdsIntegralProject() const { return FData.get(); }
  bool SaveProject();

  TEditGroup* gbEdit;
  QPushButton* bbtnSave;
  QPushButton* bbtnClose;
  QFrame* pnlAWoke;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  std::unique_ptr<TClientDataSet> FData;
  TIntegralProjectRecord FRecord;
};
