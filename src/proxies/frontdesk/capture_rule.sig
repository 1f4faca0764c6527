# Snapshots of the IP cameras.
class TCaptureRule
GetCapturesByTime(aStartTime: datetime; aEndTime: datetime): packet
GetInfosByIDnType(aID: text; aType: text): packet
