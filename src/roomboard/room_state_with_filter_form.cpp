/*
 * Builds the filter row of the room board and turns its tabs, switches and remark box into one
 * filter on the room data. SetupFilters makes the controls, fills the tabs from data sets,
 * restores the saved choice and connects the signals last. After that a change runs through
 * BuildRoomFilter, which gathers FRoomFilter and asks for a redraw, while ApplyRoomFilter puts
 * that record as filter text on the room data sets. The control pointers start as null, and
 * edtFilter, the last control made, marks that the others exist. The destructor saves the choice.
 */
#include "roomboard/room_state_with_filter_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>

#include "foundation/shared/wexo_background_worker.h"
#include "platform/client_data_set.h"
#include "foundation/board_fields.h"
#include "roomboard/hand_brand_activate_form.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

using namespace BoardFields;

namespace {

QTabBar* NewTabs(const char* name, QWidget* parent, QTabBar::Shape shape = QTabBar::RoundedNorth) {
  auto* t = new QTabBar(parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setShape(shape);
  t->setExpanding(false);
  return t;
}

// The window colour shows behind the caption only with autoFillBackground on. The caption turns
// white on a dark colour and black on a light one: QColor(0, 128, 64) has lightness 64 and gets
// white, pure white has 255 and gets black.
QCheckBox* Switch(const char* name, const QString& caption, const QColor& color, QWidget* parent) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setAutoFillBackground(true);
  QPalette p = c->palette();
  p.setColor(QPalette::Window, color);
  p.setColor(QPalette::WindowText, color.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black));
  c->setPalette(p);
  return c;
}

// " ('id')" of the row whose F_NAME is the selected tab's text; empty for
// "全部" or no tab.
QString TabPart(QTabBar* tabs, TClientDataSet* ds, const QString& idField) {
  const int i = tabs->currentIndex();
  if (i < 0 || tabs->tabText(i) == u"全部") return QString();
  QString id;
  if (IsOpen(ds)) {
    // The Filtered flag is noted before Locate and put back afterwards, so the lookup leaves the
    // data set's filter switched as it was.
    const bool filtered = ds->Filtered();
    if (ds->Locate(QStringLiteral("F_NAME"), Variant(tabs->tabText(i)))) id = Text(ds, idField);
    ds->SetFiltered(filtered);
  }
  // If no row matches or the data set is closed, id is still empty here and OneIdPart gets an
  // empty string.
  return OneIdPart(id);
}

}  // namespace

// cdsAmount is made in the initializer list because SetupFilters fills it. Init is called from
// this body, where virtual calls already reach this class's overrides.
TRoomStateWithFilterForm::TRoomStateWithFilterForm(QWidget* owner)
    : TRoomBoardForm(TRoomBoardKind::Filter, owner), cdsAmount(std::make_unique<TClientDataSet>(QStringLiteral("cdsAmount"))) {
  Init();
}

// SaveFilters writes settings and may throw; an exception leaving a destructor would end the
// program, so it is swallowed. The global pointer is cleared only if it still names this form, so
// another instance stays registered.
TRoomStateWithFilterForm::~TRoomStateWithFilterForm() {
  try {
    SaveFilters();
  } catch (...) {
  }
  if (RoomStateWithFilterForm == this) RoomStateWithFilterForm = nullptr;
}

void TRoomStateWithFilterForm::RefreshRoomState() {
  TWexoBackgroundWorker::GetJsonRoomData();
  LoadDataSource();
}

// Before the controls exist this gives the default switches of TRoomStateSwitches.
TRoomStateSwitches TRoomStateWithFilterForm::Switches() const {
  TRoomStateSwitches s;
  if (!edtFilter) return s;
  s.Empty = dtsEmpty->isChecked();
  s.NoConsume = dtsNoConsume->isChecked();
  s.CheckedOut = dtsCheckedOut->isChecked();
  s.Using = dtsUsing->isChecked();
  s.End = dtsEnd->isChecked();
  return s;
}

