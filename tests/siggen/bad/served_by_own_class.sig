class TA
Get(): packet
served by TA
Put(aID: text)
