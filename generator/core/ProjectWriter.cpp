// GenerateProjectFiles and the two steps of "&Gerar".
#include "generator/core/Generator.h"

#include "generator/core/FormResource.h"
#include "generator/core/Messages.h"
#include "generator/core/OutputFiles.h"
#include "generator/core/ProjectFiles.h"
#include "platform/rtl/Exceptions.h"

#include <csignal>

namespace tavirexo {

namespace {

// A file-size limit stops a write with EFBIG, reported like any other write error, instead of
// killing the process with SIGXFSZ halfway through a file.
class TFileSizeSignalIgnored {
public:
    TFileSizeSignalIgnored() : previous_(std::signal(SIGXFSZ, SIG_IGN)) {}
    ~TFileSizeSignalIgnored()
    {
        if (previous_ != SIG_ERR)
            std::signal(SIGXFSZ, previous_);
    }
    TFileSizeSignalIgnored(const TFileSizeSignalIgnored&) = delete;
    TFileSizeSignalIgnored& operator=(const TFileSizeSignalIgnored&) = delete;

private:
    void (*previous_)(int);
};

}  // namespace

// The form resource goes beside the other files, never into whatever the current folder is.
std::vector<TOutputFile> TIndexarGenerator::ProjectFiles() const
{
    const auto dir = ProjectDir();
    return {{dir / "u_index.Pas", FormUnitText(DateText()).FileBytes(dir / "u_index.Pas")},
            {dir / "IndexAll.DPR", ProjectFileText(DateText()).FileBytes(dir / "IndexAll.DPR")},
            {dir / "u_index.dfm", ComponentResource(TemplateForm1())}};
}

void TIndexarGenerator::GenerateProjectFiles()
{
    TFileSizeSignalIgnored keepRunning;
    WriteAllOrNone(ProjectFiles());
}

// Indexar.Pas and the three project files are written together: all four, or none.
bool TIndexarGenerator::Generate()
{
    if (Tables().empty())
        return false;
    TFileSizeSignalIgnored keepRunning;
    try {
        std::vector<TOutputFile> files{{IndexarFile(), BuildIndexarUnit()}};
        if (files[0].bytes.empty()) {
            ReportLeftOut();
            return false;
        }
        for (auto& file : ProjectFiles())
            files.push_back(std::move(file));
        // The last moment a cancel leaves everything as it was.
        if (services_.Cancelled && services_.Cancelled())
            return false;
        WriteAllOrNone(files);
        ShowIndexarUnit(std::move(files[0].bytes));
        return ReportLeftOut();
    } catch (const TGenerationCancelled&) {
        return false;
    } catch (const std::exception& e) {
        if (services_.ShowError)
            services_.ShowError(e.what());
        return false;
    }
}

bool TIndexarGenerator::ReportLeftOut()
{
    if (leftOut_.empty())
        return true;
    if (services_.ShowError)
        services_.ShowError(TablesLeftOutText(Portuguese(), leftOut_));
    return false;
}

}  // namespace tavirexo
