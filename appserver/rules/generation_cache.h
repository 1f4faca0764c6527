// A read kept per database and key (a shop, with whatever else the read
// depends on) until one of the tables it reads is written.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "appserver/database.h"

// The last read of each shop of each database. A read serves every call
// until one of the tables it reads is written: the saves that change what
// the boards show are seen by the next call, and a board's refresh, which
// only reads, makes each read once at most. The read is handed the last
// value, to keep what the writes left as it was.
template <typename T>
class TGenerationCache {
 public:
  explicit TGenerationCache(QStringList aTables) : FTables(std::move(aTables)) {}
  template <typename F>
  std::shared_ptr<const T> Current(TDatabase& db, const QString& shop, F&& read) {
    const std::pair<uint64_t, QString> key{db.Instance(), shop};
    const uint64_t generation = TDatabase::WriteGenerationOf(FTables);
    std::shared_ptr<const T> last;
    {
      std::lock_guard lock(FMutex);
      auto it = FEntries.find(key);
      if (it != FEntries.end() && it->second.generation == generation) return it->second.value;
      if (it != FEntries.end()) last = it->second.value;
    }
    auto value = std::make_shared<const T>(read(last.get()));
    std::lock_guard lock(FMutex);
    TEntry& entry = FEntries[key];
    if (!entry.value || entry.generation <= generation) entry = {generation, value};
    if (FEntries.size() > 64) {  // databases of finished tests
      for (auto it = FEntries.begin(); it != FEntries.end();)
        it = it->first.first == key.first ? std::next(it) : FEntries.erase(it);
    }
    // Keys of past days and old shown numbers: all but this one go, to be
    // read again when asked for.
    if (FEntries.size() > MostEntries) {
      TEntry kept = FEntries[key];
      FEntries.clear();
      FEntries.emplace(key, std::move(kept));
    }
    return value;
  }
  // The same for a read that makes its value anew, without the last one.
  template <typename F>
  T Read(TDatabase& db, const QString& shop, F&& read) {
    return *Current(db, shop, [&](const T*) { return read(); });
  }

 private:
  struct TEntry {
    uint64_t generation = 0;
    std::shared_ptr<const T> value;
  };
  static constexpr size_t MostEntries = 512;
  const QStringList FTables;
  std::mutex FMutex;
  std::map<std::pair<uint64_t, QString>, TEntry> FEntries;
};
