Get(aID: text): packet
