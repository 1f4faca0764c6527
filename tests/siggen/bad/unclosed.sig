class TA
Get(aID: text
