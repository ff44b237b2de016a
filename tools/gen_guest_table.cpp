// Build step: collects the guest function registrations of a set of sources into the sorted
// guest function tables of both releases, and checks them (unique addresses, no overlapping
// functions, entry points inside a function).
//
//   kvoran-gen-table <prefix> <source list> <output.cpp> <EU digest> <JP digest>
//
// A digest is 16 hexadecimal digits, "unknown", or "file:<path>" for the FNV-1a 64 digest of
// that file.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Record {
    unsigned address;
    unsigned size;
    std::string host;  // host function name
    std::string name;  // table name; empty: derived
    std::string where;
    bool entry;
};

struct Tables {
    std::vector<Record> rel[2];
    std::set<std::string> hosts;
    int errors = 0;
};

std::string trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool parse_number(const std::string& s, unsigned* out) {
    char* end;
    unsigned long v = strtoul(s.c_str(), &end, 0);
    if (s.empty() || *end) return false;
    *out = (unsigned)v;
    return true;
}

void error(Tables& t, const std::string& where, const std::string& what) {
    fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    ++t.errors;
}

void scan_file(Tables& t, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        error(t, path, "cannot read");
        return;
    }
    std::string line;
    int number = 0;
    static const char* const macros[] = {"GUEST_FUNCTION2", "GUEST_FUNCTION_EU", "GUEST_FUNCTION_JP", "GUEST_FUNCTION",
                                         "GUEST_ENTRY2",    "GUEST_ENTRY_EU",    "GUEST_ENTRY_JP",    "GUEST_ENTRY"};
    while (std::getline(in, line)) {
        ++number;
        std::string s = trim(line);
        const char* macro = nullptr;
        for (const char* m : macros) {
            size_t n = strlen(m);
            if (s.compare(0, n, m) == 0 && s.size() > n && s[n] == '(') {
                macro = m;
                break;
            }
        }
        if (!macro) continue;
        std::string where = path + ":" + std::to_string(number);
        size_t open = s.find('('), close = s.find(')');
        if (close == std::string::npos) {
            error(t, where, "registration must fit on one line");
            continue;
        }
        std::vector<std::string> args;
        std::stringstream ss(s.substr(open + 1, close - open - 1));
        std::string a;
        while (std::getline(ss, a, ',')) args.push_back(trim(a));
        std::string m = macro;
        bool entry = m.rfind("GUEST_ENTRY", 0) == 0;
        bool two = m.back() == '2';
        int releases = m.find("_EU") != std::string::npos ? 1 : m.find("_JP") != std::string::npos ? 2 : 3;
        size_t want = entry ? (two ? 3 : 2) : (two ? 5 : 3);
        if (args.size() < want || (args.size() > want && (two || releases == 1 || entry))) {
            error(t, where, "wrong number of arguments to " + m);
            continue;
        }
        std::string host = args[want - 1];
        std::string jp_name;
        if (args.size() > want) {
            jp_name = args[want];
            if (jp_name.size() < 2 || jp_name.front() != '"' || jp_name.back() != '"') {
                error(t, where, "the Japanese name must be a string");
                continue;
            }
            jp_name = jp_name.substr(1, jp_name.size() - 2);
        }
        unsigned addr[2] = {0, 0}, size[2] = {0, 0};
        bool ok = true;
        if (entry) {
            ok = parse_number(args[0], &addr[0]) && (!two || parse_number(args[1], &addr[1]));
            if (!two) addr[1] = addr[0];
        } else if (two) {
            ok = parse_number(args[0], &addr[0]) && parse_number(args[1], &size[0]) &&
                 parse_number(args[2], &addr[1]) && parse_number(args[3], &size[1]);
        } else {
            ok = parse_number(args[0], &addr[0]) && parse_number(args[1], &size[0]);
            addr[1] = addr[0];
            size[1] = size[0];
        }
        if (!ok) {
            error(t, where, "addresses and sizes must be numbers");
            continue;
        }
        if (!entry) t.hosts.insert(host);
        for (int r = 0; r < 2; ++r) {
            if (!(releases & (1 << r))) continue;
            t.rel[r].push_back({addr[r], entry ? 0u : size[r], host, r == 1 ? jp_name : std::string(), where, entry});
        }
    }
}

