// TFrameCall: runs an update of what a window shows at most once a frame.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

// A view that its model tells of every change (a line of the log, a file of a queue) keeps the
// changes and asks this to show them: the first request after a quiet frame runs from the event
// loop at once, later ones together once the frame is over. A frame is TPaintPacer's. Flush runs
// a requested update at once, for a reader that needs the view as the model is.
class TFrameCall : public QObject {
public:
    TFrameCall(QObject* Parent, std::function<void()> Run);

    void Request();
    void Flush();
    bool Pending() const { return due_.isActive(); }

private:
    void Run();

    std::function<void()> run_;
    QTimer due_;
    std::uint32_t lastRun_ = 0; // on the tick count
    bool ran_ = false;
};
