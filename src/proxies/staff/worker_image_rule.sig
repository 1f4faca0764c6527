# Worker records.
class TWorkerImageRule
GetByWorkerID(aWorkerID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
