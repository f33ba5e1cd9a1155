"""Reads what the deployment and its tests need from a PE file (a Windows executable or DLL):
the machine, the subsystem, the security flags of the optional header and the names of the DLLs
it imports (ordinary and delay-loaded). Only the headers and the import tables are read."""
import struct

MACHINE_I386 = 0x14C
SUBSYSTEM_WINDOWS_GUI = 2
DLLCHAR_DYNAMIC_BASE = 0x0040   # ASLR
DLLCHAR_NX_COMPAT = 0x0100      # DEP


class PEError(Exception):
    pass


class PEFile:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = f.read()
        d = self.data
        if d[:2] != b"MZ":
            raise PEError(f"{path}: not a PE file (no MZ header)")
        pe = struct.unpack_from("<I", d, 0x3C)[0]
        if d[pe:pe + 4] != b"PE\0\0":
            raise PEError(f"{path}: not a PE file (no PE signature)")
        (self.machine, sections, _, _, _, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", d, pe + 4)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", d, opt)[0]
        if self.magic == 0x10B:      # PE32
            dirs, count_at = opt + 96, opt + 92
        elif self.magic == 0x20B:    # PE32+
            dirs, count_at = opt + 112, opt + 108
        else:
            raise PEError(f"{path}: unknown optional header 0x{self.magic:x}")
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", d, opt + 68)
        directory_count = struct.unpack_from("<I", d, count_at)[0]
        self.directories = [struct.unpack_from("<II", d, dirs + 8 * i)
                            for i in range(min(directory_count, 16))]
        table = opt + optional_size
        self.sections = []
        for i in range(sections):
            name, vsize, va, raw_size, raw = struct.unpack_from("<8sIIII", d, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode("latin-1"), va,
                                  max(vsize, raw_size), raw))

    def is_dll(self):
        return bool(self.characteristics & 0x2000)

    def _offset(self, rva):
        for _, va, size, raw in self.sections:
            if va <= rva < va + size:
                return raw + rva - va
        raise PEError(f"{self.path}: address 0x{rva:x} lies in no section")

    def _name(self, rva):
        at = self._offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("latin-1")

    def imports(self):
        """The DLL names this file needs at load time, as written in its import tables."""
        names = []
        # Directory 1: the import table, 20-byte descriptors, the name's address at 12.
        # Directory 13: the delay-load table, 32-byte descriptors, the name's address at 4.
        for index, size, name_at in ((1, 20, 12), (13, 32, 4)):
            if index >= len(self.directories):
                continue
            rva, length = self.directories[index]
            if not rva or not length:
                continue
            at = self._offset(rva)
            while True:
                entry = self.data[at:at + size]
                if len(entry) < size or not any(entry):
                    break
                names.append(self._name(struct.unpack_from("<I", entry, name_at)[0]))
                at += size
        return names
