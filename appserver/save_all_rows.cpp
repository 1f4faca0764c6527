// The rows of a save-all packet, apart from the save so that the method
// rights' check reads them too.
#include "appserver/packet_service.h"
#include "platform/data_packet.h"

// Parse goes through here as well, so a packet error raised inside the callback also becomes an
// EApplyError naming the table; other exceptions pass unchanged.
void TSaveAllRow::Read(const std::function<void(const QByteArray&)>& read) const {
  if (delta.isEmptyOrNull()) throw EApplyError(QStringLiteral("%1: the row has no delta").arg(table));
  try {
    read(delta.toBytes());
  } catch (const EDataPacketError& e) {
    throw EApplyError(QStringLiteral("%1: %2").arg(table, QString::fromUtf8(e.what())));
  }
}

TDataPacket TSaveAllRow::Parse() const {
  TDataPacket p;
  Read([&p](const QByteArray& bytes) { p = TDataPacket::Parse(bytes); });
  return p;
}

std::vector<TSaveAllRow> SaveAllRows(const TDataPacket& all) {
  const int ft = all.FieldIndex(QStringLiteral("F_Table"));
  const int fd = all.FieldIndex(QStringLiteral("F_Delta"));
  // Checked before the loop, so a packet lacking either field is refused even when it has no rows.
  if (ft < 0 || fd < 0) throw EApplyError(QStringLiteral("The save-all packet has no F_Table and F_Delta fields"));
  std::vector<TSaveAllRow> rows;
  rows.reserve(all.Rows.size());
  for (const TPacketRow& row : all.Rows) {
    const std::vector<Variant>& v = row.Values.empty() ? row.Original : row.Values;
    // The delta is not checked here: an empty or null one raises only when Read or Parse is called
    // on the row.
    rows.push_back({v[size_t(ft)].toString(), v[size_t(fd)]});
  }
  return rows;
}
