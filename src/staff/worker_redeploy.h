// A transfer (工作调动): the record with the old and new number, shop,
// department and title, and its save, which then writes the new number,
// shop and title into the worker. The list is the staff event design's
// (RedeployEventKind).
#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "staff/staff_event.h"

class TClientDataSet;

TStaffEventKind RedeployEventKind(const QDate& aToday);

enum class TRedeployWorker { Unknown, Departed, Found };

class TWorkerRedeploy {
 public:
  TWorkerRedeploy();
  ~TWorkerRedeploy();

  // -1: a new transfer dated today by the operator.
  void Load(int aAutoID);
  bool IsNew() const { return FAutoID < 0; }
  TClientDataSet& Record() { return *FRecord; }

  // The typed number: an unknown or departed worker is refused; a found one
  // gives the record his archives id, shop and title name.
  TRedeployWorker TakeWorker(const QString& aNumber, QString& oName);

  struct TAnswer {
    bool Saved = false;          // the whole transfer, worker included
    bool TransferSaved = false;  // the transfer record reached the server
    QString Message;             // a refusal to show
    QString Focus;               // the field to go back to
  };
  // The checks in order, the duplicate new number in the new shop, the
  // transfer, then the worker.
  TAnswer Save();

 private:
  std::unique_ptr<TClientDataSet> FRecord;
  int FAutoID = -1;
};
