/*
 * Builds the link's diagnostic window and ties it to a TWexoTcpClient. The constructor lays out
 * the widgets, connects the buttons, then registers two callbacks through which the client pushes
 * received text and counter changes into the window. Button clicks go the other way, straight to
 * the client. The client is borrowed: it must outlive the window, whose destructor only takes the
 * callbacks back.
 */
#include "serverlink/tcp_client_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "serverlink/wexo_tcp_client.h"

namespace {
QLineEdit* ReadOnlyEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  return e;
}
}  // namespace

// A null client selects the global one, created if need be, so FClient is set before a button or
// callback can use it.
TTcpClientForm::TTcpClientForm(QWidget* parent, TWexoTcpClient* client)
    : QWidget(parent, Qt::Window), FClient(client ? client : &EnsureGlobalTcpClient()) {
  setObjectName(QStringLiteral("TcpClientForm"));
  setWindowTitle(QStringLiteral("TCP客户端"));

  auto* settings = new QGroupBox(QStringLiteral("客户端设置"), this);
  HostNameEdit = new QLineEdit(QStringLiteral("127.0.0.1"), settings);
  PortEdit = new QLineEdit(QStringLiteral("5201"), settings);
  btnReconnect = new QPushButton(QStringLiteral("重 连"), settings);
  btnDisconnect = new QPushButton(QStringLiteral("断开连接"), settings);
  btnUpdateInfo = new QPushButton(QStringLiteral("更新信息"), settings);
  mmMessage = new QPlainTextEdit(settings);
  btnSend = new QPushButton(QStringLiteral("发送"), settings);
  auto* settingsForm = new QFormLayout;
  settingsForm->addRow(QStringLiteral("服务器地址"), HostNameEdit);
  settingsForm->addRow(QStringLiteral("端口"), PortEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnReconnect);
  buttons->addWidget(btnDisconnect);
  buttons->addWidget(btnUpdateInfo);
  auto* settingsBox = new QVBoxLayout(settings);
  settingsBox->addLayout(settingsForm);
  settingsBox->addLayout(buttons);
  settingsBox->addWidget(new QLabel(QStringLiteral("发送测试内容"), settings));
  settingsBox->addWidget(mmMessage);
  settingsBox->addWidget(btnSend);

  auto* info = new QGroupBox(QStringLiteral("客户端信息"), this);
  edtState = ReadOnlyEdit(info);
  edtTotalCount = ReadOnlyEdit(info);
  edtBufCount = ReadOnlyEdit(info);
  edtScrapCount = ReadOnlyEdit(info);
  auto* infoForm = new QFormLayout(info);
  infoForm->addRow(QStringLiteral("状态"), edtState);
  infoForm->addRow(QStringLiteral("发包数"), edtTotalCount);
  infoForm->addRow(QStringLiteral("待发数"), edtBufCount);
  infoForm->addRow(QStringLiteral("丢包数"), edtScrapCount);

  DisplayMemo = new QPlainTextEdit(this);
  DisplayMemo->setReadOnly(true);

  auto* top = new QHBoxLayout;
  top->addWidget(settings, 1);
  top->addWidget(info, 1);
  auto* root = new QVBoxLayout(this);
  root->addLayout(top);
  root->addWidget(DisplayMemo, 1);
  resize(640, 480);

  // The link is stopped before its address changes and started only after both values are set, so
  // a start never mixes an old address with a new port.
  connect(btnReconnect, &QPushButton::clicked, this, [this] {
    FClient->Stop();
    FClient->SetAddr(HostNameEdit->text());
    FClient->SetPort(PortEdit->text());
    FClient->Start();
  });
  connect(btnDisconnect, &QPushButton::clicked, this, [this] { FClient->Stop(); });
  connect(btnUpdateInfo, &QPushButton::clicked, this, [this] { UpdateClientInfo(); });
  connect(btnSend, &QPushButton::clicked, this, [this] { FClient->SendStr(mmMessage->toPlainText()); });

  // Both callbacks capture this, which is why the destructor has to clear them.
  FClient->SetOnDisplay([this](const QString& text) { Display(text); });
  FClient->SetOnUpdateClintInfo([this] { UpdateClientInfo(); });
  // Replaces the texts given to the edits above with the client's own address and port, so the
  // window opens showing what the link uses.
  HostNameEdit->setText(FClient->Addr());
  PortEdit->setText(FClient->Port());
  UpdateClientInfo();
}

TTcpClientForm::~TTcpClientForm() {
  // Cleared while the child widgets still exist; a later call from the client would otherwise
  // write to deleted widgets.
  FClient->SetOnDisplay(nullptr);
  FClient->SetOnUpdateClintInfo(nullptr);
}

void TTcpClientForm::Display(const QString& text) {
  QTextDocument* doc = DisplayMemo->document();
  // Trims in blocks so that most messages cost only an append. With 201 lines the first 50 are
  // removed, 151 remain and the new text makes 152. A text with line breaks adds several lines at
  // once, so the count can pass the limit until the next call.
  if (doc->blockCount() > MaxDisplayLines) {
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::Start);
    // Keeping the anchor at the start selects whole lines, including their line breaks, so no
    // empty lines are left behind.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, DropDisplayLines);
    cursor.removeSelectedText();
  }
  DisplayMemo->appendPlainText(text);
  // Follows the newest text even when the user has scrolled up.
  DisplayMemo->verticalScrollBar()->setValue(DisplayMemo->verticalScrollBar()->maximum());
}

void TTcpClientForm::UpdateClientInfo() {
  const TClientInfo& info = FClient->ClientInfo();
  edtState->setText(info.ConectionState);
  edtTotalCount->setText(QString::number(info.TotalCount));
  edtBufCount->setText(QString::number(info.BufCount));
  edtScrapCount->setText(QString::number(info.ScrapCount));
}
