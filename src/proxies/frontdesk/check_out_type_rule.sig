# Checkout types (ways of payment).
class TCheckOutTypeRule
GetAll(): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetSupplentCheckoutType(): packet
GetCheckoutCheckoutType(): packet
