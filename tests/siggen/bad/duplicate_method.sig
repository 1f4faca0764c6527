class TA
Get(aID: text): packet
Get(aOther: text): packet
