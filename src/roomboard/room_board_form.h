// TRoomBoardForm: what the two room state boards share: the window with
// its buttons, counters and tile list, the refresh through the background
// task, the timers, the window messages, the exports, the lock and the
// shop guard. TRoomStateForm and TRoomStateWithFilterForm add their
// filters; the data lives in TRoomBoardData.
#pragma once
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "foundation/base_form.h"
#include "platform/data_stamp.h"
#include "platform/date_time.h"
#include "roomboard/board_worker_drag.h"
#include "roomboard/room_board_data.h"
#include "roomboard/room_board_refresh.h"
#include "roomboard/room_tile_list.h"
#include "roomboard/rotation_panel.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTabBar;
class QTimer;
class TPriorQueuePage;
class QVBoxLayout;
class QWidget;
class TRotationGrid;
class TStateHinTForm;

class TBoardCommandBox;
class TRoomBoardForm;
class TBoardConsumeGrid;
class QTabWidget;
class TRoomMenu;

// Around a board command that changes data on the server: the refresh
// timer is stopped for the command and started again at the end only when
// the board refreshes itself (IsAutoRefresh), also when the command raises.
class TBoardTimerPause {
 public:
  explicit TBoardTimerPause(TRoomBoardForm& aBoard);
  ~TBoardTimerPause();
  TBoardTimerPause(const TBoardTimerPause&) = delete;
  TBoardTimerPause& operator=(const TBoardTimerPause&) = delete;

 private:
  TRoomBoardForm& FBoard;
};

class TBoardNotePanel;

class TRoomBoardForm : public TBaseForm {
  Q_OBJECT

 public:
  ~TRoomBoardForm() override;

  TRoomBoardData& Data() { return *FData; }
  TRoomBoardKind Kind() const { return FData->Kind(); }

  // Starts a refresh (user-interface thread).
  void LoadDataSource();
  // The board's reload of window message 10000.
  virtual void RefreshRoomState() { LoadDataSource(); }
  // Rebuilds the tiles from the loaded data with the present filter.
  void RedrawRoomList();
  // 过滤房间: the room tiles narrowed by aFilter on the rooms, or with an
  // empty one under the board's own room filter again; rebuilt either way.
  void FilterRoomTiles(const QString& aFilter);
  // Updates the counter captions (the guest count of message 65).
  void UpdateCounters(int aGuests);
  // The shop guard of the board commands: false (after telling the
  // operator) when the board shows another shop than the workstation's.
  bool CheckShop();
  // The two exports of the refresh timer.
  void ExportConsumeData();
  void ExportWorkerQueuePicture();
  // The documents folder the exports go to.
  static QString DocumentsFolder();
  // 显示设置: the settings window modally; after "确定" the settings are
  // applied and the board reloads.
  void pmiSetupClick();
  // Copies the display settings window's values into the board.
  void ApplyDisplaySettings();
  // Window messages posted right before a standard dialog: 1233 gives its
  // buttons "确认(&Q)"/"取消(&C)", 1234 masks its edit box ("确认"/"取消"),
  // 1235 relabels the transfer question.
  static constexpr int DialogButtonsMessage = 1233, PasswordDialogMessage = 1234, TransferQuestionMessage = 1235;
  void PostDialogMessage(int aMsg);
  void RelabelDialog(int aMsg);

  bool IsRefreshing() const { return FGate.Running(); }
  bool RefreshPending() const { return FGate.Pending(); }
  // Millisecond tick of the last key typed into the tile list.
  quint32 KeydownDatetime = 0;
  bool KeyPressed = false;
  bool IsAutoRefresh = true;
  int RefreshSecond = 30;
  bool IsRoomCall = false;
  bool IsShowStateHintForm = false;
  bool IsShowWaitNamedID = false;
  QString ThisShopID, FCurShopId;
  // The parameters of the other shop shown (read once per shop picked).
  QString FShownShopParameterID;
  TShopWorkerQueueParameter FShownShopParameter;
  QString FormatDefaultTeaTypeForSql, FormatDefaultGoodsForSql, MinisterCostHeadShipIds;
  QString SelectJoinID;
  int FCurrentSelectIndex = -1;
  // The room menu pmFunction with the bill, room and drop commands.
  TRoomMenu* RoomMenu = nullptr;
  // The refresh messages, for a test that follows them.
  std::function<void(int)> OnMessageHandled;
  // The board is the active window: only then does a press on a tile
  // start a room drag.
  bool IsForegroundBoard() const;
  // The tiles above, the rotation panel below; the panel's height is kept
  // in the setting store ("GridIni\RoomState.ini", pnlWorkerQueue Height).
  QSplitter* splWorkerQueue = nullptr;

