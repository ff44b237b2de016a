// Build step: reads the guest function heads and declarations of the sources linked into one
// program or test and writes its generated source: every function's one definition where no
// source gives it (the table fallback of a callee not built yet, the missing release side of a
// one-release function) and, for programs, the sorted guest function tables of both releases.
//
//   kvoran-gen-table <prefix> <project root> <source list> <output.cpp> [<EU digest> <JP digest>]
//
// The source list names the .cpp files linked (they define the functions); the headers and
// files they include from guest/ and tests/ are read for declarations. A digest is 16
// hexadecimal digits, "unknown", or "file:<path>" for the FNV-1a 64 digest of that file;
// without digests no tables are written. Beside the output goes a depfile (<output>.d) naming
// every file read. The output is written only when its text changes.
//
// The checks: a line that names a head is a head the scanner reads (one line, at the start of
// the line); func_ names match their addresses; sizes are not 0; addresses are multiples of 4;
// addresses are unique and functions do not overlap; entry points lie inside their function; a
// function has one head per release; declarations agree with each other and with the head;
// in guest/, every loop body begins with a kernel poll.
#include <algorithm>
#include <cerrno>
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

enum Kind { FUNCTION, FUNCTION2, FUNCTION_EU, FUNCTION_JP, LISTED_EU, LISTED_JP, UNLISTED_EU, UNLISTED, ENTRY, ENTRY2, ENTRY_EU, ENTRY_JP, DECLARE, DECLARE2, DECLARE_EU, DECLARE_JP };

struct Macro {
    const char* text;
    Kind kind;
};
// Longest first, so that a prefix does not take a longer name's place.
const Macro k_macros[] = {
    {"GUEST_FUNCTION_EU", FUNCTION_EU}, {"GUEST_FUNCTION_JP", FUNCTION_JP}, {"GUEST_FUNCTION2", FUNCTION2},
    {"GUEST_FUNCTION", FUNCTION},       {"GUEST_LISTED_EU", LISTED_EU},     {"GUEST_LISTED_JP", LISTED_JP},
    {"GUEST_UNLISTED_EU", UNLISTED_EU}, {"GUEST_UNLISTED", UNLISTED},       {"GUEST_ENTRY_EU", ENTRY_EU},
    {"GUEST_ENTRY_JP", ENTRY_JP},       {"GUEST_ENTRY2", ENTRY2},           {"GUEST_ENTRY", ENTRY},
    {"GUEST_DECLARE_EU", DECLARE_EU},   {"GUEST_DECLARE_JP", DECLARE_JP},   {"GUEST_DECLARE2", DECLARE2},
    {"GUEST_DECLARE", DECLARE},
};

bool is_function_head(Kind k) { return k <= UNLISTED; }
bool is_entry(Kind k) { return k >= ENTRY && k <= ENTRY_JP; }
bool is_declaration(Kind k) { return k >= DECLARE; }

const char* const k_release_adjective[2] = {"European", "Japanese"};

// One function head: the releases it registers and, per release, its address and size.
struct Head {
    Kind kind;
    std::string host;  // the name written in the head
    bool in[2] = {false, false};
    unsigned address[2] = {0, 0}, size[2] = {0, 0};
    std::string jp_name;  // a Japanese table name given in the head
    std::string where;
    std::string file;
    std::string text;  // the head as written, for messages
};

// One declaration as written: the address it gives in each release, 0 for none.
struct Declaration {
    unsigned address[2] = {0, 0};
    std::string where;
    std::string text;
};

// A declaration's knowledge of a function: its address per release, where one is given.
struct Known {
    bool in[2] = {false, false};
    unsigned address[2] = {0, 0};
    std::vector<Declaration> declarations;
};

// The names a piece of code uses: a function head's body, or the code of a file outside any
// body (its helpers), which runs in whichever release the file's functions run in.
struct Uses {
    std::string file;
    int head = -1;  // index into Scan::heads, -1 for the file's code outside the bodies
    std::set<std::string> names;
};

struct Scan {
    std::string root;
    std::vector<Head> heads;
    std::map<std::string, Known> declared;
    std::set<std::string> files_read;
    std::set<std::string> linked;  // .cpp files whose heads define functions
    std::vector<Uses> uses;
    int errors = 0;
};

