// "房间呼叫管理" (the call types: which code of a room device means what,
// its spoken text and its bell) and "呼叫设备配置" (the call bells and
// their rooms, with the batch addition panel).
#pragma once
#include "admin/grid_editor_form.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class TGridLayoutFile;

// The editor's dataset, made before the window and freed after it.
struct TEditorDataSetHolder {
  explicit TEditorDataSetHolder(const QString& aName);
  ~TEditorDataSetHolder();
  TClientDataSet* HeldData;
};

class TCallSetUpForm : private TEditorDataSetHolder, public TGridEditorForm {
 public:
  explicit TCallSetUpForm(QWidget* aOwner = nullptr);
  ~TCallSetUpForm() override;

  // The shop of "刷新(&F)" and of new rows.
  QString SelectedShop() const;

  QComboBox* cbbShop;
  TClientDataSet* cdsCall;

 protected:
  void done(int aResult) override;

 private:
  TGridLayoutFile* FLayout;
};

class TXunLingSetUpForm : private TEditorDataSetHolder, public TGridEditorForm {
 public:
  explicit TXunLingSetUpForm(QWidget* aOwner = nullptr);
  ~TXunLingSetUpForm() override;

  // "确认" of the batch panel: the rows appended, or the refusal shown.
  void BatchAdd();
  void ShowBatch(bool aShow);

  TClientDataSet* cdsXunling;
  TClientDataSet* cdsRooms;
  QPushButton* btnBatch;
  QFrame* pnlBatch;
  QLineEdit *edtLength, *edtStart, *edtCount;
  QComboBox* cbbBatchRoom;
  QPushButton *btnBatchOK, *btnBatchCancel;

 private:
  void RoomChanged();
  QString FRememberedRoom;
  bool FFilling = false;
};
