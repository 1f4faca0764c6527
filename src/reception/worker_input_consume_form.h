// TWorkerInputConsumeForm ("员工自助录单系统"): technicians book what they
// serve on the guest's open bill: hand tag or bill number, one item, their
// work numbers against the item's job titles, F5.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "reception/reception_grid.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TWorkerInputConsumeEntry;

class TWorkerInputConsumeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerInputConsumeForm(QWidget* aOwner = nullptr);
  ~TWorkerInputConsumeForm() override;

  // Leaving the hand-tag box: the open bill of the tag or bill number.
  void FindBill();
  // Leaving the goods box: the item and its technician slots.
  bool ChooseGoods();
  // A work number typed into slot aRow.
  void EnterWorker(int aRow, const QString& aTyped);
  // "录单F5".
  bool EnterLine();
  // Prints one line of the bill with the copies of the box.
  void PrintLine(const QString& aLineID);

  TClientDataSet* cdsReceive() const { return FReceive.get(); }
  TClientDataSet* cdsConsume() const { return FConsume.get(); }
  TWorkerInputConsumeEntry& Entry() const { return *FEntry; }

  QRadioButton *rbHandBrand, *rbReceiveID;
  QLineEdit *edtHandBrand, *edtGoods;
  QTableView *grdGoods, *grdConsume;
  QTableWidget* grdWorker;
  QPushButton* bbtnInput;
  QCheckBox *cbAutoPrint, *cbWarnNoWorker;
  QSpinBox* seCopies;
  QLabel *lblPromotion, *lblReceiveTime;
  // The settings panel ("∧" opens it, "∨" closes it) with the sub-type
  // filter of the goods list.
  QWidget* pnlSettings;
  QPushButton* btnSettings;
  TCheckComboBox* ccbGoodsType1;
  void FilterGoods();

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void LoadPromotion();
  void ShowSlots();
  // The goods list's current item into the goods box.
  void TakeCurrentGoods();
  std::unique_ptr<TWorkerInputConsumeEntry> FEntry;
  std::unique_ptr<TClientDataSet> FReceive, FConsume, FGoods, FWorkers, FPromotion, FHeadShips;
  TDataSetModel *FGoodsModel = nullptr, *FConsumeModel = nullptr;
  QString FReceiveID;  // the bill found for the text now in the box
  QString FFoundFor;
  std::unique_ptr<TClientDataSet> FGoodsTypes1;
  TGridLayout FConsumeLayout;
};

void OpenWorkerInputConsumeForm(QWidget* aOwner);
