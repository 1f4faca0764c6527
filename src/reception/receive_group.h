// TReceiveGroup: putting the open bills of two rooms or hand tags into one
// group (团体): the list of their bills, the proposed group number and the
// assignment to the ticked bills.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class TClientDataSet;

class TReceiveGroup {
 public:
  TReceiveGroup();
  ~TReceiveGroup();

  // F_FLAG, F_ID, F_DATETIME, F_AMOUNT, F_ROOMID, F_HANDBRANDID,
  // F_ROOMSHOWID, F_HANDBRANDSHOWID, F_SHOPID, F_JOINID.
  TClientDataSet* List() const { return FList.get(); }

  // Appends the open bills of a room (aModel 1) or hand tag (any other),
  // each ticked.
  void AddReceive(const QString& aID, int aModel);
  // The first listed group number; without one a new number when the shop
  // parameter EnableAutoJoinID is on, else aID.
  QString CreateNewJoinID(const QString& aID) const;
  // The ticked bills' id list.
  QString TickedIDs() const;
  QStringList TickedIDList() const;

  enum class TSaveResult { NoJoinID, NoneTicked, Done, Failed };
  // Gives the ticked bills the group number aJoinID.
  TSaveResult Save(const QString& aJoinID);
  static QString ResultText(TSaveResult r);

 private:
  std::unique_ptr<TClientDataSet> FList;
};
