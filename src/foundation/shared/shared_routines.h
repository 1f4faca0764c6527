// Routines that windows of every kind share: lookups in the shared dataset
// modules, small text, list, date and amount rules, dataset chores, hints,
// the SMS hand-off file and the customer pole display. They keep no state;
// the process-wide values they read are those of foundation/app_info.h and
// the parameter records of foundation/system_parameter.h.
#pragma once
#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/variant.h"
#include "platform/voucher_money.h"  // RoundAmount

class QWidget;
class TClientDataSet;
class TCheckComboBox;

// ---- The clock of the routines ----------------------------------------
// Every routine that reads "now" asks this clock: the local time unless a
// test set another (an empty function restores the local time).
TDateTime RoutineNow();
void SetRoutineClock(std::function<TDateTime()> clock);

// ---- Lookups in the shared dataset modules (empty when not found) -----
// F_ARCHIVESID of the logged-in operator's row of cdsWorkerNameList.
QString GetLoginWorkerArchivesID();
// The supervising job title of a job title (cdsMinisterHeadship).
QString GetMinisterHeadship(const QString& aHeadshipID, const QString& aShopID);
// The quoted ids of the technician job titles (F_TYPE = 1), "," joined.
QString GetTechnicianHeadshipIDs();
// A hand tag's F_ID by show id within aShopID, or (no shop) by card id,
// show id or id.
QString GetHandBrandID(const QString& aValue, const QString& aShopID);
// F_STARTTIMES of a goods item, by time period when goods have time prices.
int GetGoodsStartTimes(const QString& aGoodsID, const QString& aTime, TClientDataSet* aGoods,
                       TClientDataSet* aPeriods);

// ---- Text and lists ----------------------------------------------------
// The comma list of the serverlink (strict split) has the same name; this
// one splits loosely: commas and blanks separate, double quotes group.
namespace SharedRoutines {
bool IsInCommaList(const QString& aList, const QString& aValue);
}  // namespace SharedRoutines
// a,b,c -> 'a','b','c' (empty items dropped, inner quotes doubled).
QString QuoteCommaList(const QString& aText);
// The pieces between the separators; the text after the last one always
// counts, so an empty text gives one empty item.
QStringList SplitString(const QString& aText, const QString& aSeparator);
// A new GUID, 38 characters with braces, upper case.
QString CreateGuidStr();
// aText cut to at most aCount columns of fixed-width (ANSI) output, where a
// double-byte character takes two; a character never splits.
QString LeftStrDBCS(const QString& aText, int aCount);

// ---- Dates and times ---------------------------------------------------
// The current business day of the rotation queue: its start and end
// ("yyyy-MM-dd HH:mm:ss") and its date ("yyyy-MM-dd").
void GetWorkerQueueDayRange(QString& aStart, QString& aEnd, QString& aDate);
// Whole minutes from aFrom to aTo, truncated toward zero; a negative result
// becomes its absolute value (mode 0), 0 (mode 1) or stays (other modes).
int DiffMinutes(TDateTime aFrom, TDateTime aTo, int aMode);
// Keeps two date editors (QDateEdit / QDateTimeEdit) at most aDays apart.
void LimitDateRange(QWidget* aStartEdit, QWidget* aEndEdit, int aDays, bool aStartChanged);
// Whether the takings of a bill in the last aMinutes reach aLimit.
bool IsRecentGatheringOver(TClientDataSet* aDataSet, const QString& aReceiveID, Currency aLimit, int aMinutes);

// ---- Datasets ----------------------------------------------------------
// Loads a packet; false (and an error in the log) when it does not load.
bool FillCdsData(TClientDataSet* aDataSet, const Variant& aData);
// Recreates aDataSet empty with aTemplate's structure, or its own.
void ClearCDS(TClientDataSet* aDataSet, TClientDataSet* aTemplate = nullptr);
// Enables or disables the data-aware controls without nesting the calls.
void SetDataSetControls(TClientDataSet* aDataSet, bool aEnable);
// Swaps the order value of the current row with its neighbour.
void MoveRecordOrder(TClientDataSet* aDataSet, bool aUp, const QString& aKeyField, const QString& aOrderField);
// The next numeric code of a field: largest integer value + 1, padded to the
// longest such value ("0098", "12" give "0099"); "1" when there is none.
QString NextNumericCode(TClientDataSet* aDataSet, const QString& aFieldName);
// The trimmed values of a field, sorted, without duplicates.
QStringList FieldValuesToSortedList(TClientDataSet* aDataSet, const QString& aFieldName);
// One check item per row, captioned with F_NAME.
bool FillCheckComboByName(TCheckComboBox* aEditor, TClientDataSet* aDataSet);
// Checked items of a check-combo editor; 0 for any other widget.
int CheckedItemCount(QWidget* aEditor);

// ---- Operation log -----------------------------------------------------
// A one-row delta of the login/operation log (F_USERNAME, F_OPERATION,
// F_DATETIME, F_SHOPID, F_REMARK). aTableName is not used.
void MakeUserLogDelta(const QString& aTableName, const QString& aUserName, const QString& aOperation,
                      const QString& aRemark, Variant& aDelta);

