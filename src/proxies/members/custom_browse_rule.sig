# System services.
class TCustomBrowseRule
GetData(aStartDate: text; aEndDate: text; aSelectSql: text; aIsFilterDate: bool): packet
