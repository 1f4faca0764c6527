// The data packet codec: the one JSON form in which client datasets, their
// deltas and save-all packets travel and are stored (docs/PACKET_FORMAT.md).
//
// TDataPacket is the decoded packet as plain values, for code that reads
// or builds packets without a dataset (the application server resolving a
// delta into tables). TClientDataSet reads and writes the same form
// through the same reader and writer, straight into its column store.
#pragma once
#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <vector>

#include "platform/field.h"
#include "platform/variant.h"

// Raised on a packet that is malformed, truncated, of another format
// version, or whose values do not fit their columns. what() reads for
// example "Invalid data packet: unexpected end of data at offset 1022".
class EDataPacketError : public std::runtime_error {
 public:
  explicit EDataPacketError(const QString& reason);
};

// The change-log state of a packet row (the numbers of TUpdateStatus).
enum class TPacketRowState { Unmodified = 0, Modified = 1, Inserted = 2, Deleted = 3 };

struct TPacketField {
  QString Name;  // letter case kept
  TFieldType DataType = ftUnknown;
  int Size = 0;       // characters of a text
  int Precision = 0;  // digits of a BCD
  int Scale = 0;      // decimals of a BCD (0..4)
  bool Required = false;
  bool ReadOnly = false;
  bool InKey = false;
};

struct TPacketRow {
  TPacketRowState State = TPacketRowState::Unmodified;
  // One value per field: Null, or the field kind's Variant (String,
  // Integer for 16/32-bit and auto-increment, Int64, Boolean, Double,
  // Currency for money and BCD, DateTime, Bytes for blobs). Empty for a
  // deleted row.
  std::vector<Variant> Values;
  // Modified and deleted rows: the values before the change.
  std::vector<Variant> Original;
};

struct TDataPacket {
  std::vector<TPacketField> Fields;
  std::vector<TPacketRow> Rows;

  // Field position by name, letter case ignored; -1 when absent.
  int FieldIndex(const QString& name) const;

  // Raises EDataPacketError.
  static TDataPacket Parse(const QByteArray& json);
  // Values are converted to the field's kind (a text to a number column is
  // read as a number); a value that does not convert raises
  // EDataPacketError.
  QByteArray ToJson() const;
};

// Raises EDataPacketError on a field without name or type, or on two of
// one name.
void CheckPacketFields(const std::vector<TPacketField>& fields);
// The position of the field of that name, letter case ignored; -1 when absent.
int PacketFieldIndex(const std::vector<TPacketField>& fields, const QString& name);
// The packet type names of docs/PACKET_FORMAT.md ("string", "integer" ...).
QString PacketTypeName(TFieldType type);
TFieldType PacketTypeFromName(const QString& name);  // ftUnknown when unknown
