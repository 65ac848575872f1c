#include <cstdio>

int main()
{
    std::fprintf(stderr, "surge: the simulation is not built yet\n");
    return 1;
}
