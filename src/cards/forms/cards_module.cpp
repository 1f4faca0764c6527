#include "cards/forms/cards_module.h"

#include <QApplication>

#include "cards/forms/card_change_edit_form.h"
#include "cards/forms/icard_form.h"
#include "cards/forms/master_slave_forms.h"
#include "cards/icard_reader.h"
#include "foundation/module_registry.h"

void RegisterCardsModule(TModuleRegistry& aRegistry) {
  FillCardChangeWindow(aRegistry);
  FillMasterSlaveWindows(aRegistry);
  TICardWindow& window = aRegistry.Fill<TICardWindow>();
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
