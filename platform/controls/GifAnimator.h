// TRxGIFAnimator: plays an animated GIF, looping.
//
// Stands in for RxLib's TRxGIFAnimator on Qt's GIF reader (QMovie, which plays on the GUI
// thread's timers instead of a thread of its own).
#pragma once

#include <QLabel>

class QMovie;

namespace controls {

class TRxGIFAnimator : public QLabel {
public:
    explicit TRxGIFAnimator(QWidget* parent = nullptr);

    // A file name or a Qt resource path (":/...").
    void LoadFromFile(const QString& fileName);
    bool Animate() const { return animate_; }
    void SetAnimate(bool animate);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    int FrameCount() const;
    int FrameIndex() const;

private:
    QMovie* movie_ = nullptr;
    bool animate_ = true;
    bool loop_ = true;
};

}  // namespace controls
