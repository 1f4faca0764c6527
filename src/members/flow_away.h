// Lost guests without their windows: the editor's event with its temporary
// ids and its save, the list's load and save, and the report's rows with
// each bar's share of the period's people.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TClientDataSet;

namespace FlowAway {

void Load(TClientDataSet& aList, const QString& aShops, const QDate& aStart, const QDate& aEnd);
// Saves the pending changes; false with "保存失败:" and the server's message shown.
bool SaveList(TClientDataSet& aList);

// One bar of the report: its label, events, people and share in percent.
struct TBar {
  QString Label;
  int Count = 0, Human = 0;
  double Share = 0;
};
// The bars of rows with F_COUNT, F_HUMAN and aLabelField (a day or an hour).
std::vector<TBar> Bars(TClientDataSet& aRows, const char* aLabelField);
void LoadReport(TClientDataSet& aByDay, TClientDataSet& aByHour, const QString& aShops, const QDate& aStart,
                const QDate& aEnd);

class TEditor {
 public:
  TEditor();
  ~TEditor();
  // "-1": a new event with a temporary id; else the event of that id.
  void SetAutoID(const QString& aID);
  QString AutoID() const { return FAutoID; }
  TClientDataSet& Event() { return *cdsFlowAway; }
  // Asks before saving 0 people; false when refused or not saved.
  bool Save();

 private:
  std::unique_ptr<TClientDataSet> cdsFlowAway;
  QString FAutoID;
  int FTmpAutoID = -10000;
};

}  // namespace FlowAway
