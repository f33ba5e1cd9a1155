# Cross-building the shipped program, a 32-bit Windows executable, on Linux with Debian's
# MinGW-w64 (posix threads, as the toolkit in scripts/windows-qt is built). The toolkit's
# prefix comes in through CMAKE_PREFIX_PATH; its moc, rcc and qmlcachegen are Linux programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(RAID_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${RAID_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RAID_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RAID_MINGW_TRIPLET}-windres)

# Libraries and headers only from the target's own trees; programs only from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${RAID_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