// The order matters: controls first, then the tab rows, then the saved indexes, which need the
// final tab counts, and the signal connections at the end.
void TRoomStateWithFilterForm::SetupFilters() {
  FSettingUp = true;
  tsRoomType = NewTabs("tsRoomType", this);
  tsFloor = NewTabs("tsFloor", this);
  tsAmount = NewTabs("tsAmount", this, QTabBar::RoundedWest);
  gbRoomState = new QGroupBox(QStringLiteral("房间状态"), this);
  gbRoomState->setObjectName(QStringLiteral("gbRoomState"));
  const TTileSettings& st = FTileSettings;
  dtsEmpty = Switch("dtsEmpty", QStringLiteral("空闲"), st.RoomFreeColor, gbRoomState);
  dtsCheckedOut = Switch("dtsCheckedOut", QStringLiteral("已结账"), st.RoomCheckoutColor, gbRoomState);
  dtsNoConsume = Switch("dtsNoConsume", QStringLiteral("未点单"), st.RoomDoColor, gbRoomState);
  dtsUsing = Switch("dtsUsing", QStringLiteral("使用中"), st.RoomCheckInColor, gbRoomState);
  dtsEnd = Switch("dtsEnd", QStringLiteral("已完成"), st.RoomFinishColor, gbRoomState);
  // A default-constructed record supplies the starting ticks; they stay in force if no settings
  // file is found below.
  const TRoomStateSwitches design;
  dtsEmpty->setChecked(design.Empty);
  dtsCheckedOut->setChecked(design.CheckedOut);
  dtsNoConsume->setChecked(design.NoConsume);
  dtsUsing->setChecked(design.Using);
  dtsEnd->setChecked(design.End);
  edtFilter = new QLineEdit(gbRoomState);
  edtFilter->setObjectName(QStringLiteral("edtFilter"));
  edtFilter->setPlaceholderText(QStringLiteral("备注过滤"));
  edtFilter->setToolTip(QStringLiteral("备注过滤"));
  edtFilter->installEventFilter(this);
  auto* g = new QHBoxLayout(gbRoomState);
  for (QWidget* w : std::initializer_list<QWidget*>{dtsEmpty, dtsNoConsume, dtsCheckedOut, dtsUsing, dtsEnd, edtFilter})
    g->addWidget(w);
  auto* tabs = new QVBoxLayout;
  tabs->addWidget(tsRoomType);
  tabs->addWidget(tsFloor);
  auto* row = new QHBoxLayout;
  row->addWidget(tsAmount);
  row->addLayout(tabs);
  row->addWidget(gbRoomState);
  row->addStretch(1);
  FilterArea()->insertLayout(0, row);

  FTabs = LoadFilterTabSettings(FilterTabSettingsPath());
  // Floors of the board's shop, room types, room sizes.
  TClientDataSet* floors = CdsDSSM ? CdsDSSM->cdsFloor() : nullptr;
  tsFloor->addTab(QStringLiteral("全部"));
  if (IsOpen(floors)) {
    // Floors are narrowed to the shop picked in cxdblcehShop. An empty shop id picks the rows
    // whose F_SHOPID is null, not the floors of all shops.
    const QString shop = cxdblcehShop->currentData().toString();
    floors->SetFilter(shop.isEmpty() ? QStringLiteral("F_SHOPID is null") : QStringLiteral("F_SHOPID = ") + QuotedFilterText(shop));
    floors->SetFiltered(true);
    EachRow(floors, [&] { tsFloor->addTab(Text(floors, QStringLiteral("F_NAME"))); });
  }
  tsRoomType->addTab(QStringLiteral("全部"));
  TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_ROOMTYPE : nullptr;
  if (IsOpen(types)) EachRow(types, [&] { tsRoomType->addTab(Text(types, QStringLiteral("F_NAME"))); });
  cdsAmount->Close();
  cdsAmount->FieldDefs().Clear();
  cdsAmount->FieldDefs().Add(QStringLiteral("F_CHECKED"), ftBoolean);
  cdsAmount->FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
  cdsAmount->FieldDefs().Add(QStringLiteral("F_ID"), ftInteger);
  cdsAmount->FieldDefs().Add(QStringLiteral("F_ORDERINDEX"), ftInteger);
  cdsAmount->CreateDataSet();
  tsAmount->addTab(QStringLiteral("全部"));
  for (int i = FTabs.StartAmount; i <= FTabs.EndAmount; ++i) {
    // Values follow the order of the FieldDefs above. F_NAME must be the same text as the tab,
    // because TabPart finds the row by it: with StartAmount 1, EndAmount 3 and suffix "人", the tab
    // "2人" leads to F_ID 2. A start above the end leaves "全部" alone.
    cdsAmount->AppendRecord({Variant(false), Variant(QString::number(i) + FTabs.Suffix), Variant(i), Variant(i)});
    tsAmount->addTab(QString::number(i) + FTabs.Suffix);
  }

  if (FTabs.FileExists) {
    dtsEmpty->setChecked(FTabs.Switches.Empty);
    dtsCheckedOut->setChecked(FTabs.Switches.CheckedOut);
    dtsNoConsume->setChecked(FTabs.Switches.NoConsume);
    dtsUsing->setChecked(FTabs.Switches.Using);
    dtsEnd->setChecked(FTabs.Switches.End);
    tsRoomType->setMinimumHeight(40);
    tsFloor->setMinimumHeight(40);
    // The saved indexes are capped at the last tab, since floors or types may have become fewer: a
    // saved 7 with 5 tabs picks index 4. FloorOption -1 restores both rows, 0 hides the floors and
    // 1 hides the room types. A hidden row is set to index 0, "全部", so it can't filter rooms by a
    // choice the user doesn't see.
    if (FTabs.FloorOption == -1) {
      tsFloor->setCurrentIndex(std::min(FTabs.CurFloor, tsFloor->count() - 1));
      tsRoomType->setCurrentIndex(std::min(FTabs.CurType, tsRoomType->count() - 1));
    } else if (FTabs.FloorOption == 0) {
      FFloorHidden = true;
      tsFloor->setCurrentIndex(0);
      tsRoomType->setCurrentIndex(std::min(FTabs.CurType, tsRoomType->count() - 1));
    } else if (FTabs.FloorOption == 1) {
      FTypeHidden = true;
      tsRoomType->setCurrentIndex(0);
      tsFloor->setCurrentIndex(std::min(FTabs.CurFloor, tsFloor->count() - 1));
    }
    tsAmount->setCurrentIndex(std::min(FTabs.CurAmount, tsAmount->count() - 1));
  }
  FSettingUp = false;
  // One build covers the whole restored state. The signals are connected after it, so filling and
  // restoring the controls above doesn't rebuild the filter at every step.
  BuildRoomFilter();
  for (QTabBar* t : {tsRoomType, tsFloor, tsAmount})
    connect(t, &QTabBar::currentChanged, this, [this] { BuildRoomFilter(); });
  for (QCheckBox* c : {dtsEmpty, dtsNoConsume, dtsCheckedOut, dtsUsing, dtsEnd})
    connect(c, &QCheckBox::toggled, this, [this] { BuildRoomFilter(); });
  connect(edtFilter, &QLineEdit::textChanged, this, [this] { BuildRoomFilter(); });

}

