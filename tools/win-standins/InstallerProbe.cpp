// What the Windows Installer itself says about a product, for the tests under Wine: the
// product's state and the install state of each named feature, as one JSON line on standard
// output. The registry values that the package writes are the package's account; this is the
// Windows Installer's own.
//
//   InstallerProbe {PRODUCT-CODE} FEATURE...
//   -> {"product": "default", "features": {"KQZ_RAID": "local", "RAIDMORVO": "absent"}}
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <msi.h>

#include <cstdio>
#include <string>

namespace {

const char *stateName(INSTALLSTATE state)
{
    switch (state) {
    case INSTALLSTATE_LOCAL:
        return "local";
    case INSTALLSTATE_SOURCE:
        return "source";
    case INSTALLSTATE_DEFAULT:
        return "default";
    case INSTALLSTATE_ABSENT:
        return "absent";
    case INSTALLSTATE_ADVERTISED:
        return "advertised";
    case INSTALLSTATE_UNKNOWN:
        return "unknown";
    case INSTALLSTATE_INVALIDARG:
        return "invalid";
    case INSTALLSTATE_BADCONFIG:
        return "bad-config";
    default:
        return "other";
    }
}

std::string narrow(const wchar_t *text)
{
    std::string out;
    for (; *text; ++text)
        out += *text < 0x80 ? char(*text) : '?';
    return out;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: InstallerProbe {PRODUCT-CODE} FEATURE...\n");
        return 2;
    }
    std::printf("{\"product\": \"%s\", \"features\": {", stateName(MsiQueryProductStateW(argv[1])));
    for (int i = 2; i < argc; ++i)
        std::printf("%s\"%s\": \"%s\"", i > 2 ? ", " : "", narrow(argv[i]).c_str(),
                    stateName(MsiQueryFeatureStateW(argv[1], argv[i])));
    std::printf("}}\n");
    return 0;
}
