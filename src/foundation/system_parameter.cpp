#include "foundation/system_parameter.h"

TSystemParameter SystemParameter;
TShopWorkerQueueParameter ShopParameter;

namespace {

#define WEXO_PARAMETER_ROW(kind, name) \
  {u"" #name, TParameterKind::kind, [](auto& r) -> void* { return &r.name; }},

const TParameterField<TSystemParameter> SystemFields[] = {WEXO_SYSTEM_PARAMETER_FIELDS(WEXO_PARAMETER_ROW)};
const TParameterField<TShopWorkerQueueParameter> ShopFields[] = {WEXO_SHOP_PARAMETER_FIELDS(WEXO_PARAMETER_ROW)};

#undef WEXO_PARAMETER_ROW

}  // namespace

std::span<const TParameterField<TSystemParameter>> SystemParameterFields() { return SystemFields; }
std::span<const TParameterField<TShopWorkerQueueParameter>> ShopParameterFields() { return ShopFields; }
