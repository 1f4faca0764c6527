// The rooms' windows: the room list "房间查询" with the room editor "房间编辑"
// and the seat editor "设置房间座位", and the room types "房间类型" with the
// segment editor "房间类型编辑". Thin above room_setup.h.
#pragma once
#include <QString>
#include <memory>

#include "admin/grid_editor_form.h"
#include "admin/room_setup.h"
#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

class TRoomEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TRoomEdiTForm(QWidget* aOwner = nullptr);
  ~TRoomEdiTForm() override;

  // CanChangeID: opened for an existing room (a save reloads it); false:
  // each save starts the next new room.
  void SetID(const QString& aID);
  bool CanChangeID = false;
  TRoomRecord& Record() { return FRecord; }
  // "保存(&S)"; true when the room was saved.
  bool SaveRoom();
  // The room's shop chosen: types and floors of that shop, no floor.
  void ShopChosen();

  TEditGroup* gbEdit;
  QLineEdit* edtID;
  QLineEdit* edtShowID;
  QComboBox* cbbRoomType;
  QComboBox* cbbState;
  QComboBox* cbbShop;
  QComboBox* cbbFloor;
  QComboBox* cbbRoomArea;
  QComboBox* cbbGoodsID;
  QComboBox* cbbCleanGoodsID;
  QLineEdit* edtLeast;
  QPushButton* bbtnSave;
  QPushButton* bbtnClose;
  QFrame* pnlAWoke;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void FillRoomTypes();
  void FillFloors();
  void FillStates();
  void Guard(const std::function<void()>& aCommand);
  TClientDataSet* FRoom;
  TRoomRecord FRecord;
};

class TRoomSeatEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TRoomSeatEditForm(QWidget* aOwner = nullptr);
  ~TRoomSeatEditForm() override;

  QString RoomId;
  QString RoomShowId;
  void LoadDataSource();
  // "新增座位" / "修改座位" open the panel; "确认" sends the seat.
  void AddSeat();
  void EditSeat();
  void ConfirmSeat();
  void DeleteSeat();

  TClientDataSet* cdsRoomSeat() const { return FSeats.get(); }
  QLabel* lblRoom;
  QLabel* lblCount;  // the footer "数量:n"
  QTableView* grid;
  QFrame* pnlEdit;
  QLineEdit* edtSeatShowID;
  QLineEdit* edtSeatID;
  QLineEdit* edtRemark;
  QFrame* pnlAWoke;

 private:
  std::unique_ptr<TClientDataSet> FSeats;
  TDataSetModel* FModel;
  bool FAdding = false;
};

class TRoomBrowseForm : public TListEditForm {
  Q_OBJECT

 public:
  explicit TRoomBrowseForm(QWidget* aOwner = nullptr);
  ~TRoomBrowseForm() override;

  // "更新状态"; "设置座位".
  void UpdateState();
  void SetSeats();

  TCheckComboBox* cbbShop;
  QPushButton* bbtnUpdateState;
  QPushButton* bbtnSeat;
  QLabel* lblCount;  // the footer "合计:n"
  // Shows the room editor (tests answer it themselves).
  std::function<void(TRoomEdiTForm& aEditor)> RunEditor;

 protected:
  void done(int aResult) override;
};

class TRoomCostTypeEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TRoomCostTypeEditForm(QWidget* aOwner = nullptr);
  ~TRoomCostTypeEditForm() override;

  void SetID(const QString& aID);
  // Leaving the id of a new type: an existing one is opened.
  void IdLeft();
  bool SaveType();
  // After each good save (the list reloads).
  std::function<void()> Saved;
  // The list's types, for the next order index.
  TClientDataSet* ListTypes = nullptr;

  TRoomTypeRecord& Record() { return FRecord; }
  TClientDataSet* cdsRoomType() const { return FType.get(); }
  TClientDataSet* cdsRoomCostType() const { return FSegments.get(); }
  TEditGroup* gbEdit;
  QLineEdit* dbeF_ID;
  QTableView* grid;
  QPushButton* bbtnAppend;
  QPushButton* bbtnRemove;
  QPushButton* bbtnSave;
  QFrame* pnlAWoke;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void Guard(const std::function<void()>& aCommand);
  std::unique_ptr<TClientDataSet> FType;
  std::unique_ptr<TClientDataSet> FSegments;
  TRoomTypeRecord FRecord;
  TDataSetModel* FSegmentModel;
  QString FOpenedID;
};

class TRoomTypeEdiTForm : public TListEditForm {
  Q_OBJECT

 public:
  explicit TRoomTypeEdiTForm(QWidget* aOwner = nullptr);
  ~TRoomTypeEdiTForm() override;

  void LoadTypes();
  void DeleteType();
  TClientDataSet* cdsRoomType() const { return FTypes; }
  TClientDataSet* cdsRoomCostType() const { return FSegments.get(); }
  QComboBox* cbbShopID;
  QTableView* gridSegments;
  QLabel* lblCount;
  std::function<void(TRoomCostTypeEditForm& aEditor)> RunEditor;

 private:
  TClientDataSet* FTypes;
  std::unique_ptr<TClientDataSet> FSegments;
};
