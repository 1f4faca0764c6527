/*
 * Holds a bill's free items and tea bills in two in-memory data sets and applies the edits to
 * them. Load replaces both sets; adding, returning, delivering and deleting then work on the
 * current row of FItems, so the caller must position it first. New rows carry negative temporary
 * ids, which is how the rest of the code tells them from saved ones. HasChanges and ToAnnounce
 * read the change state of the data sets, so they see posted rows and have to be asked before the
 * next Load.
 */
#include "reception/gratis_consume_rules.h"

#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/dssm_fields.h"

namespace {

TField* F(TClientDataSet* aData, const char* aName) { return aData->FieldByName(QString::fromLatin1(aName)); }

// Leaves the data set open and without rows. Closing and clearing the definitions first lets the
// same data set be defined again by a later Load. String fields get 250 characters, the other
// types need no size.
void Define(TClientDataSet* aData, const std::vector<std::pair<const char*, TFieldType>>& aFields) {
  aData->Close();
  aData->FieldDefs().Clear();
  for (const auto& [name, type] : aFields) aData->FieldDefs().Add(QString::fromLatin1(name), type, type == ftString ? 250 : 0);
  aData->CreateDataSet();
}

void DefineItems(TClientDataSet* aData) {
  Define(aData, {{"F_ID", ftString},        {"F_RECEIVEID", ftString},      {"F_GOODSID", ftString},
                 {"F_PRICE", ftCurrency},   {"F_AMOUNT", ftCurrency},       {"F_STATE", ftString},
                 {"F_REMARK", ftString},    {"F_MINISTERID", ftString},     {"F_STARTDATETIME", ftDateTime},
                 {"F_ENDDATETIME", ftDateTime}, {"F_TEABILLID", ftString},  {"F_ROOMAREA", ftString}});
}

void DefineTeaBills(TClientDataSet* aData) {
  Define(aData, {{"F_ID", ftString}, {"F_RECEIVEID", ftString}, {"F_STARTDATETIME", ftDateTime},
                 {"F_ENDDATETIME", ftDateTime}});
}

}  // namespace

QString GratisGoodsFilter(const QString& aText) {
  // A condition that is true for each row, so the caller can set the filter without a special case
  // for empty text.
  if (aText.isEmpty()) return QStringLiteral("1=1");
  // The wildcards go inside the quotes: typing tea gives '%tea%', which finds the text anywhere in
  // the field.
  const QString p = QuotedFilterText(u'%' + aText + u'%');
  return QStringLiteral("F_ID like ") + p + QStringLiteral(" or F_Name like ") + p + QStringLiteral(" or F_SHOWID like ") + p;
}

TGratisConsumeEdit::TGratisConsumeEdit()
    : FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsGratistConsume"))),
      FTeaBills(std::make_unique<TClientDataSet>(QStringLiteral("cdsTeaBill"))) {
  // Both sets are open from the start, so a grid or a sum can read them before the first Load.
  DefineItems(FItems.get());
  DefineTeaBills(FTeaBills.get());
  ShowGoodsCaptions();
}

// Defined here because the header only declares TClientDataSet, and unique_ptr needs the complete
// type to delete it.
TGratisConsumeEdit::~TGratisConsumeEdit() = default;

void TGratisConsumeEdit::Load(const QString& aReceiveID, const QByteArray& aItems, const QByteArray& aTeaBills) {
  FReceiveID = aReceiveID;
  // A bill without rows still needs open tables with their columns, or the first Append would have
  // nothing to write to.
  if (aItems.isEmpty()) {
    DefineItems(FItems.get());
  } else {
    FItems->SetDataPacket(aItems);
  }
  if (aTeaBills.isEmpty()) {
    DefineTeaBills(FTeaBills.get());
  } else {
    FTeaBills->SetDataPacket(aTeaBills);
  }
  // The handlers and formats sit on the field objects, so they are set again after the rows were
  // replaced.
  ShowGoodsCaptions();
}

