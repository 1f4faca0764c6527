// TCardMangerForm ("发卡管理"): the card stock of a shop, single rows added,
// deleted and saved, an IC or M1 card written before its row is saved; and
// TBatchCardMangerForm ("批量发卡"): runs of numbers generated and issued by
// hand or by a countdown.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TBatchCardIssue;
class TClientDataSet;
class TDataSetModel;

class TBatchCardMangerForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TBatchCardMangerForm(QWidget* aOwner = nullptr);
  ~TBatchCardMangerForm() override;

  TBatchCardIssue& Issue() { return *FIssue; }

  // "生成", "开始发卡", Enter in the write field, "停"/"始", a click on the
  // countdown label, one timer tick.
  void Generate();
  void StartRun();
  void WriteFieldEnter();
  void PauseClick();
  void CountdownClick();
  void TimerTick();
  // The write field's label for the kind.
  void ShowKind();

  QLineEdit *edtAmount, *edtPrefix, *edtLength, *edtStart, *edtNumber1, *edtNumber2, *edtMantissa1,
      *edtMantissa2;
  QComboBox *cbbShop, *cbbKind;
  QLineEdit *edtCurrent, *edtWrite;
  QLabel *lblWrite, *lblPosition, *lblTime;
  QCheckBox* chkTimer;
  QPushButton *btnCreate, *btnCancel, *btnStart, *btnPause;
  QTableView* grdList;
  QTimer* tmrWrite;
  int CTime = 10, TimeCount = 10, aIndex = 1, aIndexByHand = 1;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  // Row p current: the labels, the current number, the write field cleared.
  void ShowPosition(int aPos);
  TClientDataSet& Stock();
  std::unique_ptr<TClientDataSet> FOwnStock;
  std::unique_ptr<TBatchCardIssue> FIssue;
  std::unique_ptr<TDataSetModel> FModel;
};

class TCardMangerForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCardMangerForm(QWidget* aOwner = nullptr);
  ~TCardMangerForm() override;

  void LoadCardStock();
  void AddRow();
  void DeleteRow();
  void SaveCardStock();
  void CancelChanges();
  void OpenBatch();
  void ApplyFilter();
  void KindChanged();
  // Leaving the serial field.
  void SerialExit();

  TClientDataSet& Stock();
  bool isDelete = false;
  // Given the batch window before it opens (tests answer it).
  std::function<void(TBatchCardMangerForm&)> OnBatch;

  QComboBox *cbbFilterShop, *cbbShop, *cbbKind;
  QCheckBox* chkNormal;
  QLineEdit *edtState, *edtID, *edtSerial;
  QLabel *lblSerial, *lblCount, *pnlHint;
  QPushButton *btnAdd, *btnDelete, *btnSave, *btnRefresh, *btnCancel, *btnBatch, *btnReturn;
  QTableView* grdStock;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void ShowRow();
  void PutFields();
  void Saved();
  void WriteCardAndSave();
  void ShowCount();
  std::unique_ptr<TClientDataSet> FOwnStock;
  std::unique_ptr<TDataSetModel> FModel;
  bool FShowing = false;
};
