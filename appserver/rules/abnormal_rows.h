// The abnormal rows of a shop-numbered list (checkouts, recharges): a
// number skipped after the shop's previous row, or too long a time since it.
#pragma once
#include <QString>

#include "platform/data_packet.h"

// The number that ends a shop-numbered id ("001-000123" → 123); -1 when
// the id does not end in digits.
qint64 TrailingNumber(const QString& aId);

// The rows of a packet that are abnormal, in their order: a row whose
// number skips numbers after the previous row of its shop (F_SKIPID: how
// many were skipped), and, when aSpacingHours >= 0, a row further than
// that from the previous checkout of its shop (F_SKIPID 0 when nothing was
// skipped). The first row of each shop has nothing to compare with.
TDataPacket AbnormalRows(const TDataPacket& aRows, const QString& aTimeField, int aSpacingHours, int& oCount);
