"""Reads what a Windows executable carries: the DLLs it imports and its resources, by type and id.

Enough of the PE format for the tool's own checks: 64-bit images, resources named by number.
"""
import struct

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24


class Image:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[:2] != b"MZ" or data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise ValueError("not a 64-bit image")
        self.directories = [struct.unpack_from("<II", data, optional + 112 + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            size, address, raw_size, raw_offset = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            self.sections.append((address, max(size, raw_size), raw_offset))

    def offset(self, rva):
        for address, size, raw_offset in self.sections:
            if address <= rva < address + size:
                return raw_offset + rva - address
        raise ValueError(f"address {rva:#x} is in no section")

    def c_string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imported_dlls(self):
        rva, _ = self.directories[1]
        names = []
        entry = self.offset(rva)
        while True:
            name_rva = struct.unpack_from("<I", self.data, entry + 12)[0]
            if name_rva == 0:
                return names
            names.append(self.c_string(name_rva))
            entry += 20

    def resources(self):
        """{(type, id): bytes} for every resource named by number, in any language."""
        root_rva, _ = self.directories[2]
        if root_rva == 0:
            return {}
        root = self.offset(root_rva)
        found = {}

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
            for i in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
                yield key, target

        for type_id, type_target in entries(root):
            for resource_id, id_target in entries(root + (type_target & 0x7FFFFFFF)):
                for _, language_target in entries(root + (id_target & 0x7FFFFFFF)):
                    data_rva, size = struct.unpack_from("<II", self.data, root + language_target)
                    start = self.offset(data_rva)
                    found[(type_id, resource_id)] = self.data[start:start + size]
        return found


def fixed_versions(version_info):
    """FILEVERSION and PRODUCTVERSION from an RT_VERSION resource, as "a.b.c.d" each."""
    at = version_info.index(struct.pack("<I", 0xFEEF04BD))
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", version_info, at + 8)

    def dotted(ms, ls):
        return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

    return dotted(file_ms, file_ls), dotted(product_ms, product_ls)


def version_strings(version_info):
    """The StringFileInfo values of an RT_VERSION resource, as {name: value}."""
    values = {}
    text = version_info.decode("utf-16-le", "replace")
    # Each String block: its name, padding NULs to a 32-bit boundary, its value, a NUL.
    for name in ("CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                 "OriginalFilename", "ProductName", "ProductVersion"):
        at = text.find(name + "\0")
        if at >= 0:
            rest = text[at + len(name):].lstrip("\0")
            values[name] = rest[:rest.index("\0")]
    return values


def group_icon_ids(group_icon):
    """The RT_ICON ids that an RT_GROUP_ICON resource lists, with each image's size in bytes."""
    count = struct.unpack_from("<H", group_icon, 4)[0]
    return [struct.unpack_from("<IH", group_icon, 6 + 14 * i + 8)[::-1] for i in range(count)]


def ico_images(ico):
    """The images of a .ico file, in order."""
    count = struct.unpack_from("<H", ico, 4)[0]
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        images.append(ico[offset:offset + size])
    return images
