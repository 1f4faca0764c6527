// Save-all packets: one data packet of (F_Table, F_Delta) rows that the
// server saves in one transaction, one row per table with changes. A packet
// without rows is null, never an empty packet; callers send no null packet.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/variant.h"

class TClientDataSet;

struct TSaveAllEntry {
  QString Table;
  const TClientDataSet* DataSet = nullptr;
};

struct TSaveAllDelta {
  QString Table;
  Variant Delta;  // the table's delta, or null when it has no changes
};

// The rows in the order given, one per delta that is not null or
// unassigned; null when there is none. structure is the empty packet to
// start from (the shared template's); when null the two fields are made
// here. The deltas are not checked: the server reports a bad one.
Variant BuildSaveAllPacketOfDeltas(const std::vector<TSaveAllDelta>& deltas,
                                   const Variant& structure = Variant::Null());

// The same over datasets: an entry whose dataset is absent, closed or
// without changes contributes no row.
Variant BuildSaveAllPacket(const std::vector<TSaveAllEntry>& entries);

// The F_Table values of a save-all packet, in order.
QStringList SaveAllPacketTables(const Variant& packet);

// The month closing of one shop: next month's stock rows, the financial
// rows and the months.
Variant MonthClosingPacket(const TClientDataSet* storage, const TClientDataSet* financial,
                           const TClientDataSet* months);
