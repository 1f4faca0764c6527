/*
 * Finds, loads, edits and saves the bill template files, and supplies sample rows for their
 * preview. A template is chosen by kind and width, two indexes that give the file path; the editor
 * remembers them and reads or writes the report's named text objects and first-page margins
 * accordingly. Saving goes to the default-width file of the kind, which is also how a paper
 * variant becomes the default. The sample part fills closed datasets, remembers which ones it
 * opened, and closes just those again.
 */
#include "admin/print_template_setup.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"

namespace {

// The text objects each kind reads and writes beside the title.
bool CardKind(int aKind) { return aKind == 0 || aKind == 1; }
// Kinds 4 and 5 belong to neither group, so for them only the title and the margins are read and
// written.
bool ViewCardKind(int aKind) { return aKind == 2 || aKind == 3; }

QString MissingText(const char16_t* aWhat) { return QStringLiteral(u"帐单中没有[%1]项，请检查！").arg(QString::fromUtf16(aWhat)); }

// In the order left, right, top, bottom, the same as the arrays in Apply, which uses one index for
// all of them.
const char16_t* const MarginNames[] = {u"左边距为数字！", u"右边距为数字！", u"上边距为数字！", u"下边距为数字！"};

// A text object's whole text read into aValue, or its message.
void ReadMemo(const TReport& aReport, const char* aName, const char16_t* aWhat, QString& aValue, QStringList& oMessages) {
  // A missing text object adds a message and leaves aValue as it was, so the caller can go on with
  // the other parameters. Several lines are joined with line breaks into one string.
  const QString name = QString::fromLatin1(aName);
  if (aReport.HasMemo(name))
    aValue = aReport.MemoLines(name).join(u'\n');
  else
    oMessages << MissingText(aWhat);
}

void WriteMemo(TReport& aReport, const char* aName, const char16_t* aWhat, const QString& aValue, QStringList& oMessages) {
  // SetMemoText returning false means the object is not in the template; this is reported but does
  // not stop a save.
  if (!aReport.SetMemoText(QString::fromLatin1(aName), aValue)) oMessages << MissingText(aWhat);
}

}  // namespace

const std::vector<TBillKind>& BillKinds() {
  // A kind's position is its number throughout the editor and the form, and its Name is the start
  // of the file name. Reordering the list would break the tests on kinds 0 to 3.
  static const std::vector<TBillKind> kinds = {{u"结帐单", "CheckOut"},       {u"充值单", "SupplementEdit"},
                                               {u"可视卡", "ViewCard"},       {u"可视卡充值", "ViewCardSupplementEdit"},
                                               {u"消费单", "ExpenseCardConsume"}, {u"消费卡充值", "ExpenseSupplement"}};
  return kinds;
}

const std::vector<TBillWidth>& BillWidths() {
  // Position 0, with the empty suffix, is the template that saves write to; the others are paper
  // variants with their own files.
  static const std::vector<TBillWidth> widths = {{u"默认", ""}, {u"58mm", "58"}, {u"76mm", "76"}, {u"其他", "Other"}};
  return widths;
}

// Kind 1 with width 2 gives Report/SupplementEdit76.frf under the application folder. The indexes
// are not checked, so they must lie within the two tables.
QString BillTemplatePath(int aKind, int aWidth) {
  return QDir(WexoAppPath()).filePath(QStringLiteral("Report/") + QString::fromLatin1(BillKinds()[size_t(aKind)].Name) +
                                      QString::fromLatin1(BillWidths()[size_t(aWidth)].Suffix) + QStringLiteral(".frf"));
}

double MarginSteps(double aMillimetres) { return std::nearbyint(aMillimetres / MarginStep); }

// Ten significant digits hide the tiny remainders of binary fractions and drop trailing zeros.
QString ShownMargin(double aMillimetres) { return QString::number(MarginSteps(aMillimetres) * MarginStep, 'g', 10); }

// Uses the same rounding as ShownMargin, so saving a margin that was shown and not edited does not
// make it drift.
double StoredMargin(double aTyped) { return MarginSteps(aTyped) * MarginStep; }

