// A profiled host for tests: a temporary folder with PROFILE.INI and PROFLST.ASC beside a
// made-up executable path, and the runtime started on it.
#pragma once

#include "platform/testsupport/TempDir.h"
#include "profiler/runtime/Runtime.h"
#include "profiler/runtime/System.h"
#include "profiler/runtime/tempracore.h"

#include <string>
#include <vector>

namespace tempratest {

class Host {
public:
    // options: lines of section PROFILER, e.g. "THREADS=1"; list: lines of PROFLST.ASC.
    explicit Host(const std::vector<std::string>& options = {}, const std::vector<std::string>& list = {})
    {
        std::string ini = "[PROFILER]\r\n";
        for (const auto& o : options)
            ini += o + "\r\n";
        dir.write("PROFILE.INI", ini);
        writeList(list);
        tempra::testing::setHostExecutable((dir / "host.bin").string());
    }
    ~Host()
    {
        ProfUnInitTimer();
        tempra::removePostMortemHandlers();
        tempra::testing::setHostExecutable("");
        tempra::testing::setMessageSink(nullptr);
    }

    void writeList(const std::vector<std::string>& list)
    {
        std::string text;
        for (const auto& l : list)
            text += l + "\r\n";
        dir.write("PROFLST.ASC", text);
    }

    // ProfGlobalInit1, ProfGlobalInit2 and ProfActivate, without a calibration.
    void start(bool activate = true)
    {
        // Corrections and the shown clock outlive a start (the calibration sets them); each
        // test begins without.
        tempra::g.displayClock = 0;
        ProfSetStartKorrEnter(0);
        ProfSetStartKorrExit(0);
        ProfSetStopKorrExit(0);
        ProfSetAssKorr(0, 0, 0);
        ProfSetThreadKorr(0, 0);
        ProfSetComment("");
        ProfGlobalInit1();
        ProfGlobalInit2();
        if (activate)
            ProfActivate();
    }

    std::string file(const std::string& extension) const { return testsupport::readFile(dir / ("host." + extension)); }

    testsupport::TempDir dir{"prof"};
};

// Hook calls with made-up counter values: both reads of a hook see the same time.
inline void enter(int n, int64_t time, void* object = nullptr)
{
    ProfStop(static_cast<uint64_t>(time));
    int64_t* start = ProfEnter(object, static_cast<ProcedureNumber>(n));
    *start += time;
}

inline void leave(int n, int64_t time)
{
    int64_t* resume = ProfExit(static_cast<uint64_t>(time), static_cast<ProcedureNumber>(n));
    *resume += time;
}

// Lines of a text with CR LF ends.
// What the runtime would have shown, as "caption: text"; record() is the message sink.
inline std::vector<std::string> messages;
inline void record(const char* caption, const char* text) { messages.push_back(std::string(caption) + ": " + text); }

inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            out.push_back(text.substr(pos));
            break;
        }
        out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

}  // namespace tempratest
