/*
 * Attaches a context menu, a header menu and a remembered column layout to a QTableView, and
 * exports or prints what the grid shows. A pool keeps two lists indexed by logical column: FState
 * holds sorting, grouping and the last visible widths, and takeSnapshot merges it with the live
 * header into FSnapshot, which SaveIni writes. Loading runs the other way, from the ini file
 * through applyLayout to the header and through applySort to an index on the dataset. Header
 * signals, model resets and the grid's hide event refresh the snapshot, so the destructor can save
 * after the view has gone. Printing, copying and exporting share visibleColumns, so they follow
 * the column order and visibility on screen. The free functions at the end export a dataset
 * without a grid and keep chosen columns hidden across model resets.
 */
#include "foundation/grid_menu_pool.h"

#include <xlsxwriter.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"

namespace {

// applySort finds, deletes and recreates its dataset index under this one name, so other indexes
// of the dataset stay untouched.
const QString SortIndexName = QStringLiteral("GridMenuPoolSort");
const QColor ReadOnlyContent(0xA0, 0xA0, 0xA4);  // clMedGray
const QColor EditableHeader(0x80, 0x00, 0x00);   // clMaroon

// These words are the file format of SortOrder: LoadIni compares against the same soAscending and
// soDescending and takes any other text as unsorted, so both places have to change together. The
// direction counts only while Sorted is set.
QString sortOrderText(const TGridColumnLayout& l) {
  if (!l.Sorted) return QStringLiteral("soNone");
  return l.Order == Qt::AscendingOrder ? QStringLiteral("soAscending") : QStringLiteral("soDescending");
}

}  // namespace

// Looks the caption up by its exact, case-sensitive key in a table built on the first call. An
// unknown key yields a null string, so a mistyped key shows up as a menu entry without text.
QString cxGridPopupMenuText(const QString& aResName) {
  static const std::map<QString, QString> texts = {
      {QStringLiteral("cxSGridNone"), QStringLiteral(u"无")},
      {QStringLiteral("cxSGridSortColumnAsc"), QStringLiteral(u"升序排序")},
      {QStringLiteral("cxSGridSortColumnDesc"), QStringLiteral(u"降序排序")},
      {QStringLiteral("cxSGridClearSorting"), QStringLiteral(u"清空排序")},
      {QStringLiteral("cxSGridGroupByThisField"), QStringLiteral(u"按此字段分组")},
      {QStringLiteral("cxSGridRemoveThisGroupItem"), QStringLiteral(u"移除此分组")},
      {QStringLiteral("cxSGridGroupByBox"), QStringLiteral(u"按框分组")},
      {QStringLiteral("cxSGridAlignmentSubMenu"), QStringLiteral(u"排列")},
      {QStringLiteral("cxSGridAlignLeft"), QStringLiteral(u"左对齐")},
      {QStringLiteral("cxSGridAlignRight"), QStringLiteral(u"右对齐")},
      {QStringLiteral("cxSGridAlignCenter"), QStringLiteral(u"居中")},
      {QStringLiteral("cxSGridRemoveColumn"), QStringLiteral(u"删除此列")},
      {QStringLiteral("cxSGridFieldChooser"), QStringLiteral(u"字段选择器")},
      {QStringLiteral("cxSGridBestFit"), QStringLiteral(u"自适应")},
      {QStringLiteral("cxSGridBestFitAllColumns"), QStringLiteral(u"自适应(全部列)")},
      {QStringLiteral("cxSGridShowFooter"), QStringLiteral(u"页脚")},
      {QStringLiteral("cxSGridShowGroupFooter"), QStringLiteral(u"组页脚")},
      {QStringLiteral("cxSGridShowFindPanel"), QStringLiteral(u"查找面板")},
      {QStringLiteral("cxSGridFullExpand"), QStringLiteral(u"全部展开")},
      {QStringLiteral("cxSGridFullCollapse"), QStringLiteral(u"全部收起")},
      {QStringLiteral("cxSGridClearGrouping"), QStringLiteral(u"清除分组")},
      {QStringLiteral("cxSGridHideGroupByBox"), QStringLiteral(u"通过面板隐藏分组")},
      {QStringLiteral("cxSGridNoneMenuItem"), QStringLiteral(u"无")},
      {QStringLiteral("cxSGridSumMenuItem"), QStringLiteral(u"总和")},
      {QStringLiteral("cxSGridMinMenuItem"), QStringLiteral(u"最小")},
      {QStringLiteral("cxSGridMaxMenuItem"), QStringLiteral(u"最大")},
      {QStringLiteral("cxSGridCountMenuItem"), QStringLiteral(u"数量")},
      {QStringLiteral("cxSGridAvgMenuItem"), QStringLiteral(u"平均")},
      {QStringLiteral("cxSGridSortByGroupValues"), QStringLiteral(u"按分组值排序")},
      {QStringLiteral("cxSGridSortBySummaryCaption"), QStringLiteral(u"按分组汇总排序:")},
      {QStringLiteral("cxSGridSortBySummary"), QStringLiteral(u"%s 至 %s")},
  };
  auto it = texts.find(aResName);
  return it == texts.end() ? QString() : it->second;
}

// The frame stays hidden and serves as a holder of 16 by 16 pictures taken from the current style.
TGridMenuFrm::TGridMenuFrm(QWidget* aOwner) : QFrame(aOwner) {
  setObjectName(QStringLiteral("GridMenuFrm"));
  resize(172, 114);
  hide();
  // The order matters: GetImgList gives picture i to the i-th action of its own list, so the first
  // goes to PrintGrid and the last to AllSelec.
  const QStyle::StandardPixmap pictures[] = {QStyle::SP_FileDialogDetailedView, QStyle::SP_FileIcon,
                                             QStyle::SP_FileDialogListView, QStyle::SP_DialogSaveButton,
                                             QStyle::SP_DialogApplyButton};
  for (QStyle::StandardPixmap p : pictures) FGridPng.push_back(style()->standardIcon(p).pixmap(16, 16));
}