// This compares text, not numbers: "-10000" sorts before "0" because the minus sign comes before
// the digits, while an id that starts with a digit does not. An empty id counts as unsaved too.
bool TGratisConsumeEdit::IsUnsaved(const QString& aID) { return aID < QStringLiteral("0"); }

QString TGratisConsumeEdit::GoodsCaption(const QString& aGoodsID) {
  if (aGoodsID.isEmpty()) return QString();
  const QString show = GetGoodsShowID(aGoodsID);
  // A goods with id 57, display number 12 and name Tea shows as "12-Tea"; without a display number
  // it begins with "57-".
  return (show.isEmpty() ? aGoodsID : show) + u'-' + GetGoodsName(aGoodsID);
}

void TGratisConsumeEdit::ShowGoodsCaptions() {
  if (TField* goods = FItems->FindField(QStringLiteral("F_GOODSID")))
    goods->OnGetText = [](TField* aSender, QString& aText, bool aDisplay) {
      // The caption is for display only; when the field is edited the text stays the stored id.
      aText = aDisplay ? GoodsCaption(aSender->AsString()) : aSender->AsString();
    };
  // The leader by job number; order and delivery by the clock.
  if (TField* leader = FItems->FindField(QStringLiteral("F_MINISTERID")))
    leader->OnGetText = [](TField* aSender, QString& aText, bool aDisplay) {
      const QString id = aSender->AsString();
      // The job number is looked up for display only. If none is found, the id is shown instead of
      // a blank cell.
      const QString job = aDisplay && !id.isEmpty() ? GetWorkerIDByArchivesID(id) : QString();
      aText = job.isEmpty() ? id : job;
    };
  // In this format nn stands for minutes, since mm would mean the month. FindField passes over a
  // column the loaded packet does not have.
  for (const char* name : {"F_STARTDATETIME", "F_ENDDATETIME"})
    if (TField* time = FItems->FindField(QString::fromLatin1(name)))
      time->DisplayFormat = QStringLiteral("hh:nn");
}

void TGratisConsumeEdit::AddGoods(const TGoods& aGoods, bool aAppend, bool aUseTeaBill,
                                  const std::function<QString()>& aNewTeaBillID, const QString& aRoomArea,
                                  TDateTime aNow) {
  QString teaBill;
  if (aUseTeaBill) {
    TClientDataSet open;
    // The search runs on a clone with its own cursor, so the current row of FTeaBills does not
    // move.
    open.CloneCursor(FTeaBills.get(), true);
    for (open.First(); !open.Eof(); open.Next())
      if (open.FieldByName(QStringLiteral("F_ENDDATETIME"))->IsNull()) {
        teaBill = open.FieldByName(QStringLiteral("F_ID"))->AsString();
        break;
      }
    if (teaBill.isEmpty()) {
      // An id is requested only when a tea bill is really added, so none is used up while one is
      // open.
      teaBill = aNewTeaBillID();
      FTeaBills->Append();
      F(FTeaBills.get(), "F_ID")->SetAsString(teaBill);
      F(FTeaBills.get(), "F_RECEIVEID")->SetAsString(FReceiveID);
      F(FTeaBills.get(), "F_STARTDATETIME")->SetAsDateTime(aNow);
      FTeaBills->Post();
    }
  }
  // Replacing keeps the line's id, quantity and order time and changes only what is written after
  // the branches. With no lines there is nothing to replace, so the goods is appended.
  if (!aAppend && !FItems->IsEmpty()) {
    FItems->Edit();
  } else {
    FItems->Append();
    F(FItems.get(), "F_RECEIVEID")->SetAsString(FReceiveID);
    // The counter goes up from -10000, so the first lines get -10000, -9999 and so on, which
    // IsUnsaved recognises.
    F(FItems.get(), "F_ID")->SetAsString(QString::number(FNextID++));
    F(FItems.get(), "F_AMOUNT")->SetAsCurrency(Currency(1));
    if (aUseTeaBill) F(FItems.get(), "F_TEABILLID")->SetAsString(teaBill);
    F(FItems.get(), "F_STARTDATETIME")->SetAsDateTime(aNow);
  }
  F(FItems.get(), "F_GOODSID")->SetAsString(aGoods.ID);
  F(FItems.get(), "F_PRICE")->SetAsCurrency(aGoods.Price);
  F(FItems.get(), "F_STATE")->SetAsString(aGoods.State);
  if (!aRoomArea.isEmpty()) F(FItems.get(), "F_ROOMAREA")->SetAsString(aRoomArea);
  FItems->Post();
}

