// Complaints without their windows: the editor's complaint and its checks
// (ordinary and reply mode), its save with the change-log row, the list's
// load, reply filter, reply question and delete, and the voucher given to a
// complaining member with its history.
#pragma once
#include <QString>
#include <memory>

class TClientDataSet;

namespace MemberIdea {

// The list's range: an unticked start or end stands for its far date.
QString RangeStart(bool aTicked, const QString& aDate);
QString RangeEnd(bool aTicked, const QString& aDate);
void Load(TClientDataSet& aList, const QString& aStartDate, const QString& aEndDate, const QString& aShops);
// Both boxes or none: every row; else the rows of that reply state.
void ApplyReplyFilter(TClientDataSet& aList, bool aReplied, bool aNotReplied);
// The question before a second reply to the current complaint.
QString ReplyAgainQuestion(TClientDataSet& aList);
// Deletes the current complaint after the question; false when kept.
bool Delete(TClientDataSet& aList);

// The complaint editor's record: loaded by key, -1 or a missing key
// appending a new complaint.
class TEditor {
 public:
  TEditor();
  ~TEditor();
  void Load(int aAutoID);
  TClientDataSet& Idea() { return *FIdea; }
  // The message that stops a save of the ordinary mode, empty when it may
  // go on; a reply text on an unreplied complaint clears the reply date.
  QString OrdinaryCheck();
  // The message that stops the reply mode's OK, empty when it may close.
  QString ReplyCheck() const;
  // Posts and saves; a new complaint takes its number first. False with the
  // message shown when the content is missing or the server refused.
  bool Save();
  // The reply mode's save, no change-log row: false with the message shown.
  bool SaveReply();
  // Text fields: an empty text stores null.
  void Put(const char* aField, const QString& aText);
  QString Text(const char* aField) const;
  bool IsNew() const;

 private:
  std::unique_ptr<TClientDataSet> FIdea;
};

// The gift voucher: "Z" and seven random digits.
QString NewGiftNumber();
// Appends the new voucher of a gift to aTicket (an empty voucher packet).
void AppendGift(TClientDataSet& aTicket, const QString& aClientID, const QString& aName, const QString& aPhone);
// The history's condition: a JSON object of the filled values; empty when
// none is filled.
QString HistoryCondition(const QString& aClientID, const QString& aName, const QString& aPhone);
// Posts a new voucher with its key and saves it; false with the message
// shown when the server refused.
bool SaveGift(TClientDataSet& aTicket);

}  // namespace MemberIdea
