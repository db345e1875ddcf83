#pragma once

#include "backup/backup_ui.h"

#include <QStringList>

#include <deque>

namespace repquib::testing {

// Answers the backup's and the restore's dialogs without a screen and records what they said.
class FakeBackupUi : public BackupUi {
public:
    QString folder;            // what the folder dialog returns ("" = closed without a choice)
    std::deque<bool> answers;  // answers to the questions, in order; No when none is left

    QStringList captions;  // folder dialog captions
    QStringList questions;
    QStringList informed;  // plain message boxes
    QStringList notices;   // message window
    QStringList errors;
    int progressStarts = 0;
    int progressStops = 0;
    int keepAlives = 0;

    QString chooseFolder(const QString &caption) override
    {
        captions << caption;
        return folder;
    }
    bool ask(const QString &question) override
    {
        questions << question;
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void inform(const QString &text) override { informed << text; }
    void MostraMensagem(const QString &text) override { notices << text; }
    void showError(const QString &text) override { errors << text; }
    void startProgress() override { ++progressStarts; }
    void stopProgress() override { ++progressStops; }
    void keepAlive() override { ++keepAlives; }
    void pause(int) override {}
};

} // namespace repquib::testing
