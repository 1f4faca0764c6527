// The datasets the wall screens' data hold: made without a change log,
// opened empty before the first read, replaced by each packet read.
#pragma once
#include <QByteArray>
#include <QVariant>
#include <initializer_list>
#include <memory>

#include "platform/variant.h"

class TClientDataSet;

// A server answer as a packet's bytes (empty for none).
QVariant MonitorPacket(const Variant& v);
std::unique_ptr<TClientDataSet> MonitorSet(const char* aName);
// Opens the dataset empty with text columns, as a packet would (so that a
// later packet of other column types loads).
void OpenMonitorSetEmpty(TClientDataSet* ds, std::initializer_list<const char*> aFields);
// Replaces the dataset by a new one holding the packet (its columns those of
// the packet); an empty packet keeps the dataset.
void LoadMonitorSetFresh(std::unique_ptr<TClientDataSet>& ds, const QByteArray& aPacket);
