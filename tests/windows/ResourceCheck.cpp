// Checks the resources that app/RaidInstaller.rc puts into an executable, from inside the
// executable it is linked into, as Windows itself finds them: the icon group IDI_ICON1 with
// the four 32-bit images of the product icon, and the manifest as resource 1, the only one.
//
//   ResourceCheck ICON_FILE     ICON_FILE: the product icon (KQZlogo.ico) the images must match
//   ResourceCheck --bare        linked without the script: the toolchain added no manifest
//
// Prints one line per check and ends with "N passed, M failed".
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Both totals are changed only in check() and read at the end of main, where g_failed also decides
// the exit code.
int g_passed = 0;
int g_failed = 0;

// Counts and prints one result. The detail shows only on failure, so callers can build it
// unconditionally from the measured value.
void check(bool ok, const std::string &name, const std::string &detail = std::string())
{
    if (ok) {
        ++g_passed;
        std::printf("PASS %s\n", name.c_str());
    } else {
        ++g_failed;
        std::printf("FAIL %s%s%s\n", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    }
    // Flushing after each line keeps the results printed so far if a later check crashes the
    // process.
    std::fflush(stdout);
}

using Bytes = std::vector<unsigned char>;

// Copies a resource out of the running executable, which the null module handle stands for. A
// missing resource and an empty one both come back as an empty vector, so callers test for empty
// and not for an error.
Bytes resourceBytes(const wchar_t *name, const wchar_t *type)
{
    HRSRC found = FindResourceW(nullptr, name, type);
    if (found == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const auto *data = static_cast<const unsigned char *>(LockResource(loaded));
    if (data == nullptr)
        return {};
    return Bytes(data, data + SizeofResource(nullptr, found));
}

// Little-endian read: the bytes 20 01 give 0x0120, which is 288. Past the end it answers 0 instead
// of failing, so a truncated structure shows up as a wrong value in the caller's comparison.
unsigned read16(const Bytes &bytes, size_t at)
{
    return at + 2 <= bytes.size() ? bytes[at] | bytes[at + 1] << 8 : 0;
}

uint32_t read32(const Bytes &bytes, size_t at)
{
    return at + 4 <= bytes.size() ? read16(bytes, at) | uint32_t(read16(bytes, at + 2)) << 16 : 0;
}

// The bits per pixel that an icon image really holds: a PNG (32 bits when 8-bit RGBA) or a
// device-independent bitmap, whatever its directory entry claims.
unsigned imageBitsPerPixel(const Bytes &image)
{
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum). Depth and colour type follow the width and height, at 8 + 8 + 8 = 24 and 25.
    if (image.size() >= 33 && std::memcmp(image.data(), png, sizeof(png)) == 0) {
        const unsigned depth = image[24];
        const unsigned colourType = image[25];
        // Depth is per channel, so 8-bit RGBA gives 8 * 4 = 32, while 16-bit RGBA gives 64 and
        // fails the caller's test for 32.
        return colourType == 6 ? depth * 4 : 0; // only RGBA counts as 32 bits here
    }
    // A bitmap image starts with its header, whose first field is the header's own size;
    // biBitCount lies at offset 14. An empty image reads as size 0 and so falls through to 0.
    if (read32(image, 0) == sizeof(BITMAPINFOHEADER))
        return read16(image, 14);
    return 0;
}

// --- the icon ---------------------------------------------------------------------------

// One image of an icon file: its size as the directory gives it and its bytes.
struct FileImage
{
    // Taken from the width byte alone, with a stored 0 already turned into 256.
    unsigned size;
    unsigned bitCount;
    Bytes data;
};

// Parses the .ico layout: a 6-byte header, then 16-byte entries that point at the image data. The
// result is empty for a file that cannot be read, since read16 then answers 0 where the type must
// be 1.
std::vector<FileImage> iconFileImages(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<FileImage> images;
    if (read16(file, 0) != 0 || read16(file, 2) != 1)
        return images;
    const unsigned count = read16(file, 4);
    for (unsigned i = 0; i < count; ++i) {
        // The third entry, for example, starts at 6 + 16 * 2 = 38.
        const size_t entry = 6 + 16 * i;
        const uint32_t length = read32(file, entry + 8);
        const uint32_t offset = read32(file, entry + 12);
        // Testing the offset first keeps the subtraction from wrapping, and comparing with the
        // remaining size avoids the overflow that offset + length could have. One bad entry
        // discards the whole list, so the caller reports 0 images.
        if (entry + 16 > file.size() || offset > file.size() || length > file.size() - offset)
            return {};
        // One byte cannot hold 256, so the format stores it as 0.
        const unsigned width = file[entry] == 0 ? 256 : file[entry];
        images.push_back({width, read16(file, entry + 6),
                          Bytes(file.begin() + offset, file.begin() + offset + length)});
    }
    return images;
}

void checkIcon(const char *iconFile)
{
    const Bytes group = resourceBytes(L"IDI_ICON1", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    check(!group.empty(), "the icon group IDI_ICON1 is there");
    if (group.empty())
        return;
    check(read16(group, 0) == 0 && read16(group, 2) == 1, "it is an icon directory");

    // The loops below use the count actually found, so a wrong number of images still gets a
    // verdict for each wanted size.
    const unsigned count = read16(group, 4);
    check(count == 4, "it holds four images", std::to_string(count) + " images");

    const std::vector<FileImage> fileImages = iconFileImages(iconFile);
    check(fileImages.size() == 4, "the product icon file holds four images",
          std::to_string(fileImages.size()) + " images in " + iconFile);

    const unsigned wanted[] = {16, 32, 48, 256};
    for (unsigned size : wanted) {
        const std::string label = std::to_string(size) + " px image: ";
        bool found = false;
        // Stops at the first entry of the wanted width; a second entry of the same width would
        // show only in the image count.
        for (unsigned i = 0; i < count && !found; ++i) {
            // Entries here are 14 bytes, not 16 as in the file, because they end in a 2-byte
            // resource id instead of a 4-byte file offset.
            const size_t entry = 6 + 14 * i; // GRPICONDIRENTRY, packed
            const unsigned width = group[entry] == 0 ? 256 : group[entry];
            const unsigned height = group[entry + 1] == 0 ? 256 : group[entry + 1];
            if (width != size)
                continue;
            found = true;
            check(height == size, label + "square", std::to_string(height) + " high");
            // This is only the directory's claim; the image's own header is tested separately
            // below.
            check(read16(group, entry + 6) == 32, label + "listed at 32 bits per pixel",
                  std::to_string(read16(group, entry + 6)) + " bits");

            // The id leads to the separate RT_ICON resource that holds the pixels.
            const unsigned id = read16(group, entry + 12);
            const Bytes image = resourceBytes(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3)); // RT_ICON
            check(image.size() == read32(group, entry + 8), label + "its image is there",
                  std::to_string(image.size()) + " bytes");
            check(imageBitsPerPixel(image) == 32, label + "the image holds 32 bits per pixel",
                  std::to_string(imageBitsPerPixel(image)) + " bits");

            // The file's entry must agree in width and listed depth, and its data must match byte
            // for byte.
            bool same = false;
            for (const FileImage &fileImage : fileImages)
                same = same || (fileImage.size == size && fileImage.bitCount == 32 &&
                                fileImage.data == image);
            check(same, label + "the same as in the product icon file");

            // The cast is needed because the parameter is not const. Zero for both sizes, without
            // LR_DEFAULTSIZE, keeps the image's own size.
            HICON icon = CreateIconFromResourceEx(const_cast<unsigned char *>(image.data()),
                                                  DWORD(image.size()), TRUE, 0x00030000, 0, 0,
                                                  LR_DEFAULTCOLOR);
            check(icon != nullptr, label + "Windows makes an icon of it");
            if (icon != nullptr)
                DestroyIcon(icon);
        }
        // Stands outside the entry loop so that a size with no entry at all is reported too.
        check(found, label + "listed in the group");
    }

    // Asks Windows itself to choose for each size. It answers with a resource id, which the inner
    // loop turns back into a width.
    for (unsigned size : wanted) {
        const int picked = LookupIconIdFromDirectoryEx(const_cast<unsigned char *>(group.data()),
                                                       TRUE, int(size), int(size), LR_DEFAULTCOLOR);
        // Stays 0 if no entry has the picked id, which equals no wanted size and so fails the
        // check.
        unsigned pickedSize = 0;
        for (unsigned i = 0; i < count; ++i) {
            const size_t entry = 6 + 14 * i;
            if (read16(group, entry + 12) == unsigned(picked))
                pickedSize = group[entry] == 0 ? 256 : group[entry];
        }
        check(pickedSize == size, "a request for " + std::to_string(size) + " px picks that image",
              "picked " + std::to_string(pickedSize) + " px");
    }
}

// --- the manifest -----------------------------------------------------------------------

BOOL CALLBACK countLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD, LONG_PTR count)
{
    ++*reinterpret_cast<int *>(count);
    // TRUE continues the enumeration; FALSE would end it after the first language.
    return TRUE;
}

