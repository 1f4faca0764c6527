/*
 * Supplies the attendance machine in use and moves its records to the server.
 * SendAttendanceRecords reads the machine, turns the records into the delta of a local dataset and
 * clears the machine only after the server has accepted them, so a refused batch can be sent
 * again. The simulated machine guards its queue with a mutex, because punches may arrive while
 * another thread reads or clears.
 */
#include "devices/attendance_device.h"

#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/staff/attendance_rule_client.h"

namespace {

TAttendanceDeviceSource& AttendanceSource() {
  static TAttendanceDeviceSource source;
  return source;
}

}  // namespace

std::vector<TAttendanceDeviceRecord> TSimulatedAttendanceDevice::ReadRecords() {
  std::lock_guard<std::mutex> hold(FLock);
  return FRecords;
}

void TSimulatedAttendanceDevice::Clear(int aCount) {
  std::lock_guard<std::mutex> hold(FLock);
  // Removes from the front, the oldest records, with the count clamped to what is there: 5 with
  // three records queued erases three, and -1 erases none.
  FRecords.erase(FRecords.begin(), FRecords.begin() + std::min<size_t>(size_t(std::max(0, aCount)), FRecords.size()));
}

void TSimulatedAttendanceDevice::Punch(int aAttID, TDateTime aAt, int aState, const QString& aRemark) {
  std::lock_guard<std::mutex> hold(FLock);
  // The number is raised before use, so the first record after a Reset has the ID "1".
  FRecords.push_back({QString::number(++FNext), aAttID, aAt, aState, aRemark});
}

void TSimulatedAttendanceDevice::Reset() {
  std::lock_guard<std::mutex> hold(FLock);
  FRecords.clear();
  FNext = 0;
  No = QStringLiteral("1");
}

TSimulatedAttendanceDevice* SimulatedAttendanceDevice() {
  static TSimulatedAttendanceDevice device;
  return &device;
}

void SetAttendanceDeviceSource(TAttendanceDeviceSource aSource) { AttendanceSource() = std::move(aSource); }

TAttendanceDevice* LoadAttendanceDevice() {
  // A source that is set has the last word: when it returns nullptr the machine counts as missing
  // and System.ini is not consulted.
  if (AttendanceSource()) return AttendanceSource()();
  const TIniFile ini(WexoAppPath() + QStringLiteral("System.ini"));
  return ini.ReadBool(QStringLiteral("Attendance"), QStringLiteral("Simulated"), false) ? SimulatedAttendanceDevice() : nullptr;
}

int SendAttendanceRecords(const QString& aShopID, QString& oMessage) {
  TAttendanceDevice* device = LoadAttendanceDevice();
  if (!device) {
    oMessage = QStringLiteral(u"未找到考勤机,请检查考勤机是否连接!");
    return -1;
  }
  const std::vector<TAttendanceDeviceRecord> records = device->ReadRecords();
  // An empty machine is a success with count 0; oMessage keeps whatever the caller had in it.
  if (records.empty()) return 0;
  TClientDataSet rows(QStringLiteral("cdsATTLog"));
  rows.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10, true).InKey = true;
  rows.FieldDefs().Add(QStringLiteral("F_NO"), ftString, 10, true).InKey = true;
  rows.FieldDefs().Add(QStringLiteral("F_ATTID"), ftInteger);
  rows.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  rows.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  rows.FieldDefs().Add(QStringLiteral("F_STATE"), ftInteger, 0, true);
  rows.FieldDefs().Add(QStringLiteral("F_REMARK"), ftString, 200);
  rows.CreateDataSet();
  for (const TAttendanceDeviceRecord& r : records)
    rows.AppendRecord({Variant(r.ID), Variant(device->DeviceNo()), Variant(r.AttID), Variant(r.At), Variant(aShopID),
                       Variant(r.State), r.Remark.isEmpty() ? Variant() : Variant(r.Remark)});
  int errors = 0;
  TAttendanceRuleClient().SaveExData(rows.Delta(), errors, oMessage);
  if (errors != 0) return -1;
  // Clears as many records as were read, not the whole queue. If three were read and a fourth was
  // punched during the save, the simulated machine's Clear(3) leaves the fourth for the next run.
  device->Clear(int(records.size()));
  return int(records.size());
}
