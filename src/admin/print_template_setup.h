// The bill templates as "打印参数设置" edits them: the bill kinds and paper
// widths naming the files under "Report", the parameters kept in a
// template's text objects and first page, margins in the window's steps of
// 0.2778 mm, and the sample rows the preview prints from. Widget free:
// print_template_forms.h is thin above.
#pragma once
#include "serverlink/data_set_list.h"
#include <QString>
#include <QStringList>
#include <vector>

class TClientDataSet;
class TReport;

struct TBillKind {
  const char16_t* Caption;
  const char* Name;  // the files' stem
};
const std::vector<TBillKind>& BillKinds();
struct TBillWidth {
  const char16_t* Caption;
  const char* Suffix;
};
const std::vector<TBillWidth>& BillWidths();
// "<program>/Report/" + kind + suffix + ".frf".
QString BillTemplatePath(int aKind, int aWidth);

// A margin of the file (millimetres) as the window shows it: whole steps of
// 0.2778 mm; and the millimetres of a typed value (halves to even).
inline constexpr double MarginStep = 0.2778;
double MarginSteps(double aMillimetres);
QString ShownMargin(double aMillimetres);
double StoredMargin(double aTyped);

// The window's parameters of a template.
struct TBillParameters {
  QString Title, Address, Phone, Content;
  QString Left, Right, Top, Bottom;  // as typed
};

class TBillTemplateEditor {
 public:
  explicit TBillTemplateEditor(TReport& aReport) : FReport(aReport) {}

  // The kind and width chosen: the file loaded when it exists; "找不到帐单，
  // 请检查！" + path in oMessages when not (the template loaded before stays,
  // and neither save is allowed until a chosen file is loaded).
  bool Choose(int aKind, int aWidth, QStringList& oMessages);
  int Kind() const { return FKind; }
  int Width() const { return FWidth; }
  // The chosen kind and width are the ones loaded.
  bool ChosenLoaded() const { return FLoaded; }
  // "保存" allowed: width "默认" loaded; "设为默认纸": another width loaded.
  bool CanSave() const { return FLoaded && FWidth == 0; }
  bool CanSetDefault() const { return FLoaded && FWidth != 0; }

  // The parameters of the loaded template; a missing object its message.
  TBillParameters Read(QStringList& oMessages) const;
  // The parameters into the loaded template; false at the first margin that
  // is no number (its edit to show "0": oBadMargin 0 left … 3 bottom).
  bool Apply(const TBillParameters& aParameters, QStringList& oMessages, int& oBadMargin);
  // "保存": applied and written to the kind's default file.
  bool SaveTemplate(const TBillParameters& aParameters, QStringList& oMessages, int& oBadMargin);
  // "设为默认纸": the width's file, with the parameters shown, written over the default.
  bool SaveWidthAsDefault(const TBillParameters& aParameters, QStringList& oMessages, int& oBadMargin);

 private:
  TReport& FReport;
  int FKind = 0;
  int FWidth = 0;
  bool FLoaded = false;
};

// The sample rows of the shared datasets the templates print from: each
// dataset that is closed is made, opened and filled, and remembered so that
// Close closes it again; an open one (a bill being worked on) is left.
class TBillSampleData {
 public:
  TBillSampleData();
  void Prepare();
  void Close();
  QStringList Opened() const { return FOpened; }
  // The dataset a template names: the shared module's, else the sample's
  // own stand-in for a dataset of the open bill (never the bill itself) or
  // of a recharge.
  TClientDataSet* Find(const QString& aName) const;

 private:
  QStringList FOpened;
  TDataSetList FBill;
};
