// TTcpClientForm: the diagnostic window of the companion link ("TCP客户端").
// A plain window (not a business window): it shows what the link receives
// and its counters, reconnects to another address and sends test text.
// Closing hides it; the owner keeps one instance.
#pragma once
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TWexoTcpClient;

class TTcpClientForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int MaxDisplayLines = 200;
  static constexpr int DropDisplayLines = 50;

  // Attaches to client (GlobalTcpClient when null) as its display and
  // counter handler until destroyed.
  explicit TTcpClientForm(QWidget* parent = nullptr, TWexoTcpClient* client = nullptr);
  ~TTcpClientForm() override;

  QLineEdit* HostNameEdit;
  QLineEdit* PortEdit;
  QPushButton* btnReconnect;   // "重 连"
  QPushButton* btnDisconnect;  // "断开连接"
  QPushButton* btnUpdateInfo;  // "更新信息"
  QPlainTextEdit* mmMessage;   // "发送测试内容"
  QPushButton* btnSend;        // "发送"
  QLineEdit* edtState;         // "状态"
  QLineEdit* edtTotalCount;    // "发包数"
  QLineEdit* edtBufCount;      // "待发数"
  QLineEdit* edtScrapCount;    // "丢包数"
  QPlainTextEdit* DisplayMemo;

  void Display(const QString& text);
  void UpdateClientInfo();

 private:
  TWexoTcpClient* FClient;
};