// Takes the five parts afresh from the controls each time, so FRoomFilter never mixes old and new
// choices. The redraw waits until the form is visible and the room data is open; before that only
// the record is updated.
void TRoomStateWithFilterForm::BuildRoomFilter() {
  if (FSettingUp || !edtFilter) return;
  FRoomFilter.Remark = RemarkPart(edtFilter->text());
  FRoomFilter.FloorAutoIds = TabPart(tsFloor, CdsDSSM ? CdsDSSM->cdsFloor() : nullptr, QStringLiteral("F_AUTOID"));
  FRoomFilter.RoomTypeIds = TabPart(tsRoomType, BaseDSSM ? BaseDSSM->cdsT_ROOMTYPE : nullptr, QStringLiteral("F_ID"));
  FRoomFilter.RoomAmounts = TabPart(tsAmount, cdsAmount.get(), QStringLiteral("F_ID"));
  FRoomFilter.States = RoomStatesPart(Switches());
  if (isVisible() && IsOpen(FData->cdsRoom.get())) RedrawRoomList();
}

// Filtering is switched off while the text changes and on again afterwards. An empty text becomes
// "1=1", which holds for each row, while the clone gets the text unchanged. The counters are
// updated last, on the newly filtered rooms, and need the hand-tag list open too.
void TRoomStateWithFilterForm::ApplyRoomFilter() {
  const QString text = BuildRoomFilterText(FRoomFilter);
  TClientDataSet* rooms = FData->cdsRoom.get();
  if (IsOpen(rooms)) {
    rooms->SetFiltered(false);
    rooms->SetFilter(text.trimmed().isEmpty() ? QStringLiteral("1=1") : text);
    rooms->SetFiltered(true);
  }
  if (IsOpen(FData->cdsRoomClone.get())) FData->cdsRoomClone->SetFilter(text);
  if (IsOpen(rooms) && IsOpen(FData->cdsHandBrand.get())) UpdateCounters(-1);
}

// A row hidden by FloorOption stays hidden even while rooms are listed.
void TRoomStateWithFilterForm::ShowFilterControls(bool rooms) {
  TRoomBoardForm::ShowFilterControls(rooms);
  if (!edtFilter) return;
  tsRoomType->setVisible(rooms && !FTypeHidden);
  tsFloor->setVisible(rooms && !FFloorHidden);
  tsAmount->setVisible(rooms);
  gbRoomState->setVisible(rooms);
}

// FTabs still holds what SetupFilters loaded, so the fields not set here, such as FloorOption,
// Suffix and the size range, are handed back as they were read.
void TRoomStateWithFilterForm::SaveFilters() {
  if (!edtFilter) return;
  FTabs.Switches = Switches();
  FTabs.CurType = tsRoomType->currentIndex();
  FTabs.CurFloor = tsFloor->currentIndex();
  FTabs.CurAmount = tsAmount->currentIndex();
  SaveFilterTabSettings(FilterTabSettingsPath(), FTabs);
}

// An empty TabEmpty is taken as no counts at all, and the present captions stay.
void TRoomStateWithFilterForm::ShowStateCounts(const TBoardCounters& c) {
  if (c.TabEmpty.isEmpty() || !edtFilter) return;
  dtsEmpty->setText(c.TabEmpty);
  dtsNoConsume->setText(c.TabNoConsume);
  dtsCheckedOut->setText(c.TabCheckedOut);
  dtsUsing->setText(c.TabUsing);
  dtsEnd->setText(c.TabEnd);
}

// A press in the remark box empties it; if it held text, textChanged then rebuilds the filter. The
// event still goes on to the base class.
bool TRoomStateWithFilterForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edtFilter && e->type() == QEvent::MouseButtonPress) edtFilter->clear();
  return TRoomBoardForm::eventFilter(watched, e);
}

// The inner block destroys the dialog before the refresh starts. The refresh runs whatever result
// exec gives.
void TRoomStateWithFilterForm::OpenHandBrandActivate() {
  if (ListsRooms()) return;
  {
    THandBrandActivateForm form;
    form.exec();
  }
  RefreshRoomState();
}
