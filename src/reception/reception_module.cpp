#include "reception/reception_module.h"

#include "devices/device_services.h"
#include "foundation/module_registry.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_menu.h"
#include "reception/board_room_commands.h"
#include "reception/destine_form.h"
#include "reception/entry_statistic_form.h"
#include "reception/fast_invoice_form.h"
#include "reception/i2d_code_form.h"
#include "reception/online_destine_form.h"
#include "reception/show_satisfy_card_form.h"
#include "reception/receive_browse_form.h"
#include "reception/worker_input_consume_form.h"

void RegisterReceptionModule(TModuleRegistry& aRegistry) {
  // One entry per menu item: the right it tests, and the window it opens.
  // The open-bill list's right holds for each way into it.
  constexpr int ReceiveBrowseRight = 3;
  aRegistry.AddMenuCommand({QStringLiteral("mmiReceiveBrowse")}, {ReceiveBrowseRight, QString(), OpenReceiveBrowseForm});
  aRegistry.AddMenuCommand({QStringLiteral("mmiFastInvoice")}, {4, QString(), OpenFastInvoiceForm});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerInputConsume")}, {81, QString(), OpenWorkerInputConsumeForm});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiEntryStatistic")}, {0, QString(), OpenEntryStatisticForm});
  // The main window's reminder label of the goods to be picked up.
  aRegistry.AddMenuCommand({QStringLiteral("lblReceive")}, {ReceiveBrowseRight, QString(), OpenPickUpBrowseForm});
  // Reservations: the main menu's (right 1), the board's room and
  // technician items (the board tested right 1 already).
  aRegistry.AddMenuCommand({QStringLiteral("mmiDestineBrowse")}, {1, QString(), OpenDestineForm});
  aRegistry.AddMenuCommand({QStringLiteral("mniDestineRoom")}, {0, QString(), [](QWidget* owner) {
                              auto* board = qobject_cast<TRoomBoardForm*>(owner);
                              const bool room = board && !board->RoomMenu->Args.HandBrandView;
                              OpenDestineFormForRoom(owner, room ? board->RoomMenu->Args.TileID : QString());
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiDestineWorker")}, {0, QString(), [](QWidget* owner) {
                              auto* board = qobject_cast<TRoomBoardForm*>(owner);
                              OpenDestineFormForWorker(owner, board ? board->PressedWorker().ShowWorkerID : QString());
                            }});
  // The call log's "预约": a new reservation for the caller.
  aRegistry.Fill<TCallerReservation>().NewReservation = [](QWidget* aOwner, const QString& aClientID,
                                                           const QString& aName, const QString& aPhone) {
    TDestineForm form(aOwner);
    form.SetID(QString());
    form.Preset(aClientID, aName, aPhone);
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("btnHandleOnlineDestine")}, {0, QString(), OpenOnlineDestineForm});
  // Satisfaction cards: the browser (right 140) and the scanner's settings
  // (right 20); the scanner opens its port at start when cards are on.
  aRegistry.AddMenuCommand({QStringLiteral("mmiShowSatisfy")}, {140, QString(), OpenShowSatisfyCardForm});
  aRegistry.AddMenuCommand({QStringLiteral("N104")}, {20, QString(), [](QWidget*) { I2DCodeForm(true)->exec(); }});
  aRegistry.AddJob(TMainFormPoint::Open2DCodeReader, [](TMainFormContext&) {
    TI2DCodeForm* form = I2DCodeForm(true);
    if (!form->Source()->IsOpen()) form->btnOpen->click();
  });
  aRegistry.AddJob(TMainFormPoint::Free2DCodeReader, [](TMainFormContext&) { FreeI2DCodeForm(); });
  RegisterBoardRoomCommands(aRegistry);
}
