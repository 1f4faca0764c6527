// What the goods windows add to the program: "库存产品" (right 173) and
// "消费项目" (right 25) open the goods list, "会员价管理" (right 25) the member
// prices, "K5项目设置" the touch console's layout (no right test), "库存查询"
// (right 53) the stock list, "仓库管理" (right 11) the depots.
#pragma once

class TModuleRegistry;

void RegisterGoodsModule(TModuleRegistry& aRegistry);