// Filled by countName through the LONG_PTR argument. The languages are summed over all names, so
// one name present in two languages gives count 1 and languages 2.
struct ManifestNames
{
    int count = 0;
    bool firstIsOne = false;
    int languages = 0;
};

BOOL CALLBACK countName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR names)
{
    auto *found = reinterpret_cast<ManifestNames *>(names);
    // Must run before the increment, so that only the first name is judged. A name may be a string
    // pointer or a small integer, hence the IS_INTRESOURCE test before comparing with 1.
    if (found->count == 0)
        found->firstIsOne = IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) == 1;
    ++found->count;
    EnumResourceLanguagesW(module, type, name, countLanguage,
                           reinterpret_cast<LONG_PTR>(&found->languages));
    return TRUE;
}

// The text of the first element named `element` that carries `attribute`, up to its '>'.
std::string elementWith(const std::string &text, const std::string &element,
                        const std::string &attribute)
{
    size_t at = 0;
    while ((at = text.find("<" + element, at)) != std::string::npos) {
        // Without a closing '>' this is npos: the tag becomes the rest of the text, and the next
        // search from npos ends the loop.
        const size_t end = text.find('>', at);
        const std::string tag = text.substr(at, end - at);
        if (tag.find(attribute) != std::string::npos)
            return tag;
        at = end;
    }
    return std::string();
}

