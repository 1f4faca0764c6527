// "设备配置" (the smart-device list: every device address with its room,
// category, model, port, converter and CAN adapter, with batch addition and
// batch change) and "CAN设备配置" (the CAN adapters).
#pragma once
#include "devices/forms/call_setup_forms.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

class TSmartSetUpForm : private TEditorDataSetHolder, public TGridEditorForm {
 public:
  explicit TSmartSetUpForm(QWidget* aOwner = nullptr);
  ~TSmartSetUpForm() override;

  void AddDevice();
  void Save();
  // The panels' "确认".
  void BatchAdd();
  void BatchChange();
  void ShowPanel(QFrame* aPanel, bool aShow);

  TClientDataSet* cdsSmart;
  TClientDataSet* cdsRooms;
  TClientDataSet* cdsRoomTypes;  // the shop's room types in use
  TClientDataSet* cdsCAN;
  QPushButton *btnBatchAdd, *btnBatchChange;
  // Batch addition.
  QFrame* pnlBatchAdd;
  QLineEdit *edtStart, *edtCount, *edtComID, *edtIP;
  QComboBox *cbbType, *cbbSmartType, *cbbCAN;
  QPushButton *btnAddOK, *btnAddCancel;
  // Batch change; a blank field changes nothing.
  QFrame* pnlBatchChange;
  QLineEdit *edtChangeComID, *edtChangeIP;
  QComboBox *cbbChangeType, *cbbChangeSmartType, *cbbChangeCAN;
  QPushButton *btnChangeOK, *btnChangeCancel;

 private:
  void Remember();
  QString FComid, FType, FSmartType, FSmartIP;
};

class TCanSetUpForm : private TEditorDataSetHolder, public TGridEditorForm {
 public:
  explicit TCanSetUpForm(QWidget* aOwner = nullptr);
  ~TCanSetUpForm() override;

  void Save();
  // The type list set to the current row's type.
  void ShowRowType();

  TClientDataSet* cdsCAN;
  QComboBox* cbbType;

 private:
  QString FType;
};
