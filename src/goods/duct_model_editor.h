// TDuctModelEditor: one commission template with its rows per job title,
// as the template editor edits and saves it (widget free).
#pragma once
#include <QString>
#include <memory>

class TClientDataSet;

class TDuctModelEditor {
 public:
  TDuctModelEditor();
  ~TDuctModelEditor();
  TClientDataSet* Model() const;
  TClientDataSet* Rows() const;
  int AutoID() const { return FAutoID; }
  // Above 0 loads that template; else a new one with a new id and one row.
  void SetID(int aID);
  void AppendRow();
  // The template of that name other than this one, 0 when none.
  int NamedTemplate(const QString& aName) const;
  // Empty on success (or nothing to send); else the text to show.
  QString Save(bool& oRefused);

 private:
  struct TData;
  std::unique_ptr<TData> d;
  int FAutoID = 0;
  int FRowKey = -10000;
};
