// TReceiveBrowseForm ("未结帐单"): the bills of the chosen shops, open or
// checked out in a date range, with the lines of the selected bill; opens,
// checks out, splits, changes the persons of, unlocks and deletes bills.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "reception/reception_grid.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class THangReceivePanel;

class TReceiveBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TReceiveBrowseForm(QWidget* aOwner = nullptr);
  ~TReceiveBrowseForm() override;

  // Reloads bills and lines in the background; nothing while a reload runs.
  void LoadDataSource();
  void bbtnSearchClick();
  void bbtnEditClick();
  void bbtnDeleteClick();
  void bbtnCheckOutClick();
  // "拆单(&M)": the split window on the selected open bill.
  void bbtnSplitClick();
  void ChangePersonAmount();
  void UnlockTimingMoney();
  void ApplyPreset(int aIndex);
  void SetPickUpFilter(bool aOn);
  // The control rules of the view shown.
  void ApplyView();

  TClientDataSet* cdsReceive() const { return FReceive.get(); }
  TClientDataSet* cdsConsume() const { return FConsume.get(); }

  QLineEdit *edtRoom, *edtHandBrand;
  QRadioButton *rbNotCheckOut, *rbCheckOut;
  QDateTimeEdit *dtpStart, *dtpEnd;
  QComboBox* cbbPreset;
  TCheckComboBox* ccbShop;
  QCheckBox* cbOnlyBirthday;
  THangReceivePanel* pnlHang;
  QDateEdit *dtpPickFrom, *dtpPickTo;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnCheckOut, *bbtnRefresh, *bbtnSearch, *bbtnSplit, *bbtnHang,
      *bbtnReturn;
  QTableView *grdReceive, *grdConsume;
  QMenu* pmReceive;
  QAction *pmiUnlock, *pmiPersonAmount, *pmiHang;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;

 private:
  void ShowLinesOfCurrent();
  bool CurrentBill() const;
  QString Current(const char* aField) const;

  // The window's copy of the shared goods view, which the lines' goods texts
  // read; made before the lists and freed after them.
  std::unique_ptr<TClientDataSet> FGoods;
  std::unique_ptr<TClientDataSet> FReceive, FConsume;
  TDataSetModel *FReceiveModel = nullptr, *FConsumeModel = nullptr;
  int FListener = 0;
  // Column layouts of the bill and line grids, kept across reloads.
  TGridLayout FReceiveLayout, FConsumeLayout;
  void RestoreSettings();
  void StoreSettings();
};

// The one browser of the program (null when none is open).
extern TReceiveBrowseForm* ReceiveBrowseForm;
void OpenReceiveBrowseForm(QWidget* aOwner);
// The main window's pick-up label (取货): a browser of its own with "提货"
// ticked, shown modally and freed when closed.
void OpenPickUpBrowseForm(QWidget* aOwner);
