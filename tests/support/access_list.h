// access_list.h - a file's access list as the kernel keeps it in an
// extended attribute, built and read by hand so that a test needs no
// library for it.
#pragma once

#include <sys/xattr.h>

#include <cstdint>
#include <string>
#include <vector>

// One entry of an access list: its kind, what it allows (4 read, 2 write,
// 1 search) and whom it names.
struct Entry {
    uint16_t tag;
    uint16_t allows;
    uint32_t who;
};

const uint16_t OwnerEntry = 0x01, UserEntry = 0x02, GroupEntry = 0x04, MaskEntry = 0x10, OthersEntry = 0x20;
const uint32_t NoOne = 0xffffffff;

// An access list as the kernel keeps it in a file's attribute: version 2,
// then each entry, every number little-endian.
inline std::string AccessList(const std::vector<Entry>& entries) {
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; i++) bytes += char((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    for (const Entry& e : entries) {
        put(e.tag, 2);
        put(e.allows, 2);
        put(e.who, 4);
    }
    return bytes;
}

inline const char AccessListAttribute[] = "system.posix_acl_access";
// A folder's default list: what the files made in it start with.
inline const char DefaultAccessListAttribute[] = "system.posix_acl_default";

// The access list of a file, "" for none.
inline std::string AccessListOfFile(const std::string& path) {
    char buf[512];
    ssize_t n = getxattr(path.c_str(), AccessListAttribute, buf, sizeof buf);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}
