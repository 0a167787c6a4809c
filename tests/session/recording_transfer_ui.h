// TRecordingTransferUI: the transfer window and prompts for the session engine's tests: records
// what it is shown and answers the prompts from scripted answers.
#pragma once

#include "session/transfer_ui.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

class TRecordingTransferUI : public ITransferUI {
public:
    void HideProgress() override { Visible = false; }
    void ResetProgress() override
    {
        MultiCount = 0;
        Percent = 0;
        Stop = Abort = Skip = false;
    }
    void StartMultiProgress(int Count, bool Show) override
    {
        MultiCount = Count;
        MultiPosition = 0;
        Visible = Show;
    }
    void StepMultiProgress() override
    {
        ++MultiPosition;
        Percent = 0;
    }
    void SetTransferInfo(const TTransferInfo& Shown) override
    {
        Info = Shown;
        Visible = true;
    }
    void SetFileProgress(int Value, const QString& Caption) override
    {
        Percent = Value;
        PercentCaption = Caption;
    }
    bool StopRequested() override { return Stop; }
    void ClearStopRequest() override { Stop = false; }
    bool TakeAbortRequest() override { return std::exchange(Abort, false); }
    bool TakeSkipRequest() override { return std::exchange(Skip, false); }

    int ConfirmReplace(const QString& FileName, const QString& ExistingSize, const QString& ExistingDate,
                       const QString& NewSize, const QString& NewDate, bool Multiple) override
    {
        Replaced.append(QStringList{FileName, ExistingSize, ExistingDate, NewSize, NewDate}.join('|'));
        ReplaceMultiple.push_back(Multiple);
        if (ReplaceAnswers.empty()) {
            ADD_FAILURE() << "unexpected replace question for " << FileName.toStdString();
            return 2;
        }
        const int answer = ReplaceAnswers.front();
        ReplaceAnswers.pop_front();
        return answer;
    }
    bool InputBox(const QString& Caption, const QString& Prompt, QString& Value, bool Hidden) override
    {
        InputsSeen << Caption << Prompt;
        InputHidden.push_back(Hidden);
        if (Inputs.empty()) {
            ADD_FAILURE() << "unexpected input prompt " << Caption.toStdString();
            return false;
        }
        const std::optional<QString> answer = Inputs.front();
        Inputs.pop_front();
        if (answer)
            Value = *answer;
        return answer.has_value();
    }
    bool ConfirmRemembered(const QString& Msg, const QString& ValueName) override
    {
        Questions << ValueName;
        if (RememberedAnswers.empty()) {
            ADD_FAILURE() << "unexpected question " << Msg.toStdString();
            return false;
        }
        const bool answer = RememberedAnswers.front();
        RememberedAnswers.pop_front();
        return answer;
    }
    void ReportSocketError(int Error) override { SocketErrors.push_back(Error); }

    // The transfer window: shown, its file-count bar (0: hidden) and its file bar.
    bool Visible = false;
    int MultiCount = 0;
    int MultiPosition = 0;
    int Percent = 0;
    QString PercentCaption;
    TTransferInfo Info;
    // The Cancel button's requests, as the window would raise them.
    bool Stop = false;
    bool Abort = false;
    bool Skip = false;
    // The socket errors reported for their message.
    std::vector<int> SocketErrors;

    // The replace questions ("name|existing size|existing date|new size|new date") and their answers.
    QStringList Replaced;
    std::vector<bool> ReplaceMultiple;
    std::deque<int> ReplaceAnswers;
    // The input prompts (caption, prompt, ...), whether each hid its text, and their answers (none: cancel).
    QStringList InputsSeen;
    std::vector<bool> InputHidden;
    std::deque<std::optional<QString>> Inputs;
    // The remembered questions by value name, and their answers.
    QStringList Questions;
    std::deque<bool> RememberedAnswers;
};
