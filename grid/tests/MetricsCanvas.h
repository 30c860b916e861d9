// A measuring canvas with fixed metrics, so that sizes computed from texts are exact in tests.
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
