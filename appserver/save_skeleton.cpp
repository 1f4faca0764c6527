#include "appserver/save_skeleton.h"

#include "appserver/database.h"

TApplyResult RunSave(TDatabase& db, const TSaveSteps& steps) {
  try {
    if (steps.before) steps.before();
    TWriteTransaction tx(db);
    if (steps.statements) steps.statements();
    tx.Commit();
  } catch (const ESaveRefusal& e) {
    return {e.Count(), e.Message()};
  } catch (const std::exception& e) {
    return {1, QString::fromUtf8(e.what())};
  }
  if (steps.afterCommit) steps.afterCommit();
  return {};
}
