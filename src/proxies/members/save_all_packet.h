// Save-all packets: one data packet of (F_Table, F_Delta) rows that the
// server saves in one transaction, one row per table with changes.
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

// The rows in the order given; an entry whose dataset is absent, closed or
// without changes contributes no row.
Variant BuildSaveAllPacket(const std::vector<TSaveAllEntry>& entries);

// The F_Table values of a save-all packet, in order.
QStringList SaveAllPacketTables(const Variant& packet);

// The month closing of one shop: next month's stock rows, the financial
// rows and the months.
Variant MonthClosingPacket(const TClientDataSet* storage, const TClientDataSet* financial,
                           const TClientDataSet* months);
