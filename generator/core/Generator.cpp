// The generator's state and the helpers its writers share.
#include "generator/core/Generator.h"

#include "generator/core/PascalText.h"

namespace tavirexo {

// Takes over the input and services and holds what the writers share. The table names are trimmed
// into tables_ in their given order, read from input_ because the parameter has already been moved
// from.
TIndexarGenerator::TIndexarGenerator(TGenerationInput input, TGeneratorServices services)
    : input_(std::move(input)), services_(std::move(services))
{
    for (const auto& item : input_.Tables)
        tables_.push_back(Trim(item));
}

std::string TIndexarGenerator::DataBaseNameBody() const
{
    return PascalStringBody(AliasMode() ? input_.Alias : input_.Directory);
}

std::filesystem::path TIndexarGenerator::ProjectDir() const
{
    // Decides only where files go; DataBaseNameBody keeps naming the source folder or alias.
    return input_.OutputDirectory.empty() ? std::filesystem::path(input_.Directory) : input_.OutputDirectory;
}

std::filesystem::path TIndexarGenerator::IndexarFile() const { return ProjectDir() / "Indexar.Pas"; }

std::string TIndexarGenerator::DateText() const
{
    return rtl::DateTimeToStr(services_.Now ? services_.Now() : rtl::Now(), services_.FormatSettings);
}

void TIndexarGenerator::Progress(std::size_t index, const std::string& table)
{
    // Cancelling is asked before progress is shown, and the exception leaves the writer at once.
    // The total passed on is the last index: 4 for five tables.
    if (services_.Cancelled && services_.Cancelled())
        throw TGenerationCancelled{};
    if (services_.ShowProgress)
        services_.ShowProgress(static_cast<int>(index), static_cast<int>(tables_.size()) - 1, table);
}

}  // namespace tavirexo
