// Timed cards: the purchase window TSupplementAmountEdiTForm ("次卡购买")
// and its list TSupplementAmountBrowseForm ("次卡购买记录"), the
// consumption window TMemberCostEdiTForm ("次卡消费") and its list
// TMemberCostBrowseForm ("次卡消费记录"), over members/timed_cards.h.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "members/timed_cards.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataSetModel;
class TSearchFrame;
class TcxGridMenuPool;

// The member box, the member's name, type and phone, and the count grid
// with its row count, as both editors show them.
struct TTimedCardMemberPanel {
  QLineEdit* edtMemberID = nullptr;
  QLabel *lblName = nullptr, *lblCardType = nullptr, *lblTelephone = nullptr, *lblCount = nullptr;
  QTableView* grdAmount = nullptr;
};

class TSupplementAmountEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSupplementAmountEdiTForm(QWidget* aOwner = nullptr);
  ~TSupplementAmountEdiTForm() override;
  void SetAutoID(int aAutoID);
  // Leaving "会员".
  bool FindMember();
  bool SavePurchase();
  TimedCards::TPurchaseEditor& Editor() { return FEditor; }

  TTimedCardMemberPanel Member;
  QDateEdit* dtpDate;
  QComboBox *cbGoods, *cbWorker;
  QDoubleSpinBox *edtPrice, *edtAmount, *edtDeduct;
  QCheckBox* cbIsPresent;
  QLineEdit* edtRemark;
  QPushButton *btnAdd, *btnSave, *btnReturn;
  QLabel* pnlHint;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void LoadLookups();
  void ShowMember();
  TimedCards::TPurchaseEditor FEditor;
  std::unique_ptr<TDataSetModel> FCounts;
};

class TMemberCostEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMemberCostEdiTForm(QWidget* aOwner = nullptr);
  ~TMemberCostEdiTForm() override;
  void SetAutoID(int aAutoID);
  bool FindMember();
  // A click on a count-grid cell.
  void SelectCount(int aRow);
  bool SaveCost();
  TimedCards::TCostEditor& Editor() { return FEditor; }

  TTimedCardMemberPanel Member;
  QDateEdit* dtpDate;
  QLabel* lblGoods;  // "项目"
  QComboBox* cbWorker;
  QDoubleSpinBox* edtAmount;
  QLineEdit* edtRemark;
  QPushButton *btnAdd, *btnSave, *btnReturn;
  QLabel* pnlHint;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void LoadWorkers();
  void ShowMember();
  TimedCards::TCostEditor FEditor;
  std::unique_ptr<TDataSetModel> FCounts;
};

// The two lists alike: the ticked period, the grid, the search frame and
// the commands; the kind decides the reads, the rights and the deletion.
class TTimedCardBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  void LoadRecords();
  void AddRecord();
  bool DeleteRecord();
  TClientDataSet& Records() { return *cdsRecords; }

  QCheckBox *cbStart, *cbEnd;
  QDateTimeEdit *dtpStart, *dtpEnd;
  QPushButton *btnAdd, *btnEdit, *btnDelete, *btnRefresh, *btnPrint, *btnReturn;
  QTableView* grdRecords;
  TSearchFrame* SearchFrame1;

 protected:
  enum class TKind { Purchase, Cost };
  TTimedCardBrowseForm(TKind aKind, QWidget* aOwner);
  ~TTimedCardBrowseForm() override;

 private:
  TKind FKind;
  std::unique_ptr<TClientDataSet> cdsRecords;
  TClientDataSet* FSearchView = nullptr;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
};

class TSupplementAmountBrowseForm : public TTimedCardBrowseForm {
  Q_OBJECT

 public:
  explicit TSupplementAmountBrowseForm(QWidget* aOwner = nullptr) : TTimedCardBrowseForm(TKind::Purchase, aOwner) {}
};

class TMemberCostBrowseForm : public TTimedCardBrowseForm {
  Q_OBJECT

 public:
  explicit TMemberCostBrowseForm(QWidget* aOwner = nullptr) : TTimedCardBrowseForm(TKind::Cost, aOwner) {}
};
