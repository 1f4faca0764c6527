// THangReceivePanel: the hang panel of the open-bill browser. The browser
// hands it what the panel reads of it (THangBrowserLink) and calls Reload
// after its own reloads, scrolls and page changes.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "reception/hang_receives.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TReceptionGrid;

struct THangBrowserLink {
  std::function<bool()> checkedOutView;          // the browser shows checked-out bills
  std::function<QString()> selectedReceiveID;    // the browser's current bill
  std::function<QString()> selectedRoomShowID, selectedHandBrandShowID;
  std::function<QString()> startText, endText;   // the browser's date range edits
  std::function<bool()> hasBills;
  std::function<void(const QString&)> setBillFilter;  // the browser's bill filter
  std::function<void(const QString&)> openBill;       // "修改/消费(&E)" on that bill
  std::function<void()> reloadBrowser;
};

class THangReceivePanel : public QWidget {
  Q_OBJECT

 public:
  THangReceivePanel(THangBrowserLink aLink, QWidget* aParent = nullptr);
  ~THangReceivePanel() override;

  // The load that fits the browser's view; aByDate: "查询" or a page change.
  void Reload(bool aByDate = false);
  void HangClick();
  void FilterBills();

  THangReceives& Hangs() { return FHangs; }
  QCheckBox *cbExpand, *cbShowNotCheckOut;
  QComboBox* cbWorker;
  QPushButton* btnQuery;
  QLabel* lblCount;
  TReceptionGrid* grdHang;

 private:
  void UpdateActions();
  THangBrowserLink FLink;
  THangReceives FHangs;
  QAction *FModifyReason, *FModifyWorker, *FCancel, *FOpen, *FFilter;
};
