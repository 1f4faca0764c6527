// The remarks of the take-out lines a checkout books for its bill: the
// workstation writes them, and the server knows such lines by them (they
// need no right of 出库单).
#pragma once
#include <QString>

inline QString CheckoutTakeOutRemark() { return QStringLiteral(u"结账时自动出库"); }
inline QString FreeItemsTakeOutRemark() { return QStringLiteral(u"免费项目结算库存"); }
