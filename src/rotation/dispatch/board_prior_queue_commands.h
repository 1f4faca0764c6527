// What the dispatch module gives the room board below it: the dispatch
// dialog for the prior queue's prepared lines (PriorQueueDispatchCommand)
// and the locker-card routines of the checkout engine (RoomBoardLockers).
#pragma once

class TModuleRegistry;

void RegisterBoardPriorQueueCommands(TModuleRegistry& aRegistry);
