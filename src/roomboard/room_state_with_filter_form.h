// TRoomStateWithFilterForm: the room state board with filter tabs (room
// types, floors, room sizes), five state switches and a remark search,
// kept in "RoomStateWithFilter.ini".
#pragma once
#include <memory>

#include "roomboard/room_board_filter.h"
#include "roomboard/room_board_form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTabBar;

class TRoomStateWithFilterForm : public TRoomBoardForm {
  Q_OBJECT

 public:
  explicit TRoomStateWithFilterForm(QWidget* aOwner = nullptr);
  ~TRoomStateWithFilterForm() override;

  // Reads the shared room snapshot on this thread, then refreshes.
  void RefreshRoomState() override;
  // The filter record from the tabs, switches and remark; redraws.
  void BuildRoomFilter();
  const TRoomFilter& RoomFilter() const { return FRoomFilter; }
  // Opens the hand-tag activation window (only while hand tags are listed).
  void OpenHandBrandActivate();

  QTabBar *tsRoomType = nullptr, *tsFloor = nullptr, *tsAmount = nullptr;
  QGroupBox* gbRoomState = nullptr;
  QCheckBox *dtsEmpty = nullptr, *dtsNoConsume = nullptr, *dtsCheckedOut = nullptr, *dtsUsing = nullptr, *dtsEnd = nullptr;
  QLineEdit* edtFilter = nullptr;
  std::unique_ptr<TClientDataSet> cdsAmount;

 protected:
  void SetupFilters() override;
  void ApplyRoomFilter() override;
  void ShowFilterControls(bool aRooms) override;
  void SaveFilters() override;
  void ShowStateCounts(const TBoardCounters& aCounters) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  TRoomStateSwitches Switches() const;
  TFilterTabSettings FTabs;
  TRoomFilter FRoomFilter;
  bool FFloorHidden = false, FTypeHidden = false;  // tag -1
  bool FSettingUp = false;
};