void error(Scan& s, const std::string& where, const std::string& what) {
    fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    ++s.errors;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool parse_number(const std::string& s, unsigned* out) {
    if (s.empty()) return false;
    char* end;
    errno = 0;
    unsigned long long v = strtoull(s.c_str(), &end, 0);
    if (*end || errno || v > 0xFFFFFFFFull || s[0] == '-' || s[0] == '+') return false;
    *out = (unsigned)v;
    return true;
}

bool is_identifier(const std::string& s) {
    if (s.empty() || !(isalpha((unsigned char)s[0]) || s[0] == '_')) return false;
    for (char c : s)
        if (!(isalnum((unsigned char)c) || c == '_')) return false;
    return true;
}

std::string hex(unsigned v) {
    char buf[16];
    snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

std::string func_name(unsigned address) {
    char buf[32];
    snprintf(buf, sizeof buf, "func_%08X", address);
    return buf;
}

// A Japanese-only function whose address is the name of another, European, function takes the
// suffix _japanese (func_00364030_japanese): two functions cannot share one host name, and _jp
// already names a European function's Japanese body.
bool jp_suffixed(const std::string& name) {
    return name.size() == 22 && name.rfind("func_", 0) == 0 && name.compare(13, 9, "_japanese") == 0;
}

// A func_ name's address; false for a symbol. A name that starts with func_ but is not eight
// upper-case hexadecimal digits (with the Japanese-only suffix or without) is reported by the caller.
bool func_address(const std::string& name, unsigned* out, bool* malformed) {
    *malformed = false;
    if (name.rfind("func_", 0) != 0) return false;
    if (name.size() != 13 && !jp_suffixed(name)) {
        *malformed = true;
        return false;
    }
    unsigned v = 0;
    for (size_t i = 5; i < 13; ++i) {
        char c = name[i];
        unsigned d = c >= '0' && c <= '9' ? unsigned(c - '0') : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10) : 16;
        if (d == 16) {
            *malformed = true;
            return false;
        }
        v = v << 4 | d;
    }
    *out = v;
    return true;
}

// ---- Lexing ----------------------------------------------------------------------------------
// Each line split into its code, the same length as the line with comments and the insides of
// string and character literals blanked, and the text of its comments; block comments and raw
// strings are followed across lines.
struct Lexer {
    bool in_block_comment = false;
    std::string raw_end;  // while inside a raw string: the text that ends it

    void split(const std::string& line, std::string* code, std::string* comment) {
        *code = std::string(line.size(), ' ');
        comment->clear();
        size_t i = 0, n = line.size();
        while (i < n) {
            if (!raw_end.empty()) {
                size_t e = line.find(raw_end, i);
                if (e == std::string::npos) return;
                i = e + raw_end.size();
                (*code)[i - 1] = '"';
                raw_end.clear();
                continue;
            }
            if (in_block_comment) {
                size_t e = line.find("*/", i);
                if (e == std::string::npos) {
                    *comment += line.substr(i);
                    return;
                }
                *comment += line.substr(i, e - i);
                i = e + 2;
                in_block_comment = false;
                continue;
            }
            char c = line[i];
            if (c == '/' && i + 1 < n && line[i + 1] == '/') {
                *comment += line.substr(i + 2);
                return;
            }
            if (c == '/' && i + 1 < n && line[i + 1] == '*') {
                in_block_comment = true;
                i += 2;
                continue;
            }
            if (c == 'R' && i + 1 < n && line[i + 1] == '"' && (i == 0 || !(isalnum((unsigned char)line[i - 1]) || line[i - 1] == '_'))) {
                size_t open = line.find('(', i + 2);
                if (open != std::string::npos) {
                    (*code)[i + 1] = '"';
                    raw_end = ")" + line.substr(i + 2, open - i - 2) + "\"";
                    i = open + 1;
                    continue;
                }
            }
            if (c == '"' || c == '\'') {
                // A digit separator (0x0010'0000) is not a character literal.
                if (c == '\'' && i > 0 && isxdigit((unsigned char)line[i - 1])) {
                    ++i;
                    continue;
                }
                size_t j = i + 1;
                while (j < n && line[j] != c) j += line[j] == '\\' ? 2 : 1;
                (*code)[i] = c;
                if (j < n) (*code)[j] = c;
                i = j + 1;
                continue;
            }
            (*code)[i] = c;
            ++i;
        }
    }
};

// The identifiers of a text, with their positions.
struct Token {
    std::string text;
    size_t at;
};
std::vector<Token> identifiers(const std::string& s) {
    std::vector<Token> out;
    for (size_t i = 0; i < s.size();) {
        if (isalpha((unsigned char)s[i]) || s[i] == '_') {
            size_t j = i;
            while (j < s.size() && (isalnum((unsigned char)s[j]) || s[j] == '_')) ++j;
            if (i == 0 || !isdigit((unsigned char)s[i - 1])) out.push_back({s.substr(i, j - i), i});
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

const Macro* macro_named(const std::string& name) {
    for (const Macro& m : k_macros)
        if (name == m.text) return &m;
    return nullptr;
}

// ---- Heads and declarations -----------------------------------------------------------------
// The Japanese table name a head may give as its last argument: a string literal.
bool japanese_name(Scan& s, const Macro& m, const std::string& text, const std::string& where, std::string* out) {
    if (text.size() < 3 || text.front() != '"' || text.back() != '"' || !is_identifier(text.substr(1, text.size() - 2))) {
        error(s, where, std::string(m.text) + ": the Japanese table name is a string literal naming the function");
        return false;
    }
    *out = text.substr(1, text.size() - 2);
    return true;
}

// Reads the head that starts the (trimmed) code of a line. Returns false, with the reason, when
// the line is not one.
bool parse_head(Scan& s, const Macro& m, const std::string& code, const std::string& line, const std::string& where,
                bool linked) {
    size_t start = code.find_first_not_of(" \t");
    size_t n = strlen(m.text);
    if (start == std::string::npos || code.compare(start, n, m.text) != 0 || start + n >= code.size() || code[start + n] != '(') {
        error(s, where, std::string("a line that names ") + m.text + " must be one head, at the start of the line, written " +
                            m.text + "(...)");
        return false;
    }
    size_t open = start + n, close = code.find(')', open);
    if (close == std::string::npos) {
        error(s, where, std::string(m.text) + ": a head must fit on one line");
        return false;
    }
    std::string rest = trim(code.substr(close + 1));
    if (is_function_head(m.kind)) {
        if (!rest.empty() && rest[0] != '{') {
            error(s, where, std::string(m.text) + ": the body's brace must follow the head");
            return false;
        }
    } else if (rest != ";") {
        error(s, where, std::string(m.text) + ": a head ends with ';'");
        return false;
    }
    // The arguments as written (the code has string literals blanked, the line has them whole).
    std::vector<std::string> args;
    std::stringstream ss(line.substr(open + 1, close - open - 1));
    std::string a;
    while (std::getline(ss, a, ',')) args.push_back(trim(a));

    Head h;
    h.kind = m.kind;
    h.where = where;
    auto want = [&](size_t lo, size_t hi) {
        if (args.size() >= lo && args.size() <= hi) return true;
        error(s, where, std::string("wrong number of arguments to ") + m.text);
        return false;
    };
    auto number = [&](const std::string& text, unsigned* out) {
        if (parse_number(text, out)) return true;
        error(s, where, std::string(m.text) + ": \"" + text + "\" is not an address or size");
        return false;
    };
    switch (m.kind) {
    case FUNCTION:
    case FUNCTION_EU:
    case FUNCTION_JP:
    case LISTED_EU:
    case LISTED_JP: {
        if (!want(3, m.kind == FUNCTION_EU || m.kind == LISTED_EU ? 3 : 4)) return false;
        int r = m.kind == FUNCTION_JP || m.kind == LISTED_JP ? 1 : 0;
        if (!number(args[0], &h.address[r]) || !number(args[1], &h.size[r])) return false;
        h.host = args[2];
        h.in[r] = true;
        if (m.kind == FUNCTION) {
            h.in[1] = true;
            h.address[1] = h.address[0];
            h.size[1] = h.size[0];
        }
        if (args.size() == 4 && !japanese_name(s, m, args[3], where, &h.jp_name)) return false;
        break;
    }
    case FUNCTION2:
        if (!want(5, 6)) return false;
        if (!number(args[0], &h.address[0]) || !number(args[1], &h.size[0]) || !number(args[2], &h.address[1]) ||
            !number(args[3], &h.size[1]))
            return false;
        h.host = args[4];
        h.in[0] = h.in[1] = true;
        if (args.size() == 6 && !japanese_name(s, m, args[5], where, &h.jp_name)) return false;
        break;
    case UNLISTED:
    case UNLISTED_EU:
        if (!want(1, 1)) return false;
        h.host = args[0];
        break;
    case ENTRY:
    case ENTRY_EU:
    case ENTRY_JP: {
        if (!want(2, 2)) return false;
        int r = m.kind == ENTRY_JP ? 1 : 0;
        if (!number(args[0], &h.address[r])) return false;
        h.host = args[1];
        h.in[r] = true;
        if (m.kind == ENTRY) {
            h.in[1] = true;
            h.address[1] = h.address[0];
        }
        break;
    }
    case ENTRY2:
        if (!want(3, 3)) return false;
        if (!number(args[0], &h.address[0]) || !number(args[1], &h.address[1])) return false;
        h.host = args[2];
        h.in[0] = h.in[1] = true;
        break;
    case DECLARE:
    case DECLARE_EU:
    case DECLARE_JP:
    case DECLARE2: {
        if (!want(m.kind == DECLARE2 ? 3 : 1, m.kind == DECLARE2 ? 3 : 2)) return false;
        h.host = args[0];
        unsigned from_name = 0;
        bool malformed = false, has_name_address = func_address(h.host, &from_name, &malformed);
        if (!is_identifier(h.host) || malformed) {
            error(s, where, std::string(m.text) + ": \"" + h.host + "\" is not func_ and eight upper-case hexadecimal digits or a symbol");
            return false;
        }
        unsigned given[2] = {0, 0};
        bool has_given = false;
        if (m.kind == DECLARE2) {
            if (!number(args[1], &given[0]) || !number(args[2], &given[1])) return false;
            has_given = true;
        } else if (args.size() == 2) {
            if (!number(args[1], &given[0])) return false;
            given[1] = given[0];
            has_given = true;
        }
        Known k;
        if (m.kind == DECLARE2) {
            k.in[0] = k.in[1] = true;
            k.address[0] = given[0];
            k.address[1] = given[1];
            if (has_name_address && from_name != given[0]) {
                error(s, where, h.host + " is declared at " + hex(given[0]) + ", not at the address of its name");
                return false;
            }
        } else if (has_given || has_name_address) {
            unsigned declared_at = has_given ? given[0] : from_name;
            if (has_given && has_name_address && from_name != given[0]) {
                error(s, where, h.host + " is declared at " + hex(given[0]) + ", not at the address of its name");
                return false;
            }
            bool eu = m.kind != DECLARE_JP, jp = m.kind != DECLARE_EU;
            k.in[0] = eu;
            k.in[1] = jp;
            k.address[0] = eu ? declared_at : 0;
            k.address[1] = jp ? declared_at : 0;
        }
        for (unsigned v : {k.address[0], k.address[1]})
            if (v & 3) {
                error(s, where, h.host + ": address " + hex(v) + " is not a multiple of 4");
                return false;
            }
        Known& into = s.declared[h.host];
        // A disagreement is told once the heads are known (check_declarations); the first address wins.
        for (int r = 0; r < 2; ++r) {
            if (!k.in[r] || into.in[r]) continue;
            into.in[r] = true;
            into.address[r] = k.address[r];
        }
        Declaration d;
        for (int r = 0; r < 2; ++r) d.address[r] = k.in[r] ? k.address[r] : 0;
        d.where = where;
        d.text = trim(line.substr(start, close + 1 - start));
        into.declarations.push_back(d);
        return true;
    }
    default:
        return false;
    }
    if (!linked) {
        error(s, where, std::string(m.text) + ": a head belongs in a source file of its folder, not in an included file");
        return false;
    }
    if (!is_identifier(h.host)) {
        error(s, where, std::string(m.text) + ": \"" + h.host + "\" is not a name");
        return false;
    }
    h.file = where.substr(0, where.rfind(':'));
    h.text = trim(line.substr(start, close + 1 - start));
    s.heads.push_back(h);
    return true;
}

// ---- The loop rule ---------------------------------------------------------------------------
// Every loop of a guest function polls the kernel at its back edge: written as a body whose
// first statement is poll(...). The check follows the code of a file as one stream.
struct LoopCheck {
    struct Pending {
        std::string where;
        std::string what;
        int state;  // 0: in the head's parentheses; 1: wants '{'; 2: wants "poll"
        int depth;
    };
    std::vector<Pending> pending;

    void feed(Scan& s, const std::string& code, const std::string& where, bool exempt) {
        std::vector<Token> ids = identifiers(code);
        size_t next_id = 0;
        for (size_t i = 0; i < code.size(); ++i) {
            // Advance pending loop heads over this character.
            char c = code[i];
            bool is_space = c == ' ' || c == '\t' || c == '\r';
            bool starts_identifier = next_id < ids.size() && ids[next_id].at == i;
            if (!pending.empty()) {
                Pending& p = pending.back();
                if (p.state == 0) {
                    if (c == '(') ++p.depth;
                    else if (c == ')' && --p.depth == 0) p.state = 1;
                } else if (!is_space) {
                    if (p.state == 1) {
                        if (c == '{') {
                            p.state = 2;
                            continue;
                        }
                        if (c == ';' && p.what == "while") {
                            pending.pop_back();  // the tail of a do-while
                            continue;
                        }
                        // A wait whose whole body is the poll is as good as a block.
                        if (!starts_identifier || ids[next_id].text != "poll")
                            error(s, p.where, "a loop's body must be a block that begins with poll(ctx)");
                        pending.pop_back();
                    } else {
                        bool poll = starts_identifier && ids[next_id].text == "poll";
                        if (!poll) error(s, p.where, "a loop's body must begin with poll(ctx): the kernel poll at its back edge");
                        pending.pop_back();
                    }
                }
            }
            if (starts_identifier) {
                const std::string& w = ids[next_id].text;
                if (!exempt && (w == "for" || w == "while")) {
                    // "} while (" ends a do-while: no new loop.
                    size_t b = code.find_last_not_of(" \t", i == 0 ? std::string::npos : i - 1);
                    bool tail = w == "while" && i > 0 && b != std::string::npos && code[b] == '}';
                    if (!tail) pending.push_back({where, w, 0, 0});
                } else if (!exempt && w == "do") {
                    pending.push_back({where, w, 1, 0});
                }
                i += w.size() - 1;
                ++next_id;
            }
        }
    }
};

// Which body the code of a linked source is in, by its braces: the names each function's body uses,
// and those the file uses outside any body.
struct BodyTracker {
    int depth = 0;
    int pending = -1;  // a head whose body's brace has not come yet
    int head = -1, head_depth = 0;
    int uses_of[2] = {-1, -1};  // Scan::uses index of the file's code, of the current body

    void start(int h) { pending = h; }
    void feed(Scan& s, const std::string& path, const std::string& code, size_t from) {
        std::vector<Token> ids = identifiers(code);
        size_t next = 0;
        while (next < ids.size() && ids[next].at < from) ++next;
        for (size_t i = from; i < code.size(); ++i) {
            char c = code[i];
            if (c == '{') {
                ++depth;
                if (pending >= 0) {
                    head = pending;
                    head_depth = depth;
                    pending = -1;
                    uses_of[1] = -1;
                }
            } else if (c == '}') {
                if (head >= 0 && depth == head_depth) head = -1;
                --depth;
            } else if (next < ids.size() && ids[next].at == i) {
                int& u = uses_of[head >= 0 ? 1 : 0];
                if (u < 0) {
                    u = (int)s.uses.size();
                    s.uses.push_back({path, head, {}});
                }
                s.uses[u].names.insert(ids[next].text);
                i += ids[next].text.size() - 1;
                ++next;
            }
        }
    }
};

void scan_file(Scan& s, const std::string& path, bool linked) {
    if (!s.files_read.insert(path).second) return;
    std::ifstream in(path);
    if (!in) {
        error(s, path, "cannot read");
        return;
    }
    std::string rel = path.compare(0, s.root.size(), s.root) == 0 ? path.substr(s.root.size()) : path;
    while (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
    bool guest_file = rel.rfind("guest/", 0) == 0;
    Lexer lex;
    LoopCheck loops;
    BodyTracker bodies;
    std::string line, code, comment;
    std::vector<std::string> includes;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string where = path + ":" + std::to_string(number);
        lex.split(line, &code, &comment);
        std::string t = trim(code);
        if (t.rfind("#include", 0) == 0) {
            size_t a = line.find('"'), b = a == std::string::npos ? a : line.find('"', a + 1);
            if (b != std::string::npos) includes.push_back(line.substr(a + 1, b - a - 1));
            continue;
        }
        if (!t.empty() && t[0] == '#') continue;
        for (const Token& tok : identifiers(comment))
            if (macro_named(tok.text)) {
                error(s, where, "a comment names " + tok.text + ": only a head may name it, so write the comment another way");
                break;
            }
        const Macro* m = nullptr;
        for (const Token& tok : identifiers(code))
            if ((m = macro_named(tok.text))) break;
        if (!m) {
            // Any other GUEST_ registration-like name is a misspelt head.
            for (const Token& tok : identifiers(code))
                if (tok.text.rfind("GUEST_FUNCTION", 0) == 0 || tok.text.rfind("GUEST_ENTRY", 0) == 0 ||
                    tok.text.rfind("GUEST_DECLARE", 0) == 0 || tok.text.rfind("GUEST_UNLISTED", 0) == 0 ||
                    tok.text.rfind("GUEST_LISTED", 0) == 0) {
                    error(s, where, tok.text + " is no head the build reads");
                    break;
                }
        }
        size_t heads_before = s.heads.size();
        if (m) parse_head(s, *m, code, line, where, linked);
        if (linked) {
            // A declaration or an entry names no use; a function head's line holds only the start of
            // its body (or the whole of a one-line body) after the head's parentheses.
            size_t from = 0;
            if (m && s.heads.size() > heads_before && is_function_head(s.heads.back().kind)) {
                bodies.start((int)s.heads.size() - 1);
                from = code.find(')', code.find(m->text)) + 1;
            } else if (m) {
                from = code.size();
            }
            bodies.feed(s, path, code, from);
        }
        if (guest_file) loops.feed(s, code, where, comment.find("no poll:") != std::string::npos);
    }
    for (const std::string& inc : includes) {
        if (inc.rfind("guest/", 0) != 0 && inc.rfind("tests/", 0) != 0) continue;
        std::string p = s.root + "/" + inc;
        std::ifstream probe(p);
        if (probe) scan_file(s, p, false);
    }
}

// ---- Assembly --------------------------------------------------------------------------------
struct Record {
    unsigned address;
    unsigned size;
    std::string host;  // the host function the record calls
    std::string owner;
    std::string name;
    std::string where;
    bool entry;
};

// What the link knows of one host name.
struct Function {
    const Head* both = nullptr;  // GUEST_FUNCTION, GUEST_FUNCTION2, GUEST_LISTED_EU/JP or GUEST_UNLISTED
    const Head* eu = nullptr;    // GUEST_FUNCTION_EU
    const Head* jp = nullptr;    // GUEST_FUNCTION_JP
};

struct Assembly {
    std::map<std::string, Function> functions;
    std::vector<Record> table[2];
    // The European address and the Japanese address of each record pair that one body serves in
    // both tables (a head of both releases, or a European body and its Japanese variant), sorted.
    std::vector<std::pair<unsigned, unsigned>> twins;
};

void check_name(Scan& s, const Head& h, int r) {
    unsigned a = 0;
    bool malformed = false;
    if (func_address(h.host, &a, &malformed)) {
        if (a != h.address[r])
            error(s, h.where, h.host + " is registered at " + hex(h.address[r]) + ": a func_ name is the address of its head");
    } else if (malformed) {
        error(s, h.where, "\"" + h.host + "\": a func_ name is func_ and eight upper-case hexadecimal digits");
    }
}

std::string relative(const Scan& s, const std::string& path) {
    return path.compare(0, s.root.size() + 1, s.root + "/") == 0 ? path.substr(s.root.size() + 1) : path;
}

// The file of a place ("path:line"), from the project root.
std::string file_of(const Scan& s, const std::string& where) { return relative(s, where.substr(0, where.rfind(':'))); }

std::string declared_as(unsigned address) { return address ? "at " + hex(address) : std::string("with no address"); }

// Every declaration of a function agrees with its head, where the link has it: in a release whose
// table the head registers it in, it gives that address; where the function runs unlisted (a
// listed function's other release, an unlisted one) or not at all (an unlisted European one in the
// Japanese program), none. A release that a one-release head leaves to the function's declarations
// (a call there goes through that table at the address they give), and every release where the link
// has no head, takes the address of the first declaration, or none with it. A test's stand-in for a
// function (a head outside guest/) is no head of the program's.
void check_declarations(Scan& s, const Assembly& out) {
    auto in_guest = [&](const Head* h) { return h && relative(s, h->file).rfind("guest/", 0) == 0; };
    // Each release's registered addresses and the function there: a declared address that the
    // table gives to another function is a second name for it, or a call into the wrong one.
    std::map<unsigned, const std::string*> registered[2];
    for (auto& [name, f] : out.functions)
        for (const Head* h : {f.both, f.eu, f.jp})
            for (int r = 0; h && r < 2; ++r)
                if (h->in[r] && h->kind != UNLISTED && h->kind != UNLISTED_EU) registered[r].emplace(h->address[r], &name);
    for (auto& [name, k] : s.declared) {
        auto it = out.functions.find(name);
        const Function* f = it != out.functions.end() && (in_guest(it->second.both) || in_guest(it->second.eu) ||
                                                          in_guest(it->second.jp))
                                ? &it->second
                                : nullptr;
        unsigned truth[2] = {0, 0};
        const Head* head[2] = {nullptr, nullptr};  // the head that decides a release; none where it is left open
        for (int r = 0; f && r < 2; ++r) {
            const Head* h = f->both ? f->both : r == 0 ? f->eu : f->jp;
            bool left_open = !h && (r == 1 ? f->eu->kind == FUNCTION_EU : true);
            if (left_open) continue;
            head[r] = h ? h : f->eu;
            if (h && h->in[r]) truth[r] = h->address[r];
        }
        const Declaration& first = k.declarations.front();
        for (const Declaration& d : k.declarations) {
            for (int r = 0; r < 2; ++r) {
                if (head[r]) {
                    if (d.address[r] == truth[r]) continue;
                    const Head& h = *head[r];
                    error(s, d.where,
                          name + " is declared " + declared_as(d.address[r]) + " in the " + k_release_adjective[r] +
                              " release, but its head (" + h.where + ") " +
                              (truth[r] ? "registers it at " + hex(truth[r]) : std::string("lists it in no table there")) +
                              ": the declaration " + d.text + " in " + file_of(s, d.where) + " disagrees with the head " +
                              h.text + " in " + file_of(s, h.where));
                    break;
                }
                auto other = d.address[r] ? registered[r].find(d.address[r]) : registered[r].end();
                if (other != registered[r].end() && *other->second != name) {
                    error(s, d.where,
                          name + " is declared at " + hex(d.address[r]) + " in the " + k_release_adjective[r] +
                              " release, where that release's table holds " + *other->second + ": the declaration " +
                              d.text + " in " + file_of(s, d.where) + " names another function there");
                    break;
                }
                if (d.address[r] == first.address[r]) continue;
                error(s, d.where,
                      name + " is declared " + declared_as(d.address[r]) + " in the " + k_release_adjective[r] + " release, and " +
                          declared_as(first.address[r]) + " by " + first.where + ": the declaration " + d.text + " in " +
                          file_of(s, d.where) + " disagrees with " + first.text + " in " + file_of(s, first.where));
                break;
            }
        }
    }
}

void assemble(Scan& s, Assembly& out) {
    for (const Head& h : s.heads) {
        if (!is_function_head(h.kind)) continue;
        Function& f = out.functions[h.host];
        bool one_release = h.kind == FUNCTION_EU || h.kind == UNLISTED_EU || h.kind == FUNCTION_JP;
        const Head** slot = h.kind == FUNCTION_EU || h.kind == UNLISTED_EU ? &f.eu : h.kind == FUNCTION_JP ? &f.jp : &f.both;
        if (*slot || (!one_release && (f.eu || f.jp)) || (one_release && f.both)) {
            const Head* other = *slot ? *slot : f.both ? f.both : f.eu ? f.eu : f.jp;
            error(s, h.where, h.host + " is defined twice (also " + other->where + ")");
            continue;
        }
        *slot = &h;
        bool told_size = false, told_address = false;
        for (int r = 0; r < 2; ++r) {
            if (!h.in[r]) continue;
            if (h.size[r] == 0 && !told_size) {
                error(s, h.where, h.host + ": a function's size is not 0 (entry points have their own head)");
                told_size = true;
            }
            if ((h.address[r] & 3) && !told_address) {
                error(s, h.where, h.host + ": address " + hex(h.address[r]) + " is not a multiple of 4");
                told_address = true;
            }
        }
    }
    // Names: the head's address, or the European head's for a Japanese variant.
    for (auto& [name, f] : out.functions) {
        if (f.both && f.both->kind != UNLISTED) check_name(s, *f.both, f.both->in[0] ? 0 : 1);
        if (f.eu && f.eu->kind != UNLISTED_EU) check_name(s, *f.eu, 0);
        if (f.jp && !f.eu) check_name(s, *f.jp, 1);
        if (jp_suffixed(name) && (f.both || f.eu))
            error(s, (f.both ? f.both : f.eu)->where, name + ": the _japanese suffix names a Japanese-only function");
        const Head* unlisted = f.both && f.both->kind == UNLISTED ? f.both : f.eu && f.eu->kind == UNLISTED_EU ? f.eu : nullptr;
        if (unlisted) {
            unsigned a;
            bool malformed;
            if (func_address(name, &a, &malformed) || malformed)
                error(s, unlisted->where, name + ": a function with an address has a head that gives it");
            if (f.jp && unlisted == f.eu) error(s, f.jp->where, name + ": a function without an address has no Japanese variant");
        }
    }
    check_declarations(s, out);
    // The records of each release.
    for (const Head& h : s.heads) {
        if (h.kind == UNLISTED || h.kind == UNLISTED_EU || is_declaration(h.kind)) continue;
        for (int r = 0; r < 2; ++r) {
            if (!h.in[r]) continue;
            if ((h.address[r] & 3) && is_entry(h.kind) && (r == 0 || !h.in[0] || h.address[0] != h.address[1]))
                error(s, h.where, h.host + ": entry point " + hex(h.address[r]) + " is not a multiple of 4");
            Record x{h.address[r], is_entry(h.kind) ? 0u : h.size[r], h.host, h.host, "", h.where, is_entry(h.kind)};
            if (r == 1) {
                auto it = out.functions.find(h.host);
                bool variant = it != out.functions.end() && it->second.jp && !it->second.both;
                if (variant) x.host = h.host + "_jp";
                if (!is_entry(h.kind)) x.name = h.jp_name;
            }
            out.table[r].push_back(x);
        }
    }
    for (const Head& h : s.heads)
        if (h.in[0] && h.in[1] && h.kind != UNLISTED && !is_declaration(h.kind)) out.twins.push_back({h.address[0], h.address[1]});
    for (auto& [name, f] : out.functions)
        if (f.eu && f.jp && f.eu->kind == FUNCTION_EU) out.twins.push_back({f.eu->address[0], f.jp->address[1]});
    std::sort(out.twins.begin(), out.twins.end());
    for (int r = 0; r < 2; ++r) {
        auto& v = out.table[r];
        std::stable_sort(v.begin(), v.end(), [](const Record& a, const Record& b) {
            return a.address != b.address ? a.address < b.address : !a.entry && b.entry;
        });
        const Record* owner = nullptr;
        for (size_t i = 0; i < v.size(); ++i) {
            Record& x = v[i];
            if (i && v[i - 1].address == x.address)
                error(s, x.where, "address " + hex(x.address) + " is registered twice in the " + k_release_adjective[r] +
                                      " table (also " + v[i - 1].where + ")");
            if (x.entry) {
                if (!owner || owner->owner != x.owner || x.address >= owner->address + owner->size) {
                    error(s, x.where, "entry point " + hex(x.address) + " of " + x.owner + " lies outside its function in the " +
                                          k_release_adjective[r] + " table");
                    continue;
                }
                char buf[32];
                snprintf(buf, sizeof buf, "+0x%x", x.address - owner->address);
                x.name = owner->name + buf;
                continue;
            }
            if (owner && x.address < owner->address + owner->size)
                error(s, x.where, x.owner + " overlaps " + owner->owner + " (" + owner->where + ")");
            if (x.name.empty()) x.name = x.owner.rfind("func_", 0) == 0 ? func_name(x.address) : x.owner;
            owner = &x;
        }
    }
}

// ---- Calls into nothing -----------------------------------------------------------------------
// Whether a body of this kind runs in the release: a one-release head's body runs in that release
// alone, every other body in both.
bool runs_in(Kind k, int r) {
    if (k == FUNCTION_EU || k == UNLISTED_EU) return r == 0;
    if (k == FUNCTION_JP) return r == 1;
    return true;
}

// Whether a use of `name` in release r reaches a guest function: a body the program links for that
// release, or a record of its table at the address the declarations give there.
bool reaches(const Scan& s, const Assembly& a, const std::set<unsigned>& records, const std::string& name, int r) {
    auto f = a.functions.find(name);
    if (f != a.functions.end()) {
        const Function& x = f->second;
        if (x.both) return true;
        if (r == 0 && x.eu) return true;
        if (r == 1 && x.jp) return true;
        if (r == 1 && x.eu && x.eu->kind == UNLISTED_EU) return false;
    }
    auto d = s.declared.find(name);
    if (d == s.declared.end()) return false;
    return d->second.in[r] && d->second.address[r] != 0 && records.count(d->second.address[r]);
}

// Whether the program of release r has the function at all: a body of that release, or a
// declaration that gives it an address there or none in either (a symbol of both programs). A
// function of the other release alone is called only on that release's path (a test on the
// release guards it), so it is no call of this one.
bool belongs_to(const Scan& s, const Assembly& a, const std::string& name, int r) {
    auto f = a.functions.find(name);
    if (f != a.functions.end()) {
        const Function& x = f->second;
        if (x.both || (r == 0 ? x.eu : x.jp)) return true;
    }
    auto d = s.declared.find(name);
    if (d != s.declared.end()) return d->second.in[r] || (!d->second.in[0] && !d->second.in[1] && f == a.functions.end());
    return false;
}

// The functions that code running in release r uses and that reach nothing there, each with the
// files that use them.
// With `other` the functions of the other release alone that such code uses instead.
std::map<std::string, std::set<std::string>> calls_into_nothing(const Scan& s, const Assembly& a, int r, bool other = false) {
    std::set<unsigned> records;
    for (const Record& x : a.table[r]) records.insert(x.address);
    std::set<std::string> file_runs;  // files with a body that runs in r: their other code may too
    std::set<std::string> files;
    for (const Head& h : s.heads) {
        if (!is_function_head(h.kind)) continue;
        files.insert(h.file);
        if (runs_in(h.kind, r)) file_runs.insert(h.file);
    }
    std::map<std::string, std::set<std::string>> out;
    for (const Uses& u : s.uses) {
        bool runs = u.head >= 0 ? runs_in(s.heads[u.head].kind, r) : file_runs.count(u.file) || !files.count(u.file);
        if (!runs) continue;
        for (const std::string& name : u.names) {
            if (!a.functions.count(name) && !s.declared.count(name)) continue;
            if (belongs_to(s, a, name, r) == other) continue;
            if (!reaches(s, a, records, name, r)) out[name].insert(u.file);
        }
    }
    return out;
}

// The program's own check: a European call into nothing is an error naming the function and its
// callers; the Japanese ones go into the report, whose count the build prints.
bool check_program_calls(Scan& s, const Assembly& a, const std::string& report_path) {
    for (auto& [name, callers] : calls_into_nothing(s, a, 0)) {
        std::string list;
        for (const std::string& f : callers) list += (list.empty() ? "" : ", ") + relative(s, f);
        error(s, relative(s, *callers.begin()),
              name + " is called in the European program and reaches no function there: no source defines it and the "
                     "European table has no record at its address (called from " + list + ")");
    }
    if (s.errors) return false;
    auto jp = calls_into_nothing(s, a, 1), eu_only = calls_into_nothing(s, a, 1, true);
    std::ostringstream o;
    auto list = [&](const std::map<std::string, std::set<std::string>>& names) {
        for (auto& [name, callers] : names) {
            o << name;
            for (const std::string& f : callers) o << " " << relative(s, f);
            o << "\n";
        }
    };
    o << "Japanese calls into nothing: " << jp.size()
      << " functions of the Japanese program that its code calls, with no body there and no record of the Japanese "
         "table at their address (each with the files that call it)\n";
    list(jp);
    o << "\nEuropean-only functions that code running in both releases calls: " << eu_only.size()
      << " (in the Japanese program each ends in the fatal dump, unless the caller tests the release first)\n";
    list(eu_only);
    std::ofstream out(report_path, std::ios::trunc);
    out << o.str();
    if (!out.flush()) {
        fprintf(stderr, "cannot write %s\n", report_path.c_str());
        return false;
    }
    printf("guest program: %zu European and %zu Japanese records; %zu Japanese calls into nothing, %zu European-only "
           "callees of shared code (%s)\n",
           a.table[0].size(), a.table[1].size(), jp.size(), eu_only.size(), report_path.c_str());
    return true;
}

// The addresses of each release's records, for the test harness's check of its fakes, and the
// twins, for the tests that lay the program's data out as the Japanese release.
std::string program_index(const Assembly& a) {
    std::ostringstream o;
    o << "// Generated by kvoran-gen-table: the address of every record of each release's guest function table.\n";
    static const char* const tags[2] = {"eu", "jp"};
    for (int r = 0; r < 2; ++r) {
        o << "static const unsigned program_" << tags[r] << "[] = {";
        size_t n = 0;
        for (const Record& x : a.table[r]) o << (n++ % 8 ? " " : "\n    ") << hex(x.address) << ",";
        if (a.table[r].empty()) o << "0";
        o << "\n};\n";
    }
    // The program's code: both tables' records, joined across gaps smaller than 64 KiB (the data
    // between the text and the start-up initialisers is larger than that).
    std::vector<std::pair<unsigned, unsigned>> all, spans;
    for (int r = 0; r < 2; ++r)
        for (const Record& x : a.table[r]) all.push_back({x.address, x.address + x.size});
    std::sort(all.begin(), all.end());
    for (auto& [lo, hi] : all) {
        if (!spans.empty() && lo < spans.back().second + 0x10000) spans.back().second = std::max(spans.back().second, hi);
        else spans.push_back({lo, hi});
    }
    o << "extern const unsigned g_program_code[][2];\nextern const unsigned g_program_code_spans;\n";
    o << "const unsigned g_program_code[][2] = {";
    for (auto& [lo, hi] : spans) o << "{" << hex(lo) << ", " << hex(hi) << "}, ";
    if (spans.empty()) o << "{0, 0}";
    o << "};\nconst unsigned g_program_code_spans = " << spans.size() << ";\n";
    o << "extern const unsigned* const g_program_addresses[2];\nextern const unsigned g_program_address_count[2];\n";
    o << "const unsigned* const g_program_addresses[2] = {program_eu, program_jp};\n";
    o << "const unsigned g_program_address_count[2] = {" << a.table[0].size() << ", " << a.table[1].size() << "};\n";
    // The twins: a European record's address and the Japanese address of the same body.
    o << "extern const unsigned g_program_twins[][2];\nextern const unsigned g_program_twin_count;\n";
    o << "const unsigned g_program_twins[][2] = {";
    size_t n = 0;
    for (auto& [eu, jp] : a.twins) o << (n++ % 4 ? " " : "\n    ") << "{" << hex(eu) << ", " << hex(jp) << "},";
    if (a.twins.empty()) o << "{0, 0}";
    o << "\n};\nconst unsigned g_program_twin_count = " << a.twins.size() << ";\n";
    return o.str();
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

// The fallback body: through the selected release's table at the function's address there.
std::string fallback(const std::string& host, const std::string& name, unsigned eu, unsigned jp) {
    return "void " + host + "(GuestContext* ctx, u32 entry) { guest_fallback(ctx, entry, " + hex(eu) + ", " + hex(jp) + ", \"" +
           name + "\"); }\n";
}

std::string generate(const std::string& prefix, const Scan& s, const Assembly& a, bool tables, const unsigned long long digest[2],
                     const bool known[2]) {
    std::ostringstream o;
    o << "// Generated by kvoran-gen-table from the guest function heads and declarations: do not edit.\n";
    o << "#include \"runtime/functions.h\"\n\nnamespace guest {\n";
    std::set<std::string> hosts;
    for (const Record& x : a.table[0]) hosts.insert(x.host);
    for (const Record& x : a.table[1]) hosts.insert(x.host);
    for (auto& [name, f] : a.functions) {
        if (f.eu && !f.jp) hosts.insert(name + "_jp");
        if (f.jp) hosts.insert(name + "_jp");
        hosts.insert(name);
    }
    for (const std::string& h : hosts) o << "void " << h << "(GuestContext*, u32);\n";

    o << "\n// Declared functions that no linked source defines: reached through the table.\n";
    for (auto& [name, k] : s.declared) {
        if (a.functions.count(name)) continue;
        o << fallback(name, name, k.in[0] ? k.address[0] : 0, k.in[1] ? k.address[1] : 0);
    }
    o << "\n// The side of a one-release function that its other release lacks.\n";
    for (auto& [name, f] : a.functions) {
        auto d = s.declared.find(name);
        if (f.eu && !f.jp) {
            unsigned jp = d != s.declared.end() && d->second.in[1] ? d->second.address[1] : 0;
            if (f.eu->kind == UNLISTED_EU)
                o << "void " << name << "_jp(GuestContext* ctx, u32) { guest_release_lacks(ctx, \"" << name << "\"); }\n";
            else
                o << fallback(name + "_jp", name, f.eu->address[0], jp);
        }
        if (f.jp && !f.eu) {
            unsigned eu = d != s.declared.end() && d->second.in[0] ? d->second.address[0] : 0;
            o << "void " << name << "(GuestContext* ctx, u32 entry) {\n    if (g_release_index == 1) return " << name
              << "_jp(ctx, entry);\n    guest_fallback(ctx, entry, " << hex(eu) << ", " << hex(f.jp->address[1]) << ", \"" << name
              << "\");\n}\n";
        }
    }
    o << "}  // namespace guest\n";
    if (!tables) return o.str();

    static const char* const tags[2] = {"eu", "jp"};
    for (int r = 0; r < 2; ++r) {
        if (a.table[r].empty()) continue;
        o << "\nstatic const GuestFunctionRecord " << prefix << "_" << tags[r] << "[] = {\n";
        char buf[64];
        for (const Record& x : a.table[r]) {
            snprintf(buf, sizeof buf, "0x%08X, 0x%X", x.address, x.size);
            o << "    {" << buf << ", guest::" << x.host << ", \"" << x.name << "\"},\n";
        }
        o << "};\n";
    }
    o << "\nextern const GuestTableSet g_" << prefix << "_guest_tables;\n";
    o << "const GuestTableSet g_" << prefix << "_guest_tables = {\n    {";
    for (int r = 0; r < 2; ++r) o << (a.table[r].empty() ? "nullptr" : prefix + "_" + tags[r]) << (r ? "" : ", ");
    o << "},\n    {" << a.table[0].size() << ", " << a.table[1].size() << "},\n";
    char buf[96];
    snprintf(buf, sizeof buf, "    {0x%016llXull, 0x%016llXull},\n    {%d, %d},\n};\n", digest[0], digest[1], known[0] ? 1 : 0,
             known[1] ? 1 : 0);
    o << buf;
    return o.str();
}

bool write_if_changed(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == text) return true;
    }
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    return rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own run adds the call check with its report and the index of its records.
    std::string report_path, index_path;
    std::vector<char*> positional;
    for (int i = 1; i < argc; ++i) {
        std::string o = argv[i];
        if ((o == "--report" || o == "--index") && i + 1 < argc) (o == "--report" ? report_path : index_path) = argv[++i];
        else positional.push_back(argv[i]);
    }
    argc = (int)positional.size() + 1;
    for (int i = 1; i < argc; ++i) argv[i] = positional[i - 1];
    if ((argc != 5 && argc != 7) || ((!report_path.empty() || !index_path.empty()) && argc != 7)) {
        fprintf(stderr,
                "usage: %s <prefix> <project root> <source list> <output.cpp> [<EU digest> <JP digest> [--report <file>] "
                "[--index <file>]]\n",
                argv[0]);
        return 1;
    }
    std::string prefix = argv[1];
    Scan s;
    s.root = argv[2];
    while (s.root.size() > 1 && s.root.back() == '/') s.root.pop_back();
    std::ifstream list(argv[3]);
    if (!list) {
        fprintf(stderr, "cannot read %s\n", argv[3]);
        return 1;
    }
    std::vector<std::string> sources;
    std::string path;
    while (std::getline(list, path))
        if (!trim(path).empty()) sources.push_back(trim(path));
    for (const std::string& p : sources) s.linked.insert(p);
    for (const std::string& p : sources) scan_file(s, p, true);
    Assembly a;
    assemble(s, a);
    if (s.errors) return 1;
    if (!report_path.empty() && !check_program_calls(s, a, report_path)) return 1;
    if (!index_path.empty() && !write_if_changed(index_path, program_index(a))) {
        fprintf(stderr, "cannot write %s\n", index_path.c_str());
        return 1;
    }

    bool tables = argc == 7;
    unsigned long long digest[2] = {0, 0};
    bool known[2] = {false, false};
    if (tables) {
        known[0] = digest_of(argv[5], &digest[0]);
        known[1] = digest_of(argv[6], &digest[1]);
    }
    std::string out = argv[4];
    if (!write_if_changed(out, generate(prefix, s, a, tables, digest, known))) {
        fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::ostringstream dep;
    dep << out << ":";
    for (const std::string& f : s.files_read) dep << " \\\n  " << f;
    dep << "\n";
    if (!write_if_changed(out + ".d", dep.str())) {
        fprintf(stderr, "cannot write %s.d\n", out.c_str());
        return 1;
    }
    return 0;
}
