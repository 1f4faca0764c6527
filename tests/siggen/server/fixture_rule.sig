# A rule class of every parameter shape, for the generated server side.
class TSiggenFixtureRule
Echo(aText: text; aInt: int32; aFlag: bool; aMoney: money; aWhen: datetime; aReal: double; aPacket: packet): text
Outs(out oText: text; var vInt: int32; out oMoney: money; out oWhen: datetime; out oPacket: packet): bool
Objects(var aList: stringlist; var aData: dataset): int32
Fail(aText: text)
Missing(aText: text): text
# A method of the class served by a C++ class of its own.
served by TSiggenFixturePartRule
Part(aText: text; out oLength: int32): text
