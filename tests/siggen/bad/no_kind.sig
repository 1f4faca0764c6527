class TA
Get(aID): packet
