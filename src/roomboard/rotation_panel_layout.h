// The rotation panel of the room boards without its widget: the layout of
// the grid (one block of rows per headship, a technician per cell), the
// cell texts and marks, the markers each cell draws, the cell colours, the
// legend and the technician search. QtCore only; the boards paint and
// handle the mouse from what this computes.
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TClientDataSet;

namespace RotationPanel {

// Display modes (GridShowWorkerType) and their indexes on cdsVWorkerQueue.
enum TDisplayMode { dmDynamic = 0, dmAptotic = 1, dmAptoticOld = 2, dmRemainsecond = 3 };
QString ModeIndexName(int aMode);    // "Dynamic", "Aptotic", "AptoticOld", "Remainsecond"
QString ModeCaption(int aMode);      // "当前顺序", "工号排序", "原始顺序", "即将下钟"
QString ModeMenuItem(int aMode);     // pmmiDynamic ...
// Adds the four indexes (case-insensitive) when missing and makes the
// mode's current.
void ApplyModeIndex(TClientDataSet* aQueue, int aMode);

// Technician states 1 to 7: "待钟" ... "待加"; empty for others.
QString PanelStateName(int aState);
// Background of states 1 to 7 as 0xRRGGBB; 0 for others.
quint32 PanelStateColor(int aState);

inline constexpr quint32 clSilver = 0xC0C0C0, clGreen = 0x008000, clYellow = 0xFFFF00, clPink = 0xE8ABCB,
                         clTeal = 0x008080, clBlue = 0x0000FF, clRed = 0xFF0000, clFuchsia = 0xFF00FF,
                         clPurple = 0x800080, clBlack = 0x000000;

// The one mark character after a technician's number.
char16_t CellMark(int aWorkerState, int aQueueState, bool aHoldsJob, bool aUseWorkerQueue);
// Turn count under the cell: the enclosed numerals up to 20, the number above.
QString TurnText(int aTurns);

// Technicians per row: (screen − reserved − column) div column; the
// fallback when that cannot be computed or leaves no column.
int PerRow(int aScreenWidth, int aReserved, int aColWidth, int aFallback);

// The markers of one technician cell (cdsWorkerDrawMsg).
struct TWorkerDrawMsg {
  QString HeadShipFlag, ScheduleName, Awoke, LastDateTime;
  int TurnTimes = 0;
  int IsNoCheckout = 0, IsTheWatch = 0, IsStopClock = 0, IsAbnormal = 0;
  bool HasTurns = false;
};

// The technician of a cell as the layout placed him.
struct TPanelWorker {
  QString WorkerID, ShowWorkerID, HeadShipID, Sex, Name;
  int WorkerState = 0;
};

struct TPanelSpan {
  int Row = 0, Col = 0, Rows = 1, Cols = 1;
};

struct TPanelBlock {
  QString HeadShipID, Caption;
  int FirstRow = 0, RowCount = 0;
};

// What the layout reads besides the datasets.
struct TPanelOptions {
  int PerRow = 1;
  int Mode = dmDynamic;
  bool IsUseWorkerQueue = true;
  int DrawWokerModel = 0;
  int WorkerQueueType = 0;
  bool IsGridShowFlag = false, IsGridShowSchedule = false, IsGridShowTurns = false;
  bool IsAutoDisposeSchedule = false, IsUseStopClock = false;
  // Filter board: only this headship (by name) when set.
  std::optional<QString> SingleHeadShipName;
  // Filter board: false skips the technician (worker-room tab).
  std::function<bool(const QString& aWorkerID)> InSelectedWorkerRoom;
};

// The datasets the layout reads; any may be null or closed.
struct TPanelSources {
  TClientDataSet* Queue = nullptr;       // cdsVWorkerQueue, in the mode's index
  TClientDataSet* HeadShips = nullptr;   // cdsHeadShipTmp, in block order
  TClientDataSet* NoSchedule = nullptr;  // cdsCurDayNOSchedule
  TClientDataSet* StopClock = nullptr;   // cdsVConsumeStateStopClockOnly
  TClientDataSet* Schedule = nullptr;    // the shared shift list
  TClientDataSet* Abnormal = nullptr;    // cdsAbnormalWorkerQueue
};

class TPanelLayout {
 public:
  static constexpr int FixedRows = 2;
  static constexpr int HeadColWidth = 60, HeaderRowHeight = 26;