TGridMenuDelegate::TGridMenuDelegate(TcxGridMenuPool* aPool, QObject* aParent)
    : QStyledItemDelegate(aParent), FPool(aPool) {}

// The base class fills the option from the model first; setting the brush afterwards lets the
// read-only colour win over a background the model supplies.
void TGridMenuDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (FPool && !FPool->ColumnEditable(index.column())) option->backgroundBrush = ReadOnlyContent;
}

TGridMenuHeader::TGridMenuHeader(TcxGridMenuPool* aPool, QWidget* aParent)
    : QHeaderView(Qt::Horizontal, aParent), FPool(aPool) {}

// Editable columns are marked by the caption colour here, while the delegate marks the others by
// their cell background. Both ask ColumnEditable, so header and cells agree.
void TGridMenuHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  if (FPool && FPool->ColumnEditable(logicalIndex)) option->palette.setColor(QPalette::ButtonText, EditableHeader);
}

TcxGridMenuPool::TcxGridMenuPool(QTableView* Grid, bool boolStyle, bool BoolTable, QObject* aOwner)
    : QObject(aOwner), FGrid(Grid), FBStyle(boolStyle), FBTable(BoolTable) {
  // The order counts: attach builds the header, the menus and the picture frame, LoadIni needs the
  // final header and the name for its file, and GetImgList needs both the actions and the frame.
  attach();
  FName = GetName();
  LoadIni();
  GetImgList();
}

// The result is dropped, since a destructor has nobody to report a failed write to.
TcxGridMenuPool::~TcxGridMenuPool() { SaveIni(); }

void TcxGridMenuPool::attach() {
  QTableView* grid = FGrid;
  FGridFrm = new TGridMenuFrm(grid);

  if (FBStyle) {
    // The styled header takes over the designed header's settings.
    QHeaderView* old = grid->horizontalHeader();
    // The replacement header is built only for the styled look; without FBStyle the grid keeps its
    // own header and delegate, and the rest of attach works on whichever header is in place.
    auto* header = new TGridMenuHeader(this, grid);
    header->setSectionsClickable(old->sectionsClickable());
    header->setHighlightSections(old->highlightSections());
    header->setStretchLastSection(old->stretchLastSection());
    header->setDefaultSectionSize(old->defaultSectionSize());
    header->setMinimumSectionSize(old->minimumSectionSize());
    // Order, sizes and hidden flags are copied out beforehand because setHorizontalHeader deletes
    // the header it replaces, after which old may not be touched.
    std::vector<int> order, sizes;
    std::vector<bool> hidden;
    for (int v = 0; v < old->count(); ++v) order.push_back(old->logicalIndex(v));
    for (int c = 0; c < old->count(); ++c) {
      sizes.push_back(old->sectionSize(c));
      hidden.push_back(old->isSectionHidden(c));
    }
    grid->setHorizontalHeader(header);
    for (int c = 0; c < header->count() && size_t(c) < sizes.size(); ++c) {
      // A hidden section reports size 0, so its size is not carried over; applying it would leave
      // the column without width when it is shown again.
      if (!hidden[size_t(c)]) header->resizeSection(c, sizes[size_t(c)]);
      header->setSectionHidden(c, hidden[size_t(c)]);
    }
    // Fills the places from left to right. With a saved order of 2, 0, 1, the first step moves
    // column 2 to the front, giving 2, 0, 1, and the remaining steps find their columns already in
    // place.
    for (int v = 0; v < int(order.size()) && v < header->count(); ++v)
      header->moveSection(header->visualIndex(order[size_t(v)]), v);
    grid->setItemDelegate(new TGridMenuDelegate(this, grid));
  }
  // Asked for again because the header may just have been replaced; the signals below must be
  // connected to the one in use.
  QHeaderView* header = grid->horizontalHeader();
  header->setSectionsMovable(true);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Selecting whole rows is what SelectedRowsText builds on, as selectedRows reports only rows
  // selected across all columns.
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);

  FGridMenu = new QMenu(grid);
  FGridMenu->setObjectName(QStringLiteral("GridMenu"));
  PrintGrid = FGridMenu->addAction(QStringLiteral(u"打印表格"), this, &TcxGridMenuPool::DoPrintGrid);
  CopyCell = FGridMenu->addAction(QStringLiteral(u"复制单元格内容"), this, &TcxGridMenuPool::DoCopyCell);
  CopyLine = FGridMenu->addAction(QStringLiteral(u"复制选中行内容"), this, &TcxGridMenuPool::DoCopyLine);
  DerFiles = FGridMenu->addAction(QStringLiteral(u"导出文件"), this, &TcxGridMenuPool::DoDerFiles);
  AllSelec = FGridMenu->addAction(QStringLiteral(u"表格全选"), this, &TcxGridMenuPool::DoAllSelec);
  PrintGrid->setObjectName(QStringLiteral("PrintGrid"));
  CopyCell->setObjectName(QStringLiteral("CopyCell"));
  CopyLine->setObjectName(QStringLiteral("CopyLine"));
  DerFiles->setObjectName(QStringLiteral("DerFiles"));
  AllSelec->setObjectName(QStringLiteral("AllSelec"));
  // The actions are enabled or disabled at the moment of opening, so row changes in between need
  // no tracking.
  connect(FGridMenu, &QMenu::aboutToShow, this, &TcxGridMenuPool::UpdateMenu);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { FGridMenu->popup(FGrid->viewport()->mapToGlobal(pos)); });

  // The header menu starts empty; showHeaderMenu fills it anew for the column that was clicked.
  FHeaderMenu = new QMenu(grid);
  FHeaderMenu->setObjectName(QStringLiteral("GridPopu"));
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QWidget::customContextMenuRequested, this, &TcxGridMenuPool::showHeaderMenu);

  // The layout follows the view, so that it can be written after the grid is gone.
  connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    // Hiding a section reports size 0. Skipping that keeps the last visible width in FState, so a
    // hidden column is saved with, and later returns to, its real width.
    if (size > 0 && logical >= 0 && size_t(logical) < FState.size()) FState[size_t(logical)].Width = size;
    takeSnapshot();
  });
  connect(header, &QHeaderView::sectionMoved, this, [this] { takeSnapshot(); });
  if (QAbstractItemModel* model = grid->model()) {
    // The layout as it stands before a reset takes the columns away.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { takeSnapshot(); });
    // A grid whose columns come later gets its layout then.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
      // FLoaded is still false if the model had no columns at construction. Once the file has been
      // looked for, later resets no longer load it and merely refresh the snapshot.
      if (!FLoaded) LoadIni();
      takeSnapshot();
    });
  }
  grid->installEventFilter(this);
}

