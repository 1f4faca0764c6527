# System services.
class TSystemParametersRule
GetAll(aIsReGet: bool): packet
GetType(): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
