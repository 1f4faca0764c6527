#pragma once
#include <QString>
#include <vector>

class TClientDataSet;

// The datasets of a shared module, in creation order; closed and freed
// together.
class TDataSetList {
 public:
  TDataSetList() = default;
  ~TDataSetList();
  TDataSetList(const TDataSetList&) = delete;
  TDataSetList& operator=(const TDataSetList&) = delete;

  TClientDataSet* Add(const QString& name);
  const std::vector<TClientDataSet*>& Items() const { return FItems; }
  // The dataset named name, letter case ignored; null when none.
  TClientDataSet* Find(const QString& name) const;

 private:
  std::vector<TClientDataSet*> FItems;
};