bool TBillTemplateEditor::Choose(int aKind, int aWidth, QStringList& oMessages) {
  // Kind and width are remembered even if the file turns out to be missing. FReport then still
  // holds the earlier template, and FLoaded set to false is what keeps SaveTemplate from writing
  // it under the new kind.
  FKind = aKind;
  FWidth = aWidth;
  const QString path = BillTemplatePath(aKind, aWidth);
  if (!QFile::exists(path)) {
    oMessages << QStringLiteral(u"找不到帐单，请检查！") + QDir::toNativeSeparators(path);
    FLoaded = false;
    return false;
  }
  FReport.LoadFromFile(path);
  FLoaded = true;
  return true;
}

TBillParameters TBillTemplateEditor::Read(QStringList& oMessages) const {
  TBillParameters p;
  ReadMemo(FReport, "MemoTitle", u"标题", p.Title, oMessages);
  if (ViewCardKind(FKind)) {
    ReadMemo(FReport, "MemoContent", u"自定义信息", p.Content, oMessages);
  } else if (CardKind(FKind)) {
    ReadMemo(FReport, "MemoAddress", u"地址", p.Address, oMessages);
    ReadMemo(FReport, "MemoPhone", u"电话", p.Phone, oMessages);
  }
  // Only the first page's margins are shown; a template without pages leaves the four texts empty.
  if (!FReport.Template().Pages.empty()) {
    const TReportPage& page = FReport.Template().Pages.front();
    p.Left = ShownMargin(page.MarginLeft);
    p.Right = ShownMargin(page.MarginRight);
    p.Top = ShownMargin(page.MarginTop);
    p.Bottom = ShownMargin(page.MarginBottom);
  }
  return p;
}

// Writes the parameters into the report in memory, not into the file. Missing text objects only
// add messages; a margin that is not a number makes it fail, with its index in oBadMargin.
bool TBillTemplateEditor::Apply(const TBillParameters& aParameters, QStringList& oMessages, int& oBadMargin) {
  oBadMargin = -1;
  WriteMemo(FReport, "MemoTitle", u"标题", aParameters.Title, oMessages);
  if (ViewCardKind(FKind)) {
    WriteMemo(FReport, "MemoContent", u"自定义信息", aParameters.Content, oMessages);
  } else if (CardKind(FKind)) {
    WriteMemo(FReport, "MemoAddress", u"地址", aParameters.Address, oMessages);
    WriteMemo(FReport, "MemoPhone", u"电话", aParameters.Phone, oMessages);
  }
  // With no page there are no margins to check, so the typed margin texts are ignored.
  if (FReport.Template().Pages.empty()) return true;
  TReportPage& page = FReport.Template().Pages.front();
  // Both arrays follow the order of MarginNames, and the form's margin edits are listed in the
  // same order.
  const QString* typed[] = {&aParameters.Left, &aParameters.Right, &aParameters.Top, &aParameters.Bottom};
  double* margins[] = {&page.MarginLeft, &page.MarginRight, &page.MarginTop, &page.MarginBottom};
  for (int i = 0; i < 4; ++i) {
    bool number = false;
    // Surrounding blanks are accepted, but empty text is not a number and is refused.
    const double value = typed[i]->trimmed().toDouble(&number);
    if (!number) {
      oMessages << QString::fromUtf16(MarginNames[i]);
      // Stops at the first bad margin. If Top is "abc", the index is 2, and Left and Right have
      // already been set in the report in memory.
      oBadMargin = i;
      return false;
    }
    *margins[i] = StoredMargin(value);
  }
  return true;
}

bool TBillTemplateEditor::SaveTemplate(const TBillParameters& aParameters, QStringList& oMessages, int& oBadMargin) {
  // Returning here leaves oBadMargin untouched, so the caller has to initialise it, as the form
  // does with -1.
  if (!FLoaded) return false;
  if (!Apply(aParameters, oMessages, oBadMargin)) return false;
  // Width 0 whatever FWidth is; SaveWidthAsDefault relies on this to put a variant in the
  // default's place.
  FReport.SaveToFile(BillTemplatePath(FKind, 0));
  return true;
}