// The layout is captured when the grid hides, which usually happens before a closing window tears
// down its model. The event itself is passed on through the base class and not consumed.
bool TcxGridMenuPool::eventFilter(QObject* watched, QEvent* event) {
  // A grid being destroyed is no QTableView any more: nothing to read then.
  if (event->type() == QEvent::Hide && qobject_cast<QTableView*>(watched)) takeSnapshot();
  return QObject::eventFilter(watched, event);
}

// Builds the key of the layout file as form, grid and view name joined by underscores, for example
// OrderFrm_Grid1_DBView. Renaming any of these objects makes the grid look for a different file.
QString TcxGridMenuPool::GetName() const {
  // A name set earlier wins, so the result no longer depends on where the grid sits among its
  // parents. Without a grid and a name the result is empty.
  if (!FName.isEmpty() || !FGrid) return FName;
  // The nearest frame or window of the program's own classes.
  QWidget* form = FGrid->window();
  // The search starts at the parent and stops at the first window, or at the first named widget
  // whose class name begins with T. The top-level window found above is the fallback.
  for (QWidget* w = FGrid->parentWidget(); w; w = w->parentWidget()) {
    if (w->isWindow() || (QLatin1String(w->metaObject()->className()).startsWith(u'T') &&
                          !w->objectName().isEmpty())) {
      form = w;
      break;
    }
  }
  QString view = FGrid->model() ? FGrid->model()->objectName() : QString();
  if (view.isEmpty()) view = QStringLiteral("DBView");
  return form->objectName() + u'_' + FGrid->objectName() + u'_' + view;
}

QString TcxGridMenuPool::IniFileName() const { return WexoAppFile(QStringLiteral("GridIni/") + GetName() + ".ini"); }

// Loads at once under the new name, replacing the layout applied so far if that file exists. With
// aStore false the layout is still read, but SaveIni writes nothing.
void TcxGridMenuPool::SetIniName(const QString& aName, bool aStore) {
  FName = aName;
  FStore = aStore;
  LoadIni();
}

void TcxGridMenuPool::DropIni() {
  QFile::remove(IniFileName());
  // Without this flag the destructor would call SaveIni and create the file again.
  FDropped = true;
}

void TcxGridMenuPool::GetImgList() {
  if (!FGridFrm || !FGridMenu) return;
  const auto& png = FGridFrm->GridPng();
  const QList<QAction*> items{PrintGrid, CopyCell, CopyLine, DerFiles, AllSelec};
  // The shorter of the two lists ends the loop, so an action without a picture just keeps no icon.
  for (int i = 0; i < items.size() && size_t(i) < png.size(); ++i) items[i]->setIcon(QIcon(png[size_t(i)]));
}

// Null for a model of another type. Callers test for it and then do without field information and
// dataset sorting.
TDataSetModel* TcxGridMenuPool::dataSetModel() const {
  return FGrid ? qobject_cast<TDataSetModel*>(FGrid->model()) : nullptr;
}

// With rows present, the flags of the first row answer for the whole column. An empty grid has no
// cell to ask, so the answer is derived from the dataset and its field, and is false when there is
// no field behind the column.
bool TcxGridMenuPool::ColumnEditable(int aColumn) const {
  if (!FGrid || !FGrid->model()) return false;
  QAbstractItemModel* model = FGrid->model();
  if (model->rowCount() > 0) return model->flags(model->index(0, aColumn)).testFlag(Qt::ItemIsEditable);
  TDataSetModel* m = dataSetModel();
  TField* f = m ? m->FieldAt(aColumn) : nullptr;
  if (!f) return false;
  TClientDataSet* ds = m->DataSet();
  // Every level has to allow editing: the model, the dataset and the field. Fields of another kind
  // than fkData and blobs count as read-only.
  return !m->ReadOnly() && ds && !ds->ReadOnly && !f->ReadOnly && f->FieldKind() == fkData && f->DataType() != ftBlob;
}

// Combines two sources: sorting and grouping come from FState, place and visibility from the live
// header. The width comes from the header only while the column is visible, since a hidden one
// measures 0; otherwise the remembered width stands.
TGridColumnLayout TcxGridMenuPool::ColumnLayout(int aColumn) const {
  TGridColumnLayout l;
  if (aColumn >= 0 && size_t(aColumn) < FState.size()) l = FState[size_t(aColumn)];
  if (!FGrid) return l;
  QHeaderView* h = FGrid->horizontalHeader();
  l.Index = h->visualIndex(aColumn);
  l.Visible = !h->isSectionHidden(aColumn);
  if (l.Visible) l.Width = h->sectionSize(aColumn);
  return l;
}

