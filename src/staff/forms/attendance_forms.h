// The attendance windows: TAttendanceCompositeForm (the month's calendar,
// painted by TAttendanceCalendarView), TAttendanceAmplyForm (one worker's
// clocks and leave), TAttendanceSumForm (clocks against the expected number)
// and TATTLogForm (the attendance devices' records).
#pragma once
#include <QColor>
#include <QFont>
#include <QStaticText>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/base_form.h"
#include "staff/attendance_calendar.h"
#include "staff/attendance_reports.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;

// The four state colours: normal, late, early, leave.
struct TAttendanceColours {
  QColor Normal{188, 250, 255}, Later{232, 171, 203}, Early{198, 169, 255}, Leave{254, 227, 174};
  QColor Of(TAttendanceMark aMark) const;
};

class TAttendanceCalendarView : public QWidget {
  Q_OBJECT

 public:
  explicit TAttendanceCalendarView(QWidget* aParent = nullptr);
  void SetCalendar(const TAttendanceCalendar* aCalendar, int aShiftCount, int aCellWidth, int aCellHeight,
                   const TAttendanceColours& aColours);
  // The cell at a point: column and row (-1 when outside).
  std::pair<int, int> CellAt(const QPoint& aPoint) const;
  // The cell shown at a point, the fixed worker column and heading rows
  // lying over the scrolled cells.
  std::pair<int, int> ShownCellAt(const QPoint& aPoint) const;
  QRect CellRect(int aCol, int aRow) const;
  int ColumnCount() const;
  int RowCount() const;
  std::function<void(int aCol, int aRow)> CellDoubleClicked;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override;

 private:
  // How far the view is scrolled in its scroll area.
  QPoint Scrolled() const;
  // A cell's texts laid out once, placed relative to the cell's top left.
  struct TCellText {
    QStaticText Text;
    QPoint At;
    QColor Pen;
    int Font = 0;  // index into FFonts
  };
  struct TCellLook {
    bool Ready = false;
    QColor Fill;
    std::vector<TCellText> Texts;
  };
  void PaintCell(QPainter& p, int aCol, int aRow, const QRect& r);
  const TCellLook& LookOf(int aCol, int aRow, const QSize& aSize);
  void LayOut(TCellLook& aLook, int aCol, int aRow, const QSize& aSize);
  const TAttendanceCalendar* FCalendar = nullptr;
  // Fonts: 8 pt, 8 pt bold, 9 pt, 9 pt bold.
  QFont FFonts[4];
  std::vector<TCellLook> FLooks;  // row-major, filled as cells come into view
  int FShiftCount = 0, FCellWidth = 52, FCellHeight = 45;
  TAttendanceColours FColours;
  int FFromCol = 0, FFromRow = 0;
};

class TAttendanceCompositeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttendanceCompositeForm(QWidget* aOwner = nullptr);
  ~TAttendanceCompositeForm() override;

  void Refresh();
  void HeadShipChanged();
  const TAttendanceCalendar& Calendar() const { return FCalendar; }
  const TAttendanceColours& Colours() const { return FColours; }
  void SetColour(int aWhich, const QColor& aColour);  // 0 normal, 1 late, 2 early, 3 leave
  void OpenDetail(int aCol, int aRow);
  // The open calendar (the detail reads its colours), null when none.
  static TAttendanceCompositeForm* Current();

  // The colour dialog (tests replace it): an invalid colour keeps the old.
  std::function<QColor(const QColor&)> PickColour;
  // The detail window, modal (tests replace it).
  std::function<void(const QDateTime&, const QDateTime&, const QString& aWorkerID)> ShowDetail;

  QComboBox *cbbShopId, *cbbHeadShip;
  QDateEdit* edtDateEhMonth;
  QPushButton* btnRefresh;
  QPushButton* Shapes[4];
  QCheckBox *chkHideNormal, *chkHideNoDispose;
  QLineEdit *edtHeight, *edtWidth;
  TAttendanceCalendarView* advsgMain;
  QScrollArea* scroll;

 protected:
  void FormCloseQuery(bool& CanClose) override;

 private:
  void LoadMonth();
  void Build();
  std::unique_ptr<TClientDataSet> FWorker, FHeadShip, FSchedule, FVAttendance, FWorkerLeave, FDispose;
  TAttendanceCalendar FCalendar;
  TAttendanceColours FColours;
  int FShiftCount = 0;
};

class TAttendanceAmplyForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttendanceAmplyForm(QWidget* aOwner = nullptr);
  ~TAttendanceAmplyForm() override;

  // The worker-number exit handling: the worker, his clocks and leave.
  void WorkerIDExit();
  void Refresh();
  TClientDataSet& Clocks() { return *FVAttendance; }
  TClientDataSet& Leaves() { return *FWorkerLeave; }
  TClientDataSet& Worker() { return *FWorker; }
  // The colour of a clock row's minutes: the calendar's when it is open.
  QColor MinuteColour(const QString& aState) const;

  QDateTimeEdit *edtStartDate, *edtEndDate;
  QLineEdit *dbeWorkerID, *edtSyc;
  QLabel *lblName, *lblShop, *lblHeadShip, *lblState, *lblAttID, *lblTrueName, *lblSex, *lblWorkerDay;
  QTableView *grdAttendance, *grdLeave;
  QLabel *lblClockCount, *lblLeaveCount;
  QPushButton *btnRefresh, *btnReturn;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  void LoadRows();
  std::unique_ptr<TClientDataSet> FWorker, FVAttendance, FWorkerLeave;
  TDataSetModel *FClockModel, *FLeaveModel;
  bool FLoaded = false;
};

class TAttendanceSumForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttendanceSumForm(QWidget* aOwner = nullptr);
  ~TAttendanceSumForm() override;

  void LoadDataSource();
  bool Loading() const;
  void FillSum();
  void ApplyReminder();
  void Print();
  TClientDataSet& Sum() { return *FSum; }
  bool IsAWokeShow = false;
  // The preview (tests replace it).
  std::function<void(TReport&)> ShowPrint;

  QDateTimeEdit *dtpStartDate, *dtpEndDate;
  TCheckComboBox* cxccbShop;
  QLabel* lblTimes;
  QLineEdit *edtTimes, *edtDay;
  QCheckBox* cbAwoke;
  QPushButton *bbtnRefresh, *bbtnPrint, *bbtnReturn;
  QTableView* grid;
  QLabel* lblFooter;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void showEvent(QShowEvent* aEvent) override;
  void FormCloseQuery(bool& CanClose) override;

 private:
  void RangeChanged();
  std::unique_ptr<TClientDataSet> FWorker, FAttendance, FDispose, FSum;
  TDataSetModel* FModel;
  bool FAttendanceMode = false;
};

class TAttendanceLookForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttendanceLookForm(QWidget* aOwner = nullptr);
  ~TAttendanceLookForm() override;

  void Refresh();
  void HeadShipChanged();
  // c: the column in display order (0 工号, 1 姓名, 2 合计, 3 on the days).
  void OpenDetail(int aColumn);
  TClientDataSet& Rows() { return *FRows; }
  std::function<void(const QDateTime&, const QDateTime&, const QString& aWorkerID)> ShowDetail;

  QComboBox* cbbShopId;
  QDateEdit* edtDateEhMonth;
  TCheckComboBox* cbbHeadShip;
  QPushButton *btnRefresh, *btnExcel, *btnReturn;
  QTableView* cxgrdDispose;
  QLabel* lblCount;

 private:
  std::unique_ptr<TClientDataSet> FRows, FHeadShip;
  TDataSetModel* FModel;
  QDateTime FStart, FEnd;
  QString FHeadIdList;
};

class TATTLogForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TATTLogForm(QWidget* aOwner = nullptr);
  ~TATTLogForm() override;

  void Refresh();
  TClientDataSet& Rows() { return *FRows; }
  // The export file of "导出Excel" (a save dialog unless replaced).
  std::function<QString()> AskExportFile;

  TCheckComboBox* cxccbShop;
  QDateTimeEdit *dbDateEhStart, *dbDateEhEnd;
  QLineEdit* edtWorkerId;
  QPushButton *bbtnRefresh, *bbtnImportExcel, *bbtnReturn;
  QTableView* cxgrdMain;
  QLabel* lblCount;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel;
  bool FFitColumns = false;
};
