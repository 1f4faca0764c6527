// TBandHandBrandForm ("绑定手牌"): guests' hand tags bound to a consumption
// card, each binding a bill opened on the tag with the default item;
// unbinding checks the tag's bill out from the card; a binding moves to
// another tag. The settings are kept in "GridIni\BandHandBrandForm.ini".
#pragma once
#include <QDialog>
#include <memory>

#include "storedvalue/expensecards/band_hand_brand.h"

class QCheckBox;
class QFocusEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QWidget;

class TBandHandBrandForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBandHandBrandForm(QWidget* aOwner = nullptr);
  ~TBandHandBrandForm() override;

  // The default item; nothing for an unknown id.
  void SetGoods(const QString& aGoodsID, int aAmount);
  void CardExit();        // leaving "消费卡"
  void HandBrandExit();   // leaving "手牌号" of the bind page
  void BindHandBrand();   // "绑定(&B)"
  void UnbindTagExit();   // leaving "手牌号" of the unbind page
  void UnbindHandBrand(); // "解绑(&R)"
  void CheckChangeHandBrand(bool aOld);
  void ChangeHandBrand(); // "换手牌(&H)"
  void PageChanged(int aPage);

  QTabWidget* pcMain;
  QLineEdit *edtCardID, *edtHandBrand, *edtGoodsSearch, *edtCopies;
  QLineEdit *edtUnbindHandBrand, *edtUnbindCardID;
  QLineEdit *edtOldHandBrand, *edtNewHandBrand;
  QComboBox* cbbTicketType;
  QCheckBox* chkAutoPrint;
  QLabel *lblGoods, *lblHint;
  QWidget *pnlHint, *pnlPicker;
  QListWidget* lstGoods;
  QPushButton *btnBind, *btnUnbind, *btnChange, *btnSet;
  QTableWidget *grdBind, *grdUnbind;

  TClientDataSet* ExpenseCard() const { return FExpenseCard.get(); }
  TClientDataSet* BoundTags() const { return FBound.get(); }
  Currency GatheringSum() const { return FGoodsPrice * FGoodsAmount; }

 protected:
  void closeEvent(QCloseEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  TBillingRows FBilling;  // the card bill being made
  QString FindHandBrand(const QString& aText);
  void ResetInputs(bool aAll);
  void LoadShopHandBrands();
  void LoadTagsOfCard(const QString& aCardID);
  void ShowBound(QTableWidget* aGrid);
  bool BillHandBrand(const QString& aCardID, const QString& aTag, QString& aMessage);
  void PrintBindReceipt(const QString& aBill);
  TTicketTypeChoice ChosenTicketType() const;
  void FilterGoods(const QString& aText);

  std::unique_ptr<TClientDataSet> FHandBrand, FExpenseCard, FBound, FGoods, FTicket, FOldTag, FNewTag;
  QString FGoodsId;
  int FGoodsAmount = 1;
  Currency FGoodsPrice;
};

void ShowBandHandBrandForm(QWidget* aOwner);

// The item picker of the binding and the quick sale: the list filled for
// the typed text; false, with the search box focused and selected, when
// nothing matches.
bool FillGoodsPicker(QListWidget* aList, QLineEdit* aSearch, TClientDataSet* aGoods, const QString& aText);
// Up and Down in the search box move the picker's row; true when taken.
bool PickerKey(QListWidget* aList, int aKey);
// Leaving the search box for another control of the window (not the list)
// takes the list's row.
bool PickerLeft(QListWidget* aList, const QFocusEvent* aEvent);
