"""A small reader of Windows program files (PE32 and PE32+): headers, sections, the resource
tree, the version resource and the manifest. Enough for the release checks; it trusts no
offset it reads and raises PeError on a damaged file."""

import struct

RT_VERSION = 16
RT_MANIFEST = 24
DIR_SECURITY = 4
DIR_RESOURCE = 2


class PeError(Exception):
    pass


class PeFile:
    def __init__(self, path, data=None):
        if data is None:
            with open(path, "rb") as f:
                data = f.read()
        self.data = data
        self.path = path
        d = self.data
        if len(d) < 0x40 or d[:2] != b"MZ":
            raise PeError(f"{path}: no MZ header")
        self.pe_offset = self._u32(0x3C)
        if d[self.pe_offset:self.pe_offset + 4] != b"PE\0\0":
            raise PeError(f"{path}: no PE signature")
        file_header = self.pe_offset + 4
        self.machine, self.section_count, self.timestamp = struct.unpack_from("<HHI", d, file_header)
        optional_size = self._u16(file_header + 16)
        self.optional_offset = file_header + 20
        magic = self._u16(self.optional_offset)
        if magic not in (0x10B, 0x20B):
            raise PeError(f"{path}: unknown optional header magic {magic:#x}")
        self.pe32plus = magic == 0x20B
        self.checksum_offset = self.optional_offset + 64
        self.checksum = self._u32(self.checksum_offset)
        directories = self.optional_offset + (112 if self.pe32plus else 96)
        self.directories_offset = directories
        count = self._u32(directories - 4)
        self.directories = [struct.unpack_from("<II", d, directories + 8 * i) for i in range(min(count, 16))]
        self.sections = []
        table = self.optional_offset + optional_size
        for i in range(self.section_count):
            at = table + 40 * i
            name = d[at:at + 8].rstrip(b"\0").decode("ascii", "replace")
            vsize, va, raw_size, raw_ptr = struct.unpack_from("<IIII", d, at + 8)
            self.sections.append((name, va, vsize, raw_ptr, raw_size))
        self.headers_end = table + 40 * self.section_count

    @classmethod
    def from_bytes(cls, data, label):
        return cls(label, data)

    def _u16(self, at):
        return self._unpack("<H", at)

    def _u32(self, at):
        return self._unpack("<I", at)

    def _unpack(self, fmt, at):
        if at < 0 or at + struct.calcsize(fmt) > len(self.data):
            raise PeError(f"{self.path}: read past the end at {at:#x}")
        return struct.unpack_from(fmt, self.data, at)[0]

    def offset_of(self, rva):
        for _, va, vsize, raw_ptr, raw_size in self.sections:
            if va <= rva < va + max(vsize, raw_size):
                if rva - va >= raw_size:
                    raise PeError(f"{self.path}: address {rva:#x} has no bytes in the file")
                return raw_ptr + rva - va
        raise PeError(f"{self.path}: address {rva:#x} is in no section")

    def where(self, offset):
        """Names the header field or the section that holds a file offset."""
        fields = [
            (self.pe_offset + 8, 4, "file header TimeDateStamp"),
            (self.checksum_offset, 4, "optional header CheckSum"),
            (self.directories_offset + 8 * DIR_SECURITY, 8, "certificate table entry"),
        ]
        for start, size, name in fields:
            if start <= offset < start + size:
                return name
        if offset < self.headers_end:
            return "headers"
        for name, _, _, raw_ptr, raw_size in self.sections:
            if raw_ptr <= offset < raw_ptr + raw_size:
                return f"section {name} + {offset - raw_ptr:#x}"
        return "past the sections (certificate or other appended data)"

    def resources(self):
        """Every resource as ((type, name, language), bytes); a type or name is an int or a str."""
        rva, size = self.directories[DIR_RESOURCE] if len(self.directories) > DIR_RESOURCE else (0, 0)
        if not rva:
            return []
        base = self.offset_of(rva)
        found = []

        def entry_id(raw):
            if raw & 0x80000000:
                at = base + (raw & 0x7FFFFFFF)
                length = self._u16(at)
                return self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            return raw

        def walk(table, path, depth):
            if depth > 3:
                raise PeError(f"{self.path}: resource tree deeper than three levels")
            named, numbered = struct.unpack_from("<HH", self.data, base + table + 12)
            for i in range(named + numbered):
                raw_id, target = struct.unpack_from("<II", self.data, base + table + 16 + 8 * i)
                key = path + (entry_id(raw_id),)
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, key, depth + 1)
                else:
                    data_rva, data_size = struct.unpack_from("<II", self.data, base + target)
                    start = self.offset_of(data_rva)
                    found.append((key, self.data[start:start + data_size]))

        walk(0, (), 1)
        return found

    def resource(self, kind, name=None):
        """The bytes of the first resource of a type (and name), or None."""
        for (rtype, rname, _), data in self.resources():
            if rtype == kind and (name is None or rname == name):
                return data
        return None

    def manifest(self):
        data = self.resource(RT_MANIFEST)
        return None if data is None else data.decode("utf-8")

    def version_info(self):
        """(fixed file info as a dict, {language block: {key: value}}) or None."""
        data = self.resource(RT_VERSION)
        return None if data is None else parse_version_info(data)


def _align4(n):
    return (n + 3) & ~3


def _version_node(data, at):
    """One node of a version resource: (key, value bytes, value type, children, end)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, at)
    if length < 6 or at + length > len(data):
        raise PeError("version resource: a node runs past its end")
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
        if key_end >= end:
            raise PeError("version resource: a key has no end")
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = _align4(key_end + 2)
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = data[value_at:value_at + value_bytes]
    children = []
    child = _align4(value_at + value_bytes)
    while child < end:
        node = _version_node(data, child)
        children.append(node)
        child = _align4(node[4])
    return key, value, value_type, children, end


def parse_version_info(data):
    key, value, _, children, _ = _version_node(data, 0)
    if key != "VS_VERSION_INFO":
        raise PeError(f"version resource: root is {key!r}")
    fixed = {}
    if len(value) >= 52:
        words = struct.unpack_from("<13I", value)
        if words[0] != 0xFEEF04BD:
            raise PeError("version resource: no VS_FIXEDFILEINFO signature")
        fixed = {
            "FileVersion": (words[2] >> 16, words[2] & 0xFFFF, words[3] >> 16, words[3] & 0xFFFF),
            "ProductVersion": (words[4] >> 16, words[4] & 0xFFFF, words[5] >> 16, words[5] & 0xFFFF),
        }
    strings = {}
    for child_key, _, _, tables, _ in children:
        if child_key != "StringFileInfo":
            continue
        for table_key, _, _, entries, _ in tables:
            strings[table_key] = {
                entry_key: entry_value.decode("utf-16-le").rstrip("\0")
                for entry_key, entry_value, _, _, _ in entries
            }
    return fixed, strings


def pe_checksum(data, checksum_offset):
    """The optional header's CheckSum of these bytes, as Windows' image helper computes it."""
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for i in range(0, len(padded), 2):
        if i == checksum_offset or i == checksum_offset + 2:
            continue
        total += padded[i] | (padded[i + 1] << 8)
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF
