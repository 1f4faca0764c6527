class TA
Get(aID: text): pakcet
