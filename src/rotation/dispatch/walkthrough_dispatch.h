// Automatic pre-dispatch ("自动预排") of waiting slots: a technician who came
// off his clock, or in the batch form the queue's next technicians, are
// written into the waiting line technicians ("男", "女", "随意") that fit
// them. Each assignment saves its line, line technician and rotation
// statistics in one server call; only after that save the technician is
// marked, announced (voice, clean-water ticket, WeChat) and logged.
#pragma once
#include <QString>

class TClientDataSet;

class TWalkthroughDispatch {
 public:
  // The technician (archive id) who became free: false only when saving an
  // assignment failed, oShowMessage then says so. oLogMessage gets one line
  // per assignment and failure.
  static bool CheckNextWorkByWalkthrough(const QString& pvWorkerSysId, QString& oShowMessage, QString& oLogMessage,
                                         TClientDataSet* pvVGoods, TClientDataSet* pvWorkerNameList,
                                         TClientDataSet* pvHeadShipMixed, TClientDataSet* pvRoom,
                                         TClientDataSet* pvHeadShip);
  // The batch form over the first bill of the shop with waiting slots of job
  // titles that take part in automatic dispatch; a failed save ends it.
  static void AutoNextWorkByReceive(QString& oLogMessage, TClientDataSet* pvVGoods, TClientDataSet* pvWorkerNameList,
                                    TClientDataSet* pvHeadShipMixed, TClientDataSet* pvRoom, TClientDataSet* pvHeadShip);

  // The log's job number: its last aLength characters when longer.
  static QString LogJobNumber(const QString& aJobNumber, int aLength);
};