  // Lays the grid out (DrawGrid). The queue's filter is lifted at the end.
  void Build(const TPanelOptions& aOptions, const TPanelSources& aSources);

  int PerRowCount() const { return FPerRow; }
  int ColCount() const { return FPerRow + 2; }
  int RowCount() const { return FRowCount; }
  bool HasModeCaptions() const { return ColCount() > 5; }
  int RangeCol() const { return ColCount() - 1; }

  // The text of a cell; a cell inside a span reads its span's text.
  QString Text(int aCol, int aRow) const;
  // The span a cell lies in, if any.
  const TPanelSpan* SpanOf(int aCol, int aRow) const;
  const std::vector<TPanelSpan>& Spans() const { return FSpans; }
  const std::vector<TPanelBlock>& Blocks() const { return FBlocks; }
  // A technician cell: not fixed, not the range column.
  bool IsWorkerCell(int aCol, int aRow) const;
  const TPanelWorker* WorkerAt(int aCol, int aRow) const;
  const TWorkerDrawMsg* DrawMsgAt(int aCol, int aRow) const;
  // The technicians without a shift today who stand in the grid.
  const QSet<QString>& NoScheduleWorkers() const { return FNoSchedule; }
  // The ids of the abnormal list with plan above 0 and total above plan.
  const QSet<QString>& AbnormalWorkers() const { return FAbnormal; }
  int Mode() const { return FMode; }

 private:
  void DrawBlock(const QString& aHeadShipID, const QString& aCaption, const TPanelOptions& aOptions,
                 const TPanelSources& aSources, bool& aFirst);
  void SetText(int aCol, int aRow, const QString& aText);
  static qint64 Key(int aCol, int aRow) { return (qint64(aRow) << 20) | qint64(aCol); }

  int FPerRow = 1, FRowCount = FixedRows + 1, FMode = 0;
  QHash<qint64, QString> FTexts;
  std::vector<TPanelSpan> FSpans;
  std::vector<TPanelBlock> FBlocks;
  QHash<qint64, TPanelWorker> FWorkers;
  QHash<qint64, TWorkerDrawMsg> FDrawMsg;
  QSet<QString> FNoSchedule, FAbnormal;
};

// The background of a technician cell and whether his number is bold
// (male): the state colour, green when selected, silver when without a
// shift and free, yellow when abnormal; later rules win.
struct TCellLook {
  quint32 Background = 0;
  bool Bold = false;
};
TCellLook WorkerCellLook(int aWorkerState, const QString& aSex, bool aSelected, bool aNoScheduleFree, bool aAbnormal);

// One legend entry of row 0: left offset from the legend cell, text and
// background (Window: the window colour, black text).
struct TLegendItem {
  int Left = 0;
  QString Text;
  quint32 Background = 0;
  bool Window = false;
};
struct TLegendCounts {
  QString Free, Work, Rest, Leave, Stop, Destine, Approaching;  // FreeCount ...
  int NoSchedule = 0;
  QString ClockMsg;  // FCLOCKMsg
};
std::vector<TLegendItem> LegendItems(const TLegendCounts& aCounts, bool aUseWorkerQueue, bool aShowDestine,
                                     bool aHideApproaching, bool aFilterBoard);

// The search by typed technician number: keys within 300 ms make one number.
class TWorkerSearch {
 public:
  static constexpr quint32 Quiet = 300, Interval = 200;
  // A typed character; true when the timer must be started (the text was
  // cleared first).
  bool Key(QChar aKey, quint32 aTick, bool aTimerRunning);
  // A timer tick: the number once more than 300 ms passed since the last
  // key (the timer then stops), else none.
  std::optional<QString> Tick(quint32 aTick);
  QString Text() const { return SearchWorkerId; }

 private:
  QString SearchWorkerId;
  quint32 KeyPressStartTime = 0;
};

}  // namespace RotationPanel
