// A library that another one needs (dependent.cpp); built twice, under the two names that the
// library search test places in the current folder and in a folder of PATH.
extern "C" __declspec(dllexport) int neededValue()
{
    return 42;
}