int finish(Tables& t, int r) {
    auto& v = t.rel[r];
    std::sort(v.begin(), v.end(), [](const Record& a, const Record& b) { return a.address < b.address; });
    const Record* owner = nullptr;
    for (size_t i = 0; i < v.size(); ++i) {
        Record& x = v[i];
        if (i && v[i - 1].address == x.address)
            error(t, x.where, "address " + std::to_string(x.address) + " is registered twice (also " + v[i - 1].where + ")");
        if (x.entry) {
            if (!owner || owner->host != x.host || x.address >= owner->address + owner->size) {
                error(t, x.where, "entry point " + x.host + " lies outside its function");
                continue;
            }
            char buf[32];
            snprintf(buf, sizeof buf, "+0x%x", x.address - owner->address);
            x.name = owner->name + buf;
            continue;
        }
        if (owner && x.address < owner->address + owner->size)
            error(t, x.where, x.host + " overlaps " + owner->host + " (" + owner->where + ")");
        if (x.name.empty()) {
            if (x.host.rfind("func_", 0) == 0) {
                char buf[32];
                snprintf(buf, sizeof buf, "func_%08X", x.address);
                x.name = buf;
            } else {
                x.name = x.host;
            }
        }
        owner = &x;
    }
    return t.errors;
}

bool digest_of(const std::string& spec, unsigned long long* out) {
    if (spec == "unknown" || spec.empty()) return false;
    if (spec.rfind("file:", 0) == 0) {
        std::ifstream in(spec.substr(5), std::ios::binary);
        if (!in) {
            fprintf(stderr, "cannot read %s\n", spec.c_str() + 5);
            exit(1);
        }
        unsigned long long h = 0xcbf29ce484222325ull;
        char c;
        while (in.get(c)) {
            h ^= (unsigned char)c;
            h *= 0x100000001b3ull;
        }
        *out = h;
        return true;
    }
    char* end;
    *out = strtoull(spec.c_str(), &end, 16);
    if (spec.size() != 16 || *end) {
        fprintf(stderr, "a release digest is 16 hexadecimal digits or \"unknown\", not \"%s\"\n", spec.c_str());
        exit(1);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: %s <prefix> <source list> <output.cpp> <EU digest> <JP digest>\n", argv[0]);
        return 1;
    }
    std::string prefix = argv[1];
    Tables t;
    std::ifstream list(argv[2]);
    std::string path;
    while (std::getline(list, path))
        if (!trim(path).empty()) scan_file(t, trim(path));
    finish(t, 0);
    finish(t, 1);
    if (t.errors) return 1;

    unsigned long long digest[2] = {0, 0};
    bool known[2] = {digest_of(argv[4], &digest[0]), digest_of(argv[5], &digest[1])};

    std::ostringstream o;
    o << "// Generated by kvoran-gen-table from the GUEST_FUNCTION registrations: do not edit.\n";
    o << "#include \"runtime/functions.h\"\n\nnamespace guest {\n";
    for (const std::string& h : t.hosts) o << "void " << h << "(GuestContext*, u32);\n";
    o << "}  // namespace guest\n\n";
    static const char* const tags[2] = {"eu", "jp"};
    for (int r = 0; r < 2; ++r) {
        if (t.rel[r].empty()) continue;
        o << "static const GuestFunctionRecord " << prefix << "_" << tags[r] << "[] = {\n";
        char buf[64];
        for (const Record& x : t.rel[r]) {
            snprintf(buf, sizeof buf, "0x%08X, 0x%X", x.address, x.size);
            o << "    {" << buf << ", guest::" << x.host << ", \"" << x.name << "\"},\n";
        }
        o << "};\n";
    }
    o << "\nextern const GuestTableSet g_" << prefix << "_guest_tables;\n";
    o << "const GuestTableSet g_" << prefix << "_guest_tables = {\n    {";
    for (int r = 0; r < 2; ++r) o << (t.rel[r].empty() ? "nullptr" : prefix + "_" + tags[r]) << (r ? "" : ", ");
    o << "},\n    {" << t.rel[0].size() << ", " << t.rel[1].size() << "},\n";
    char buf[96];
    snprintf(buf, sizeof buf, "    {0x%016llXull, 0x%016llXull},\n    {%d, %d},\n};\n", digest[0], digest[1],
             known[0] ? 1 : 0, known[1] ? 1 : 0);
    o << buf;

    std::string text = o.str();
    std::ofstream out(argv[3]);
    out << text;
    return out ? 0 : 1;
}
