// The condition of an open bill: a reception r without a checkout id. A
// string literal, so statements can be written around it.
#pragma once

#define WEXO_OPEN_BILL u"(r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '')"

// The technicians' lines of open bills, as the FROM and WHERE of a statement.
constexpr const char16_t* OpenLineJoin =
    u"FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
    u"JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '') ";