void TcxGridMenuPool::takeSnapshot() {
  if (!FGrid || !FGrid->model()) return;
  const int count = FGrid->model()->columnCount();
  // A model that let its columns go (its dataset taken away as the window
  // closes) holds no layout: the last one stays to be written.
  if (count == 0) return;
  // A changed column count resizes FState to match and takes all widths from the header again.
  // Sorting and grouping stay with the column numbers that remain.
  if (FState.size() != size_t(count)) {
    FState.resize(size_t(count));
    for (int c = 0; c < count; ++c) FState[size_t(c)].Width = FGrid->horizontalHeader()->sectionSize(c);
  }
  // FSnapshot is rebuilt as a whole, so it has one entry per model column in logical order, which
  // is also how SaveIni numbers its sections.
  FSnapshot.clear();
  for (int c = 0; c < count; ++c) FSnapshot.push_back(ColumnLayout(c));
}

// Does nothing until the model has columns, and leaves FLoaded unset in that case so that the
// modelReset handler tries again.
void TcxGridMenuPool::LoadIni() {
  if (!FGrid || !FGrid->model()) return;
  const int count = FGrid->model()->columnCount();
  if (count == 0) return;
  FLoaded = true;
  // Sizes FState and records the designed layout first, so that sorting and saving work even when
  // there is no file yet.
  takeSnapshot();
  const QString fileName = IniFileName();
  if (!QFileInfo::exists(fileName)) return;
  TIniFile ini(fileName);
  QHeaderView* h = FGrid->horizontalHeader();
  std::vector<TGridColumnLayout> layouts;
  for (int c = 0; c < count; ++c) {
    const QString section = QStringLiteral("Column%1").arg(c);
    TGridColumnLayout l;
    l.GroupIndex = ini.ReadInteger(section, QStringLiteral("GroupIndex"), -1);
    l.Width = ini.ReadInteger(section, QStringLiteral("Width"), 150);
    // Without its Index the column keeps its designed place.
    l.Index = ini.ReadInteger(section, QStringLiteral("Index"), h->visualIndex(c));
    l.Visible = ini.ReadBool(section, QStringLiteral("Visible"), true);
    const QString order = ini.ReadString(section, QStringLiteral("SortOrder"), QStringLiteral("soNone"));
    // Anything but the two known words, including a missing entry, leaves the column unsorted.
    l.Sorted = order == QLatin1String("soAscending") || order == QLatin1String("soDescending");
    l.Order = order == QLatin1String("soDescending") ? Qt::DescendingOrder : Qt::AscendingOrder;
    l.SortIndex = ini.ReadInteger(section, QStringLiteral("SortIndex"), -1);
    layouts.push_back(l);
  }
  // Applied only after all columns are read: the default for Index is the column's present place,
  // which would shift if columns were moved during the loop.
  applyLayout(layouts);
  if (FFilter) FFilter->Load(ini);
}

// Creates the filter on first use and returns the same one afterwards. Until then the header menu
// has no filter entries and SaveIni writes no filter section.
TGridColumnFilter* TcxGridMenuPool::ColumnFilter() {
  if (FFilter || !FGrid) return FFilter;
  FFilter = new TGridColumnFilter(FGrid);
  FFiltering = true;
  // Keeps the layout as text, so SaveIni writes this copy and does not have to reach the filter
  // object, which may be gone together with the grid.
  connect(FFilter, &TGridColumnFilter::FilterChanged, this, [this] { FFilterLayout = FFilter->LayoutText(); });
  const QString fileName = IniFileName();
  // LoadIni normally ran before the filter existed and skipped it, so its part of the file is read
  // here.
  if (QFileInfo::exists(fileName)) FFilter->Load(TIniFile(fileName));
  return FFilter;
}

// Works in a fixed order: show and size all columns, move them, hide those not wanted, then sort
// and record the result. The vector has to hold one entry per logical column.
void TcxGridMenuPool::applyLayout(const std::vector<TGridColumnLayout>& layouts) {
  QHeaderView* h = FGrid->horizontalHeader();
  FState = layouts;
  for (int c = 0; c < int(layouts.size()); ++c) {
    const TGridColumnLayout& l = layouts[size_t(c)];
    h->setSectionHidden(c, false);
    h->resizeSection(c, l.Width);
    // Showing and resizing fire sectionResized, whose handler writes the header's size into
    // FState. Setting the width again keeps the requested value for columns that are about to be
    // hidden.
    FState[size_t(c)].Width = l.Width;
  }
  // Places in the order of the places asked for; equal places keep the designed order.
  std::vector<int> byPlace(layouts.size());
  // Sorts column numbers by wanted place. Index values 2, 0, 0 for columns 0, 1, 2 give the order
  // 1, 2, 0, so duplicates and gaps in the file still lead to a complete arrangement.
  for (size_t i = 0; i < byPlace.size(); ++i) byPlace[i] = int(i);
  std::stable_sort(byPlace.begin(), byPlace.end(),
                   [&](int a, int b) { return layouts[size_t(a)].Index < layouts[size_t(b)].Index; });
  // The current place is looked up on each step because earlier moves shift the columns behind
  // them. Places left of v are final and are not disturbed again.
  for (int v = 0; v < int(byPlace.size()); ++v) h->moveSection(h->visualIndex(byPlace[size_t(v)]), v);
  for (int c = 0; c < int(layouts.size()); ++c) h->setSectionHidden(c, !layouts[size_t(c)].Visible);
  applySort();
  takeSnapshot();
}

