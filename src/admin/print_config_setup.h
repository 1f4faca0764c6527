// The shops' network printers and the print configurations that route the
// service tickets to them, as "打印配置管理" edits them: the editing table
// (fixed columns, then one tick column per printer) built from the stored
// configurations and written back into them. Widget free:
// print_config_forms.h is thin above.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "admin/master_data_editor.h"

class TClientDataSet;

// The editing table's fixed columns, in order, with their grid widths.
struct TPrintConfigColumn {
  const char16_t* Name;
  int Width;
};
const std::vector<TPrintConfigColumn>& PrintConfigColumns();
inline constexpr int PrinterColumnWidth = 80;

// The print kinds offered: "呼叫", "呼叫-" with each call kind's F_SHOWNAME
// (not "取消" nor "静音"), then the fixed kinds.
QStringList PrintKinds(TClientDataSet* aCalls);

class TPrintConfigSetup {
 public:
  TPrintConfigSetup();
  ~TPrintConfigSetup();

  TClientDataSet* Printers() const { return FPrinters.get(); }          // cdsPrinter
  TClientDataSet* Configs() const { return FConfigs.get(); }            // cdsPrinterSetUp
  TClientDataSet* Table() const { return FTable.get(); }                // cdsPrinterSetUpConfig
  TClientDataSet* GoodsTypes() const { return FGoodsTypes.get(); }      // cdsGoodsType1
  TMasterDataEditor& PrinterEditor() { return *FPrinterEditor; }
  // The room types (F_ID, F_NAME; the shared base table unless set).
  TClientDataSet* RoomTypes = nullptr;

  // "刷新(&F)": the printers, the editing table, the configurations.
  void Refresh();
  void LoadPrinters();
  void LoadGoodsTypes();
  // One field per fixed column, then one integer per printer (F_NAME).
  void BuildConfigTable();
  // The stored configurations into the editing table, accepted as unchanged.
  void LoadPrintConfigs();
  // A new configuration row: every printer column 0.
  void AddConfig();
  void CancelConfigs();
  // The names of the printer columns, in the printer list's order.
  QStringList PrinterColumns() const { return FPrinterColumns; }

  enum class TResult { Saved, Refused, Nothing };
  // "保存(&S)" of the configurations: the table written back into the
  // stored ones (deleted ones removed, every row rewritten), new ones
  // numbered (108). A refusal undoes the built changes; the table keeps
  // the edits. oText the refusal.
  TResult SavePrintConfigs(QString& oText);

 private:
  std::unique_ptr<TClientDataSet> FPrinters;
  std::unique_ptr<TClientDataSet> FConfigs;
  std::unique_ptr<TClientDataSet> FTable;
  std::unique_ptr<TClientDataSet> FGoodsTypes;
  std::unique_ptr<TMasterDataEditor> FPrinterEditor;
  QStringList FPrinterColumns;
};
