// TInputReceiveForm ("请输入信息:"): the bill finder of the cashier. Mode 1
// merges open bills for one checkout (并单结帐), mode 2 fetches one bill
// into the cashier (取得接待信息). The rules are TReceiveMerge's.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "reception/receive_merge.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TClientDataSet;
class TReceptionGrid;

class TInputReceiveForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TInputReceiveForm(QWidget* aOwner = nullptr);
  ~TInputReceiveForm() override;

  int InputType() const { return FInputType; }
  void SetInputType(int aType);
  void SetIsUseHandBrand(bool aValue);
  // Merges what the value box names (the cashier calls it unshown too).
  void AddToCheckOut();
  void GetReceiveClick();
  void CheckOutClick(const QString& aPayType);
  void DeleteCurrent();
  void DeleteOthers();
  void SideListDoubleClick();
  TReceivePriorType Kind() const;
  void SetKind(TReceivePriorType aKind);
  // One poll of the locker-card reader (tmrCabinetLock, every second with
  // IsUseCabinetLock while the value box of a merge has the focus); aCardID
  // given: that card as if read.
  void ReadLockerCard(const QString& aCardID = QString());

  TReceiveMerge& Merge() { return FMerge; }
  QRadioButton *rbHandBrand, *rbRoom, *rbReceiveID, *rbJoinID, *rbWorker;
  QLineEdit* edtValue;
  QCheckBox *cbShowNotCheckOut, *cbRememberWorker;
  QGroupBox* gbCheckOut;
  QPushButton *btnAdd, *btnCash, *btnCard, *btnBank, *btnCredit, *btnOther, *btnSwipe, *btnPrint, *btnDelete, *btnReturn,
      *btnGetReceive;
  TReceptionGrid *grdMerged, *grdSide;
  QTimer* tmrCabinetLock;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  void LoadSideList();
  void SaveSettings();
  int FInputType = 1;
  bool FReadingLocker = false;
  TReceiveMerge FMerge;
  std::unique_ptr<TClientDataSet> FSide;
};

// The process-wide finder while it lives.
extern TInputReceiveForm* InputReceiveForm;
