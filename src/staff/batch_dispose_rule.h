// The automatic roster: the monthly roster rows filled from roster
// templates, continuing each worker's rotation across month ends. The same
// fills serve the template editor's preview and the re-planning of one
// worker's month from a chosen day.
#pragma once
#include <QString>
#include <memory>

#include "platform/date_time.h"

class TClientDataSet;

// Kinds of roster template (F_DISPOSETYPE).
inline const QString DisposeByDayKind = QStringLiteral(u"按天排班");
inline const QString DisposeByFixedDateKind = QStringLiteral(u"按固定日期排班");
inline const QString DisposeByWeekdayKind = QStringLiteral(u"按固定周几排班");
inline const QString DefaultDisposeOptionName = QStringLiteral(u"默认");
inline const QString RestScheduleName = QStringLiteral(u"休息");

// One template item "shift:day value:sequence number".
struct TSchedule {
  int Num = 0;
  int Day = 0;
  QString Schedule;
};

class TBatchDisposeRule {
 public:
  TBatchDisposeRule();
  ~TBatchDisposeRule();

  // Fills the month of aDateTime for the shop's workers without a row and
  // saves them in one call; answers the errors ("" when none).
  QString ProcessWorkerDispose(const QString& aShopID, TDateTime aDateTime);

  // The fills of the current row of cdsDispose for the month of aDateTime.
  // StartScheduleSequenceNumber -1: the whole month (from the first item or
  // the row's continuation F_TMPLASTDISPOSEOPTION, which always wins);
  // k >= 1: item k from StartDay. ScheduleDay (by day count): days still to
  // work of the start item, -1 for the whole item. Malformed item lists
  // raise EConvertError.
  static bool DisposeWorkersByDay(TClientDataSet* cdsDispose, int StartScheduleSequenceNumber, int StartDay,
                                  const QString& AScheduleList, TDateTime aDateTime, int ScheduleDay);
  static bool DisposeWorkersByWeek(TClientDataSet* cdsDispose, int StartScheduleSequenceNumber, int StartDay,
                                   const QString& AScheduleList, TDateTime aDateTime, int ScheduleDay);
  static bool DisposeWorkersByFixup(TClientDataSet* cdsDispose, int StartScheduleSequenceNumber, int StartDay,
                                    const QString& AScheduleList, TDateTime aDateTime);
  // The fill of the kind's text; false for an unknown kind (nothing filled).
  static bool DisposeByKind(const QString& aKind, TClientDataSet* cdsDispose, int StartScheduleSequenceNumber,
                            int StartDay, const QString& AScheduleList, TDateTime aDateTime, int ScheduleDay);

  static TSchedule StrToSchedule(const QString& aStr);
  // Item rows (F_SCHEDULEID, F_DAYCOUT) into the current template's
  // F_SCHEDULE (null without items); items are numbered as written.
  static void ScheduleList(TClientDataSet* cdsCurSchedule, TClientDataSet* cdsDisposeOption, TClientDataSet* cdsSchedule);
  // The item list Value into item rows.
  static void SetSchedule(const QString& Value, TClientDataSet* cdsCurSchedule, TClientDataSet* cdsSchedule);

 private:
  void LoadRunData(const QString& aMonth);
  void AppendMissingRows(TDateTime aMonth);
  void CarryOverLastMonth(TDateTime aMonth);
  void ApplyTemplates(TDateTime aDateTime);
  void SaveRunRows();

  QString FErrorMsg;
  QString FShopID;
  std::unique_ptr<TClientDataSet> FCdsWorker, FCdsDispose, FCdsDisposeOption;
};

// Runs the roster for the workstation's shop and the month of aDateTime (the
// current month for a date not after 2000-12-30); answers the errors.
QString ProcessWorkerDisposeByDate(TDateTime aDateTime);

// Copies the source worker's row of the current month onto the target
// worker (worker numbers); true when the target now has a saved copy.
bool CopyWorkerDispose(const QString& aSourceWorkerID, const QString& aTargetWorkerID);

// The day field of a roster row ("F_1" .. "F_31").
QString DisposeDayField(int aDay);
