# System services.
class TAutoUpdateParametersRule
SetParameterIsUpdate(aShopID: text; aProjectName: text; aIsUpdate: bool): text
SetUpdateParameter(aShopID: text): bool
GetParameterUpdateData(aShopID: text): packet
