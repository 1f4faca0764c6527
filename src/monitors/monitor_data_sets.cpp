/*
 * Carries a server answer into a dataset: MonitorPacket turns the answer into bytes, and
 * LoadMonitorSetFresh builds a new dataset from them.
 */
#include "monitors/monitor_data_sets.h"

#include "platform/client_data_set.h"

QVariant MonitorPacket(const Variant& v) {
  if (v.isEmptyOrNull()) return QVariant(QByteArray());
  return QVariant(v.type() == TVarType::String ? v.toString().toUtf8() : v.toBytes());
}

std::unique_ptr<TClientDataSet> MonitorSet(const char* aName) {
  auto ds = std::make_unique<TClientDataSet>(QString::fromLatin1(aName));
  ds->LogChanges = false;
  return ds;
}

void OpenMonitorSetEmpty(TClientDataSet* ds, std::initializer_list<const char*> aFields) {
  TClientDataSet empty;
  for (const char* f : aFields) empty.FieldDefs().Add(QString::fromLatin1(f), ftString, 100);
  empty.CreateDataSet();
  ds->Close();
  ds->SetData(empty.Data());
}

// The new dataset takes over ds only after its packet has loaded. Pointers to the old dataset
// dangle afterwards, so callers must fetch them again.
void LoadMonitorSetFresh(std::unique_ptr<TClientDataSet>& ds, const QByteArray& aPacket) {
  if (aPacket.isEmpty()) return;
  auto fresh = std::make_unique<TClientDataSet>(ds->Name);
  fresh->LogChanges = false;
  fresh->SetDataPacket(aPacket);
  ds = std::move(fresh);
}