// ---- Hints and waiting -------------------------------------------------
void ShowBalloonHintAtCursor(QWidget* aForm, const QString& aText);
void ShowBalloonHintAtPoint(QWidget* aForm, const QPoint& aPoint, const QString& aText);
void ShowBalloonHintInRect(QWidget* aForm, const QRect& aRect, const QString& aText);
void ShowBalloonHintForControl(QWidget* aForm, QWidget* aControl, const QString& aText);
// The text and title of the hint shown last (empty before the first).
QString LastBalloonHintTitle();
QString LastBalloonHintText();
// Waits aMilliseconds in steps of 100 ms, handling window messages.
void DelayProcessMessages(int aMilliseconds);
// Shows a hint panel for aMilliseconds with its label in aColor, its
// parent's "bbtnSave" disabled meanwhile.
void ShowPanelHint(QWidget* aPanel, const QColor& aColor, int aMilliseconds);

// ---- Files and processes -----------------------------------------------
// Makes sure program folder + aFolder exists and holds aFileName, copied
// from program folder + aDefaultFolder when missing. Raises EWexoException
// "创建文件夹" + folder + "失败!".
void EnsureFileFromDefault(const QString& aDefaultFolder, const QString& aFolder, const QString& aFileName);
QString GetMyDocumentsPath();
bool ShutdownComputer();
// Terminates every process of ours whose executable name or full path is
// aName (ASCII letter case ignored); the last termination's result.
bool KillProcessByName(const QString& aName);
// The ids of the running processes whose executable path or file name is
// aName (ASCII letter case ignored); with aByFileName also those whose file
// name is the file name of aName.
QList<qint64> FindProcessesByName(const QString& aName, bool aByFileName);
// Writes "sms.txt" beside the program for the SMS sender and starts
// "SMS.exe" when it lies in the program folder (mode 1 hidden with "auto",
// mode 2 shown), without a shell; "sms.txt" is removed once the sender has
// ended, unless a later message replaced it. The daily log gets the count of
// numbers and whether "SMS.exe" started. Any thread may call: the sender is
// started on the user-interface thread.
void SendSMSByFile(const QString& aNumbers, const QString& aContent, int aMode);
// The lines as GBK text, each ended by CR LF.
QByteArray GbkLines(const QStringList& aLines);
// Writes GbkLines(aLines) to LocalData/aFileName (the folder made when
// missing); a file that cannot be opened is left as it is.
void WriteLocalDataLines(const QString& aFileName, const QStringList& aLines);

// ---- Customer pole display ---------------------------------------------
// The display library's com_send (command text, length in characters).
// Without a library nothing is sent; the program installs the sender of its
// display, tests a recorder.
using TPoleDisplaySend = std::function<void(const QString& aCommand, int aLength)>;
void SetPoleDisplaySender(TPoleDisplaySend aSender);
void DisplaySetLamp(int aNumber);
void DisplayShowText(const QString& aText);

// ---- Reports and grids ----------------------------------------------------

// The named text objects of a report, as far as the shop heading needs them.
class TReportMemos {
 public:
  virtual ~TReportMemos() = default;
  virtual bool HasMemo(const QString& aName) const = 0;
  virtual QStringList MemoLines(const QString& aName) const = 0;
  virtual void SetMemoLines(const QString& aName, const QStringList& aLines) = 0;
};

// Fills MemoAddress, MemoPhone and MemoTitle from the shop of this
// workstation in cdsShop (the first shop while it is not known).
void SetReportShopInfo(TReportMemos& aReport);
// The same on a report of the report engine.
class TReport;
void SetReportShopInfo(TReport& aReport);
// The text objects of a report of the report engine.
class TEngineReportMemos : public TReportMemos {
 public:
  explicit TEngineReportMemos(TReport& aReport) : R(aReport) {}
  bool HasMemo(const QString& aName) const override;
  QStringList MemoLines(const QString& aName) const override;
  void SetMemoLines(const QString& aName, const QStringList& aLines) override;

 private:
  TReport& R;
};

// A data-bound grid view the user filters: its filter in the dataset's
// expression syntax and the dataset behind it.
class TFilteredGridView {
 public:
  virtual ~TFilteredGridView() = default;
  virtual QString FilterText() const = 0;
  virtual TClientDataSet* DataSet() const = 0;
};

// Puts the view's filter on its dataset and turns it on; a filter the
// dataset refuses clears the dataset's filter text.
void ApplyGridFilterToDataSet(const TFilteredGridView& aView);
// The same for a grid's own column filter (foundation/grid_column_filter.h);
// nothing when the grid has none.
class QTableView;
class TcxGridMenuPool;
class TGridColumnFilter;
void ApplyGridFilterToDataSet(QTableView* aGrid);
// Gives a grid (a QTableView over a TDataSetModel) its column filter, that
// of its grid menu pool when given (kept in the pool's layout file), and
// copies the filter to the dataset now and on every change.
TGridColumnFilter* FilterGridByColumns(QTableView* aGrid, TcxGridMenuPool* aPool = nullptr);
