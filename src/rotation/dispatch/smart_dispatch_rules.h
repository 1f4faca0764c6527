// TSmartDispatch: smart dispatch of waiting line technicians without a
// window: the typed job number of each waiting line is checked against the
// technician list and the dialog's queue copy (by archive id), accepted
// into the board's selection, and saved into the waiting line technicians
// with the rotation statistics in one server call.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/variant.h"

class TClientDataSet;

// The modes the board opens the dialog in.
namespace SmartDispatchMode {
inline const QString Single = QStringLiteral(u"单个派工");
inline const QString InOrder = QStringLiteral(u"按顺序派工");
inline const QString ByHeadShip = QStringLiteral(u"按职务派工");
inline const QString ByRoom = QStringLiteral(u"按房间派工");
}  // namespace SmartDispatchMode

struct TSmartDispatchCheck {
  bool Known = false;
  QString ArchiveID, Sex;  // of the technician typed
  QStringList Warnings;    // "性别不符合", "职务不符合", "该员工已在上钟或待上钟状态"
};

struct TSmartDispatchSaveResult {
  enum TKind { Nothing, Failed, Saved };
  TKind Kind = Nothing;
  QString Message;
  QStringList ReceiveIDs;  // the bills of the saved lines, each once
};

class TSmartDispatch {
 public:
  // aSelection: the board's selection (kept by reference).
  TSmartDispatch(TClientDataSet* aWorkers, TClientDataSet* aSelection);
  ~TSmartDispatch();

  // The waiting lines, by walkthrough order or by time of entry.
  void LoadData(const Variant& aPacket, bool aIsUseWalkthrough);
  // The dialog's queue copy; technicians on overtime count as not free when
  // aStopOnOverTime.
  void LoadWorkerQueue(const Variant& aPacket, bool aStopOnOverTime);
  TClientDataSet& List() { return *FList; }
  TClientDataSet& Queue() { return *FQueue; }

  // The checks of a job number typed on the current row of the list.
  TSmartDispatchCheck Check(const QString& aJobNumber);
  // A job number typed on the current row: refused (with its message) when
  // unknown; with warnings the operator is asked. True when accepted (the
  // selection then holds the technician for the row's line technician).
  bool Enter(const QString& aJobNumber);

  // The dialog's list from the board's consumption rows: the waiting line
  // technicians (a sex word for a technician) that aKeep accepts, at most
  // aLimit, the word moved to F_SEX and the job-number column empty.
  static void BuildWaitingList(TClientDataSet& aConsume, const std::function<bool(TClientDataSet&)>& aKeep, int aLimit,
                               TClientDataSet& aOut);

  // The line's technician text with the first occurrence of aOld (any
  // letter case) replaced by aNew.
  static QString ReplacePart(const QString& aText, const QString& aOld, const QString& aNew);
  // The rooms of the list's rows, each once, in order of first appearance.
  static QStringList AnnouncementRooms(TClientDataSet& aList);

  // Saves the typed technicians into their line technicians with the
  // statistics; announces and prints afterwards.
  TSmartDispatchSaveResult Save(const QString& aMode, const QString& aRoomSysID);

 private:
  void Announce(const QString& aMode, const QString& aRoomSysID, TClientDataSet& aStatistics, TClientDataSet& aHeadShips);

  TClientDataSet* FWorkers;
  TClientDataSet* FSelection;
  std::unique_ptr<TClientDataSet> FList, FQueue;
};