// Turns the sort marks in FState into the header indicator and a dataset index. It reads FState
// and not the header, so callers set the marks first.
void TcxGridMenuPool::applySort() {
  TDataSetModel* m = dataSetModel();
  TClientDataSet* ds = m ? m->DataSet() : nullptr;
  std::vector<int> sorted;
  for (int c = 0; c < int(FState.size()); ++c)
    if (FState[size_t(c)].Sorted) sorted.push_back(c);
  // The lowest SortIndex becomes the first key; equal values keep column order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](int a, int b) { return FState[size_t(a)].SortIndex < FState[size_t(b)].SortIndex; });
  QHeaderView* h = FGrid->horizontalHeader();
  h->setSortIndicatorShown(!sorted.empty());
  // The header can show a single indicator, so with several keys it marks the first one.
  if (!sorted.empty()) h->setSortIndicator(sorted.front(), FState[size_t(sorted.front())].Order);
  QStringList fields, desc;
  for (size_t i = 0; i < sorted.size(); ++i) {
    TGridColumnLayout& l = FState[size_t(sorted[i])];
    // Renumbers the keys without gaps, so loaded values 3 and 7 become 0 and 1 and are saved that
    // way.
    l.SortIndex = int(i);
    TField* f = m ? m->FieldAt(sorted[i]) : nullptr;
    // A column without a field keeps its mark and number but adds nothing to the index.
    if (!f) continue;
    fields << f->FieldName();
    if (l.Order == Qt::DescendingOrder) desc << f->FieldName();
  }
  // Without a dataset the sort ends with the indicator; the rows of such a model are not reordered
  // here.
  if (!ds) return;
  const bool had = std::any_of(ds->IndexDefs().begin(), ds->IndexDefs().end(), [](const TIndexDef& d) {
    return d.Name.compare(SortIndexName, Qt::CaseInsensitive) == 0;
  });
  // The previous index has to go before another is added under the same name. When sorting was
  // cleared, the field list is empty and nothing replaces it.
  if (had) ds->DeleteIndex(SortIndexName);
  if (fields.isEmpty()) return;
  // The first list names all keys in order, the last one those that run descending: Name ascending
  // and then Date descending gives Name;Date and Date.
  ds->AddIndex(SortIndexName, fields.join(u';'), 0, desc.join(u';'));
  ds->SetIndexName(SortIndexName);
}