bool TGratisConsumeEdit::ReturnCurrent() {
  if (FItems->IsEmpty() || IsUnsaved(F(FItems.get(), "F_ID")->AsString())) return false;
  std::vector<Variant> values;
  // The values are taken before Append, because afterwards the fields belong to the new blank row.
  for (TField* f : FItems->FieldList()) values.push_back(f->Value());
  FItems->Append();
  for (size_t i = 0; i < values.size(); ++i) FItems->Fields(int(i))->SetValue(values[i]);
  // Id and amount are overwritten after the copy: a saved line of 2 gets a second line of -2 with
  // its own temporary id, and the saved line stays untouched.
  F(FItems.get(), "F_ID")->SetAsString(QString::number(FNextID++));
  F(FItems.get(), "F_AMOUNT")->SetAsCurrency(-F(FItems.get(), "F_AMOUNT")->AsCurrency());
  FItems->Post();
  return true;
}

bool TGratisConsumeEdit::DeliverCurrent(TDateTime aNow) {
  // A delivery time already set is kept, so a second call changes nothing and returns false.
  if (FItems->IsEmpty() || !F(FItems.get(), "F_ENDDATETIME")->IsNull()) return false;
  FItems->Edit();
  F(FItems.get(), "F_ENDDATETIME")->SetAsDateTime(aNow);
  FItems->Post();
  return true;
}

bool TGratisConsumeEdit::DeleteCurrent(bool aMayDeleteSaved) {
  if (FItems->IsEmpty()) return false;
  if (IsUnsaved(F(FItems.get(), "F_ID")->AsString()) || aMayDeleteSaved) {
    FItems->Delete();
    return true;
  }
  FItems->Cancel();
  return false;
}

Currency TGratisConsumeEdit::AmountSum() const {
  Currency sum;
  TField* amount = FItems->Active() ? FItems->FindField(QStringLiteral("F_AMOUNT")) : nullptr;
  // Values are read by row number, which leaves the current line where it is. Returned lines count
  // as negative, so 2 and -2 add up to 0.
  for (int row = 0; amount && row < FItems->RecordCount(); ++row)
    sum = sum + FItems->ValueAt(row, amount->Index()).toCurrency(true);
  return sum;
}

bool TGratisConsumeEdit::HasChanges(bool aUseTeaBill) const {
  return FItems->ChangeCount() > 0 || (aUseTeaBill && FTeaBills->ChangeCount() > 0);
}

std::vector<TGratisConsumeEdit::TAnnounce> TGratisConsumeEdit::ToAnnounce() const {
  std::vector<TAnnounce> out;
  TClientDataSet rows;
  rows.CloneCursor(FItems.get(), true);
  // Lines made by ReturnCurrent are inserted rows, so they are announced as well, with their
  // negative amount. A saved line with only a new delivery time is not.
  for (rows.First(); !rows.Eof(); rows.Next()) {
    TField* goods = rows.FieldByName(QStringLiteral("F_GOODSID"));
    const TUpdateStatus status = rows.UpdateStatus();
    const bool fresh = status == usInserted;
    const bool changed = status == usModified && goods->OldValue().toString() != goods->AsString();
    if (fresh || changed) out.push_back({goods->AsString(), rows.FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency()});
  }
  return out;
}
