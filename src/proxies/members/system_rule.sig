# System services.
class TSystemRule
SynchDateTime(): text
GetCurMonthByShopId(aShopId: text): text
GetShopIDFromComputerList(aSerialNumber: text): text
UpdateVersion(aVersion: text)
ExecSQL(SQL: text): int32
ExecSQLByRUR(SQL: text; ExpenseCardSQL: text; HandBrandSQL: text): int32
GetServeVersion(): text
CheckConnectToMiddleWare(): bool
GetOperationsValueFromComputerList(aSerialNumber: text): text
GetOperations(): packet
GetOneComputerBySever(aSerialNumber: text): packet
GetServerDateTime(): datetime
GetCurMonth(): text
GetComputerListName(aSerialNumber: text): packet
GetCompanymData(out oCompany: text; out oPhone: text; out oQQ: text; out oWebSite: text)
GetMiddleWareList(IsUseConn: bool): packet
UpdateMiddleWare(aId: text; aCurVersion: text): bool
SaveMiddleWare(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetIsMoneySaveCard(): int32
UpdateEverySignelDay(aShopId: text; aIsLogined: bool): bool
GetDataByTableName(aTableName: text): packet
GetPhoneList(aShopID: text): packet
SavePhoneList(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetIsLocalHost(): bool
GetIsDataSnapServerAlive(): bool
GetIsDataSnapServerAliveByMiddleWare(): bool
GetIsNeedUpdateSoftwareByLocalDataBaseVersion(aSoftwareVersion: text): bool
GetDBServerType(): text
GetTableStructure(ATableName: text): packet
GetAutoUpdate(out oVersion: text; out oUpdatePath: text; out oUpdateMode: text)
GetAll(aIsReGet: bool): packet
GetUpdateSaveDB(): bool
BackUpDataBase(pvBackDir: text): bool
BackUpDiffDataBase(pvBackDir: text): bool
ExecSQLByZPM(SQL: text; ExpenseCardSQL: text; HandBrandSQL: text): int32
