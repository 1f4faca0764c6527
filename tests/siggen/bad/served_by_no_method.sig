class TA
Get(): packet
served by TAOtherRule
class TB
Put(aID: text)
