// The one design of the staff event records (a list by period and shop, an
// edit dialog per record), configured per kind: rewards and penalties,
// further training and income or expense items. The kind holds the server calls, rights,
// ranges, columns, the new record's defaults and the texts; TStaffEventEdit
// the dialog's record (new, loaded, saved).
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/variant.h"

class TClientDataSet;

// The list's query: the range texts as sent, the checked shops, the mode.
struct TStaffEventQuery {
  QString Start, End, ShopIDs, Worker;
  bool ByReminder = false;
};

// Worker: a number box; WorkerChoice: a chooser over the workers of the
// record's shop; Shop: the record's shop, which limits that chooser.
enum class TEventInput { Text, Money, Date, DateTime, Choice, Worker, WorkerChoice, Shop };

using TEventChoices = std::vector<std::pair<QString, QString>>;  // shown text, stored value

struct TStaffEventField {
  QString Field, Caption;
  TEventInput Input = TEventInput::Text;
  int MaxLength = 0;
  TEventChoices Choices{};
  // Choices read when the dialog opens (in place of Choices).
  std::function<TEventChoices()> LoadChoices{};
  int EnableRight = 0;  // the input is enabled only with this right
};

struct TStaffEventKind {
  QString ListCaption, EditCaption, ListName, EditName;
  QString GridIni;          // GridIni/<name> of the list's layout
  // The list's pop-up adds "还原表格" and "导出Excel" (proposing this file).
  QString ExportFile;
  int AddRight = 0, EditRight = 0, DeleteRight = 0;
  bool RightsOnClick = false;  // tested at the click ("对不起，您没有该权限！"), else buttons disabled
  bool CheckedDates = false;   // the range pickers carry check boxes
  QDate DefaultStart, DefaultEnd;
  // The range as moments (date-time edits that may be emptied).
  bool DateTimes = false;
  QDateTime DefaultStartTime, DefaultEndTime;
  QString EmptyStart, EmptyEnd, DateFormat = QStringLiteral("yyyy-MM-dd");
  bool WorkerFilter = false;    // the list's free worker text
  bool FixWorkerOnEdit = false; // the dialog of a row keeps that row's worker
  QStringList SumFields;        // summed in the footer
  bool HasReminderMode = false;
  std::vector<std::pair<QString, QString>> Columns;  // field, caption
  QString DeleteQuestion = QStringLiteral(u"您真的要删除吗？");
  bool QuestionBeforeRight = false;
  QString DeleteFailure = QStringLiteral(u"删除失败！");
  QString DeleteSuccess;  // shown after a delete when not empty
  QString SaveFailure;    // the prefix of a refused save
  bool FailureNotZero = false;  // any non-zero count is a refusal (else above 0 or -1)
  bool ReloadAfterSave = false; // a saved record is read again
  int NumberKind = 0;
  std::vector<TStaffEventField> Fields;  // the dialog's inputs, in order

  std::function<Variant(const TStaffEventQuery&)> Read;
  std::function<Variant(int aAutoID)> ReadOne;
  std::function<void(const Variant& aDelta, int& oErrors, QString& oMessage)> Save;
  // The record at the row's cursor deleted; false with the message.
  std::function<bool(TClientDataSet& aRow, QString& oMessage)> Delete;
  std::function<void(TClientDataSet& aRecord)> NewRecord;
  // Before the record's save (its change-log rows).
  std::function<void(TClientDataSet& aRecord)> BeforeSave;
  // After each read of the list (display texts).
  std::function<void(TClientDataSet& aRows)> AfterRead;
  // The workers a WorkerChoice offers for a shop: archives id, number and
  // the text shown; those who left are offered only when aKeep names them
  // (the record's own).
  std::function<std::vector<std::array<QString, 3>>(const QString& aShopID, const QString& aKeep)> Workers;
  // Read-only fields of the chosen worker beside a WorkerChoice, from the
  // shared worker list: field, caption.
  std::vector<std::pair<QString, QString>> WorkerDetails;
};

// The kinds, their dates figured from aToday (rewards: from aNow).
TStaffEventKind HortativeEventKind(const QDateTime& aNow);
TStaffEventKind StudyEventKind(const QDate& aToday);
TStaffEventKind ExpensesEventKind(const QDate& aToday);
// What the kinds with a reminder mode share: rights asked on the click, the
// three months to aToday, the open ends 1900-01-01 and 3000-01-01, and the
// delete asked "确认要删除记录吗?" before its right is checked.
TStaffEventKind ReminderEventKind(const QDate& aToday);

// The range texts of the list: a date left out (unchecked or empty) takes
// the kind's empty bound.
QString EventRangeText(const TStaffEventKind& aKind, const QDate& aDate, bool aUsed, bool aEnd);
QString EventRangeText(const TStaffEventKind& aKind, const QDateTime& aMoment, bool aUsed, bool aEnd);

// A worker of the shared worker list by number: archives id and name; false
// when unknown.
bool FindEventWorker(const QString& aNumber, QString& oArchivesID, QString& oName);
QString EventWorkerNumber(const QString& aArchivesID);
// The event dialogs take no worker who has left (state "离职"): whether the
// shared worker list marks him so, and the refusal.
bool IsDepartedWorker(const QString& aArchivesID);
QString DepartedWorkerText();
// The workers the event dialogs' choosers offer: the shared worker list but
// its placeholders and those who left, except the ones aKeep names (a
// record's own worker stays shown); archives id, number and the text shown
// (number, name and shop).
std::vector<std::array<QString, 3>> EventWorkerChoices(const QStringList& aKeep);
// The flags' texts of event rows: 收入/支出, and 完成/未完成 of items and talks.
void ShowEventFlagTexts(TClientDataSet& aRows);

class TStaffEventEdit {
 public:
  explicit TStaffEventEdit(const TStaffEventKind& aKind);
  ~TStaffEventEdit();

  // -1: a new record (the kind's defaults); else that record.
  void Load(int aAutoID);
  bool IsNew() const { return FAutoID < 0; }
  TClientDataSet& Record() { return *FRecord; }
  // The record saved: true, or false with the refusal text (prefix and the
  // server's message). A new record is followed by a fresh one.
  bool Save(QString& oRefusal);

 private:
  const TStaffEventKind& FKind;
  std::unique_ptr<TClientDataSet> FRecord;
  int FAutoID = -1;
  int FTempKey = -999;
};
