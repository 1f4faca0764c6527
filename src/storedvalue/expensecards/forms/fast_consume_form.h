// TFastConsumeForm ("快速消费"): one item sold to a consumption card or a
// hand tag bound to one in a single swipe, returns under rights and the
// limit. The settings are kept in "GridIni\FastConsume.ini".
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "storedvalue/expensecards/band_hand_brand.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TFastConsumeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TFastConsumeForm(QWidget* aOwner = nullptr);
  ~TFastConsumeForm() override;

  void SetGoods(const QString& aGoodsID, int aAmount);
  void AmountChanged(int aValue);
  // Enter released in the card box: the sale, then "消费成功" for 3 s.
  void CardEnter();
  // The sale up to its saved checkout and receipt; false when nothing was
  // sold.
  bool Sell();

  QLineEdit *edtCardId, *edtGoodsSearch, *edtCopies;
  QSpinBox* seAmount;
  QComboBox* cbbTicketType;
  QCheckBox* chkAutoPrint;
  QPushButton *btnModify, *btnConfirm;
  QListWidget* lstGoods;
  QLabel *lblGoodsName, *lblGoodsPrice, *lblGoodsAmount, *lblHint;
  QLabel *lblCardID, *lblName, *lblMoveTel, *lblType, *lblBefore, *lblUsed, *lblTotal, *lblState, *lblAfter, *lblTicket;
  QWidget* pnlHint;

  int GoodsAmount() const { return FGoodsAmount; }
  Currency GatheringSum() const { return FGatheringSum; }
  TClientDataSet* ExpenseCard() const { return FExpenseCard.get(); }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  TBillingRows FBilling;  // the card bill being made
  bool HandleCard(const QString& aGoodsID, const QString& aHandBrandID, int aAmount, const QString& aCardID,
                  QString& aMessage);
  void BackToOne();
  void SetAmount(int aValue);
  void SetGathering(Currency aValue);
  void ShowCard();
  void PrintConsumeReceipt(const QString& aName, const QString& aAmount, const QString& aCheckout,
                           const TTicketTypeChoice& aType, const QString& aPrice);
  void ShowMessageAndLog(const QString& aText);
  TTicketTypeChoice ChosenTicketType() const;
  void FilterGoods(const QString& aText);

  std::unique_ptr<TClientDataSet> FGoods, FExpenseCard, FTicket;
  QString FGoodsId;
  int FGoodsAmount = 1;
  Currency FGoodsPrice, FGatheringSum, FCurrGatheringSum;
  bool FUpdating = false;
};

void ShowFastConsumeForm(QWidget* aOwner);
