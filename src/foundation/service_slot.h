// Service slots: what one module offers others. The module that calls a
// service declares its type in its own header and names it a slot:
//
//   struct TRoomBoardCashier { std::function<void(...)> OpenCashForm; ... };
//   WEXO_SERVICE_SLOT(TRoomBoardCashier);
//
// The module that provides it fills the slot from its registration function
// (TModuleRegistry::Fill); callers ask the registry (module_registry.h); a
// caller of an empty slot says "该功能暂未开放!" (ServiceOrNotice). Slots are
// declared at namespace scope, outside any namespace.
#pragma once

template <class TService>
struct TServiceSlotInfo;

#define WEXO_SERVICE_SLOT(Type)                        \
  template <>                                          \
  struct TServiceSlotInfo<Type> {                      \
    static constexpr const char* Name = #Type;         \
    static constexpr const char* Later = nullptr;      \
  }
