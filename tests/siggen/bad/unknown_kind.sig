class TA
Get(aID: txet): packet
