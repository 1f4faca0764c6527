/*
 * Connects the card windows and the card change's server calls to the module registry.
 * RegisterCardsModule is the entry: it fills the window and cloud slots, adds the menu command and
 * adds the job that ejects the visual card. The cloud functions create a TQuornaClient for each
 * call and keep nothing between calls; they turn JSON answers into data set rows, and data sets
 * into JSON text for saving.
 */
#include "cards/forms/cards_module.h"

#include <QApplication>

#include "cards/forms/card_change_edit_form.h"
#include "cards/forms/icard_form.h"
#include "cards/forms/master_slave_forms.h"
#include "cards/icard_reader.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/json_converter.h"
#include "online/quorna_client.h"
#include "platform/client_data_set.h"

namespace {

// Old rows are removed first, so a request without a result does not leave the previous member's
// rows behind; the loader then gets a null pointer.
void LoadRows(TClientDataSet* oRows, const TJsonResult& aRows) {
  oRows->EmptyDataSet();
  LoadDataSetFromJSONArray(oRows, aRows ? &*aRows : nullptr);
}

}  // namespace

void FillCardChangeCloud(TModuleRegistry& aRegistry) {
  TCardChangeCloud& c = aRegistry.Fill<TCardChangeCloud>();
  c.GetClientByID = [](TClientDataSet* oRows, const QString& aID) { LoadRows(oRows, TQuornaClient().GetClientByID(aID)); };
  c.GetClientByTimeByID = [](TClientDataSet* oRows, const QString& aID) {
    LoadRows(oRows, TQuornaClient().GetClientByTimeByID(aID));
  };
  c.GetCardManagerData = [](TClientDataSet* oRows, const QString& aID) {
    LoadRows(oRows, TQuornaClient().GetCardManagerData(aID));
  };
  // Answers the holder's id, or an empty string when there is no result, it is not an object, or
  // the id is absent or null. {"id":"M001"} gives M001.
  c.CheckInternalCardId = [](const QString& aCode) {
    const TJsonResult holder = TQuornaClient().CheckInternalCardId(aCode);
    const TJsonValue* id = holder && holder->IsObject() ? holder->Find(QStringLiteral("id")) : nullptr;
    return id && !id->IsNull() ? id->Text() : QString();
  };
  c.GetNewAutoId = [](const QString& aTable) { return TQuornaClient().GetNewAutoId(aTable, CurrentShopID); };
  c.SaveChangeCard = [](const TCardChangeCloudSave& aSave) {
    // A data set that is null or closed is sent as an empty string. Client and MemberByTime go as
    // arrays, the other data sets as single objects, and MoneyLog is passed on as it is.
    auto array = [](TClientDataSet* ds) { return ds && ds->Active() ? DataSetToJSONArrayText(ds) : QString(); };
    auto object = [](TClientDataSet* ds) { return ds && ds->Active() ? DataSetToJSONObjectText(ds) : QString(); };
    return TQuornaClient().SaveChangeCard(array(aSave.Client), array(aSave.MemberByTime), object(aSave.CardManger),
                                          object(aSave.CardChangeLog), aSave.MoneyLog,
                                          object(aSave.ClientStateChangeLog), aSave.ClientId, aSave.NewClientId);
  };
}

void RegisterCardsModule(TModuleRegistry& aRegistry) {
  FillCardChangeWindow(aRegistry);
  FillCardChangeCloud(aRegistry);
  FillMasterSlaveWindows(aRegistry);
  TICardWindow& window = aRegistry.Fill<TICardWindow>();
  // ShowModal works on the caller's reader, which must outlive the dialog; exec blocks until it
  // closes. Open and the menu command pass no reader.
  window.ShowModal = [](TICardReader& aReader) {
    TICardForm form(&aReader, QApplication::activeWindow());
    form.exec();
  };
  window.Open = [] {
    TICardForm form(nullptr, QApplication::activeWindow());
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiICard")}, {20, QString(), [](QWidget* aOwner) {
                                                            TICardForm form(nullptr, aOwner);
                                                            form.exec();
                                                          }});
  aRegistry.AddJob(TMainFormPoint::EjectVisualCard, [](TMainFormContext&) { EjectViewCard(); });
}
