// Attendance clock machines. No device driver exists here: a machine is an
// interface of what the shop's attendance program reads from it, taken from
// a replaceable source; System.ini [Attendance] Simulated=1 gives the
// simulated machine, otherwise the machine is missing. The records reach
// the server by TAttendanceRule.SaveExData, keyed by the device's record id
// and number; the worker is the one whose F_ATTID the record names.
#pragma once
#include <QString>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/date_time.h"

struct TAttendanceDeviceRecord {
  QString ID;      // the device's own record number
  int AttID = 0;   // the worker's number on the device
  TDateTime At;
  int State = 1;   // 1 success, 0 failure
  QString Remark;
};

class TAttendanceDevice {
 public:
  virtual ~TAttendanceDevice() = default;
  virtual QString DeviceNo() const = 0;
  // The records since the last read; they stay on the device until Clear.
  virtual std::vector<TAttendanceDeviceRecord> ReadRecords() = 0;
  virtual void Clear(int aCount) = 0;
};

// The simulated machine: Punch queues a record as a worker's finger would.
class TSimulatedAttendanceDevice : public TAttendanceDevice {
 public:
  QString DeviceNo() const override { return No; }
  std::vector<TAttendanceDeviceRecord> ReadRecords() override;
  void Clear(int aCount) override;

  void Punch(int aAttID, TDateTime aAt, int aState = 1, const QString& aRemark = QString());
  void Reset();
  QString No = QStringLiteral("1");

 private:
  std::mutex FLock;
  std::vector<TAttendanceDeviceRecord> FRecords;
  int FNext = 0;
};

TSimulatedAttendanceDevice* SimulatedAttendanceDevice();
// The machine in use (nullptr: missing); an empty source restores the
// System.ini choice.
using TAttendanceDeviceSource = std::function<TAttendanceDevice*()>;
void SetAttendanceDeviceSource(TAttendanceDeviceSource aSource);
TAttendanceDevice* LoadAttendanceDevice();

// The machine's records sent to the server for the shop and, once saved,
// cleared from it: the count sent; -1 with oMessage when the machine is
// missing or the server refused them (the records then stay on it).
int SendAttendanceRecords(const QString& aShopID, QString& oMessage);