bool TBillTemplateEditor::SaveWidthAsDefault(const TBillParameters& aParameters, QStringList& oMessages, int& oBadMargin) {
  if (!CanSetDefault()) return false;
  if (CardKind(FKind)) {
    // The variant is read again and written back to its own file first.
    FReport.LoadFromFile(BillTemplatePath(FKind, FWidth));
    FReport.SaveToFile(BillTemplatePath(FKind, FWidth));
  }
  // FReport holds the variant at this point, so saving it under width 0 replaces the default
  // template with it.
  return SaveTemplate(aParameters, oMessages, oBadMargin);
}

namespace {

// A closed shared dataset made empty: its own fields, or the columns given.
TClientDataSet* MadeEmpty(TClientDataSet* ds, std::initializer_list<std::pair<const char*, TFieldType>> aColumns,
                          bool aClearDefs = false) {
  // A dataset that is already open holds somebody's live data and is left alone. The null result
  // also keeps it out of FOpened, so Close won't close it either.
  if (!ds || ds->Active()) return nullptr;
  if (aClearDefs) ds->FieldDefs().Clear();
  // Adds just the columns the dataset lacks; strings get 50 characters, other types need no size.
  for (const auto& [field, type] : aColumns)
    if (!ds->FindField(QString::fromLatin1(field))) ds->AddField(QString::fromLatin1(field), type, type == ftString ? 50 : 0);
  try {
    ds->CreateDataSet();
  } catch (const std::exception&) {
    return nullptr;  // no field list to make it from: nothing to show
  }
  return ds;
}

void Put(TClientDataSet* aData, const char* aField, const Variant& aValue) {
  // A field the dataset does not have is skipped, since a shared dataset may bring its own field
  // list.
  if (TField* f = aData->FindField(QString::fromLatin1(aField))) f->SetAsVariant(aValue);
}

}  // namespace

TBillSampleData::TBillSampleData() {
  // Own datasets under the same names as the shared ones, which Find falls back on when the shared
  // module is absent or lacks a name.
  for (const char* name :
       {"cdsCheckOut", "cdsCheckoutPayment", "cdsReceive", "cdsConsume", "cdsConsumeWorker", "cdsClient",
        "cdsMemberByTime", "cdsSupplement", "cdsSupplementWorker"})
    FBill.Add(QString::fromLatin1(name));
}

TClientDataSet* TBillSampleData::Find(const QString& aName) const {
  // The shared dataset wins over the one in FBill, so the preview uses the shared field lists
  // where they exist.
  if (TClientDataSet* ds = CdsDSSM ? CdsDSSM->FindDataSet(aName) : nullptr) return ds;
  return FBill.Find(aName);
}

