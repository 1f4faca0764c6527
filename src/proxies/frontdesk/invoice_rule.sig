# Invoices issued for a checkout, a reception or a recharge.
class TInvoiceRule
GetByID(aID: text): packet
GetByInvoiceId(aInvoiceId: text): packet
GetVByBetweenDateTime(aStartDateTime: text; aEndDateTime: text; aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aID: text; out oMessage: text): bool
ObsoleteByID(aID: text; out oMessage: text): bool
GetByBussinessID(aCheckOutID: text; aReceiveID: text; aSupplementID: text): packet
