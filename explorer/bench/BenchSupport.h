// What the explorer's benchmarks share: the median of the runs, and the longest wait of the event
// loop while a control works.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace explorerbench {

// Headless unless QT_QPA_PLATFORM says otherwise; before the application is made.
inline void UseOffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What one run of a control gives: its time, the longest wait of the event loop meanwhile, and
// how many rows or nodes it made.
struct Figures {
    double seconds = 0;
    double longestPauseMs = 0;
    int rows = 0;
};

// A timer meant to fire every 10 ms records the longest wait between two of its ticks, from
// Start to Stop (which counts the wait up to itself too).
class LongestPause {
public:
    LongestPause()
    {
        ticker_.setInterval(10);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        longestMs_ = 0;
        sinceTick_.start();
        ticker_.start();
    }
    double Stop()
    {
        Tick();
        ticker_.stop();
        return longestMs_;
    }

private:
    void Tick()
    {
        longestMs_ = std::max(longestMs_, sinceTick_.nsecsElapsed() / 1e6);
        sinceTick_.restart();
    }

    QTimer ticker_;
    QElapsedTimer sinceTick_;
    double longestMs_ = 0;
};

// Runs `work` (after the events waiting so far), then `paintAndCount`, which paints the control
// and says how many rows or nodes it shows; the time covers both.
template <class Work, class PaintAndCount>
Figures Measure(Work work, PaintAndCount paintAndCount)
{
    QCoreApplication::processEvents();
    Figures figures;
    LongestPause pause;
    QElapsedTimer clock;
    clock.start();
    pause.Start();
    work();
    figures.longestPauseMs = pause.Stop();
    figures.rows = paintAndCount();
    figures.seconds = clock.nsecsElapsed() / 1e9;
    return figures;
}

}  // namespace explorerbench
