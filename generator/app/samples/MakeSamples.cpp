// Build step: writes Tavirexo's sample tables into the folder given.
//   tavirexo-samples FOLDER
#include "platform/dbengine/ParadoxFixture.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavirexo-samples FOLDER\n");
        return 2;
    }
    try {
        paradoxfixture::WriteSamples(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavirexo-samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
