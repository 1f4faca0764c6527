// TGratistConsumeEdiTForm ("免费项目"): the free items of one bill, picked
// from the free goods, delivered, returned and saved; each new item is
// announced and printed for the tea station.
#pragma once
#include <memory>

#include <QPoint>

#include "foundation/base_form.h"

class TBillSession;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TGratisConsumeEdit;

class TGratistConsumeEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGratistConsumeEdiTForm(TBillSession& aBill, QWidget* aOwner = nullptr);
  ~TGratistConsumeEdiTForm() override;

  // Loads the bill's free items (and tea bills); with aIsLoadReceive also
  // the bill into the shared bill dataset.
  void LoadDataSource(const QString& aReceiveId, bool aIsLoadReceive);
  // Adds the goods of that display number (empty: the selected goods row).
  void AddGoods(const QString& aShowID, bool aAppend);
  void Save();
  void ReturnItem();
  void DeliverItem();
  void DeleteItem();
  void FilterGoods();

  TGratisConsumeEdit& Edit() const { return *FEdit; }
  // A goods (shown number) dropped on the line grid at aAt (viewport
  // position): on a line it replaces that line's goods, elsewhere it is
  // added.
  void DropGoods(const QString& aShowID, const QPoint& aAt);
  // What a drag from the goods list carries: the selected goods row; null
  // without one.
  QMimeData* GoodsDragData() const;

  QLabel *lblReceiveID, *lblDestineID, *lblHandBrand, *lblRoom, *lblAmount, *lblSaved, *lblFooter;
  QFrame* pnlSaved;
  QLineEdit* edtSearch;
  QTableView *grdGoods, *grdItems;
  QPushButton *bbtnSave, *bbtnReturn;
  QMenu* pmItems;
  QAction *pmiDelete, *pmiReturn, *pmiDeliver;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  TBillSession& FBill;
  void Announce();
  QString FReceiveID, FRoomID, FRoomShowID, FHandBrandShowID;
  std::unique_ptr<TGratisConsumeEdit> FEdit;
  std::unique_ptr<TClientDataSet> FGoods;
  TDataSetModel *FGoodsModel = nullptr, *FItemsModel = nullptr;
  QPoint FDragStart;
};

// The board's command: the window on the bill, modal, freed afterwards.
void OpenGratistConsumeForm(TBillSession& aBill, QWidget* aOwner, const QString& aReceiveID);
