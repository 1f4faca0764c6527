# Operators, rights, shops and set-up lists.
class TPopedom
GetAll(aIsReGet: bool): packet
GetAllByWorker(aIsReGet: bool): packet
