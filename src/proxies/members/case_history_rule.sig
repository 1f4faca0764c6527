# Member prices, care consumption, usage statistics and lost customers.
class TCaseHistoryRule
GetAll(): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
