// TInputReceiveForm ("请输入信息:"): the bill finder of the cashier. Mode 1
// merges open bills for one checkout (并单结帐), mode 2 fetches one bill
// into the cashier (取得接待信息); modes 3 (修改接待信息) and 4 (换房/团体/
// 人数) edit the cashier's current bill. The rules are TReceiveMerge's and
// TReceiveInfoEdit's.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "reception/receive_info_edit.h"
#include "reception/receive_merge.h"

class TBillSession;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class QSpinBox;
class TClientDataSet;
class TKeyboardWedgeWatch;
class TReceptionGrid;

class TInputReceiveForm : public TBaseForm {
  Q_OBJECT

 public:
  // The finder of aBill, the open bill its bills are merged into.
  explicit TInputReceiveForm(TBillSession& aBill, QWidget* aOwner = nullptr);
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
  QMenu* pmMerged;  // "删除", "删除其它"
  QAction *pmiDelete, *pmiDeleteOthers;
  QWidget* pnlInput;

  // The editing panel (modes 3 and 4).
  QWidget* pnlEdit;
  QLineEdit *edtReceiveID, *edtHandBrand, *edtJoinID, *edtFemale, *edtMemo, *edtSingleHand;
  QComboBox *cbRoom, *cbHandBrand;
  QSpinBox *sePerson, *seMale;
  QPushButton *btnRoomMore, *btnNewJoinID, *btnOK, *btnCancel;
  QCheckBox *cbNotShow, *chkHandBrand, *chkRoom, *chkJoinID, *chkPerson, *chkMale, *chkMemo, *chkSingleHand;
  // The editing of modes 3 and 4; null in modes 1 and 2.
  TReceiveInfoEdit* InfoEdit() { return FInfoEdit.get(); }
  // Leaving the hand-tag text box (consumption-card mode).
  void HandBrandTextExit();
  void NewJoinIDClick();
  void OKClick();

  void done(int aResult) override;

  QTimer* tmrCabinetLock;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  TBillSession& FBill;
  // The hand-tag rule on the value box's text; false: refused and cleared.
  bool JudgeHandBrandText();
  void LoadSideList();
  // The merged bills' list shows its columns, also before a bill is in it.
  void ShowMergedColumns();
  void SaveSettings();
  void BuildEditPanel();
  void BeginEditing();
  void ShowBill();
  void ApplyNavigation();
  QWidget* FieldBox(QCheckBox* aCheck) const;
  void FocusField(TReceiveInfoField aField);
  int FInputType = 1;
  std::unique_ptr<TReceiveInfoEdit> FInfoEdit;
  bool FShowing = false;

  bool FReadingLocker = false;
  TKeyboardWedgeWatch* FWedge = nullptr;
  bool FTakingValue = false;  // the value box's text is being used
  TReceiveMerge FMerge;
  std::unique_ptr<TClientDataSet> FSide;
};

// The process-wide finder while it lives.
extern TInputReceiveForm* InputReceiveForm;
