// Tavirexo's window is not built yet; this start only says so.
#include <cstdio>

int main()
{
    std::puts("Tavirexo: the main window is not built yet.");
    return 0;
}