  // Controls.
  TRoomTileList* lvRoom;
  QPushButton *bbtnEdit, *bbtnFastInvoice, *bbtnCheckOut, *bbtnRefresh, *bbtnClose, *btnLock, *btnHandleOnlineDestine;
  QPushButton* bbtnInputWorker;  // 派工(-): the dispatch window as 新单派工
  QPushButton *bbtnReceiveBrowse, *bbtnClient, *bbtnSupplement, *bbtnMemberAmply, *bbtnClientFind, *btnOpenCheckout;
  // 便签: the note panel pnlTag in the place of the prior-queue pages, and back.
  QPushButton* bbtnOpenTag;
  TBoardNotePanel* pnlTag;
  void bbtnOpenTagClick();
  void bbtnCloseTagClick();
  QComboBox* cxdblcehShop;
  QRadioButton *rbRoom, *rbHandBrand;
  QLabel *lblAmount, *lblRoomFree, *lblRoomUse, *lblHandBrandFree, *lblHandBrandUse, *lblWorkerInfo;
  // The day's job counts when the rotation grid's legend has no room for them.
  QLabel* lblClockCount;
  QCheckBox *cbIsOnlyShowWait, *cbIsOnlyShowOverTime;
  TRotationGrid* advsgMain;  // the rotation grid
  TBoardCommandBox* pnlCommand = nullptr;  // the command box under the grid
  // The shop's automatic arrangement is paused (暂停自动排钟).
  bool IsStopAutoDispatch = false;
  // The page control beside the tiles: the consumption grid "上钟" and
  // the prior queue "预排".
  QTabWidget* pgcPriorQueueWorker;
  TBoardConsumeGrid* ConsumeGrid;
  TPriorQueuePage* PriorQueuePage;
  QWidget* pnlHandBrand;
  QListWidget* lstHandBrandState;
  QCheckBox *chkIsTakeFirst, *chkIsGroupID;
  QTimer *Timer1, *tmrRoomCallColor;

  // ---- The rotation panel (rotation_panel_board.cpp) ----
  // Lays the grid out from the loaded queue (not while hidden; on the
  // filter board not while IsBusy).
  void DrawGrid();
  void DrawWorkerQueueGrid() { DrawGrid(); }
  // F_ID of the headship of that name in cdsHeadShipTmp; empty when none.
  QString GetIDByHeadShipName(const QString& aHeadShipName) const;
  // The day's job counts in the legend, or beside the counters when it has no room.
  void ShowClockLine();
  // The headship of a grid row, read from its head column.
  QString GetRowHeadShipID(int aCol, int aRow) const;
  // The headship lists (and the filter board's technicians and worker
  // rooms) from the shared lists; nothing while offline.
  void LoadBoardBaseLists();
  // The technician of the last pressed cell (FromCol/FromRow); invalid
  // when that cell holds none.
  TBoardWorkerTarget PressedWorker() const;
  // A display mode 0 to 3 from the worker menu or a caption cell.
  void SetGridShowWorkerType(int aMode, bool aFromCaption);
  // The search's end: the technician of a typed number highlighted.
  void SearchWorker(const QString& aNumber);
  TRotationPanelLists& PanelLists() { return *FPanelLists; }
  const RotationPanel::TPanelLayout& PanelLayout() const { return FPanelLayout; }
  int GridShowWorkerType = 0;
  bool IsGridShowTurns = false;
  int FromCol = 0, FromRow = 0;
  bool IsDrag = false, IsWorkerNamed = false, DoubleClicked = false;
  bool IsBusy = false;  // filter board
  TWorkerQueueFilter WorkerQueueFilter;
  // Call points of the other board commands: the command box's headship
  // group after the base lists load, the technician's state hint, and the
  // start of a technician's drag (replaceable; by default a QDrag).
  std::function<void()> OnBaseListsLoaded;
  std::function<void(const TBoardWorkerTarget&)> ShowWorkerStateHint;
  // The state hint of a technician (kind 0, his internal id) or of a tile
  // (kind 1, its caption): the popup with the jobs and reservations, or the
  // technician's line in lblWorkerInfo while the popup is switched off.
  void ShowStateHint(const QString& aKey, int aKind);
  void HideStateHint();
  QPointer<TStateHinTForm> StateHinTForm;
  // cdsVConsumeStateHint, cdsDetineHint, cdsDestineTmp: the hint's data.
  std::unique_ptr<TClientDataSet> cdsVConsumeStateHint, cdsDetineHint, cdsDestineTmp;
  std::function<void(const TBoardWorkerDrag&)> WorkerDragStarter;
  QWidget* pnlWorkerQueue = nullptr;
  QMenu* pmWorkerQueue = nullptr;
  QTimer *tmrDoubleClick = nullptr, *tmrSearchWorker = nullptr;
  QTabBar *ctcHeadShip = nullptr, *tsWorkerRoom = nullptr;  // filter board

 Q_SIGNALS:
  // 997 was handled (the board is idle again, unless a refresh follows).
  void RefreshFinished();

