#include "admin/master_data_editor.h"

#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

TMasterDataEditor::TMasterDataEditor(TClientDataSet* aDataSet, TEditorVariant aVariant)
    : FData(aDataSet), FVariant(std::move(aVariant)), FAutoID(FVariant.FirstAutoID) {}

void TMasterDataEditor::InstallCheckMark(TField* aField) {
  if (!aField) return;
  aField->OnGetText = [](TField* f, QString& text, bool) { text = f->AsInteger() == 1 ? CheckMark : QString(); };
  aField->OnSetText = [](TField* f, const QString& text) { f->SetAsInteger(text.trimmed() == CheckMark ? 1 : 0); };
}

void TMasterDataEditor::LoadData() {
  FData->DisableControls();
  try {
    FData->Close();
    if (Read) FData->SetData(Read());
    for (const QString& flag : FVariant.FlagFields) InstallCheckMark(FData->FindField(flag));
    if (Loaded) Loaded(FData);
  } catch (...) {
    FData->EnableControls();
    throw;
  }
  FData->EnableControls();
  FKeyEditable = false;
}

void TMasterDataEditor::Add() {
  FData->CheckBrowseMode();
  const QString proposal =
      FVariant.Key == TEditorKey::Typed && FVariant.ProposeKey ? NextNumericCode(FData, FVariant.KeyField) : QString();
  FData->Append();
  if (FVariant.ShopScoped && !CurrentShopID.isEmpty())
    if (TField* shop = FData->FindField(QStringLiteral("F_SHOPID"))) shop->SetAsString(CurrentShopID);
  if (FVariant.Key == TEditorKey::Typed) {
    if (FVariant.ProposeKey) FData->FieldByName(FVariant.KeyField)->SetAsString(proposal);
    FKeyEditable = true;
  } else if (FVariant.Key != TEditorKey::Given) {
    TField* key = FData->FieldByName(FVariant.KeyField);
    if (key->DataType() == ftString || key->DataType() == ftWideString)
      key->SetAsString(QString::number(FAutoID));
    else
      key->SetAsInteger(FAutoID);
    ++FAutoID;
  }
  if (Defaults) Defaults(FData);
}

void TMasterDataEditor::Delete() {
  if (FData->IsEmpty()) return;
  FData->Delete();
  FKeyEditable = false;
}

void TMasterDataEditor::Cancel() {
  if (FVariant.CancelAll) {
    FData->Cancel();
    FData->CancelUpdates();
  } else {
    FData->Cancel();
  }
  FKeyEditable = false;
}

bool TMasterDataEditor::SaveData() {
  FData->CheckBrowseMode();
  if (FVariant.Key == TEditorKey::AutoID) {
    AssignAutoIDs(FData, FVariant.NumberKind, FVariant.NumberMode);
  } else if (FVariant.Key == TEditorKey::AutoIDByShop) {
    AssignAutoIDsByShop(FData, FVariant.NumberKind, FVariant.NumberMode, CurrentShopID);
  }
  if (FData->ChangeCount() == 0) {
    if (FVariant.NothingToSave == TNothingToSave::Message) throw EWexoException(NothingToSaveText);
    return false;
  }
  int errors = 0;
  QString message;
  Send(FData->Delta(), errors, message);
  const bool failed =
      FVariant.Failure == TSaveFailure::NotZero ? errors != 0 : (errors > 0 || errors == -1);
  if (failed) {
    if (Refused) Refused(FVariant.FailurePrefix + message, FVariant.FailureIsError);
    return false;
  }
  FData->MergeChangeLog();
  FKeyEditable = false;
  if (SavedNotice) SavedNotice();
  if (FVariant.ReloadAfterSave) LoadData();
  return true;
}
