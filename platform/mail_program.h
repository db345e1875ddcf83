#pragma once

#include <QString>
#include <QStringList>

namespace repquib {

// A message handed to the desktop's mail program, which shows it in its own
// compose window for the user to send.
struct MailHandOver {
    QStringList to;
    QStringList cc;
    QStringList bcc;
    QString subject;
    QString body;
    QStringList attachments; // full paths; those that do not exist are left out
};

struct HandOverResult {
    bool ok = false;
    int code = 0;  // the hand-over program's exit status, -1 when it could not run
    QString error; // for the user
};

// The program that takes the message: the setting "Mail/MailProgram", by default
// "xdg-email", which opens the user's preferred mail client.
QString mailProgram();

// Hands the message over with each recipient, copy, blind copy and attachment as an
// argument of its own; nothing passes through a shell. Entries that the program would
// read as options (a leading "-") are refused. Waits until the program has finished;
// one still running after waitMs holds the message in its compose window, which counts
// as handed over, and is left running.
HandOverResult handToMailProgram(const MailHandOver &mail, const QString &program = mailProgram(),
                                 int waitMs = 10000);

} // namespace repquib
