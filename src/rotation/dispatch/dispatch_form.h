// TDispatchForm ("派工"): sends technicians to a room or hand tag from the
// room board: typed job numbers and counts per sex taken from the head of
// the job title's queue fill the board's selection; 确认 saves the bill,
// its lines and technicians in one call (TDispatchSave).
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TClientDataSet;
class TDispatchSelection;
class TRoomBoardForm;
class TStartTimePicker;

class TDispatchForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDispatchForm(QWidget* aOwner = nullptr);
  ~TDispatchForm() override;

  // The board the dialog reads; null: none open.
  void SetBoard(TRoomBoardForm* aBoard) { FBoard = aBoard; }
  // The resets of an opening: aReceiveID the open bill to add to (empty: a
  // new bill), the room or tag shown number of the board's selection.
  void PrepareOpen(const QString& aReceiveID, const QString& aRoomShowID, const QString& aHandBrandShowID);

  // Takes the item (and its commission job title); true when the
  // commission names a job title of the list.
  bool SelectGoods(const QString& aGoodsID);
  // The proposal of the selection; aSex empty when the job-number or group
  // field was left, else the sex word of the count field left.
  void ProposeWorkers(const QString& aSex);
  // Leaving the room and hand-tag fields: false when refused.
  bool CheckRoom();
  bool CheckHandBrand();
  // 确认: true when saved.
  bool SaveDispatch();

  QString ReceiveID, GoodsId;

  QLineEdit *edtRoomID, *edtHandBrand, *edtJoinID, *edtGoodsNew, *edtFemale, *edtMale, *edtAny, *edtWorkerId,
      *edtAutoWorkId, *dbdtedtF_STARTDATETIME;
  QListWidget* grdGoodsList;
  QComboBox *edtHeadShip, *cbbHeadShipLevel;
  QCheckBox *cbRoomID, *cbHandBrand, *cbJoin, *cbGoods, *cbHeadShip, *cbFemale, *cbMale, *cbAny, *cbWorkerId, *chkLevel,
      *cbTime, *cbIsStart, *chkAwaysShow;
  QLabel *lblTotalAmount, *lblCaption, *lblExplain;
  QPushButton *bbtnOk, *bbtnCancel;
  TStartTimePicker* pnlStartTime;  // the start time's hour and minute panel

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  TDispatchSelection Selection();
  QString HeadShipID() const;
  QString RoomInternalID() const;
  QString HandBrandInternalID() const;
  void FilterGoods(const QString& aText);
  void ApplyTabStops();
  void SaveChecks();
  void ResetInputs();
  void Total(int aCount);

  TRoomBoardForm* FBoard = nullptr;
  std::unique_ptr<TClientDataSet> FGoods, FHeadShips;
  QMetaObject::Connection FLeaveGoods;
};
