/*
 * Adds a row of tick lists for room state, floor and type to the Plain board and turns the ticks
 * into the filter of its room dataset. Ticks are restored from an ini file when the row is built
 * and written back when the form is destroyed. Floors and types come from the shared datasets for
 * the own shop and from copies read on demand for another one. A changed tick reapplies the filter
 * and then rebuilds the tiles, but only while the board lists rooms.
 */
#include "roomboard/room_state_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/floor_rule_client.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/base_info_type.h"
#include "foundation/board_fields.h"
#include "roomboard/room_board_filter.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

using namespace BoardFields;

namespace {

QString StateIniPath() { return WexoAppPath() + QStringLiteral("/GridIni/RoomState.ini"); }

// The names of the dataset's rows in order.
QStringList Names(TClientDataSet* ds) {
  QStringList out;
  EachRow(ds, [&] { out << Text(ds, QStringLiteral("F_NAME")); });
  return out;
}

// For each name, the id of the row of that name ("" when none).
QStringList IdsOf(TClientDataSet* ds, const QStringList& names, const QString& idField) {
  // Gives one entry per name, in the same order. Locate moves the dataset's current row, which is
  // not put back.
  QStringList ids;
  for (const QString& n : names) {
    QString id;
    if (IsOpen(ds) && ds->Locate(QStringLiteral("F_NAME"), Variant(n))) id = Text(ds, idField);
    ids << id;
  }
  return ids;
}

// Replaces the items but carries the ticks over as the list's number, not by name, so a caller
// with a different set of names must reset or overwrite them. Signals are blocked meanwhile, or
// each new item could set off the filter and a rebuild of the tiles.
void Refill(QListWidget* list, const QStringList& items) {
  const int value = CheckListValue(list);
  const QSignalBlocker block(list);
  list->clear();
  for (const QString& t : items) {
    auto* item = new QListWidgetItem(t, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Each item gets 80 pixels: three items make 240, and an empty list still keeps 80.
  list->setFixedWidth(std::max(80, int(items.size()) * 80));
  SetCheckListValue(list, value);
}

}  // namespace

TRoomStateForm::TRoomStateForm(QWidget* owner) : TRoomBoardForm(TRoomBoardKind::Plain, owner) {
  // Called from this constructor's body, where virtual calls already reach this class; during the
  // base constructor they would not.
  Init();
}

TRoomStateForm::~TRoomStateForm() {
  // An exception that left a destructor would end the program, so a failed save only loses the
  // ticks.
  try {
    SaveFilters();
  } catch (...) {
  }
  // The global pointer is cleared only when it points at this form; another instance may have
  // taken it over.
  if (RoomStateForm == this) RoomStateForm = nullptr;
}

void TRoomStateForm::SetupFilters() {
  pnlFilter = new QWidget(this);
  pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
  auto* row = new QHBoxLayout(pnlFilter);
  row->setContentsMargins(5, 0, 0, 0);
  lblRoomState = new QLabel(QStringLiteral("房态"), pnlFilter);
  lblRoomState->setObjectName(QStringLiteral("lblRoomState"));
  chklstState = NewCheckList("chklstState",
                             {QStringLiteral("空闲"), QStringLiteral("未点单"), QStringLiteral("使用中"),
                              QStringLiteral("已完成"), QStringLiteral("已结账")},
                             pnlFilter);
  chklstState->setFixedWidth(400);
  lblFloor = new QLabel(QStringLiteral("楼层"), pnlFilter);
  lblFloor->setObjectName(QStringLiteral("lblFloor"));
  chklstFloor = NewCheckList("chklstFloor", {}, pnlFilter);
  lblType = new QLabel(QStringLiteral("类别"), pnlFilter);
  lblType->setObjectName(QStringLiteral("lblType"));
  chklstType = NewCheckList("chklstType", {}, pnlFilter);
  for (QWidget* w : std::initializer_list<QWidget*>{lblRoomState, chklstState, lblFloor, chklstFloor, lblType, chklstType})
    row->addWidget(w);
  row->addStretch(1);
  FilterArea()->insertWidget(0, pnlFilter);

  const TIniFile ini(StateIniPath());
  // Ticks are restored before the signals are connected further down, so this does not yet filter
  // or build tiles.
  SetCheckListValue(chklstState, ini.ReadInteger(QStringLiteral("chklstState"), QStringLiteral("EditValue"), 0));
  // Floors of the board's shop.
  TClientDataSet* floors = CdsDSSM ? CdsDSSM->cdsFloor() : nullptr;
  if (IsOpen(floors)) {
    const QString shop = cxdblcehShop->currentData().toString();
    // Must be set before the lists are filled, since they take whatever rows the dataset shows. A
    // board without a shop shows the floors that have none.
    floors->SetFilter(shop.isEmpty() ? QStringLiteral("F_SHOPID is null") : QStringLiteral("F_SHOPID = ") + QuotedFilterText(shop));
    floors->SetFiltered(true);
  }
  FillFloorsAndTypes(&ini);
  for (QListWidget* l : {chklstState, chklstFloor, chklstType})
    connect(l, &QListWidget::itemChanged, this, [this] {
      // While hand tags are listed, a tick has no effect on the tiles.
      if (!ListsRooms()) return;
      ApplyRoomFilter();
      BuildTiles();
    });
  if (!ListsRooms()) lblRoomState->setText(QStringLiteral("手牌"));
}

// Fills both lists from the datasets in force. With an ini the saved ticks are applied; with null
// all ticks are dropped, since they belonged to another shop's items.
void TRoomStateForm::FillFloorsAndTypes(const TIniFile* aTicks) {
  TClientDataSet* floors = Floors();
  const QStringList floorNames = IsOpen(floors) ? Names(floors) : QStringList();
  TClientDataSet* types = RoomTypes();
  const QStringList typeNames = IsOpen(types) ? Names(types) : QStringList();
  const auto fill = [aTicks](QListWidget* list, QLabel* label, const QStringList& names, const char* key) {
    // The order matters: the old ticks are zeroed before Refill, which would otherwise carry them
    // over, whereas saved ones can be set only after it, when the items exist.
    if (!aTicks) SetCheckListValue(list, 0);
    Refill(list, names);
    if (aTicks) SetCheckListValue(list, aTicks->ReadInteger(QLatin1String(key), QStringLiteral("EditValue"), 0));
    // One name or none leaves nothing to choose, so the label and list appear from two names on.
    label->setVisible(names.size() >= 2);
    list->setVisible(names.size() >= 2);
  };
  fill(chklstFloor, lblFloor, floorNames, "chklstFloor");
  fill(chklstType, lblType, typeNames, "chklstType");
}

// A copy read for another shop takes precedence over the shared dataset. The result can be null,
// so callers test it with IsOpen.
TClientDataSet* TRoomStateForm::Floors() const {
  if (FShownShopFloors) return FShownShopFloors.get();
  return CdsDSSM ? CdsDSSM->cdsFloor() : nullptr;
}

TClientDataSet* TRoomStateForm::RoomTypes() const {
  if (FShownShopTypes) return FShownShopTypes.get();
  return BaseDSSM ? BaseDSSM->cdsT_ROOMTYPE : nullptr;
}

// The shared lists hold this shop's floors and room types only: another
// shop's are read. The ticks of the former shop's items go.
void TRoomStateForm::ShownShopChanged() {
  // This list is created last in SetupFilters, so once it is set the other filter controls exist
  // too.
  if (!chklstType) return;
  const QString shop = cxdblcehShop->currentData().toString();
  // Dropping the copies is enough to return to the shared datasets, because Floors and RoomTypes
  // fall back to them.
  if (shop == FCurShopId || shop.isEmpty()) {
    FShownShopFloors.reset();
    FShownShopTypes.reset();
  } else {
    FShownShopFloors = std::make_unique<TClientDataSet>();
    FShownShopFloors->SetData(TFloorRuleClient().GetByShopID(shop));
    FShownShopTypes = std::make_unique<TClientDataSet>();
    FShownShopTypes->SetData(TBaseInfoRuleClient().GetAllByShopID(int(TBaseInfoType::T_ROOMTYPE), true, false, shop));
  }
  FillFloorsAndTypes(nullptr);
}

QString TRoomStateForm::RoomFilterText() const {
  if (!chklstType) return QStringLiteral("1=1");
  // A hidden floor list adds no condition. isHidden tells whether the list itself was hidden;
  // isVisible would also be false while only a parent is not shown.
  const QStringList floors = !chklstFloor->isHidden()
                                 ? IdsOf(Floors(), CheckedItems(chklstFloor), QStringLiteral("F_AUTOID"))
                                 : QStringList();
  const QStringList types = IdsOf(RoomTypes(), CheckedItems(chklstType), QStringLiteral("F_ID"));
  return PlainRoomFilterText(floors, types, CheckedItems(chklstState));
}

void TRoomStateForm::ApplyRoomFilter() {
  TClientDataSet* rooms = FData->cdsRoom.get();
  if (!IsOpen(rooms)) return;
  // Switched off while the text changes, so the rows are filtered once, with the new condition.
  rooms->SetFiltered(false);
  rooms->SetFilter(RoomFilterText());
  rooms->SetFiltered(true);
}

void TRoomStateForm::ShowFilterControls(bool rooms) {
  TRoomBoardForm::ShowFilterControls(rooms);
  if (!chklstType) return;
  pnlFilter->setVisible(rooms);
  lblRoomState->setText(rooms ? QStringLiteral("房态") : QStringLiteral("手牌"));
}

void TRoomStateForm::SaveFilters() {
  if (!chklstType) return;
  TIniFile ini(StateIniPath());
  // Section and key names must match those read in SetupFilters and FillFloorsAndTypes, or the
  // ticks would come back as 0.
  ini.WriteInteger(QStringLiteral("chklstState"), QStringLiteral("EditValue"), CheckListValue(chklstState));
  ini.WriteInteger(QStringLiteral("chklstFloor"), QStringLiteral("EditValue"), CheckListValue(chklstFloor));
  ini.WriteInteger(QStringLiteral("chklstType"), QStringLiteral("EditValue"), CheckListValue(chklstType));
}
