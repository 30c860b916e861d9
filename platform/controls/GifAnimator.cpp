// TRxGIFAnimator: QMovie on a label; a movie that ends starts again while Loop is on.
#include "platform/controls/GifAnimator.h"

#include <QMovie>

namespace controls {

// Plays a movie through the label, which owns it; the animate flag outlives each loaded file and
// decides whether the next one starts or stands still.
TRxGIFAnimator::TRxGIFAnimator(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void TRxGIFAnimator::LoadFromFile(const QString& fileName)
{
    delete movie_;
    movie_ = new QMovie(fileName, QByteArray(), this);
    QObject::connect(movie_, &QMovie::finished, this, [this] {
        // Both flags are read when the movie ends, so later changes to them count.
        if (loop_ && animate_)
            movie_->start();
    });
    setMovie(movie_);
    if (animate_)
        movie_->start();
    else
        movie_->jumpToFrame(0);
}

void TRxGIFAnimator::SetAnimate(bool animate)
{
    animate_ = animate;
    if (!movie_)
        return;
    // A paused movie resumes from its current frame.
    if (animate)
        movie_->start();
    else
        movie_->setPaused(true);
}

int TRxGIFAnimator::FrameCount() const { return movie_ ? movie_->frameCount() : 0; }

int TRxGIFAnimator::FrameIndex() const { return movie_ ? movie_->currentFrameNumber() : -1; }

}  // namespace controls
