// The member searches' floor: the found members read again one by one by
// id through the proxies.
#pragma once
#include <QStringList>
#include <benchmark/benchmark.h>

#include "platform/client_data_set.h"
#include "proxies/members/client_rule_client.h"

inline void ReadMembersById(benchmark::State& state, const QStringList& ids) {
  for (auto _ : state)
    for (const QString& id : ids) {
      TClientDataSet one;
      one.SetData(TClientRuleClient().GetByID(id));
      if (one.IsEmpty()) state.SkipWithError("a member is missing");
    }
  state.counters["rows"] = ids.size();
}
