// A library loaded by its full path, as the toolkit loads a plugin, which needs another one
// by name: where the loader looks for that one is what the library search test is about.
extern "C" __declspec(dllimport) int neededValue();

extern "C" __declspec(dllexport) int dependentValue()
{
    return neededValue() + 1;
}
