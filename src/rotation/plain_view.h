// TPlainView: a dataset's filter (and order) taken off while a step walks
// all its rows, and put back when the step ends.
#pragma once
#include <QString>

#include "platform/client_data_set.h"

class TPlainView {
 public:
  explicit TPlainView(TClientDataSet& d, bool keepIndex = false)
      : FD(d), FFilter(d.Filter()), FFiltered(d.Filtered()), FIndex(d.IndexFieldNames()), FKeepIndex(keepIndex) {
    FD.CheckBrowseMode();
    FD.SetFiltered(false);
    if (!keepIndex) FD.SetIndexFieldNames(QString());
  }
  ~TPlainView() {
    if (!FKeepIndex) FD.SetIndexFieldNames(FIndex);
    FD.SetFilter(FFilter);
    FD.SetFiltered(FFiltered);
  }
  TPlainView(const TPlainView&) = delete;
  TPlainView& operator=(const TPlainView&) = delete;

 private:
  TClientDataSet& FD;
  QString FFilter;
  bool FFiltered;
  QString FIndex;
  bool FKeepIndex;
};
