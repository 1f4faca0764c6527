#include "appserver/rules/abnormal_rows.h"

#include <map>

// The number that ends a shop-numbered id ("001-000123" → 123); -1 when
// the id does not end in digits.
qint64 TrailingNumber(const QString& aId) {
  int i = aId.size();
  while (i > 0 && aId.at(i - 1).isDigit()) --i;
  if (i == aId.size()) return -1;
  return aId.mid(i).toLongLong();
}

// The rows of a packet that are abnormal, in their order: a row whose
// number skips numbers after the previous row of its shop (F_SKIPID: how
// many were skipped), and, when aSpacingHours >= 0, a row further than
// that from the previous checkout of its shop (F_SKIPID 0 when nothing was
// skipped). The first row of each shop has nothing to compare with.
TDataPacket AbnormalRows(const TDataPacket& aRows, const QString& aTimeField, int aSpacingHours, int& oCount) {
  const int id = aRows.FieldIndex(QStringLiteral("F_ID"));
  const int shop = aRows.FieldIndex(QStringLiteral("F_SHOPID"));
  const int time = aRows.FieldIndex(aTimeField);
  const int skip = aRows.FieldIndex(QStringLiteral("F_SKIPID"));
  TDataPacket out;
  out.Fields = aRows.Fields;
  if (skip >= 0) out.Fields[skip].DataType = ftInteger;
  struct TLast {
    qint64 Number;
    double Time;
  };
  std::map<QString, TLast> last;
  for (const TPacketRow& row : aRows.Rows) {
    const QString shopId = row.Values[shop].toString();
    const qint64 number = TrailingNumber(row.Values[id].toString());
    const double at = row.Values[time].isEmptyOrNull() ? 0 : row.Values[time].toDateTime().value();
    auto it = last.find(shopId);
    if (it != last.end()) {
      const qint64 skipped = number >= 0 && it->second.Number >= 0 ? number - it->second.Number - 1 : 0;
      const bool late = aSpacingHours >= 0 && at - it->second.Time > aSpacingHours / 24.0;
      if (skipped > 0 || late) {
        TPacketRow r = row;
        if (skip >= 0) r.Values[skip] = Variant(int(skipped > 0 ? skipped : 0));
        out.Rows.push_back(std::move(r));
      }
    }
    last[shopId] = {number, at};
  }
  oCount = int(out.Rows.size());
  return out;
}
