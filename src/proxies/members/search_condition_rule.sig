# System services.
class TSearchConditionRule
GetAll(aIsReGet: bool): packet
GetBase(aField: text; aTable: text): packet
GetByTable(aTable: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