// Returns true also when there is nothing to write, that is after DropIni, with storing switched
// off or without a snapshot. False means that writing threw an exception.
bool TcxGridMenuPool::SaveIni() {
  if (FDropped || !FStore) return true;
  // A living grid is read once more; otherwise the last snapshot taken before it went away is
  // written.
  if (FGrid && FGrid->model()) takeSnapshot();
  if (FSnapshot.empty()) return true;
  QDir().mkpath(WexoAppFile(QStringLiteral("GridIni")));
  // SaveIni runs from the destructor, where an escaping exception would end the program, so a
  // failed write becomes a return value.
  try {
    TIniWriteBatch ini(IniFileName());
    for (int c = 0; c < int(FSnapshot.size()); ++c) {
      const TGridColumnLayout& l = FSnapshot[size_t(c)];
      const QString section = QStringLiteral("Column%1").arg(c);
      ini.WriteInteger(section, QStringLiteral("GroupIndex"), l.GroupIndex);
      ini.WriteInteger(section, QStringLiteral("Width"), l.Width);
      ini.WriteInteger(section, QStringLiteral("Index"), l.Index);
      ini.WriteBool(section, QStringLiteral("Visible"), l.Visible);
      ini.WriteString(section, QStringLiteral("SortOrder"), sortOrderText(l));
      ini.WriteInteger(section, QStringLiteral("SortIndex"), l.Sorted ? l.SortIndex : -1);
    }
    if (FFiltering) ini.WriteString(QStringLiteral("Filter"), QStringLiteral("Columns"), FFilterLayout);
    ini.Commit();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void TcxGridMenuPool::UpdateMenu() {
  const bool any = FGrid && FGrid->model() && FGrid->model()->rowCount() > 0;
  for (QAction* a : {PrintGrid, CopyCell, CopyLine, DerFiles, AllSelec}) a->setEnabled(any);
}

// Walks the header from left to right and returns logical numbers. If column 2 was dragged to the
// front and column 0 is hidden, three columns yield 2, 1.
std::vector<int> TcxGridMenuPool::visibleColumns() const {
  std::vector<int> columns;
  if (!FGrid || !FGrid->model()) return columns;
  QHeaderView* h = FGrid->horizontalHeader();
  for (int v = 0; v < h->count(); ++v) {
    const int c = h->logicalIndex(v);
    if (!h->isSectionHidden(c)) columns.push_back(c);
  }
  return columns;
}

// Expects a grid with a model, as headerText and rightAligned do too; the callers check for both
// before they start on the cells.
QString TcxGridMenuPool::cellText(int row, int column) const {
  QAbstractItemModel* m = FGrid->model();
  return m->data(m->index(row, column), Qt::DisplayRole).toString();
}

QString TcxGridMenuPool::headerText(int column) const {
  return FGrid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool TcxGridMenuPool::rightAligned(int row, int column) const {
  QAbstractItemModel* m = FGrid->model();
  // Tests the single bit, so right alignment combined with a vertical flag counts as well. A cell
  // without an alignment gives 0 and thus false.
  return m->data(m->index(row, column), Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
}

// The caption line comes first, then one line per given row, each ended by CR LF. With no rows the
// result is the caption line alone.
QString TcxGridMenuPool::tabLines(const std::vector<int>& rows) const {
  const std::vector<int> columns = visibleColumns();
  QStringList cells;
  for (int c : columns) cells << headerText(c);
  QString text = cells.join(u'\t') + QStringLiteral("\r\n");
  for (int r : rows) {
    cells.clear();
    for (int c : columns) cells << cellText(r, c);
    text += cells.join(u'\t') + QStringLiteral("\r\n");
  }
  return text;
}

void TcxGridMenuPool::DoCopyCell() {
  QClipboard* clip = QGuiApplication::clipboard();
  // Clearing first means that the clipboard ends up empty, and does not keep older content, when
  // there is no current cell.
  clip->clear();
  const QModelIndex current = FGrid ? FGrid->currentIndex() : QModelIndex();
  if (current.isValid()) clip->setText(current.data(Qt::DisplayRole).toString());
}

// Rows come in the order the selection model lists them, which need not be the order on screen.
QString TcxGridMenuPool::SelectedRowsText() const {
  if (!FGrid || !FGrid->model()) return {};
  std::vector<int> rows;
  for (const QModelIndex& row : FGrid->selectionModel()->selectedRows()) rows.push_back(row.row());
  return tabLines(rows);
}

void TcxGridMenuPool::DoCopyLine() { QGuiApplication::clipboard()->setText(SelectedRowsText()); }

void TcxGridMenuPool::DoAllSelec() {
  if (FGrid) FGrid->selectAll();
}

// Serves both printing and the HTML export, so a change here affects both. It covers all rows of
// the model and not just the selected ones.
QString TcxGridMenuPool::GridHtml() const {
  QString html = QStringLiteral(
      "<html><head><meta charset=\"utf-8\"></head><body>"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
  // Closes the tags opened above, so that a grid without a model still gives a complete document
  // with an empty table.
  if (!FGrid || !FGrid->model()) return html + QStringLiteral("</tr></table></body></html>");
  QAbstractItemModel* m = FGrid->model();
  const std::vector<int> columns = visibleColumns();
  // Captions and cells are escaped, otherwise text containing < or & would be read as markup and
  // disappear from the page.
  for (int c : columns) html += QStringLiteral("<th>") + headerText(c).toHtmlEscaped() + QStringLiteral("</th>");
  html += QStringLiteral("</tr>\n");
  for (int r = 0; r < m->rowCount(); ++r) {
    html += QStringLiteral("<tr>");
    for (int c : columns) {
      html += (rightAligned(r, c) ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) +
              cellText(r, c).toHtmlEscaped() + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr>\n");
  }
  return html + QStringLiteral("</table></body></html>\n");
}

void TcxGridMenuPool::PrintTo(QPrinter* aPrinter) const {
  QTextDocument doc;
  doc.setHtml(GridHtml());
  doc.print(aPrinter);
}

void TcxGridMenuPool::DoPrintGrid() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, FGrid);
  // The preview emits this signal whenever it needs its pages, for instance after a change of
  // paper or orientation, so the document is rebuilt from the grid each time.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(p); });
  preview.exec();
}

namespace {

// QSaveFile writes to a temporary file and puts it in place on commit. If opening, writing or
// committing fails, a file already present under this name stays as it was.
bool writeFile(const QString& fileName, const QByteArray& bytes, QString* error) {
  QSaveFile f(fileName);
  if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return true;
  if (error) *error = f.errorString();
  return false;
}

// A workbook of one sheet written by fill (given the sheet and a bold
// format) and closed.
bool writeXlsx(const QString& fileName, QString* error,
               const std::function<void(lxw_worksheet* sheet, lxw_format* bold)>& fill) {
  lxw_workbook* book = workbook_new(QFile::encodeName(fileName).constData());
  if (!book) {
    if (error) *error = QStringLiteral("Cannot create file %1").arg(fileName);
    return false;
  }
  // Without a name the library numbers the sheet itself.
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  fill(sheet, bold);
  // Closing is what writes the file, so errors such as a locked target appear here. It also frees
  // the workbook, after which sheet and bold are invalid whatever the result was.
  const lxw_error rc = workbook_close(book);
  if (rc != LXW_NO_ERROR) {
    if (error) *error = QString::fromUtf8(lxw_strerror(rc));
    return false;
  }
  return true;
}

}  // namespace

// The bytes have to be UTF-8 because the page declares that charset in its head.
bool TcxGridMenuPool::ExportHtml(const QString& aFileName, QString* aError) const {
  return writeFile(aFileName, GridHtml().toUtf8(), aError);
}

// Writes every row in the layout that copying uses, but encoded as GBK. Without a grid or model
// the file is created empty.
bool TcxGridMenuPool::ExportText(const QString& aFileName, QString* aError) const {
  QString text;
  if (FGrid && FGrid->model()) {
    std::vector<int> rows(size_t(FGrid->model()->rowCount()));
    // Fills in the row numbers, so a model with three rows gives 0, 1, 2.
    std::iota(rows.begin(), rows.end(), 0);
    text = tabLines(rows);
  }
  return writeFile(aFileName, Gbk::encode(text), aError);
}

bool TcxGridMenuPool::ExportXlsx(const QString& aFileName, QString* aError) const {
  return writeXlsx(aFileName, aError, [this](lxw_worksheet* sheet, lxw_format* bold) {
    if (FGrid && FGrid->model()) {
      QAbstractItemModel* m = FGrid->model();
      TDataSetModel* dm = dataSetModel();
      TClientDataSet* ds = dm ? dm->DataSet() : nullptr;
      const std::vector<int> columns = visibleColumns();
      for (int i = 0; i < int(columns.size()); ++i) {
        const int c = columns[size_t(i)];
        // Converts the pixel width on screen into the character units of the sheet: 140 pixels
        // become 20. The sheet column is i, the place among the visible columns, while c is the
        // logical column in the grid.
        worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i),
                             FGrid->horizontalHeader()->sectionSize(c) / 7.0, nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(i), headerText(c).toUtf8().constData(), bold);
      }
      for (int r = 0; r < m->rowCount(); ++r) {
        for (int i = 0; i < int(columns.size()); ++i) {
          const int c = columns[size_t(i)];
          TField* f = dm ? dm->FieldAt(c) : nullptr;
          // Row 0 holds the captions, so grid row r goes to sheet row r + 1.
          const lxw_row_t row = lxw_row_t(r + 1);
          // Numbers (the columns the grid right-aligns) go in as numbers.
          if (f && ds && ds->Active() && rightAligned(r, c) && r < ds->RecordCount()) {
            // Read from the dataset by the field's own index, which need not equal the grid
            // column. A null value, or a row without a record behind it, falls through to the
            // displayed text below.
            const Variant v = ds->ValueAt(r, f->Index());
            if (!v.isNull()) {
              worksheet_write_number(sheet, row, lxw_col_t(i), v.toDouble(), nullptr);
              continue;
            }
          }
          worksheet_write_string(sheet, row, lxw_col_t(i), cellText(r, c).toUtf8().constData(), nullptr);
        }
      }
    }
  });
}

void TcxGridMenuPool::DoDerFiles() {
  QString fileName = TMessageBoxHost::Current().SaveFileName(
      FGrid, QString(), QString(), QStringLiteral(u"EXCEL文件|*.xlsx|文本文件|*.TXT|HTML文件|*.HTM"));
  if (fileName.isEmpty()) return;
  // The suffix, without regard to case, picks the format. Anything unknown becomes a workbook:
  // report.xls is saved as report.xlsx, report as report.xlsx and report.csv as report.csv.xlsx.
  const QString ext = QFileInfo(fileName).suffix().toLower();
  QString error;
  bool ok;
  if (ext == QLatin1String("txt")) {
    ok = ExportText(fileName, &error);
  } else if (ext == QLatin1String("htm") || ext == QLatin1String("html")) {
    ok = ExportHtml(fileName, &error);
  } else {
    // Workbooks are written as .xlsx.
    if (ext == QLatin1String("xls"))
      fileName += u'x';
    else if (ext != QLatin1String("xlsx"))
      fileName += QStringLiteral(".xlsx");
    ok = ExportXlsx(fileName, &error);
  }
  if (ok)
    AppMessageBox(QStringLiteral(u"文件已保存"), QStringLiteral(u"系统提示"), MB::OK | MB::ICONWARNING);
  else
    AppMessageBox(QStringLiteral(u"文件保存失败:") + error, QStringLiteral(u"系统提示"), MB::OK | MB::ICONERROR);
}

void TcxGridMenuPool::showHeaderMenu(const QPoint& pos) {
  if (!FGrid) return;
  QHeaderView* h = FGrid->horizontalHeader();
  // Gives -1 when the click lies beyond the last column; the entries that need a column are then
  // left out.
  FHeaderColumn = h->logicalIndexAt(pos);
  FHeaderMenu->clear();
  // The actions capture this copy, so they act on the column clicked even if FHeaderColumn has
  // changed by the time they run.
  const int c = FHeaderColumn;
  if (c >= 0) {
    FHeaderMenu->addAction(cxGridPopupMenuText(QStringLiteral("cxSGridSortColumnAsc")), this,
                           [this, c] { SortColumn(c, Qt::AscendingOrder); });
    FHeaderMenu->addAction(cxGridPopupMenuText(QStringLiteral("cxSGridSortColumnDesc")), this,
                           [this, c] { SortColumn(c, Qt::DescendingOrder); });
  }
  FHeaderMenu->addAction(cxGridPopupMenuText(QStringLiteral("cxSGridClearSorting")), this,
                         &TcxGridMenuPool::ClearSorting);
  FHeaderMenu->addSeparator();
  if (c >= 0)
    FHeaderMenu->addAction(cxGridPopupMenuText(QStringLiteral("cxSGridRemoveColumn")), this,
                           [this, c] { HideColumn(c); });
  QMenu* chooser = FHeaderMenu->addMenu(cxGridPopupMenuText(QStringLiteral("cxSGridFieldChooser")));
  QAbstractItemModel* m = FGrid->model();
  for (int col = 0; m && col < m->columnCount(); ++col) {
    QAction* a = chooser->addAction(m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString());
    a->setCheckable(true);
    // Checked before toggled is connected, so that building the menu does not itself show or hide
    // columns.
    a->setChecked(!h->isSectionHidden(col));
    connect(a, &QAction::toggled, this, [this, col](bool on) {
      FGrid->horizontalHeader()->setSectionHidden(col, !on);
      takeSnapshot();
    });
  }
  FHeaderMenu->addSeparator();
  if (c >= 0)
    FHeaderMenu->addAction(cxGridPopupMenuText(QStringLiteral("cxSGridBestFit")), this, [this, c] { BestFit(c); });
  FHeaderMenu->addAction(cxGridPopupMenuText(QStringLiteral("cxSGridBestFitAllColumns")), this,
                         &TcxGridMenuPool::BestFitAll);
  if (FFilter) {
    FHeaderMenu->addSeparator();
    // Also called with c at -1, when no column was hit.
    FFilter->AddMenuItems(FHeaderMenu, c);
  }
  FHeaderMenu->popup(h->mapToGlobal(pos));
}

// Makes the column the sole sort key. A sort over several keys can come from the saved layout and
// is replaced by this call.
void TcxGridMenuPool::SortColumn(int aColumn, Qt::SortOrder aOrder) {
  // Brings FState to the current column count, so that the range check that follows compares
  // against the right size.
  takeSnapshot();
  if (aColumn < 0 || size_t(aColumn) >= FState.size()) return;
  for (TGridColumnLayout& l : FState) {
    l.Sorted = false;
    l.SortIndex = -1;
  }
  FState[size_t(aColumn)].Sorted = true;
  FState[size_t(aColumn)].Order = aOrder;
  FState[size_t(aColumn)].SortIndex = 0;
  applySort();
  // Copies the new sort marks into FSnapshot, which applySort does not update.
  takeSnapshot();
}

void TcxGridMenuPool::ClearSorting() {
  takeSnapshot();
  for (TGridColumnLayout& l : FState) {
    l.Sorted = false;
    l.SortIndex = -1;
  }
  // With no column marked, applySort hides the indicator and drops the index without adding
  // another.
  applySort();
  takeSnapshot();
}

void TcxGridMenuPool::HideColumn(int aColumn) {
  if (!FGrid) return;
  // The resulting resize to 0 is ignored by the handler in attach, so the width survives for when
  // the column is shown again.
  FGrid->horizontalHeader()->setSectionHidden(aColumn, true);
  takeSnapshot();
}

void TcxGridMenuPool::BestFit(int aColumn) {
  // No snapshot is needed here, since a changed width fires sectionResized, whose handler takes
  // one.
  if (FGrid) FGrid->resizeColumnToContents(aColumn);
}

void TcxGridMenuPool::BestFitAll() {
  if (FGrid) FGrid->resizeColumnsToContents();
}

// Exports straight from the dataset, with the visible fields in field order and their display
// labels as captions. A null or closed dataset gives a workbook with an empty sheet, and that
// counts as success.
bool ExportDataSetXlsx(TClientDataSet* aDataSet, const QString& aFileName, QString* aError) {
  return writeXlsx(aFileName, aError, [aDataSet](lxw_worksheet* sheet, lxw_format* bold) {
    if (aDataSet && aDataSet->Active()) {
      std::vector<int> columns;
      for (int i = 0; i < aDataSet->FieldCount(); ++i)
        if (aDataSet->Fields(i)->Visible) {
          // The current size of the list is the next free sheet column, so the push must come
          // after the write. If fields 0 and 2 are visible, they land in sheet columns 0 and 1.
          worksheet_write_string(sheet, 0, lxw_col_t(columns.size()),
                                 aDataSet->Fields(i)->DisplayLabel().toUtf8().constData(), bold);
          columns.push_back(i);
        }
      for (int r = 0; r < aDataSet->RecordCount(); ++r)
        for (size_t i = 0; i < columns.size(); ++i) {
          const int c = columns[i];
          const TFieldType t = aDataSet->Fields(c)->DataType();
          const Variant v = aDataSet->ValueAt(r, c);
          const bool number = t == ftInteger || t == ftSmallint || t == ftLargeint || t == ftFloat ||
                              t == ftCurrency || t == ftBCD;
          // A field with its own OnGetText goes in as text, because its displayed form may differ
          // from the stored number. Empty and null values take the text path too, and so do not
          // turn into 0.
          if (number && !v.isEmptyOrNull() && !aDataSet->Fields(c)->OnGetText)
            worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(i), v.toDouble(), nullptr);
          else
            worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(i),
                                   aDataSet->DisplayTextAt(r, c).toUtf8().constData(), nullptr);
        }
    }
  });
}

