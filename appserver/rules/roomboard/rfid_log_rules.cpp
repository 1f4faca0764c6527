// Where a hand tag was seen: the RFID readers' log (T_RFIDLOG) of one tag.
#include "srv/frontdesk/rfid_rule.h"

// The tag's reading points, oldest first, with the tag's shown number; an
// empty id gives no rows.
Variant srv::TRFIDRule::GetRFIDLogByShopID(const QString& aHandBrandID) {
  const QString id = NotNullText(aHandBrandID).trimmed();
  return Packets().Query(
      QStringLiteral("SELECT l.F_AUTOID AS F_ID, l.F_SHOPID, h.F_SHOWID AS F_HANDBRANDSHOWID, l.F_POINT AS F_SEAT, "
                     "l.F_DATETIME, '' AS F_REMARK FROM T_RFIDLOG l LEFT JOIN T_HANDBRAND h ON h.F_ID = l.F_HANDBRANDID "
                     "WHERE ? <> '' AND l.F_HANDBRANDID = ? ORDER BY l.F_DATETIME, l.F_AUTOID"),
      {Variant(id), Variant(id)});
}