 protected:
  friend class TRoomMenu;
  TRoomBoardForm(TRoomBoardKind aKind, QWidget* aOwner);
  friend class TRoomDeviceCommands;  // the locker checkout takes the tag to CheckOutRoom
  // Builds the windows' common controls; the subclasses add theirs into
  // FilterArea() and call Init() at the end of their constructor.
  void Init();
  QVBoxLayout* FilterArea() { return FFilterArea; }
  QHBoxLayout* TopFilterArea() { return FTopFilterArea; }

  // The subclasses' filters.
  virtual void SetupFilters() = 0;
  virtual void ApplyRoomFilter() = 0;
  // The hand-tag filter and order of both boards (pnlHandBrand).
  void ApplyHandBrandFilter();
  // Shows the room filters (aRooms) or the hand-tag panel.
  virtual void ShowFilterControls(bool aRooms);
  // The filter board's state tab captions.
  virtual void ShowStateCounts(const TBoardCounters&) {}
  // Called by the subclasses' destructors.
  virtual void SaveFilters() {}
  // Another shop picked in the shop selector, before the board reloads.
  virtual void ShownShopChanged() {}

  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void FormCloseQuery(bool& CanClose) override;
  bool event(QEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  // The window's keys, seen before the focused control's (key preview).
  bool PreviewKey(QKeyEvent* aEvent);

  bool ListsRooms() const;
  void BuildTiles();
  void Timer1Timer();
  void CallBlinkTimer();
  void Lock();
  void TileKey(QChar aKey);
  void TileDoubleClicked(int aIndex);
  // 开单/消费: the tile's first open bill in the cashier, else a new bill.
  void EditBill();
  // 结帐: the tile's bills (or the hand tag's) to the cashier's checkout.
  void CheckOutRoom(const QString& aHandBrandID);
  void ApplyParameters();

  std::unique_ptr<TRoomBoardData> FData;
  // What the tiles were last read from: the same rows under the same filter
  // and order give the same tiles.
  struct TTileSource {
    const TClientDataSet* Set = nullptr;
    TDataStamp Stamp;
    QString Filter, IndexName, IndexFieldNames;
    bool Filtered = false;
    int Count = -1;
    bool operator==(const TTileSource&) const = default;
  };
  TTileSource FTileSource;
  // RoomStateFreshTime as last read for the tiles.
  QString FSnapshotTimeText;
  std::optional<TDateTime> FSnapshotTime;  // as an empty text reads
  TRoomBoardRefreshGate FGate;
  TTileSettings FTileSettings;
  QColor RoomCallColor;
  bool FShownOnce = false;
  int FStoredPanelHeight = 0;  // the panel's height read from the setting store

 private:
  void FinishRefresh();
  // The rotation panel's controls and events.
  QWidget* SetupRotationPanel();
  void GridPressed(int aCol, int aRow, Qt::MouseButton aButton, bool aSecondOfDouble);
  void GridReleased(Qt::MouseButton aButton);
  void GridMoved(int aCol, int aRow);
  void GridKey(QKeyEvent* aEvent);
  void GridClickTimer();
  void GridSingleClick();
  void GridDoubleClick();
  void ApplyWorkerQueueFilter();
  void FillPanelTabs();
  std::unique_ptr<TRotationPanelLists> FPanelLists;
  RotationPanel::TPanelLayout FPanelLayout;
  RotationPanel::TWorkerSearch FWorkerSearch;
  QVBoxLayout* FFilterArea = nullptr;
  QHBoxLayout* FTopFilterArea = nullptr;
  struct TKeyPress {
    quint32 Time;
    QChar Key;
  };
  std::vector<TKeyPress> KeyPressStack;
};

// The board window of each class while one is open.
class TRoomStateForm;
class TRoomStateWithFilterForm;
extern TRoomStateForm* RoomStateForm;
extern TRoomStateWithFilterForm* RoomStateWithFilterForm;

// The command 房态查询 of the main window (aFromMainWindow) and of the
// cashier window: right 27, then the filter board when the shop parameter
// IsUseRURMode or IsUseRoomStateWithFilter is on, else the plain board;
// one board of each class, shown without waiting. Answers the board, or
// null when the right is refused.
TRoomBoardForm* OpenRoomStateBoard(QWidget* aOwner, bool aFromMainWindow);

// A millisecond tick count of the system (wraps after 49 days).
quint32 BoardTickCount();
// A card-reader number: the digits typed (newest last, with their ticks)
// read back from the newest while each is at most 150 ms older than the
// one after it; aCardRead is set when the last two are at most 80 ms apart.
QString ReadTypedNumber(const std::vector<std::pair<quint32, QChar>>& aKeys, bool& aCardRead);
// A full-width character as its half-width one.
QChar HalfWidth(QChar aChar);
// A check list (QListWidget of checkable items) in one row, and its edit
// value: bit i set when item i is checked.
QListWidget* NewCheckList(const char* aName, const QStringList& aItems, QWidget* aParent);
int CheckListValue(const QListWidget* aList);
void SetCheckListValue(QListWidget* aList, int aValue);
QStringList CheckedItems(const QListWidget* aList);
