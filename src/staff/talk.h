// Talks with staff: the list (the staff event design, TalkEventKind), the
// talk dialog's list of talks saved together, and the templates of a talk
// type that plan talks for a worker.
#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "platform/date_time.h"
#include "staff/staff_event.h"

class TClientDataSet;

TStaffEventKind TalkEventKind(const QDate& aToday);
// The rows' talk type (F_TALKTYPEID) shows the name of the shared talk
// type, or its id when the type is unknown.
void ShowTalkTypeNames(TClientDataSet& aRows);

class TTalkList {
 public:
  TTalkList();
  ~TTalkList();

  // -1: an empty list of new talks; else that talk.
  void Load(int aAutoID);
  bool IsNew() const { return FAutoID < 0; }
  TClientDataSet& Talks() { return *FTalks; }
  TClientDataSet& Templates() { return *FTemplates; }
  void LoadTemplates();

  // A new talk (the next temporary key, the shop, the operator, open, now)
  // with the worker talked with (archives id) when given.
  void AddTalk(const QString& aInterviewee);
  // The details of the type, in order: one talk each, planned aNow plus the
  // detail's days, held by its initiator, with the worker talked with.
  int ApplyTemplate(const QString& aTalkTypeID, const QString& aInterviewee, TDateTime aNow);
  // Open talks only, or all.
  void SetOpenOnly(bool aOpenOnly);
  // True when saved; else the refusal ("保存失败:" and the server's text).
  bool Save(QString& oRefusal);

 private:
  std::unique_ptr<TClientDataSet> FTalks, FTemplates;
  int FAutoID = -1;
  int FTempKey = -1000;
};