bool has(const std::string &tag, const std::string &attribute)
{
    return tag.find(attribute) != std::string::npos;
}

void checkManifest()
{
    // If there is no manifest the callback never runs, and the initial zeros and false make both
    // checks below fail.
    ManifestNames names;
    EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(24), countName, // RT_MANIFEST
                       reinterpret_cast<LONG_PTR>(&names));
    check(names.count == 1 && names.languages == 1, "exactly one manifest resource",
          std::to_string(names.count) + " names, " + std::to_string(names.languages) +
              " languages");
    check(names.firstIsOne, "the manifest is resource 1 (the one a process is created with)");

    const Bytes bytes = resourceBytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    // Bytes become characters one for one, so the searches below depend on the exact spelling,
    // quotes and spacing included.
    const std::string text(bytes.begin(), bytes.end());
    check(!text.empty(), "the manifest can be loaded");

    // If no such element exists this is empty, and both attribute checks below fail.
    const std::string level = elementWith(text, "requestedExecutionLevel", "level=");
    check(has(level, "level=\"requireAdministrator\""), "it requires the administrator level",
          level);
    check(has(level, "uiAccess=\"false\""), "it asks for no UI access", level);
    check(has(text, "urn:schemas-microsoft-com:asm.v3") && has(text, "<requestedPrivileges>"),
          "the level stands in the trust information");

    // A manifest may also carry an assemblyIdentity for the program itself, so the element is
    // chosen by its name attribute.
    const std::string controls =
        elementWith(text, "assemblyIdentity", "name=\"Microsoft.Windows.Common-Controls\"");
    check(!controls.empty(), "it depends on the common controls");
    check(has(controls, "version=\"6.0.0.0\""), "common controls version 6.0.0.0", controls);
    check(has(controls, "type=\"win32\"") && has(controls, "processorArchitecture=\"*\"") &&
              has(controls, "language=\"*\"") &&
              has(controls, "publicKeyToken=\"6595b64144ccf1df\""),
          "the common controls identity is complete", controls);
    check(has(text, "<dependentAssembly>"), "the identity stands in a dependent assembly");
}

// Counts language versions rather than names, so two versions under one name count as 2.
int manifestCount()
{
    ManifestNames names;
    EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(24), countName,
                       reinterpret_cast<LONG_PTR>(&names));
    return names.languages;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--bare") == 0) {
        // A manifest of the toolchain's own would be a second one beside the script's.
        check(manifestCount() == 0, "the toolchain links no manifest of its own",
              std::to_string(manifestCount()) + " found");
        std::printf("%d passed, %d failed\n", g_passed, g_failed);
        return g_failed == 0 ? 0 : 1;
    }
    if (argc != 2) {
        // Prints a summary line here as well, so that whoever reads only that line sees a failure.
        std::printf("usage: ResourceCheck ICON_FILE\n0 passed, 1 failed\n");
        return 1;
    }
    // An early return from the icon checks does not skip the manifest checks.
    checkIcon(argv[1]);
    checkManifest();
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
