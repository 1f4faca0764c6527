// TCardPassWordForm ("卡密钥管理"): a shop's card keys and the keys of its
// issued cards; TAddCardPassWordByReadxlsForm ("从Excel导入卡密钥"): keys
// read from a workbook and imported row by row.
#pragma once
#include <memory>
#include <vector>

#include "foundation/base_form.h"
#include "members/card_passwords.h"

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;
class TClientDataSet;
class TDataSetModel;

class TAddCardPassWordByReadxlsForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAddCardPassWordByReadxlsForm(QWidget* aOwner = nullptr);
  ~TAddCardPassWordByReadxlsForm() override;

  // "打开", "删除", "导入".
  void OpenWorkbook();
  void DeleteRow();
  void Import();

  std::vector<CardPassWords::TKeyRow> Rows;
  QTableWidget* grdRows;
  QListWidget *lstDone, *lstError;
  QProgressBar* pbRun;
  QPushButton *btnOpen, *btnDelete, *btnImport, *btnReturn;

 private:
  void ShowRows();
};

class TCardPassWordForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCardPassWordForm(QWidget* aOwner = nullptr);
  ~TCardPassWordForm() override;

  void LoadKeys();
  // "Excel导入": right 263, then the import window (tests answer it).
  void OpenImport();
  std::function<void(TAddCardPassWordByReadxlsForm&)> OnImport;

  // The shared hints and message form.
  void WexoHint(QWidget* aControl, const QString& aText);
  void WexoHint(const QRect& aRect, const QString& aText);
  void WexoHint(const QPoint& aPoint, const QString& aText);
  void WexoHint(const QString& aText);
  int MsgBoxNew(const QString& aText, const QString& aCaption, unsigned aFlags);

  QComboBox* cbbShop;
  QPushButton *btnRefresh, *btnImport, *btnReturn;
  QTabWidget* pgcKeys;
  QTableView *grdKeys, *grdIssued;
  QLabel *lblKeys, *lblIssued;
  std::unique_ptr<TClientDataSet> cdsCardPassWord, cdsVCardManger;

 private:
  std::unique_ptr<TDataSetModel> FKeys, FIssued;
};
