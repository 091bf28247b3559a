// The reference of the start-up benchmark: a program that loads Qt Core, calls it once and exits.
#include <QtGlobal>

#include <cstdio>

int main()
{
    std::printf("%s\n", qVersion());
    return 0;
}
