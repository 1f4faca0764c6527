// "房号对应": every room of the shop mapped to a room code of the door-lock
// system, whose room list is read from the lock system's own database.
#pragma once
#include "foundation/base_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TBangWeiFangHaoDuiYingForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TBangWeiFangHaoDuiYingForm(QWidget* aOwner = nullptr);
  ~TBangWeiFangHaoDuiYingForm() override;
  void LoadRooms();
  // Raises the lock database's failure; the list stays as it was.
  void LoadLockRooms();
  void SaveMapping();

  TClientDataSet* cdsRoom;
  TDataSetModel* RoomModel;
  QTableView* gridRoom;
  QListWidget* lstLockRoom;
  QLabel *lblRoomCount, *lblLockRoomCount, *lblShowID;
  QLineEdit *edtHost, *edtDatabase, *edtUser, *edtPassword;
  QComboBox* cbLockRoomCode;
  QPushButton *btnRefresh, *btnLockRooms, *btnSave, *btnClose;

 private:
  void ShowCurrentRoom();
};
