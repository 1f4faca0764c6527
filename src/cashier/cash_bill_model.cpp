/*
 * Supplies the cashier's bill grid with its columns, captions, colours and editing rules.
 * TCashListModel turns "F_NAME=caption" pairs into an order and a caption table, and Arrange()
 * applies these and the stored layout to a view, so SetColumns() has to run before it.
 * TCashBillModel adds line colours, a ticket hint and three editable columns on top. An edit is
 * not written to the dataset here: setData() queues it and hands it to the form, which applies it.
 */
#include "cashier/cash_bill_model.h"

#include <QColor>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "cashier/cash_form.h"
#include "platform/field.h"

namespace {
// The lowest byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue. Negative values mean "no
// colour" and must be sorted out by the caller, since -1 would come out as white.
QColor Bgr(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

const QStringList& CashBillColumns() {
  static const QStringList columns{QStringLiteral(u"F_GOODSID=项目"),       QStringLiteral(u"F_PRICE=单价"),
      QStringLiteral(u"F_AMOUNT=数量"),        QStringLiteral(u"F_REBATE=折扣%"),
      QStringLiteral(u"F_GATHERINGSUM=金额"),  QStringLiteral(u"F_WORKERDEDUCT=员工"),
      QStringLiteral(u"F_STARTDATETIME=开始"), QStringLiteral(u"F_ENDDATETIME=完成"),
      QStringLiteral(u"F_HandBrandID=手牌"),   QStringLiteral(u"F_RoomID=房间"),
      QStringLiteral(u"F_CANREBATE=打折"),     QStringLiteral(u"F_STATE=状态"),
      QStringLiteral(u"F_REMARK=备注"),        QStringLiteral(u"F_ISPRESENT=赠送"),
      QStringLiteral(u"F_ISTIME=按次"),        QStringLiteral(u"F_USERID=操作员"),
      QStringLiteral(u"F_ISSTORAGE=算库存"),   QStringLiteral(u"F_OLDPRICE=原价"),
      QStringLiteral(u"F_TURNREMARK=转单备注"), QStringLiteral(u"F_MINISTERID=领班"),
      QStringLiteral(u"F_ISONLINEDESTINE=线上预约"), QStringLiteral(u"F_TICKETREBATE=券折扣"),
      QStringLiteral(u"F_TICKETMONEY=券")};
  return columns;
}

QString CashBillCaption(const QString& aFieldName) {
  // The name match ignores case because the list itself mixes spellings, such as F_HandBrandID
  // beside F_PRICE.
  for (const QString& c : CashBillColumns())
    if (c.section(u'=', 0, 0).compare(aFieldName, Qt::CaseInsensitive) == 0) return c.section(u'=', 1);
  return aFieldName;
}

void TCashListModel::SetColumns(const QStringList& aColumns) {
  FOrder.clear();
  FCaptions.clear();
  for (const QString& c : aColumns) {
    const QString name = c.section(u'=', 0, 0).toUpper();
    FOrder << name;
    FCaptions.insert(name, c.section(u'=', 1));
  }
}

// Upper case matches the keys of FOrder and FCaptions; with the dataset's own spelling, the
// lookups and the name comparisons in TCashBillModel would miss.
QString TCashListModel::FieldNameAt(int aColumn) const { return TDataSetModel::FieldNameAt(aColumn).toUpper(); }

void TCashListModel::Arrange(QTableView* aView) const {
  QHeaderView* header = aView->horizontalHeader();
  // This also shows listed columns again that an earlier layout had hidden.
  for (int c = 0; c < columnCount(); ++c) aView->setColumnHidden(c, !FOrder.contains(FieldNameAt(c)));
  QStringList order;
  for (const TCashColumnLayout& l : FLayout) {
    // A stored layout may name a field that is no longer listed or that the dataset lacks; such an
    // entry is skipped.
    const int c = FOrder.contains(l.Name) ? ColumnOf(l.Name) : -1;
    if (c < 0) continue;
    order << l.Name;
    aView->setColumnHidden(c, !l.Visible);
    if (l.Width > 0) aView->setColumnWidth(c, l.Width);
  }
  // With A, B, C listed and a stored layout of C, A, the final order is C, A, B.
  for (const QString& name : FOrder)
    if (!order.contains(name)) order << name;
  int place = 0;
  for (const QString& name : order) {
    const int c = ColumnOf(name);
    if (c < 0) continue;
    // moveSection() takes visual positions, and each move shifts the others, so the visual index
    // is read anew for each column. place counts just the columns found, which leaves no gaps.
    header->moveSection(header->visualIndex(c), place++);
  }
}

QList<TCashColumnLayout> TCashListModel::CurrentLayout(const QTableView* aView) const {
  const QHeaderView* header = aView->horizontalHeader();
  QList<std::pair<int, TCashColumnLayout>> placed;
  for (const QString& name : FOrder) {
    const int c = ColumnOf(name);
    if (c < 0) continue;
    // A hidden column reports width 0, which Arrange() later ignores instead of applying.
    placed.append({header->visualIndex(c), {name, aView->columnWidth(c), !aView->isColumnHidden(c)}});
  }
  std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<TCashColumnLayout> layout;
  for (const auto& p : placed) layout << p.second;
  return layout;
}

QVariant TCashListModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const {
  if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole) {
    const auto it = FCaptions.constFind(FieldNameAt(aSection));
    if (it != FCaptions.constEnd() && !it->isEmpty()) return *it;
  }
  return TDataSetModel::headerData(aSection, aOrientation, aRole);
}

TCashBillModel::TCashBillModel(TCashForm* aForm, TClientDataSet* aDataSet, QObject* aParent)
    : TCashListModel(aDataSet, aParent), FForm(aForm) {}

void TCashBillModel::SetEditable(bool aGoods, bool aPrice, bool aAmount) {
  FGoods = aGoods;
  FPrice = aPrice;
  FAmount = aAmount;
}

QVariant TCashBillModel::data(const QModelIndex& aIndex, int aRole) const {
  if (aIndex.isValid() && (aRole == Qt::BackgroundRole || aRole == Qt::ForegroundRole)) {
    const auto [back, text] = FForm->LineColours(aIndex.row(), FieldNameAt(aIndex.column()));
    const int c = aRole == Qt::BackgroundRole ? back : text;
    // An invalid QVariant lets the view use its own palette.
    return c < 0 ? QVariant() : QVariant(Bgr(c));
  }
  // TicketHint() takes no row, so the hint is given for the current line alone.
  if (aIndex.isValid() && aRole == Qt::ToolTipRole && FieldNameAt(aIndex.column()) == u"F_TICKETMONEY" &&
      aIndex.row() == CurrentRow())
    return FForm->TicketHint();
  return TCashListModel::data(aIndex, aRole);
}

Qt::ItemFlags TCashBillModel::flags(const QModelIndex& aIndex) const {
  Qt::ItemFlags f = TCashListModel::flags(aIndex) & ~Qt::ItemIsEditable;
  const QString name = FieldNameAt(aIndex.column());
  if ((name == u"F_GOODSID" && FGoods) || (name == u"F_PRICE" && FPrice) || (name == u"F_AMOUNT" && FAmount))
    f |= Qt::ItemIsEditable;
  return f | Qt::ItemIsDropEnabled;
}

// True means that the edit was accepted for later, not that it passed the form's checks. Row, name
// and text are copied because a QModelIndex must not be kept until the queued call runs.
bool TCashBillModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) {
  if (aRole != Qt::EditRole || !aIndex.isValid()) return false;
  const QString name = FieldNameAt(aIndex.column());
  if (name != u"F_GOODSID" && name != u"F_PRICE" && name != u"F_AMOUNT") return false;
  if (aIndex.row() >= rowCount()) return false;
  // Applied once the grid has closed its editor: the checks and the
  // recalculation reload the grid, which would drop the open editor first.
  const int row = aIndex.row();
  const QString text = aValue.toString();
  QMetaObject::invokeMethod(
      this,
      [this, row, name, text] {
        // The row may have gone before the queued call runs, and EditLineField() may change the
        // row count again, hence the second test before the whole line is repainted.
        if (!SetCurrentRow(row)) return;
        FForm->EditLineField(name, text);
        if (row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
      },
      Qt::QueuedConnection);
  return true;
}
