# System services.
class TProcedureRule
UpdateIDByTable(aDataUpLoadDelta: packet; aTableName: text; aPrimaryName: text; aOldkey: text; aNewKey: text; isUpdate: int32; out oMessage: text): bool
GetProcedure(aTableName: text; aPrimaryName: text; aOldkey: text; aNewKey: text)
