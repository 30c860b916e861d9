// The result files of a run (.TX2, .TXT, .BEN, .SWO), their names and the record sorts.
//
// ProfAppendResults, step by step:
//   1. compact the called records to the front (number order kept) and sum their own times;
//   2. with DEACTIVATE, append short and frequent procedures to .SWO and deactivate them;
//   3. append the run's header line to .TX2 and its rows to .TXT;
//   4. with ASCIIEXPORT, append the formatted report to .BEN (this sorts the front records);
//   5. reset the statistics, which sorts the records back into number order.
#include "profiler/runtime/tempracore.h"

#include "profiler/runtime/Runtime.h"
#include "profiler/runtime/System.h"
#include "profiler/runtime/TextFiles.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tempra {

namespace {

// Widens each sort field to int64_t so one comparison in sortRecords serves all of them. The 0
// after the switch is reached only for a value outside the enumerators; all records then compare
// equal and nothing moves.
int64_t key(const ProcedureRecord& r, SortKey k)
{
    switch (k) {
    case SortKey::Number: return r.number;
    case SortKey::Calls: return r.calls;
    case SortKey::OwnTime: return r.own;
    }
    return 0;
}

// The record's name, or null when its procedure has none. A name may hold any byte, NUL too.
const ProcedureName* nameOf(const ProcedureRecord& r)
{
    // The range test must come first, since the number is used as an index into g.names.
    if (r.number < 0 || r.number >= kProcedureCount || !g.names[r.number].text)
        return nullptr;
    return &g.names[r.number];
}

std::string fixed2(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

std::string whole(double value)
{
    char buffer[64];
    // std::round takes halves away from zero, where "%.0f" alone would take them to the even
    // digit: 2.5 gives "3", not "2". The sign is dropped.
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(std::fabs(value)));
    return buffer;
}

std::string padLeft(const std::string& s, std::size_t width)
{
    // Measured with textLength, not size(): the microsecond unit from formatTime holds a character
    // of two bytes. Text that is too wide is returned whole, never cut.
    std::size_t n = textLength(s);
    return n >= width ? s : std::string(width - n, ' ') + s;
}

std::string padRight(const std::string& s, std::size_t width)
{
    // Unlike padLeft this cuts, so a long name cannot push the columns after it to the right. The
    // length is taken again after the cut, because the cut text may still need padding.
    std::string cut = cutText(s, width);
    std::size_t n = textLength(cut);
    return n >= width ? cut : cut + std::string(width - n, ' ');
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Figures of one run, shared by the writers.
struct Run {
    int count = 0;
    double total = 0;
    // Stays true until writeResults has seen a positive total, so percent yields 0 instead of
    // dividing by zero. With a total of 1000, a part of 250 gives 25.0.
    bool zeroTotal = true;
    double percent(double part) const { return zeroTotal ? 0.0 : part * 100.0 / total; }
};

void showError(const char* text) { showMessage("Tempra - ERROR", text); }

// Puts the called records of 0..highest at the front in number order; the others follow.
int compact(Run& run)
{
    const int h = g.highest;
    // Copies are needed because the write-back overwrites g.records from slot 0. The two lists
    // together hold exactly highest + 1 records, so each slot is filled once.
    std::vector<ProcedureRecord> called, idle;
    for (int i = 0; i <= h; ++i) {
        if (g.records[i].calls == 0) {
            idle.push_back(g.records[i]);
        } else {
            called.push_back(g.records[i]);
            // Only own time is summed. Adding the children's time as well would count nested calls
            // more than once and spoil every percentage.
            run.total += static_cast<double>(g.records[i].own);
        }
    }
    int i = 0;
    for (const auto& r : called)
        g.records[i++] = r;
    // The idle records go back in reverse. With calls 3, 0, 5, 0, 1 in slots 0 to 4, the order
    // becomes 0, 2, 4, 3, 1. From here on a slot index no longer equals the procedure number,
    // until resetStatistics sorts again.
    for (auto it = idle.rbegin(); it != idle.rend(); ++it)
        g.records[i++] = *it;
    run.count = static_cast<int>(called.size());
    return run.count;
}

// The deactivation list has no message of its own: when it cannot be written, no procedure
// is deactivated in this run, so the flags never say more than the file. A name is written as
// it is or not at all: one with '?' in place of a character would never match at the next start.
void writeDeactivationList(const Run& run)
{
    AppendFile file;
    // Pointers into g.records, usable for the undo below because nothing sorts or moves the
    // records before this function ends.
    std::vector<ProcedureRecord*> listed;
    for (int i = 0; i < run.count; ++i) {
        ProcedureRecord& r = g.records[i];
        const ProcedureName* name = nameOf(r);
        if (r.calls < 10 || r.deactivated || !name)
            continue;
        // displayClock is the number of cycles in a microsecond, so this keeps procedures whose
        // mean own time is below one. With a clock of 3000, 10 calls totalling 20000 cycles
        // average 2000 and are listed; 40000 cycles average 4000 and are not.
        if (!(static_cast<double>(r.own) / static_cast<double>(r.calls) < g.displayClock))
            continue;
        // Opened at the first match only, so a run without candidates leaves the file alone. A
        // failed open returns before any flag is set.
        if (listed.empty() && !file.open(resultFilePath("SWO"), AppendFile::Misfits::Refused))
            return;
        file.line(std::string(name->view()));
        r.deactivated = true;
        listed.push_back(&r);
    }
    // A failed close means the names may not have reached the file, so the flags set in this run
    // are taken back.
    if (!listed.empty() && !file.close())
        for (ProcedureRecord* r : listed)
            r->deactivated = false;
}

void writeRows(const Run& run, const std::string& runText)
{
    // The header is written and closed before .TXT is opened: if it fails, no rows are appended
    // that would lack their header line. Both files begin their lines with the same runText, which
    // ties rows to their run.
    AppendFile tx2;
    if (!tx2.open(resultFilePath("TX2"))) {
        showError("Writing to result header file");
        return;
    }
    tx2.line(runText + std::to_string(GetMHZ()) + ";" + g.comment);
    if (!tx2.close()) {
        showError("Writing to result header file");
        return;
    }

    AppendFile txt;
    if (!txt.open(resultFilePath("TXT"))) {
        showError("Writing to result file");
        return;
    }
    for (int i = 0; i < run.count; ++i) {
        const ProcedureRecord& r = g.records[i];
        const ProcedureName* name = nameOf(r);
        // An unnamed procedure gets no row, but its time is already in run.total, so the
        // percentages shown can add up to less than 100.
        if (!name)
            continue;
        std::string rest(name->view());
        std::string unit = "No Unit";
        // Split at the first '-', then at the first '.' of what remains. "Main-TForm.Create" gives
        // Main, TForm and Create; "Init" gives "No Unit", "---" and Init; further dots stay in the
        // method.
        if (auto dash = rest.find('-'); dash != std::string::npos) {
            unit = rest.substr(0, dash);
            rest = rest.substr(dash + 1);
        }
        std::string cls = "---";
        std::string method = rest;
        if (auto dot = rest.find('.'); dot != std::string::npos) {
            cls = rest.substr(0, dot);
            method = rest.substr(dot + 1);
        }
        const double own = static_cast<double>(r.own);
        const double inclusive = static_cast<double>(r.own + r.children);
        // Never zero here: compact put only records with calls into the first run.count slots.
        const double calls = static_cast<double>(r.calls);
        txt.line(runText + unit + ";" + cls + ";" + method + ";" + fixed2(run.percent(own)) + ";" +
                 std::to_string(r.calls) + ";" + whole(own / calls) + ";" + whole(own) + ";" +
                 whole(inclusive / calls) + ";" + whole(inclusive) + ";" + fixed2(run.percent(inclusive)));
    }
    if (!txt.close())
        showError("Writing to result file");
}

// ---- ASCII report ---------------------------------------------------------------------

class Report {
public:
    // Keeps a reference, so the Run must outlive the report. An object serves one write(), since
    // the class sums and the maximum are never reset as a whole.
    explicit Report(const Run& run) : run_(run) {}

    void write()
    {
        if (!file_.open(resultFilePath("BEN"))) {
            showError("Writing to result-file");
            return;
        }
        file_.line("");
        file_.line(g.comment);
        file_.line("");
        file_.line(
            std::string("Procedure / Function                       %  |       Calls| RT ex Child | Runtime sum |") +
            "RT inc child |" + " Runtime sum |" + "  %  ");
        file_.line(std::string(121, '-'));
        // Must come before summary(): walk needs the records in number order, which the hit lists
        // destroy, and it finds the maximum that summary prints.
        walk();
        if (g.options.summary)
            summary();
        file_.line("****** Total runtime :" + formatTime(run_.total) + " ******");
        if (!file_.close())
            showError("Writing to result-file");
    }

private:
    void fullRow(const std::string& name, const ProcedureRecord& r)
    {
        const double own = static_cast<double>(r.own);
        const double inclusive = static_cast<double>(r.own + r.children);
        const double calls = static_cast<double>(r.calls);
        file_.line(padRight(name, 40) + padLeft(fixed2(run_.percent(own)), 6) + "|" +
                   padLeft(std::to_string(r.calls), 12) + "|" + formatTime(own / calls) + "|" + formatTime(own) + "|" +
                   formatTime(inclusive / calls) + "|" + formatTime(inclusive) + "|" +
                   padLeft(fixed2(run_.percent(inclusive)), 6));
    }

    void shortRow(const std::string& name, int64_t own)
    {
        const double t = static_cast<double>(own);
        // The blanks of 12 and 13 stand for the call count and the time per call, so the sum lands
        // under the same column as in fullRow.
        file_.line(padRight(name, 40) + padLeft(fixed2(run_.percent(t)), 6) + "|" + std::string(12, ' ') + "|" +
                   std::string(13, ' ') + "|" + formatTime(t) + "|");
    }

    void closeClass()
    {
        if (g.options.details)
            shortRow("***  Object runtime", classSum_);
        // Tracked even without details, because the summary needs it. Only a strictly larger sum
        // replaces the maximum, so the first of two equal classes stays. Clearing classSum_ is
        // left to the caller.
        if (classSum_ > maxSum_) {
            maxSum_ = classSum_;
            maxUnit_ = unit_;
            maxClass_ = class_;
            haveMax_ = true;
        }
    }

    void walk()
    {
        const bool details = g.options.details;
        // Groups are found by change of name only. With U-A.x at 5 cycles, U-A.y at 7 and U-B.z at
        // 4, the third record closes A with 12, and B is closed after the loop with 4. A class
        // that returns after another one gets a new heading and a new sum.
        for (int i = 0; i < run_.count; ++i) {
            const ProcedureRecord& r = g.records[i];
            const ProcedureName* name = nameOf(r);
            if (r.calls == 0 || !name)
                continue;
            std::string w(name->view());
            if (auto dash = w.find('-'); dash != std::string::npos) {
                std::string unit = w.substr(0, dash);
                if (unit != unit_) {
                    // The old class is closed before unit_ and class_ change, since closeClass
                    // copies both when it records a new maximum.
                    if (!class_.empty() && classSum_ != 0)
                        closeClass();
                    class_.clear();
                    classSum_ = 0;
                    unit_ = unit;
                    if (details) {
                        file_.line("");
                        file_.line(unit);
                        file_.line(std::string(std::min<std::size_t>(textLength(unit), 40), '='));
                    }
                }
                w = w.substr(dash + 1);
            }
            if (auto dot = w.find('.'); dot != std::string::npos) {
                std::string cls = w.substr(0, dot);
                // The dot stays in front, so a method appears as ".Create" below its class
                // heading.
                w = w.substr(dot);
                // Case is ignored here, so two spellings of a class share one group under the
                // first spelling. Units above are compared exactly.
                if (upper(cls) != upper(class_)) {
                    if (!class_.empty()) {
                        if (classSum_ != 0)
                            closeClass();
                        if (details)
                            file_.line("");
                    }
                    classSum_ = 0;
                    class_ = cls;
                    if (details) {
                        file_.line(cls);
                        file_.line(std::string(std::min<std::size_t>(textLength(cls), 160), '-'));
                    }
                }
                // Only names with a dot count towards a class; a plain procedure leaves class_ and
                // its sum untouched.
                classSum_ += r.own;
            }
            if (details)
                fullRow(w, r);
        }
        // No later record triggers the close of the last class, so it is done here.
        if (classSum_ != 0)
            closeClass();
    }

    void hitRow(const ProcedureRecord& r)
    {
        // nameOf is not tested here: both callers in summary() have already checked that the
        // record has a name.
        std::string name(nameOf(r)->view());
        if (textLength(name) <= 40) {
            fullRow(name, r);
            return;
        }
        std::size_t dot = name.find('.');
        // A dot that starts ".INC" is passed over as part of the unit. A long name of the form
        // X.INC-C.M is shown as ".M", with " in X.INC-C" on the next line.
        if (dot != std::string::npos && name.compare(dot, 4, ".INC") == 0)
            dot = name.find('.', dot + 1);
        if (dot == std::string::npos)
            return;
        fullRow(name.substr(dot), r);
        file_.line(" in " + name.substr(0, dot));
    }

    void summary()
    {
        const int n = run_.count;
        if (n > 1) {
            // A tenth of the procedures, at least 10 and at most 30, but never more than exist: n
            // = 5 gives 5, 50 gives 10, 200 gives 20, 1000 gives 30. The cap at n keeps n - k from
            // going negative.
            int k = n / 10;
            if (k < 10)
                k = 10;
            if (k > n)
                k = n;
            if (k > 30)
                k = 30;
            file_.line("");
            file_.line("****** Hit List in calls   :");
            // Sorting is ascending, so the last k records are the largest and the top one is
            // printed last. The range ends at n - 1, which leaves the idle records behind the
            // front untouched.
            sortRecords(0, n - 1, SortKey::Calls);
            for (int i = n - k; i < n; ++i)
                if (g.records[i].calls != 0 && nameOf(g.records[i]))
                    hitRow(g.records[i]);
            file_.line("");
            file_.line("****** Hit List in runtime sum :");
            sortRecords(0, n - 1, SortKey::OwnTime);
            for (int i = n - k; i < n; ++i)
                if (g.records[i].calls != 0 && g.records[i].own != 0 && nameOf(g.records[i]))
                    hitRow(g.records[i]);
            file_.line("");
        }
        if (haveMax_) {
            file_.line("***  Max. object runtime has:");
            shortRow(maxUnit_ + "-" + maxClass_, maxSum_);
            file_.line("");
        }
    }

    const Run& run_;
    AppendFile file_;
    std::string unit_, class_, maxUnit_, maxClass_;
    int64_t classSum_ = 0, maxSum_ = 0;
    bool haveMax_ = false;
};

}  // namespace

std::string formatTime(double cycles)
{
    const double c = std::fabs(cycles);
    // Without a measured clock there is no time unit: the report shows cycles then.
    if (g.options.cycles || g.displayClock <= 0) {
        if (c > 999999999999999.0)
            return "999999999999999";
        return padLeft(whole(c), 13);
    }
    // Cycles divided by cycles per microsecond. With a clock of 1000, 2500000 cycles are 2500
    // microseconds and print as "2.500 ms"; 90 seconds print as "1.500 m".
    double value = c / g.displayClock;
    // The micro sign as its two UTF-8 bytes. All units are three characters wide, which keeps the
    // figures aligned.
    const char* unit = " \xC2\xB5S";
    if (value >= 1000) {
        if (value < 1000000) {
            value /= 1000;
            unit = " ms";
        } else {
            value /= 1000000;
            unit = " s ";
            if (value >= 60) {
                value /= 60;
                unit = " m ";
                if (value > 60) {
                    value /= 60;
                    unit = " h ";
                }
            }
        }
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return padLeft(std::string(buffer) + unit, 13);
}

void sortRecords(int lo, int hi, SortKey k)
{
    // A Shell sort in place, both bounds included; for 10 records the gaps are 5, 2 and 1. An
    // empty range gives gap 0 and does nothing. Records with equal keys may change their relative
    // order.
    for (int gap = (hi - lo + 1) / 2; gap > 0; gap /= 2) {
        for (int i = lo + gap; i <= hi; ++i) {
            // j >= lo must be tested before the key is read, or the scan would run below the
            // range.
            for (int j = i - gap; j >= lo && key(g.records[j], k) > key(g.records[j + gap], k); j -= gap)
                std::swap(g.records[j], g.records[j + gap]);
        }
    }
}

void truncateResultFiles()
{
    // Covers the whole table, not just up to g.highest. The .SWO file is not emptied here, so the
    // deactivation list survives.
    resetStatistics(kProcedureCount - 1);
    createEmpty(resultFilePath("BEN"));
    createEmpty(resultFilePath("TXT"));
    createEmpty(resultFilePath("TX2"));
    g.runCounter = 0;
}

int writeResults()
{
    if (g.options.pmr)
        return 0;
    Run run;
    // Counted before the check for called records, so a run without calls uses up a number and the
    // files can show a gap.
    ++g.runCounter;
    const std::string runText = std::to_string(g.runCounter) + ";";
    if (compact(run) == 0)
        return 0;
    // Has to follow compact, which sums the total, and precede the writers, which call percent.
    run.zeroTotal = run.total <= 0;
    if (g.options.deactivate)
        writeDeactivationList(run);
    writeRows(run, runText);
    // Last, because its summary sorts the front records by calls and time, while writeRows relies
    // on number order.
    if (g.options.asciiExport)
        Report(run).write();
    return run.count;
}

}  // namespace tempra

using namespace tempra;

extern "C" {

void ProfAppendResults(void)
{
    g.stopTime = 0;
    writeResults();
    // Runs even when nothing was written, and brings back the number order that compact and the
    // report changed.
    resetStatistics(g.highest);
}

void ProfSetComment(const char* text)
{
    // A null text counts as empty, which clears the comment.
    std::string cut = cutText(text ? text : "", 255);
    std::size_t n = cut.copy(g.comment, sizeof g.comment - 1);
    // std::string::copy adds no terminator; the size passed to it leaves room for this one.
    g.comment[n] = 0;
}

}  // extern "C"
