// EWexoException: the program's own error, raised with a text meant for the
// operator. The application's error handler shows it and does not log it.
#pragma once
#include <QString>
#include <stdexcept>

class EWexoException : public std::runtime_error {
 public:
  explicit EWexoException(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};
