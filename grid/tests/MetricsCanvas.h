// Measuring canvases for tests: fixed metrics, and one that counts the characters measured.
#pragma once

#include "platform/vcl/Canvas.h"

#include <QString>

// Every character charWidth wide, every line lineHeight high.
class MetricsCanvas : public vcl::TRecordingCanvas {
public:
    MetricsCanvas(int charWidth, int lineHeight) : charWidth_(charWidth), lineHeight_(lineHeight) {}

protected:
    vcl::TSize doTextExtent(const QString& text) override { return {int(text.size()) * charWidth_, lineHeight_}; }

private:
    int charWidth_;
    int lineHeight_;
};

// Counts the characters measured, so a test can show the work grows with the text, not faster.
class CountingCanvas : public vcl::TRecordingCanvas {
public:
    long long measured = 0;

protected:
    vcl::TSize doTextExtent(const QString& text) override
    {
        measured += text.size() + 1;
        return vcl::TRecordingCanvas::doTextExtent(text);
    }
};
