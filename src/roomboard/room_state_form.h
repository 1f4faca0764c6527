// TRoomStateForm: the plain room state board ("房态/手牌查询") with its
// filter bar of check lists (states, floors, room types).
#pragma once
#include <memory>

#include "roomboard/room_board_form.h"

class QLabel;
class QListWidget;
class TClientDataSet;
class TIniFile;

class TRoomStateForm : public TRoomBoardForm {
  Q_OBJECT

 public:
  explicit TRoomStateForm(QWidget* aOwner = nullptr);
  ~TRoomStateForm() override;

  QWidget* pnlFilter = nullptr;
  QLabel *lblRoomState = nullptr, *lblFloor = nullptr, *lblType = nullptr;
  QListWidget *chklstState = nullptr, *chklstFloor = nullptr, *chklstType = nullptr;

  // The room filter text of the checked items.
  QString RoomFilterText() const;

 protected:
  void SetupFilters() override;
  void ApplyRoomFilter() override;
  void ShowFilterControls(bool aRooms) override;
  void SaveFilters() override;
  void ShownShopChanged() override;

 private:
  // Floors and room types of the shop shown: the floor and type lists
  // refilled (hidden below two items), their ticks from aTicks or cleared.
  void FillFloorsAndTypes(const TIniFile* aTicks);
  // The floors and room types of the shop shown: this shop's shared
  // lists, or those of the other shop shown, read when it is picked.
  TClientDataSet* Floors() const;
  TClientDataSet* RoomTypes() const;
  std::unique_ptr<TClientDataSet> FShownShopFloors, FShownShopTypes;
};
