class TA
Get(aID: text; aID: int32): packet
