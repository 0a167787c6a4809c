// TTransferInfo: the texts the transfer window shows of the file being transferred.
#pragma once

#include <QString>

// Each value stands in its own label of the transfer window.
struct TTransferInfo {
    QString Action;
    QString From;
    QString To;
    QString Elapsed;
    QString TimeLeft;
    QString Rate;
    QString Transferred;
};
