// GenerateProjectFiles and the two steps of "&Gerar".
#include "generator/core/Generator.h"

#include "generator/core/FormResource.h"
#include "generator/core/ProjectFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextFile.h"

namespace tavirexo {

// The form resource goes beside the other files: the original wrote it into whatever the
// current folder was.
void TIndexarGenerator::GenerateProjectFiles()
{
    const auto dir = ProjectDir();
    FormUnitText(DateText()).SaveToFile(dir / "u_index.Pas");
    ProjectFileText(DateText()).SaveToFile(dir / "IndexAll.DPR");
    rtl::WriteFileAtomic(dir / "u_index.dfm", ComponentResource(TemplateForm1()));
}

bool TIndexarGenerator::Generate()
{
    if (Tables().empty())
        return false;
    try {
        GenerateIndexarUnit();
        GenerateProjectFiles();
        return true;
    } catch (const std::exception& e) {
        if (services_.ShowError)
            services_.ShowError(e.what());
        return false;
    }
}

}  // namespace tavirexo