// Needs a grid with a model, as neither is checked. Cancelling or closing the dialog leaves the
// columns as they are.
void ChooseGridColumns(QTableView* aGrid, QWidget* aOwner) {
  QAbstractItemModel* model = aGrid->model();
  QDialog panel(aOwner);
  panel.setWindowTitle(QStringLiteral(u"请选择要查看/打印的列"));
  auto* layout = new QVBoxLayout(&panel);
  auto* checks = new QGridLayout();
  layout->addLayout(checks);
  std::vector<QCheckBox*> boxes;
  for (int c = 0; c < model->columnCount(); ++c) {
    auto* box = new QCheckBox(model->headerData(c, Qt::Horizontal).toString(), &panel);
    box->setChecked(!aGrid->isColumnHidden(c));
    // Lays the boxes out three to a row: column 4 goes to row 1, place 1.
    checks->addWidget(box, c / 3, c % 3);
    boxes.push_back(box);
  }
  auto* buttons = new QDialogButtonBox(&panel);
  buttons->addButton(QStringLiteral(u"确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral(u"取消"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &panel, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &panel, &QDialog::reject);
  if (panel.exec() != QDialog::Accepted) return;
  std::vector<bool> hidden;
  // The boxes belong to the dialog and are read while it still exists. Their order is that of the
  // logical columns, so the position in the list is the column number.
  for (QCheckBox* box : boxes) hidden.push_back(!box->isChecked());
  KeepGridColumnsHidden(aGrid, hidden);
}

namespace {

// The columns chosen hidden of one grid, hidden again after each reset of
// its model.
class TKeptHiddenColumns : public QObject {
 public:
  // As a child of the grid the object is deleted with it, which is why the plain FGrid pointer
  // stays valid. The name set here is what KeepGridColumnsHidden searches for.
  explicit TKeptHiddenColumns(QTableView* aGrid) : QObject(aGrid), FGrid(aGrid) {
    setObjectName(QStringLiteral("KeptHiddenColumns"));
    if (QAbstractItemModel* model = aGrid->model())
      connect(model, &QAbstractItemModel::modelReset, this, [this] { Apply(); });
  }
  void Set(const std::vector<bool>& aHidden) {
    FHidden = aHidden;
    Apply();
  }

 private:
  // Sets both states, so a column whose flag is now false is shown again.
  void Apply() {
    for (int c = 0; c < int(FHidden.size()); ++c) FGrid->setColumnHidden(c, FHidden[size_t(c)]);
  }
  QTableView* FGrid;
  std::vector<bool> FHidden;
};

}  // namespace

// Reuses the object already attached to the grid, so a second choice replaces the first and there
// are never two handlers working with different lists.
void KeepGridColumnsHidden(QTableView* aGrid, const std::vector<bool>& aHidden) {
  QObject* found = aGrid->findChild<QObject*>(QStringLiteral("KeptHiddenColumns"), Qt::FindDirectChildrenOnly);
  // The static cast relies on the name alone, so no other direct child of a grid may be called
  // KeptHiddenColumns.
  auto* kept = found ? static_cast<TKeptHiddenColumns*>(found) : new TKeptHiddenColumns(aGrid);
  kept->Set(aHidden);
}
