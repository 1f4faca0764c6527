// TDestineForm ("预约管理"): the reservation window over TDestineBook: the
// entry panel with its time panel and the history tab, and the list of the
// day's reservations by page with its commands and print.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "reception/destine_boards.h"
#include "reception/destine_book.h"
#include "reception/reception_grid.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QSplitter;
class QTabWidget;
class QTimer;
class QWidget;
class TDestineBoardGrid;
class TReceptionGrid;

class TDestineForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDestineForm(QWidget* aOwner = nullptr);
  ~TDestineForm() override;

  TDestineBook& Book() { return *FBook; }
  TDestineBoards& Boards() { return *FBoards; }
  TClientDataSet& WorkerStates() { return *FWorkerStates; }
  // Empty: a new reservation (with aRoomId when set); else it loads.
  void SetID(const QString& aID);
  QString aRoomId;
  void SetDestinePageType(int aType);
  // The presets of the caller-id log.
  void Preset(const QString& aClientID, const QString& aName, const QString& aTelephone);

  void Save();
  void Reset();
  void LoadList();
  // aFocusPanel: the hour box takes the focus (the delay command); the
  // arrival box keeps it when entered.
  void OpenTimePanel(bool aForDelay, bool aFocusPanel = true);
  // The arrival typed into its box ("YYYY/MM/DD HH:NN"), when it changed.
  void TakeTypedStart();
  void ConfirmTimePanel();
  void RowDoubleClicked();
  // The list's menu as it would open on the current row.
  void PrepareListMenu();
  // The boards of the picker's day (the task "RunRefreshData"), and the
  // technician table.
  void RefreshBoards();
  void ReloadWorkerStates();
  bool BoardsRefreshing() const;

  QTabWidget* pgcEntry;
  QLineEdit *edtTelephone, *edtSureTel, *edtName, *edtWorker, *edtStart, *edtEnd;
  QLabel *lblTelCount, *lblSureTelCount, *lblHint;
  QComboBox *cbRoom, *cbMember;
  QPlainTextEdit* mmoRemark;
  QCheckBox* chkSms;
  QPushButton *btnSave, *btnReset, *btnClose;
  QWidget* pnlTime;
  QDateEdit* dtpTimeDate;
  QComboBox *cbHour, *cbMinute;
  QPushButton *btnTimeOk, *btnTimeCancel;
  QDateTimeEdit *dtpListStart, *dtpListEnd;
  QPushButton* btnQuery;
  QTabBar* tabPages;
  TReceptionGrid *grdList, *grdHistory;
  QLabel* lblTotal;
  QMenu* pmList;
  QAction *mniDelay, *mniCancel, *mniComplete, *mniPrint;
  // The boards: "图像" (rooms over technicians) and "表格".
  QTabWidget* pgcBoards;
  QDateEdit* dtpBoard;
  QPushButton *btnPrevDay, *btnToday, *btnNextDay, *btnRefresh, *btnBoardClose, *btnStateRefresh;
  QSplitter* splBoards;
  TDestineBoardGrid *grdRoom, *grdWorker;
  TReceptionGrid* grdWorkerState;
  QLabel* lblWorkerTotal;
  QTimer* Timer1;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;

 private:
  void ShowDestine();
  void TakeEntries();
  void RefreshList();
  // Widens the list's columns that are narrower than their contents.
  void FitListColumns();
  void Hint(const QString& aText);
  void DrawBoards();
  TDestineBook* FBook;  // in a child made last, so it goes after the grids
  TDestineBoards* FBoards;
  TClientDataSet* FWorkerStates;
  TGridLayout FListLayout, FStateLayout;
  bool FShownOnce = false;
  bool FDelay = false;
};

// The openers: the main menu's, the board's room and technician items.
void OpenDestineForm(QWidget* aOwner);
void OpenDestineFormForRoom(QWidget* aOwner, const QString& aRoomID);
void OpenDestineFormForWorker(QWidget* aOwner, const QString& aWorkerNumber);
