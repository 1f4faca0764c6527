// TDialogAnswerer: the message-box host of a test. It installs itself while
// it lives, records every box, input query and file chooser, and answers
// them from a queue in the order scripted. A call with no answer left, or
// with an answer of another kind or a button the box lacks, fails the test
// (the box then gets its cautious answer: Cancel, else No); answers still
// queued when the answerer dies fail it too.
#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/message_box_host.h"

class TDialogAnswerer : public TMessageBoxHost {
 public:
  enum class Kind { MessageBox, InputQuery, OpenFile, SaveFile, Directory };
  struct Call {
    Kind kind;
    QString text;  // message text, input prompt
    QString caption;
    unsigned flags = 0;
    QString value;  // the input query's initial value, the chooser's folder
    QString filter;
    bool password = false;
    QString okText;  // the input box's buttons when set for it
    QString cancelText;
    bool cancelFocused = false;  // the input box opened with the focus on Cancel
  };

  TDialogAnswerer();
  ~TDialogAnswerer() override;
  TDialogAnswerer(const TDialogAnswerer&) = delete;
  TDialogAnswerer& operator=(const TDialogAnswerer&) = delete;

  // The next message box is answered with this button id.
  TDialogAnswerer& Answer(int buttonId);
  // The next input query is confirmed with this value, or cancelled.
  TDialogAnswerer& AnswerInput(const QString& value);
  TDialogAnswerer& CancelInput();
  // The next file or folder chooser answers this path; empty: cancelled.
  TDialogAnswerer& AnswerOpenFile(const QString& path);
  TDialogAnswerer& AnswerSaveFile(const QString& path);
  TDialogAnswerer& AnswerDirectory(const QString& path);

  std::vector<Call> Calls() const;
  // The texts of the message boxes shown, in order.
  QStringList Texts() const;
  Call Last() const;       // the last call; fails the test when there was none
  size_t Pending() const;  // answers not used yet
  // Forgets the calls and drops the answers left.
  void Clear();

  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) override;
  bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString* value,
                  bool password) override;
  QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override;
  QString ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;

 private:
  struct Reply {
    Kind kind;
    int button = 0;
    bool confirmed = false;
    QString value;
  };
  TDialogAnswerer& Queue(Reply reply);
  // Records the call and takes the next answer when it is of the call's kind.
  bool Take(const Call& call, Reply* reply);

  mutable std::mutex FMutex;
  std::deque<Reply> FReplies;
  std::vector<Call> FCalls;
  TMessageBoxHost* FPrevious;
};
