// Data cards (styling records) without their windows: the list's load,
// its birthday filter by month and day, its numbers for the SMS program and
// the clipboard, the delete, and the editor's card with its member lookup
// and save.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class TClientDataSet;

namespace DataCard {

void Load(TClientDataSet& aList, const QString& aStartDate, const QString& aEndDate, const QString& aShops);
// A birth date inside the window of month-days aFrom to aTo, both ends
// included and the year left out; a window whose start lies after its end
// runs over the new year. No birth date never passes.
bool BirthdayInWindow(const QDate& aBorn, const QDate& aFrom, const QDate& aTo);
// The filter text becomes "1=1" (dropping a search-frame condition) and
// filtering is on; with aOnlyBirthday a row passes only inside the window.
void ApplyBirthdayFilter(TClientDataSet& aList, bool aOnlyBirthday, const QDate& aFrom, const QDate& aTo);
// F_MOVETEL of every row of the list, from the first; aSkipEmpty leaves out
// the rows without one.
QStringList Mobiles(TClientDataSet& aList, bool aSkipEmpty);
// Deletes the current card after the question; false when kept.
bool Delete(TClientDataSet& aList);

// The editor's card: loaded by key, a negative key appending a new card.
class TEditor {
 public:
  TEditor();
  ~TEditor();
  void Load(int aAutoID);
  TClientDataSet& Card() { return *FCard; }
  bool IsNew() const;
  // Posts and saves; a new card takes its number first. False with the
  // message shown when a required value is missing or the server refused;
  // the changes then stay pending.
  bool Save();
  // The member of the typed card number: false with the message shown when
  // there is none; else its name and phones go into the card while it is
  // being edited or inserted.
  bool LookUpMember(const QString& aClientID);
  // Text fields: an empty text stores null; only a change edits the card.
  void Put(const char* aField, const QString& aText);
  QString Text(const char* aField) const;

 private:
  std::unique_ptr<TClientDataSet> FCard;
};

}  // namespace DataCard
