// One blocking HTTP client for the program's web services: a request with
// the headers and body it is given, answered with status, status text, the
// raw body and the address requested. https verifies the peer's certificate
// and host name against the system's trust store (OpenSSL's default paths,
// so SSL_CERT_FILE and SSL_CERT_DIR apply); there is no switch to skip it.
#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using THttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct THttpAnswer {
  int Status = 0;  // 0 when no answer came (see Error)
  QString StatusText;
  QByteArray Body;
  QString Url;    // the address requested
  QString Error;  // why no answer came: no http(s) address, no connection,
                  // refused certificate, time-out, dropped connection
  bool Answered() const { return Status > 0; }
};

// Sends one request; a body (even an empty one) goes with contentType, a
// null body sends none. Waits at most connectSeconds for the connection and
// readSeconds for each read of the answer.
THttpAnswer HttpRequest(const QByteArray& method, const QString& address, const THttpHeaders& headers,
                        const QByteArray* body, const QByteArray& contentType, int connectSeconds = 10,
                        int readSeconds = 30);

// The body of the answer in *body. False on any failure: an address that is
// no http(s) address, no connection within connectSeconds, no whole answer
// within readSeconds, or an answer that is not 2xx.
bool HttpGet(const QString& address, QByteArray* body, const THttpHeaders& headers = {}, int connectSeconds = 10,
             int readSeconds = 30);

// Posts body with the content type; the answer's body in *answer (may be
// null). False on the same failures as HttpGet.
bool HttpPost(const QString& address, const QByteArray& body, const QByteArray& contentType, QByteArray* answer,
              int connectSeconds = 10, int readSeconds = 30);