void TBillSampleData::Prepare() {
  FOpened.clear();
  const Variant now(TDateTime::Now());
  const Variant user(LoginUserName);
  // Records the name only when MadeEmpty returned a dataset, and passes the pointer through so the
  // caller can fill it.
  const auto opened = [this](TClientDataSet* aData, const char* aName) {
    if (aData) FOpened << QString::fromLatin1(aName);
    return aData;
  };
  opened(MadeEmpty(Find(QStringLiteral("cdsClient")), {{"F_ID", ftString}, {"F_CANCOSTMONEY", ftCurrency}}, true), "cdsClient");
  if (TClientDataSet* d = opened(MadeEmpty(Find(QStringLiteral("cdsCheckOut")), {{"F_ID", ftString}, {"F_DATETIME", ftDateTime}, {"F_TYPE", ftString},
                                                           {"F_USERID", ftString}, {"F_SHOPID", ftString},
                                                           {"F_CONSUME", ftCurrency}, {"F_GATHERING", ftCurrency},
                                                           {"F_ODDMENT", ftCurrency}, {"F_REBATEMONEY", ftCurrency}}),
                                 "cdsCheckOut")) {
    d->Append();
    Put(d, "F_ID", Variant(QStringLiteral(u"新增")));
    Put(d, "F_DATETIME", now);
    Put(d, "F_TYPE", Variant(QStringLiteral(u"测试")));
    Put(d, "F_USERID", user);
    if (!CurrentShopID.isEmpty()) Put(d, "F_SHOPID", Variant(CurrentShopID));
    d->Post();
  }
  if (TClientDataSet* d = opened(MadeEmpty(Find(QStringLiteral("cdsCheckoutPayment")), {{"F_ID", ftString}, {"F_CHECKOUTID", ftString},
                                                                  {"F_TYPE", ftString}, {"F_GATHERING", ftCurrency}}),
                                 "cdsCheckoutPayment")) {
    // Two payments, so that a template's repeated payment lines show more than one row.
    const struct {
      const char* id;
      const char* checkout;
      const char16_t* type;
      int money;
    } rows[] = {{"1", "001-000111", u"测试", 111}, {"2", "001-000222", u"测试2", 222}};
    for (const auto& r : rows) {
      d->Append();
      Put(d, "F_ID", Variant(QString::fromLatin1(r.id)));
      Put(d, "F_CHECKOUTID", Variant(QString::fromLatin1(r.checkout)));
      Put(d, "F_TYPE", Variant(QString::fromUtf16(r.type)));
      Put(d, "F_GATHERING", Variant(r.money));
      d->Post();
    }
  }
  if (TClientDataSet* d = opened(MadeEmpty(Find(QStringLiteral("cdsReceive")), {{"F_ID", ftString}}), "cdsReceive")) d->Append();
  if (TClientDataSet* d = opened(MadeEmpty(Find(QStringLiteral("cdsConsume")), {{"F_ID", ftString}, {"F_GOODSID", ftString}, {"F_RECEIVEID", ftString},
                                                          {"F_STARTDATETIME", ftDateTime}, {"F_USERID", ftString},
                                                          {"F_TICKETMONEY", ftCurrency}, {"F_GOODSNAME", ftString},
                                                          {"F_AMOUNT", ftCurrency}, {"F_PRICE", ftCurrency},
                                                          {"F_RECEIVABLESUM", ftCurrency}}),
                                 "cdsConsume")) {
    // The worker dataset is prepared only if the consume dataset could be, as its rows would refer
    // to those through F_CONSUMEID.
    opened(MadeEmpty(Find(QStringLiteral("cdsConsumeWorker")), {{"F_ID", ftString}, {"F_CONSUMEID", ftString}, {"F_WORKERID", ftString}}),
           "cdsConsumeWorker");
    d->Append();
    Put(d, "F_ID", Variant(QStringLiteral("0")));
    Put(d, "F_GOODSID", Variant(QStringLiteral("000")));
    Put(d, "F_RECEIVEID", Variant(QStringLiteral(u"新增")));
    Put(d, "F_STARTDATETIME", now);
    Put(d, "F_USERID", user);
    Put(d, "F_TICKETMONEY", Variant(0));
    d->Post();
  }
  if (TClientDataSet* d = opened(MadeEmpty(Find(QStringLiteral("cdsSupplement")), {{"F_MONEY", ftCurrency}, {"F_CANCOSTMONEY", ftCurrency},
                                                             {"F_DATETIME", ftDateTime}, {"F_DEDUCT", ftCurrency},
                                                             {"F_USERID", ftString}, {"F_TYPE", ftString}, {"F_SHOPID", ftString},
                                                             {"F_ID", ftString}, {"F_CLIENTID", ftString},
                                                             {"F_CLIENTCANCOSTMONEY", ftCurrency}, {"F_REMARK", ftString},
                                                             {"F_WORKERDEDUCT", ftCurrency}}),
                                 "cdsSupplement")) {
    d->Append();
    Put(d, "F_MONEY", Variant(0));
    Put(d, "F_CANCOSTMONEY", Variant(0));
    Put(d, "F_DATETIME", now);
    Put(d, "F_DEDUCT", Variant(0));
    Put(d, "F_USERID", user);
    Put(d, "F_TYPE", Variant(QStringLiteral(u"现金")));
    if (!CurrentShopID.isEmpty()) Put(d, "F_SHOPID", Variant(CurrentShopID));
  }
  // No columns are given, so this works only if the dataset has a field list of its own; otherwise
  // MadeEmpty returns null and nothing is recorded.
  opened(MadeEmpty(Find(QStringLiteral("cdsMemberByTime")), {}), "cdsMemberByTime");
}

void TBillSampleData::Close() {
  // Closes by name what Prepare opened, then forgets it, so calling this twice, from done and from
  // the form's destructor, does nothing the second time.
  for (const QString& name : FOpened)
    if (TClientDataSet* ds = Find(name)) ds->Close();
  FOpened.clear();
}
