// Build check: every guest call passes the argument registers its callee reads, and code the
// Japanese program runs names no plain European data address (the Japanese data check, below).
//
//   kvoran-check-calls <project root> [--quiet]     the check: exits 1 on a finding
//   kvoran-check-calls <project root> --over        the sites that pass what their callee ignores
//   kvoran-check-calls <project root> --sites       every site with the registers it sets
//   kvoran-check-calls <project root> --reads NAME  what a function reads at its start
//   kvoran-check-calls <project root> --data        the Japanese data check alone, with its figures
//
// A call by name sets the argument registers it lists and leaves the others as they were, so a
// callee that reads one more gets whatever the last call left there. The check reads every
// source of guest/ (with the host replacements of devices/ and port/ that guest bodies call and
// the types of runtime/'s headers), works out for each guest function which argument registers
// ($a0-$a3, $t0-$t3, $f12-$f19) its body reads before it writes them, and fails on a call site
// that leaves such a register unset after an earlier call changed it, and on a read of an
// argument register after a call changed it. The rules (guest/README.md, "Calls"):
//
//   - A site's arguments come from its call expression, split at its top-level commas
//     (parentheses, brackets, braces, templates, lambdas, strings and comments respected); an
//     argument goes to $f12 upward when its type is f32, else to the next of $a0-$t3. Types come
//     from the declarations in the function, in its file and in the other sources.
//   - A body's reads are carried through the helpers it calls (functions that take the context,
//     or a record that holds it; walked at each call with the registers as they are there, with
//     the functions, lambdas and constants handed to them), through its tail jumps (`jump`) and
//     through its calls: a register the body has not touched since its entry still holds the
//     body's own argument, so a call that leaves it unset hands it on, and the body's own
//     callers are checked for it instead (a pass-through). A register kept aside in a local and
//     put back (`set_reg`), or handed on from it, is read where it is handed on.
//   - Branches are followed as branches: a read in one arm does not see a call in the other; a
//     test of `entry` is decided for the entry a call makes (0 for a call by name, the inner
//     entry's offset for `call_at`), a test of a helper's constant argument for that call, and a
//     helper's `return true` and `return false` for the test of its result.
//   - A computed call (`call_ptr`, `vcall`, `vcall_args`, `jump_ptr`, `syscall`, or a call through a function
//     value the source does not name) has no callee to check: what it may hand on counts as a
//     possible read, never as a finding; so do registers a loop reads as a list (a format's) and
//     those read only to be handed to a callee that may not read them.
//   - A site that truly hands on what it holds says so on its line: `// hands on $a2: why`. At a
//     computed call the mark says a forwarder's registers, handed on as they came, are the
//     target's to read. A mark where nothing is handed on is an error too.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Argument registers as bits: 0-7 are $a0-$a3, $t0-$t3; 8-15 are $f12-$f19.
using Mask = uint16_t;
constexpr Mask k_all = 0xFFFF, k_ints = 0x00FF, k_floats = 0xFF00;

const char* const k_reg_names[16] = {"$a0", "$a1", "$a2", "$a3", "$t0",  "$t1",  "$t2",  "$t3",
                                     "$f12", "$f13", "$f14", "$f15", "$f16", "$f17", "$f18", "$f19"};

std::string reg_list(Mask m) {
    std::string s;
    for (int r = 0; r < 16; ++r)
        if (m & (1u << r)) {
            if (!s.empty()) s += ", ";
            s += k_reg_names[r];
        }
    return s;
}

// The bit of an integer register name (A0 ... T3), or 0.
Mask int_reg_bit(std::string_view n) {
    static const char* const names[8] = {"A0", "A1", "A2", "A3", "T0", "T1", "T2", "T3"};
    for (int i = 0; i < 8; ++i)
        if (n == names[i]) return (Mask)(1u << i);
    return 0;
}
bool is_reg_name(std::string_view n) {
    static const std::unordered_set<std::string_view> names = {
        "ZERO", "AT", "V0", "V1", "A0", "A1", "A2", "A3", "T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7",
        "S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "T8", "T9", "K0", "K1", "GP", "SP", "FP", "RA"};
    return names.count(n) != 0;
}

// ---- Tokens ----------------------------------------------------------------------------------
enum TokKind : uint8_t { T_IDENT, T_NUMBER, T_STRING, T_CHAR, T_PUNCT };
// The words and punctuators the walk tests most, coded once at tokenizing.
enum Word : uint8_t {
    W_NONE, W_CALL, W_CALL_AT, W_CALL_PTR, W_VCALL, W_VCALL_ARGS, W_JUMP, W_JUMP_PTR, W_SYSCALL,  // the call forms
    W_ARG, W_ARG64, W_ARG_F, W_REG, W_REG64, W_SET_REG, W_SET_REG64, W_PUT_ARGS,    // register access
    W_ARROW, W_AND, W_OR, W_SCOPE,
};
struct Tok {
    TokKind kind;
    Word w;
    std::string_view s;
    int line;
};
Word word_of(std::string_view s) {
    static const std::unordered_map<std::string_view, Word> words = {
        {"call", W_CALL},     {"call_at", W_CALL_AT}, {"call_ptr", W_CALL_PTR}, {"vcall", W_VCALL},
        {"vcall_args", W_VCALL_ARGS}, {"jump", W_JUMP},     {"jump_ptr", W_JUMP_PTR}, {"syscall", W_SYSCALL}, {"arg", W_ARG},
        {"arg64", W_ARG64},   {"arg_f", W_ARG_F},     {"reg", W_REG},           {"reg64", W_REG64},
        {"set_reg", W_SET_REG}, {"set_reg64", W_SET_REG64}, {"put_args", W_PUT_ARGS}, {"->", W_ARROW},
        {"&&", W_AND},        {"||", W_OR},           {"::", W_SCOPE}};
    auto it = words.find(s);
    return it == words.end() ? W_NONE : it->second;
}

struct Source {
    std::string path;    // relative to the root
    std::string folder;  // its folder, relative to the root
    std::string text;
    std::vector<Tok> t;
    std::vector<int> match;                  // the partner of each ( [ { ) ] }, else -1
    std::unordered_map<int, std::string> comments;  // by line
    bool guest = false;                      // under guest/
    bool port = false;                       // a port feature's hook: what it reads is no argument
};

// A one-character punctuator, tested without a string compare.
inline bool tp(const Tok& t, char c) { return t.s.size() == 1 && t.s[0] == c && t.kind == T_PUNCT; }

// The `:` of the `?` at q, before e, past the brackets and the nested `?:`s; -1 for none.
int ternary_colon(const Source& f, int q, int e) {
    int depth = 0;
    for (int i = q + 1; i < e; ++i) {
        if ((tp(f.t[i], '(') || tp(f.t[i], '[') || tp(f.t[i], '{')) && f.match[i] > i) {
            i = f.match[i];
            continue;
        }
        if (tp(f.t[i], '?')) ++depth;
        if (tp(f.t[i], ':')) {
            if (depth == 0) return i;
            --depth;
        }
    }
    return -1;
}

bool is_ident_start(char c) { return isalpha((unsigned char)c) || c == '_'; }
bool is_ident_char(char c) { return isalnum((unsigned char)c) || c == '_'; }

// A macro of the file (`#define NAME(params) body`): its body is lexed from the file's own text.
struct Macro {
    std::string_view name;
    bool function = false;
    std::vector<std::string_view> params;
    std::vector<Tok> body;
};

// Lexes [from, to) of the file's text into out. At the top level preprocessor lines are skipped
// (a #define kept as a macro) and comments recorded by line; inside a macro's body a backslash
// before a line end is a blank.
void lex(Source& f, size_t from, size_t to, int line, std::vector<Tok>& out, bool top, std::vector<Macro>* macros) {
    const std::string& s = f.text;
    size_t i = from, n = to;
    bool line_start = true;
    static const char* const puncts[] = {"<<=", ">>=", "...", "->*", "::", "->", "++", "--", "<<", "<=", "==", "!=",
                                         "&&",  "||",  "+=",  "-=",  "*=", "/=", "%=", "&=", "|=", "^=", ">="};
    while (i < n) {
        char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
            line_start = true;
            continue;
        }
        if (!top && c == '\\' && i + 1 < n && s[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (isspace((unsigned char)c)) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            size_t e = s.find('\n', i);
            if (e == std::string::npos) e = n;
            if (top) f.comments[line] += s.substr(i + 2, e - i - 2);
            i = e;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            if (e == std::string::npos) e = n;
            size_t a = i + 2;
            for (size_t k = a; k < e; ++k) {  // no poll: host code
                if (s[k] == '\n') {
                    f.comments[line] += s.substr(a, k - a);
                    ++line;
                    a = k + 1;
                }
            }
            f.comments[line] += s.substr(a, e - a);
            i = e + 2;
            continue;
        }
        if (top && c == '#' && line_start) {  // a preprocessor line, with its continuations
            size_t start = i, first_line = line;
            while (i < n && s[i] != '\n') {  // no poll: host code
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') {
                    ++line;
                    ++i;
                }
                ++i;
            }
            // #define NAME or #define NAME(params): the macro's parameters and body.
            size_t k = start + 1;
            while (k < i && (s[k] == ' ' || s[k] == '\t')) ++k;
            if (macros && s.compare(k, 6, "define") == 0) {
                k += 6;
                while (k < i && (s[k] == ' ' || s[k] == '\t')) ++k;
                size_t name_b = k;
                while (k < i && is_ident_char(s[k])) ++k;
                Macro m;
                m.name = std::string_view(&s[name_b], k - name_b);
                if (k < i && s[k] == '(') {
                    m.function = true;
                    size_t close = s.find(')', k);
                    if (close == std::string::npos || close > i) continue;
                    size_t p = k + 1;
                    while (p < close) {  // no poll: host code
                        while (p < close && !is_ident_start(s[p]) && s[p] != '.') ++p;
                        size_t q = p;
                        while (q < close && (is_ident_char(s[q]) || s[q] == '.')) ++q;
                        if (q > p) m.params.push_back(std::string_view(&s[p], q - p));
                        p = q + 1;
                    }
                    k = close + 1;
                }
                lex(f, k, i, (int)first_line, m.body, false, nullptr);
                if (!m.name.empty()) macros->push_back(std::move(m));
            }
            continue;
        }
        line_start = false;
        size_t start = i;
        if (is_ident_start(c)) {
            while (i < n && is_ident_char(s[i])) ++i;  // no poll: host code
            std::string_view id(&s[start], i - start);
            if (i < n && s[i] == '"' && (id == "R" || id == "u8R" || id == "LR" || id == "uR" || id == "UR")) {
                size_t open = s.find('(', i);
                std::string delim = ")" + s.substr(i + 1, open - i - 1) + "\"";
                size_t e = s.find(delim, open);
                e = e == std::string::npos ? n : e + delim.size();
                for (size_t k = i; k < e; ++k)  // no poll: host code
                    if (s[k] == '\n') ++line;
                out.push_back({T_STRING, W_NONE, std::string_view(&s[start], e - start), line});
                i = e;
                continue;
            }
            out.push_back({T_IDENT, word_of(id), id, line});
            continue;
        }
        if (isdigit((unsigned char)c) || (c == '.' && i + 1 < n && isdigit((unsigned char)s[i + 1]))) {
            bool hex = c == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X');
            while (i < n) {  // no poll: host code
                char d = s[i];
                if (is_ident_char(d) || d == '.' || d == '\'') {
                    ++i;
                } else if ((d == '+' || d == '-') && i > start &&
                           ((!hex && (s[i - 1] == 'e' || s[i - 1] == 'E')) || s[i - 1] == 'p' || s[i - 1] == 'P')) {
                    ++i;
                } else {
                    break;
                }
            }
            out.push_back({T_NUMBER, W_NONE, std::string_view(&s[start], i - start), line});
            continue;
        }
        if (c == '"' || c == '\'') {
            ++i;
            while (i < n && s[i] != c) {  // no poll: host code
                if (s[i] == '\\') ++i;
                if (i < n && s[i] == '\n') ++line;
                ++i;
            }
            ++i;
            out.push_back({c == '"' ? T_STRING : T_CHAR, W_NONE, std::string_view(&s[start], std::min(i, n) - start), line});
            continue;
        }
        size_t len = 1;
        for (const char* p : puncts) {
            size_t l = strlen(p);
            if (s.compare(i, l, p) == 0) {
                len = l;
                break;
            }
        }
        out.push_back({T_PUNCT, len > 1 ? word_of(std::string_view(&s[i], len)) : W_NONE, std::string_view(&s[i], len), line});
        i += len;
    }
}

// The file's tokens, its function-like macros expanded where they are used (their tokens carry the
// line of the use), and the partners of its brackets.
void tokenize(Source& f) {
    std::vector<Macro> macros;
    std::vector<Tok> raw;
    lex(f, 0, f.text.size(), 1, raw, true, &macros);
    if (macros.empty()) {
        f.t = std::move(raw);
    } else {
        for (size_t i = 0; i < raw.size(); ++i) {
            const Macro* m = nullptr;
            if (raw[i].kind == T_IDENT)
                for (const Macro& x : macros)
                    if (x.name == raw[i].s) m = &x;
            if (!m) {
                f.t.push_back(raw[i]);
                continue;
            }
            std::vector<std::vector<Tok>> args;
            size_t next = i + 1;
            if (m->function) {
                if (next >= raw.size() || !tp(raw[next], '(')) {
                    f.t.push_back(raw[i]);
                    continue;
                }
                int depth = 0;
                args.emplace_back();
                for (++next; next < raw.size(); ++next) {
                    const Tok& t = raw[next];
                    if (tp(t, '(') || tp(t, '[') || tp(t, '{')) ++depth;
                    if (tp(t, ')') || tp(t, ']') || tp(t, '}')) {
                        if (depth == 0) break;
                        --depth;
                    }
                    if (depth == 0 && tp(t, ',')) args.emplace_back();
                    else args.back().push_back(t);
                }
                ++next;
            }
            for (Tok t : m->body) {
                size_t p = 0;
                while (p < m->params.size() && !(t.kind == T_IDENT && m->params[p] == t.s)) ++p;
                if (p < m->params.size() && p < args.size()) {
                    for (Tok a : args[p]) f.t.push_back(a);
                    continue;
                }
                t.line = raw[i].line;
                f.t.push_back(t);
            }
            i = next - 1;
        }
    }
    f.match.assign(f.t.size(), -1);
    std::vector<int> stack;
    for (int k = 0; k < (int)f.t.size(); ++k) {
        std::string_view x = f.t[k].s;
        if (f.t[k].kind != T_PUNCT) continue;
        if (x == "(" || x == "[" || x == "{") {
            stack.push_back(k);
        } else if ((x == ")" || x == "]" || x == "}") && !stack.empty()) {
            f.match[k] = stack.back();
            f.match[stack.back()] = k;
            stack.pop_back();
        }
    }
}

// ---- Types -----------------------------------------------------------------------------------
// What the check needs of a type: whether a value of it travels in a float register.
enum Cls : uint8_t { C_UNKNOWN, C_INT, C_FLOAT };

Cls type_word(std::string_view w) {
    static const std::unordered_set<std::string_view> ints = {
        "u8", "u16", "u32", "u64", "s8", "s16", "s32", "s64", "int", "unsigned", "long", "short", "char", "bool",
        "size_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t", "int8_t", "int16_t", "int32_t", "int64_t",
        "uintptr_t", "GuestFunction", "Reg", "DataAddr", "u128", "Cop0Reg"};
    if (w == "f32" || w == "float" || w == "double") return C_FLOAT;
    if (ints.count(w)) return C_INT;
    return C_UNKNOWN;
}

bool is_keyword(std::string_view w) {
    static const std::unordered_set<std::string_view> k = {
        "return", "if", "else", "for", "while", "do", "switch", "case", "default", "break", "continue", "goto",
        "const", "constexpr", "static", "inline", "auto", "struct", "class", "union", "enum", "namespace",
        "using", "typedef", "template", "typename", "sizeof", "new", "delete", "true", "false", "nullptr",
        "this", "operator", "public", "private", "protected", "virtual", "volatile", "extern", "static_assert",
        "decltype", "noexcept", "alignas", "alignof", "thread_local", "mutable", "explicit", "friend", "co_return"};
    return k.count(w) != 0;
}

Cls merge_cls(Cls a, Cls b) { return a == C_UNKNOWN ? b : b == C_UNKNOWN ? a : a == b ? a : C_UNKNOWN; }

// A number literal's class: a float has a point or an exponent (or an f suffix on a decimal).
Cls literal_cls(std::string_view s) {
    if (s.size() > 1 && (s[1] == 'x' || s[1] == 'X')) return s.find_first_of("pP") != std::string_view::npos ? C_FLOAT : C_INT;
    if (s.find('.') != std::string_view::npos || s.find_first_of("eE") != std::string_view::npos) return C_FLOAT;
    if (s.back() == 'f' || s.back() == 'F') return C_FLOAT;
    return C_INT;
}

// One declaration inside a function: its class, or the expression it takes its type from.
struct Decl {
    int pos;
    Cls cls;
    bool function = false;  // a GuestFunction value
    int init_b = -1, init_e = -1;
    bool range = false;  // a range-for variable: init names the range
    std::string_view type_name;  // a record type of the sources (its members' types are known)
    Cls element = C_UNKNOWN;     // a pointer's or an array's element
};

// A struct or class of the sources: its members' classes and types, whether it holds the context.
struct Record {
    int file;
    std::unordered_map<std::string_view, std::pair<Cls, std::string_view>> members;
    bool has_ctx = false;
};

// A body the check walks: a guest function's head and body, a helper that takes the context
// (guest/), or a host function that guest code calls with it (devices/, port/).
enum FuncKind : uint8_t { F_GUEST, F_HELPER, F_HOST };
struct Func {
    int file;
    std::string name;
    FuncKind kind;
    int name_tok;
    int pb = -1, pe = -1;  // the parameter list's ( and )
    int bb, be;            // the body's { and }
    uint8_t releases = 3;  // bit 0 European, bit 1 Japanese
    uint32_t addr[2] = {0, 0};
    std::vector<std::string_view> params;
    std::vector<bool> param_is_function;
    int pack = -1;  // the index of a parameter pack (`A... args`), the last parameter
    std::string_view ctx_name = "ctx";
    bool method = false;  // a member function of a record that holds the context
    std::string_view owner;  // that record's name
    std::unordered_map<std::string_view, std::vector<Decl>> decls;
};

// ---- The check's state -----------------------------------------------------------------------
struct Summary {
    Mask reads = 0;   // read before written on some path, through every call it makes by name
    Mask maybe = 0;   // may be read: a list read by a loop, a marked forwarder's, a port hook's
    Mask opaque = 0;  // handed untouched to a computed call: what its target reads is not seen
};

// One way into a guest function: its first entry (0), an inner entry at an offset, or an inner
// entry whose offset the site does not give (-1).
struct Instance {
    int func;
    long entry;
    Summary sum;
};

struct Site {
    int file, tok;
    bool operator<(const Site& o) const { return file != o.file ? file < o.file : tok < o.tok; }
};

// Registers a function keeps aside to put back (Walker::saves).
struct Saves {
    std::unordered_map<int, Mask> reads;   // the read's first token -> its register
    std::unordered_map<int, int> restores;  // a set_reg's token -> the read it puts back
    std::unordered_map<int, int> forwards;  // a call argument's first token -> the read it hands on
};

struct Finding {
    Mask regs = 0;
    std::string caller, callee, context;
    bool read = false;  // a read of a register an earlier call changed, not a call
};
struct Over {
    Mask regs = 0;
    std::string caller;
    std::vector<int> callees;
};

struct Checker {
    std::string root;
    std::vector<Source> files;
    std::vector<Func> funcs;
    // By name (views of the sources' text): heads, and helpers and host functions.
    std::unordered_map<std::string_view, std::vector<int>> guest_by_name, helper_by_name;
    std::unordered_set<std::string> declared;                          // every GUEST_DECLARE name
    // Types of names outside functions: per file, and merged over all files.
    std::vector<std::unordered_map<std::string, Cls>> file_vars;
    std::unordered_map<std::string, Cls> vars, returns, fields, members;
    std::unordered_map<std::string_view, std::vector<Record>> records;
    std::vector<std::unordered_map<std::string_view, std::string_view>> aliases;  // namespace A = B::C, per file
    std::vector<std::unordered_map<std::string_view, long>> constants;            // integer constants, per file
    std::vector<std::unordered_map<std::string, Cls>> file_returns;

    std::vector<Instance> instances;
    std::map<std::pair<int, long>, int> instance_of;
    std::vector<std::set<int>> callers;  // by instance: the instances whose walks read its summary
    std::vector<int> new_instances;
    bool changed = false;

    // The final pass's results.
    std::map<Site, Finding> findings;
    std::map<Site, Mask> passthroughs;
    std::map<std::pair<Site, std::string>, Over> overs;  // by site and callee (a helper's site may call several)
    std::set<Site> sites_seen, sites_checked, sites_computed;
    std::map<std::pair<int, int>, Mask> marks;  // (file, line) -> registers
    std::set<std::pair<int, int>> marks_used;
    std::map<Site, std::pair<int, int>> site_counts;  // --sites: integer and float registers set
    std::set<const Func*> walked;                     // helpers the final pass went through
    std::unordered_map<const Func*, Saves> saves;     // registers kept aside, by function
    int standalone = 0;                               // helpers no guest function reaches
    int errors = 0;
};

// ---- Reading the sources ---------------------------------------------------------------------
const char* const k_heads[] = {"GUEST_FUNCTION_EU", "GUEST_FUNCTION_JP", "GUEST_FUNCTION2", "GUEST_FUNCTION",
                               "GUEST_LISTED_EU",   "GUEST_LISTED_JP",   "GUEST_UNLISTED_EU", "GUEST_UNLISTED"};

unsigned long parse_num(std::string_view s) {
    std::string x;
    for (char c : s)
        if (c != '\'') x += c;
    while (!x.empty() && (x.back() == 'u' || x.back() == 'U' || x.back() == 'l' || x.back() == 'L')) x.pop_back();
    return strtoul(x.c_str(), nullptr, 0);
}

// Splits (b, e) at its top-level commas. Template argument lists count as brackets where the
// text reads as one (an identifier, '<', names, numbers and commas, '>').
int template_close(const Source& f, int i, int e);
std::vector<std::pair<int, int>> split_commas(const Source& f, int b, int e) {
    std::vector<std::pair<int, int>> out;
    int start = b;
    for (int i = b; i < e; ++i) {
        const Tok& k = f.t[i];
        if (k.kind == T_PUNCT) {
            if ((k.s == "(" || k.s == "[" || k.s == "{") && f.match[i] > i) {
                i = f.match[i];
                continue;
            }
            if (k.s == "<") {
                int c = template_close(f, i, e);
                if (c > 0) {
                    i = c;
                    continue;
                }
            }
            if (k.s == ",") {
                out.push_back({start, i});
                start = i + 1;
            }
        }
    }
    if (start < e || !out.empty()) out.push_back({start, e});
    return out;
}

// The '>' that closes a template argument list opened at i, or -1 where '<' is a comparison.
int template_close(const Source& f, int i, int e) {
    if (i == 0 || f.t[i - 1].kind != T_IDENT || is_keyword(f.t[i - 1].s)) return -1;
    int depth = 0;
    for (int k = i; k < e; ++k) {
        const Tok& t = f.t[k];
        if (t.kind == T_PUNCT) {
            if (t.s == "<") {
                ++depth;
            } else if (t.s == ">") {
                if (--depth == 0) {
                    // A template is followed by a call, a scope, a brace, a name or a closer.
                    if (k + 1 >= (int)f.t.size()) return k;
                    std::string_view n = f.t[k + 1].s;
                    if (n == "(" || n == "::" || n == "{" || n == ">" || n == ")" || n == "," || n == ";" ||
                        f.t[k + 1].kind == T_IDENT || n == "&" || n == "*")
                        return k;
                    return -1;
                }
            } else if (t.s == "(" && f.match[k] > k) {
                k = f.match[k];
            } else if (t.s == "," || t.s == "::" || t.s == "*" || t.s == "&" || t.s == "+" || t.s == "-") {
            } else {
                return -1;
            }
        } else if (t.kind == T_STRING || t.kind == T_CHAR) {
            return -1;
        }
    }
    return -1;
}

// Records the declarations of a function's parameters and body.
void scan_decls(Checker& ck, Func& fn) {
    const Source& f = ck.files[fn.file];
    int b = fn.pb >= 0 ? fn.pb : fn.bb, e = fn.be;
    for (int i = b; i + 2 < e; ++i) {
        const Tok& t = f.t[i];
        if (t.kind != T_IDENT) continue;
        Cls c = type_word(t.s);
        bool is_auto = t.s == "auto";
        bool record = c == C_UNKNOWN && !is_auto && (ck.records.count(t.s) || t.s == "GuestContext");
        if (c == C_UNKNOWN && !is_auto && !record) continue;
        if (i > 0 && (f.t[i - 1].s == "::" || tp(f.t[i - 1], '.') || f.t[i - 1].s == "->")) continue;
        int k = i + 1;
        if (c != C_UNKNOWN && k + 4 < e && tp(f.t[k], '(') && tp(f.t[k + 1], '&') && f.t[k + 2].kind == T_IDENT &&
            tp(f.t[k + 3], ')') && tp(f.t[k + 4], '[')) {
            Decl d{k + 2, C_INT};
            d.element = c;
            fn.decls[f.t[k + 2].s].push_back(d);
            continue;
        }
        while (k < e && (tp(f.t[k], '&') || tp(f.t[k], '*') || f.t[k].s == "const")) ++k;
        bool pointer = false;
        for (int q = i + 1; q < k; ++q) pointer |= tp(f.t[q], '*');
        if (k + 1 >= e || f.t[k].kind != T_IDENT || is_keyword(f.t[k].s) || type_word(f.t[k].s) != C_UNKNOWN) continue;
        std::string_view after = f.t[k + 1].s;
        if (!(after == "=" || after == ";" || after == "," || after == ")" || after == "[" || after == "{" || after == ":"))
            continue;
        bool function = t.s == "GuestFunction";
        Cls cls = pointer ? C_INT : record ? C_UNKNOWN : c;
        Cls element = record ? C_UNKNOWN : c;
        if (record && !pointer && t.s == "GuestContext") continue;
        // The declarators of one declaration: `f32 a = x, b = y;`.
        int pos = k;
        while (true) {
            Decl d{pos, cls, function};
            if (record) d.type_name = t.s;
            d.element = element;
            std::string_view name = f.t[pos].s;
            int q = pos + 1;
            if (tp(f.t[q], '[')) q = f.match[q] + 1;
            if (tp(f.t[q], '=') || tp(f.t[q], '{') || tp(f.t[q], ':')) {
                d.range = tp(f.t[q], ':');
                int s = tp(f.t[q], '{') ? q : q + 1;
                int end = s;
                while (end < e) {
                    std::string_view x = f.t[end].s;
                    if ((x == "(" || x == "[" || x == "{") && f.match[end] > end) {
                        end = f.match[end] + 1;
                        if (tp(f.t[s], '{') && end == f.match[s] + 1) break;
                        continue;
                    }
                    if (x == "," || x == ";" || x == ")") break;
                    ++end;
                }
                d.init_b = s;
                d.init_e = end;
                if (is_auto || record) d.cls = C_UNKNOWN;
                q = end;
            } else if (is_auto || record) {
                d.cls = C_UNKNOWN;
            }
            fn.decls[name].push_back(d);
            if (q + 1 < e && tp(f.t[q], ',') && f.t[q + 1].kind == T_IDENT && q + 2 < e &&
                (tp(f.t[q + 2], '=') || tp(f.t[q + 2], ',') || tp(f.t[q + 2], ';') || tp(f.t[q + 2], '[')) &&
                type_word(f.t[q + 1].s) == C_UNKNOWN) {
                // Only a declaration statement continues so; a parameter list names a type first.
                pos = q + 1;
                continue;
            }
            break;
        }
        i = k;
    }
}

void add_cls(std::unordered_map<std::string, Cls>& m, const std::string& name, Cls c) {
    auto it = m.find(name);
    if (it == m.end()) m[name] = c;
    else it->second = merge_cls(it->second, c);
}

// Reads the declarations of a file outside function bodies: functions (their bodies and return
// types), fields, struct members and constants.
void scan_scope(Checker& ck, int fi, int b, int e, std::vector<std::string>& ns);

void record_function(Checker& ck, int fi, int stmt, int name_tok, int pb, int pe, int bb, bool method = false,
                     std::string_view owner = {}, bool holds_ctx = false) {
    Source& f = ck.files[fi];
    // Class::method(...) { ... } (or Class::~Class) of a record that holds the context.
    int scope = name_tok >= 2 && tp(f.t[name_tok - 1], '~') ? name_tok - 1 : name_tok;
    if (scope >= 2 && f.t[scope - 1].s == "::") {
        auto rec = ck.records.find(f.t[scope - 2].s);
        if (rec != ck.records.end())
            for (const Record& r : rec->second)
                if (r.has_ctx) {
                    method = holds_ctx = true;
                    owner = f.t[scope - 2].s;
                }
    }
    Cls ret = C_UNKNOWN;
    for (int k = stmt; k < name_tok; ++k) {
        Cls c = f.t[k].kind == T_IDENT ? type_word(f.t[k].s) : C_UNKNOWN;
        if (c != C_UNKNOWN) ret = c;
        if (tp(f.t[k], '*')) ret = C_INT;
        if (f.t[k].s == "void") ret = C_INT;
    }
    std::string name(f.t[name_tok].s);
    if (name_tok > 0 && tp(f.t[name_tok - 1], '~')) name = "~" + name;  // a destructor: walked alone
    if (ret != C_UNKNOWN) {
        add_cls(ck.returns, name, ret);
        add_cls(ck.file_returns[fi], name, ret);
    }
    if (bb < 0) return;
    // A function that takes the guest context.
    bool takes_ctx = false;
    std::string_view ctx_name;
    std::vector<std::string_view> params;
    std::vector<bool> is_fn;
    int pack = -1;
    for (auto [a, z] : split_commas(f, pb + 1, pe)) {
        std::string_view last;
        bool g = false, function = false;
        for (int k = a; k < z; ++k) {
            if (tp(f.t[k], '=')) break;
            // A function pointer: `bool (*name)(...)`.
            if (tp(f.t[k], '(') && k + 3 < z && tp(f.t[k + 1], '*') && f.t[k + 2].kind == T_IDENT && tp(f.t[k + 3], ')')) {
                last = f.t[k + 2].s;
                break;
            }
            if (f.t[k].s == "...") pack = (int)params.size();
            if (f.t[k].s == "GuestContext") g = true;
            auto rec = ck.records.find(f.t[k].s);
            if (rec != ck.records.end())
                for (const Record& r : rec->second) g |= r.has_ctx;
            if (f.t[k].s == "GuestFunction") function = true;
            if (f.t[k].kind == T_IDENT) last = f.t[k].s;
        }
        params.push_back(last);
        is_fn.push_back(function);
        if (g && !takes_ctx) {
            takes_ctx = true;
            ctx_name = last;
        }
    }
    if (holds_ctx && !takes_ctx) {
        takes_ctx = true;
        ctx_name = "ctx_";
    }
    if (!takes_ctx) return;
    if (!f.guest && f.path.rfind("devices/", 0) != 0 && f.path.rfind("port/", 0) != 0) return;
    Func fn;
    fn.file = fi;
    fn.name = name;
    fn.kind = f.guest ? F_HELPER : F_HOST;
    fn.name_tok = name_tok;
    fn.pb = pb;
    fn.pe = pe;
    fn.bb = bb;
    fn.be = f.match[bb];
    fn.params = params;
    fn.param_is_function = is_fn;
    fn.pack = pack;
    fn.ctx_name = ctx_name;
    fn.method = method;
    fn.owner = owner;
    if (name[0] != '~') ck.helper_by_name[f.t[name_tok].s].push_back((int)ck.funcs.size());
    ck.funcs.push_back(std::move(fn));
}

void record_head(Checker& ck, int fi, int macro, int open) {
    Source& f = ck.files[fi];
    int close = f.match[open];
    std::string_view m = f.t[macro].s;
    auto args = split_commas(f, open + 1, close);
    int bb = close + 1;
    if (bb >= (int)f.t.size() || !tp(f.t[bb], '{')) return;
    Func fn;
    fn.file = fi;
    fn.kind = F_GUEST;
    fn.bb = bb;
    fn.be = f.match[bb];
    int name_arg = 2;
    if (m == "GUEST_FUNCTION2") name_arg = 4;
    if (m == "GUEST_UNLISTED" || m == "GUEST_UNLISTED_EU") name_arg = 0;
    if ((int)args.size() <= name_arg) return;
    fn.name_tok = args[name_arg].first;
    fn.name = std::string(f.t[fn.name_tok].s);
    if (m == "GUEST_FUNCTION_EU" || m == "GUEST_UNLISTED_EU") fn.releases = 1;
    if (m == "GUEST_FUNCTION_JP") fn.releases = 2;
    if (name_arg >= 2) {
        unsigned long a = parse_num(f.t[args[0].first].s);
        fn.addr[0] = fn.addr[1] = (uint32_t)a;
        if (m == "GUEST_FUNCTION2") fn.addr[1] = (uint32_t)parse_num(f.t[args[2].first].s);
    }
    ck.guest_by_name[f.t[fn.name_tok].s].push_back((int)ck.funcs.size());
    ck.funcs.push_back(std::move(fn));
}

// The members of the struct whose braces are b and e: `type name [, name2];`.
void scan_struct(Checker& ck, int fi, int b, int e, std::string_view name) {
    Source& f = ck.files[fi];
    Record rec;
    rec.file = fi;
    for (int i = b + 1; i + 2 < e; ++i) {
        if ((tp(f.t[i], '(') || tp(f.t[i], '{')) && f.match[i] > i) {
            i = f.match[i];
            continue;
        }
        if (f.t[i].kind != T_IDENT) continue;
        if (i > b + 1 && (f.t[i - 1].s == "::" || tp(f.t[i - 1], '<'))) continue;
        Cls c = type_word(f.t[i].s);
        std::string_view type = f.t[i].s;
        bool known = c != C_UNKNOWN || ck.records.count(type) || type == "GuestContext";
        if (!known) continue;
        int k = i + 1;
        bool pointer = false;
        while (k < e && (tp(f.t[k], '*') || tp(f.t[k], '&') || f.t[k].s == "const")) pointer |= tp(f.t[k++], '*');
        if (pointer) c = C_INT;
        while (k + 1 < e && f.t[k].kind == T_IDENT && !is_keyword(f.t[k].s)) {
            std::string_view after = f.t[k + 1].s;
            if (after == "(" && type_word(type) != C_UNKNOWN) {  // a member function: what it returns
                rec.members[f.t[k].s] = {c, std::string_view()};
                break;
            }
            if (!(after == ";" || after == "," || after == "=" || after == "[" || after == "{")) break;
            rec.members[f.t[k].s] = {c, type_word(type) == C_UNKNOWN ? type : std::string_view()};
            if (type == "GuestContext" && pointer) rec.has_ctx = true;
            add_cls(ck.members, std::string(f.t[k].s), c);
            int q = k + 1;
            while (q < e && !tp(f.t[q], ',') && !tp(f.t[q], ';')) {
                if ((tp(f.t[q], '(') || tp(f.t[q], '[') || tp(f.t[q], '{')) && f.match[q] > q) q = f.match[q];
                ++q;
            }
            if (q >= e || tp(f.t[q], ';')) break;
            k = q + 1;
        }
        i = k;
    }
    bool has_ctx = rec.has_ctx;
    if (!name.empty()) ck.records[name].push_back(std::move(rec));
    if (!f.guest) return;
    // Its member functions with bodies: helpers that reach the context through the record.
    int stmt = b + 1;
    for (int i = b + 1; i < e; ++i) {
        std::string_view w = f.t[i].s;
        if (w == ";" || w == "}" || (w == ":" && i > 0 && (f.t[i - 1].s == "public" || f.t[i - 1].s == "private"))) {
            stmt = i + 1;
            continue;
        }
        if (w == "{" && f.match[i] > i) {
            i = f.match[i];
            stmt = i + 1;
            continue;
        }
        if (w == "(" && f.match[i] > i && i > stmt && f.t[i - 1].kind == T_IDENT && !is_keyword(f.t[i - 1].s)) {
            int close = f.match[i], k = close + 1;
            while (k < e && !tp(f.t[k], '{') && !tp(f.t[k], ';') && !tp(f.t[k], '=')) {
                if ((tp(f.t[k], '(') || tp(f.t[k], '{')) && f.match[k] > k && tp(f.t[k], '(')) k = f.match[k];
                else if (tp(f.t[k], '{')) break;
                ++k;
            }
            // A constructor's initializers: name(x), name{x} ... up to the body's brace.
            while (k < e && tp(f.t[k], '{') && k > 0 && f.t[k - 1].kind == T_IDENT && f.t[k - 1].s != "const" &&
                   f.t[k - 1].s != "override" && f.t[k - 1].s != "noexcept" && f.match[k] > k && k - 1 > close) {
                k = f.match[k] + 1;
                while (k < e && !tp(f.t[k], '{') && !tp(f.t[k], ';')) ++k;
            }
            if (k < e && tp(f.t[k], '{') && f.match[k] > k) {
                record_function(ck, fi, stmt, i - 1, i, close, k, true, name, has_ctx);
                i = f.match[k];
                stmt = i + 1;
                continue;
            }
            i = close;
        }
    }
}

// Every struct and class of a file, wherever it is defined (a function's own included), and its
// namespace aliases.
void scan_records(Checker& ck, int fi) {
    Source& f = ck.files[fi];
    for (int i = 0; i + 2 < (int)f.t.size(); ++i) {
        std::string_view w = f.t[i].s;
        if (f.t[i].kind != T_IDENT) continue;
        if (w == "namespace" && f.t[i + 1].kind == T_IDENT && tp(f.t[i + 2], '=')) {
            int k = i + 3;
            std::string_view last;
            while (k < (int)f.t.size() && !tp(f.t[k], ';')) {
                if (f.t[k].kind == T_IDENT) last = f.t[k].s;
                ++k;
            }
            ck.aliases[fi][f.t[i + 1].s] = last;
            continue;
        }
        if (!(w == "struct" || w == "class" || w == "union")) continue;
        if (i > 0 && (f.t[i - 1].s == "enum" || tp(f.t[i - 1], '<') || tp(f.t[i - 1], ','))) continue;
        int k = i + 1;
        std::string_view name;
        while (k < (int)f.t.size() && !tp(f.t[k], '{') && !tp(f.t[k], ';') && !tp(f.t[k], '(') && !tp(f.t[k], '=') &&
               !tp(f.t[k], ')') && !tp(f.t[k], '>')) {
            if (f.t[k].kind == T_IDENT && name.empty()) name = f.t[k].s;
            if (tp(f.t[k], ':')) break;
            ++k;
        }
        while (k < (int)f.t.size() && !tp(f.t[k], '{') && !tp(f.t[k], ';')) ++k;
        if (k < (int)f.t.size() && tp(f.t[k], '{') && f.match[k] > k) scan_struct(ck, fi, k, f.match[k], name);
    }
}

void scan_declaration(Checker& ck, int fi, int b, int e, std::vector<std::string>& ns) {
    Source& f = ck.files[fi];
    // Field<T, offset> name;  (the record's namespace names it)
    for (int i = b; i + 1 < e; ++i) {
        if (f.t[i].s == "Field" && tp(f.t[i + 1], '<')) {
            Cls c = i + 2 < e && f.t[i + 2].kind == T_IDENT ? type_word(f.t[i + 2].s) : C_UNKNOWN;
            int close = template_close(f, i + 1, e);
            if (close < 0) continue;
            int k = close + 1;
            while (k < e && f.t[k].kind == T_IDENT) {
                std::string name(f.t[k].s);
                add_cls(ck.fields, name, c);
                if (!ns.empty()) add_cls(ck.fields, ns.back() + "::" + name, c);
                int q = k + 1;
                while (q < e && !tp(f.t[q], ',')) {
                    if ((tp(f.t[q], '(') || tp(f.t[q], '{')) && f.match[q] > q) q = f.match[q];
                    ++q;
                }
                k = q + 1;
            }
            return;
        }
    }
    // A function prototype: type name(...);
    for (int i = b + 1; i < e; ++i) {
        if (tp(f.t[i], '=')) break;
        if (tp(f.t[i], '(') && f.t[i - 1].kind == T_IDENT && !is_keyword(f.t[i - 1].s) && f.match[i] > i) {
            if (f.t[i - 1].s.rfind("GUEST_", 0) == 0 || f.t[i - 1].s.rfind("KV_", 0) == 0) return;
            record_function(ck, fi, b, i - 1, i, f.match[i], -1);
            return;
        }
    }
    // Variables and constants: type name [= ...], name2 [= ...];
    Cls c = C_UNKNOWN;
    for (int i = b; i + 1 < e; ++i) {
        const Tok& t = f.t[i];
        if ((t.s == "(" || t.s == "[" || t.s == "{") && f.match[i] > i) {
            i = f.match[i];
            continue;
        }
        if (t.s == "=") {
            // An integer constant's value, for the tests of entries: `constexpr u32 end = 0x330;`.
            if (i > b && f.t[i - 1].kind == T_IDENT && i + 1 < e && f.t[i + 1].kind == T_NUMBER &&
                literal_cls(f.t[i + 1].s) == C_INT && (i + 2 == e || tp(f.t[i + 2], ',')))
                ck.constants[fi][f.t[i - 1].s] = (long)parse_num(f.t[i + 1].s);
            while (i < e && !tp(f.t[i], ',')) {
                if ((tp(f.t[i], '(') || tp(f.t[i], '[') || tp(f.t[i], '{')) && f.match[i] > i) i = f.match[i];
                ++i;
            }
            continue;
        }
        if (t.kind != T_IDENT) continue;
        Cls w = type_word(t.s);
        if (w != C_UNKNOWN) {
            c = w;
            continue;
        }
        if (t.s == "auto") {
            // An auto constant: its initializer's literal.
            if (i + 3 < e && tp(f.t[i + 2], '=') && f.t[i + 3].kind == T_NUMBER) {
                Cls lc = literal_cls(f.t[i + 3].s);
                add_cls(ck.vars, std::string(f.t[i + 1].s), lc);
                add_cls(ck.file_vars[fi], std::string(f.t[i + 1].s), lc);
            }
            continue;
        }
        if (c != C_UNKNOWN && !is_keyword(t.s)) {
            std::string_view after = f.t[i + 1].s;
            if (after == "=" || after == "," || after == "[" || after == "{" || after == ";" || i + 1 == e) {
                add_cls(ck.vars, std::string(t.s), c);
                add_cls(ck.file_vars[fi], std::string(t.s), c);
                if (!ns.empty() && !ns.back().empty()) add_cls(ck.vars, ns.back() + "::" + std::string(t.s), c);
            }
        }
    }
}

void scan_scope(Checker& ck, int fi, int b, int e, std::vector<std::string>& ns) {
    Source& f = ck.files[fi];
    int stmt = b;
    for (int i = b; i < e;) {
        const Tok& t = f.t[i];
        if (t.kind == T_IDENT) {
            std::string_view w = t.s;
            if (w == "namespace") {
                int k = i + 1;
                std::string name;
                while (k < e && !tp(f.t[k], '{') && !tp(f.t[k], ';') && !tp(f.t[k], '=')) {
                    if (f.t[k].kind == T_IDENT) name = std::string(f.t[k].s);
                    ++k;
                }
                if (k < e && tp(f.t[k], '{')) {
                    ns.push_back(name);
                    scan_scope(ck, fi, k + 1, f.match[k], ns);
                    ns.pop_back();
                    i = f.match[k] + 1;
                } else {
                    while (k < e && !tp(f.t[k], ';')) ++k;
                    i = k + 1;
                }
                stmt = i;
                continue;
            }
            if (w == "extern" && i + 2 < e && f.t[i + 1].kind == T_STRING && tp(f.t[i + 2], '{')) {
                scan_scope(ck, fi, i + 3, f.match[i + 2], ns);
                i = f.match[i + 2] + 1;
                stmt = i;
                continue;
            }
            bool head = false;
            for (const char* h : k_heads)
                if (w == h) head = true;
            if (head && i + 1 < e && tp(f.t[i + 1], '(')) {
                record_head(ck, fi, i, i + 1);
                int close = f.match[i + 1];
                i = close + 1;
                if (i < e && tp(f.t[i], '{')) i = f.match[i] + 1;
                stmt = i;
                continue;
            }
            if (w.rfind("GUEST_", 0) == 0 && i + 1 < e && tp(f.t[i + 1], '(')) {
                if (w.rfind("GUEST_DECLARE", 0) == 0 && i + 2 < e) ck.declared.insert(std::string(f.t[i + 2].s));
                i = f.match[i + 1] + 1;
                if (i < e && tp(f.t[i], ';')) ++i;
                stmt = i;
                continue;
            }
            if (w == "template" && i + 1 < e && tp(f.t[i + 1], '<')) {
                int depth = 0, k = i + 1;
                for (; k < e; ++k) {
                    if (tp(f.t[k], '<')) ++depth;
                    if (tp(f.t[k], '>') && --depth == 0) break;
                    if (f.t[k].s == ">=" ) break;
                }
                i = k + 1;
                continue;  // the template's declaration follows as the same statement
            }
            if ((w == "struct" || w == "class" || w == "union" || w == "enum") && stmt == i) {
                int k = i + 1;
                while (k < e && !tp(f.t[k], '{') && !tp(f.t[k], ';') && !tp(f.t[k], '(') && !tp(f.t[k], '=')) ++k;
                if (k < e && tp(f.t[k], '{')) {
                    k = f.match[k] + 1;
                    while (k < e && !tp(f.t[k], ';')) ++k;
                    i = k + 1;
                    stmt = i;
                    continue;
                }
            }
            if (w == "using" || w == "typedef" || w == "static_assert") {
                while (i < e && !tp(f.t[i], ';')) {
                    if ((tp(f.t[i], '(') || tp(f.t[i], '{')) && f.match[i] > i) i = f.match[i];
                    ++i;
                }
                ++i;
                stmt = i;
                continue;
            }
        }
        if (t.s == ";") {
            scan_declaration(ck, fi, stmt, i, ns);
            ++i;
            stmt = i;
            continue;
        }
        if (t.s == "(" && f.match[i] > i && i > stmt && f.t[i - 1].kind == T_IDENT && !is_keyword(f.t[i - 1].s)) {
            // A function definition: name(params) [qualifiers] { body }.
            int close = f.match[i];
            int k = close + 1;
            while (k < e && !tp(f.t[k], '{') && !tp(f.t[k], ';') && !tp(f.t[k], '=') && !tp(f.t[k], ',') && !tp(f.t[k], ':')) {
                if (tp(f.t[k], '(') && f.match[k] > k) k = f.match[k];
                ++k;
            }
            if (k < e && tp(f.t[k], ':')) {  // a constructor's initializers: name(x), name{x} ...
                ++k;
                while (k + 1 < e && f.t[k].kind == T_IDENT) {
                    while (k + 1 < e && (f.t[k].kind == T_IDENT || f.t[k].s == "::")) ++k;
                    if ((tp(f.t[k], '(') || tp(f.t[k], '{')) && f.match[k] > k) k = f.match[k] + 1;
                    if (!tp(f.t[k], ',')) break;
                    ++k;
                }
            }
            bool first_paren = true;
            for (int q = stmt; q < i; ++q)
                if (tp(f.t[q], '(') || tp(f.t[q], '=')) first_paren = false;
            if (k < e && tp(f.t[k], '{') && first_paren) {
                record_function(ck, fi, stmt, i - 1, i, close, k);
                i = f.match[k] + 1;
                stmt = i;
                continue;
            }
            i = close + 1;
            continue;
        }
        if ((t.s == "{" || t.s == "[" || t.s == "(") && f.match[i] > i) {
            // A brace group that is no initializer ends what came before it.
            bool init = t.s != "{" || (i > stmt && (tp(f.t[i - 1], '=') || tp(f.t[i - 1], ',') || tp(f.t[i - 1], '(') ||
                                                    f.t[i - 1].kind == T_IDENT || tp(f.t[i - 1], ']')));
            i = f.match[i] + 1;
            if (!init) stmt = i;
            continue;
        }
        if (t.s == "}") {  // a stray closer: start over after it
            ++i;
            stmt = i;
            continue;
        }
        ++i;
    }
}

bool read_file(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

// `// hands on $a2: why` (several registers: `$a2, $a3`): the site hands on what it holds.
void read_marks(Checker& ck, int fi) {
    Source& f = ck.files[fi];
    for (auto& [line, text] : f.comments) {
        size_t p = text.find("hands on $");
        if (p == std::string::npos) continue;
        Mask m = 0;
        size_t k = p + 9;
        bool ok = true;
        while (k < text.size()) {
            while (k < text.size() && (text[k] == ' ' || text[k] == ',')) ++k;
            if (text.compare(k, 4, "and ") == 0) {
                k += 4;
                continue;
            }
            if (k < text.size() && text[k] == '$') {
                size_t z = k + 1;
                while (z < text.size() && isalnum((unsigned char)text[z])) ++z;
                std::string name = text.substr(k, z - k);
                int r = -1;
                for (int q = 0; q < 16; ++q)
                    if (name == k_reg_names[q]) r = q;
                if (r < 0) {
                    ok = false;
                    break;
                }
                m |= (Mask)(1u << r);
                k = z;
                continue;
            }
            break;
        }
        size_t colon = k < text.size() && text[k] == ':' ? k : std::string::npos;
        bool reason = false;
        if (colon != std::string::npos)
            for (size_t z = colon + 1; z < text.size(); ++z) reason |= !isspace((unsigned char)text[z]);
        if (!ok || m == 0 || !reason) {
            fprintf(stderr, "%s:%d: a mark is `// hands on $a2: why`: registers, a colon, then the reason\n",
                    f.path.c_str(), line);
            ++ck.errors;
            continue;
        }
        ck.marks[{fi, line}] |= m;
    }
}

// ---- Walking the bodies ----------------------------------------------------------------------
struct State {
    bool live = true;
    Mask un = k_all, set = 0, clob = 0;  // untouched since entry, set by the body, changed by a call
};
State merge(const State& a, const State& b) {
    if (!a.live) return b;
    if (!b.live) return a;
    return State{true, (Mask)(a.un | b.un), (Mask)(a.set | b.set), (Mask)(a.clob | b.clob)};
}
State dead_state() {
    State s;
    s.live = false;
    s.un = s.set = s.clob = 0;
    return s;
}

// What a name bound by a helper's call stands for: the argument's token (a register name, the
// context's name) or the functions a GuestFunction parameter may be.
struct Binding {
    int lambda = -1, lambda_frame = -1;  // a lambda: its '[' in the frame that wrote it
    std::string_view token;
    std::vector<int> functions;  // guest function ids: indexes of Checker::funcs
    bool unknown = false;
    std::vector<Cls> pack;       // a parameter pack: its arguments' classes at the call
    bool is_pack = false;
};

struct Targets {
    std::vector<int> funcs;
    bool unknown = false;
};

struct Frame {
    const Func* fn;
    const Source* file;
    std::unordered_map<std::string_view, Binding> bind;
    State ret;  // the states at its returns
    State ret_true = dead_state(), ret_false = dead_state();  // at `return true;` and `return false;`
    std::vector<State> breaks, continues;
    bool port;
    std::string via;  // the helper's call, for messages
    // A register kept aside, by its read: whether it held the entry's value, or a call's leftover.
    std::unordered_map<int, std::pair<bool, bool>> kept;
    // All argument registers of a class kept aside in an array: untouched and changed, by class.
    std::unordered_map<std::string_view, std::array<std::pair<Mask, Mask>, 2>> kept_all;
};

constexpr long k_self = 0x10000000;  // `self` in the walker's arithmetic where no address is known

struct Counted {
    std::string_view var;
    long from, to;
};

struct Walker {
    Checker& ck;
    Instance* inst;
    bool final_pass;
    std::vector<Frame> frames;
    int depth_guard = 0;
    std::vector<Counted> counted_loops;  // the counted loops the walk is inside
    int current = -1;                    // the instance walked, for the callers' index
    bool list_reader = false;            // the call at hand reads its arguments by its number

    const Source& F() const { return *frames.back().file; }
    const Tok& T(int i) const { return F().t[i]; }
    int M(int i) const { return F().match[i]; }
    std::string_view S(int i) const { return F().t[i].s; }
    bool P(int i, char c) const { return tp(F().t[i], c); }

    std::string caller_name() const { return ck.funcs[inst->func].name; }

    // A name's binding in the current frame.
    const Binding* bound(std::string_view n) const {
        auto it = frames.back().bind.find(n);
        return it == frames.back().bind.end() ? nullptr : &it->second;
    }
    std::string_view ctx_name() const {
        const Binding* b = bound(frames.back().fn->ctx_name);
        (void)b;
        return frames.back().fn->kind == F_GUEST ? std::string_view("ctx") : frames.back().fn->ctx_name;
    }
    // The context: its parameter, a local copy, or a record's member that holds it (`m.ctx`).
    bool is_ctx(int b, int e) const {
        if (e == b + 1) {
            if (S(b) == ctx_name() || S(b) == "ctx" || S(b) == "ctx_") return true;
            const Decl* d = find_decl(S(b), b);
            return d && d->type_name == "GuestContext";
        }
        if (e == b + 3 && (P(b + 1, '.') || S(b + 1) == "->") && (S(b + 2) == "ctx" || S(b + 2) == "ctx_")) return true;
        return false;
    }
    // A register name in the source, through a helper's parameters.
    std::string_view reg_token(int b, int e) const {
        while (e - b >= 3 && P(b, '(') && M(b) == e - 1) ++b, --e;
        if (e == b + 3 && S(b) == "Reg" && S(b + 1) == "::") ++b, ++b;
        if (e == b + 1) {
            if (const Binding* x = bound(S(b))) return x->token;
            return S(b);
        }
        // k_arg_regs[N]
        if (e == b + 4 && S(b) == "k_arg_regs" && P(b + 1, '[') && T(b + 2).kind == T_NUMBER) {
            static const char* const names[8] = {"A0", "A1", "A2", "A3", "T0", "T1", "T2", "T3"};
            unsigned long n = parse_num(S(b + 2));
            if (n < 8) return names[n];
        }
        return {};
    }

    // ---- Entry arithmetic: decides the tests of `entry` for the instance's entry.
    struct Val {
        bool known = false;
        long v = 0;
        bool nonzero = false;  // known to be nonzero (an inner entry whose offset is not known)
    };
    // `self` of the body walked: its (European) address, so that a test of `entry` against an
    // address written out is decided too.
    long self_value() const {
        uint32_t a = ck.funcs[inst->func].addr[0];
        return a ? (long)a : k_self;
    }
    // The body's `entry` (or `self`), or a helper's parameter it was handed as.
    bool body_name(int i, std::string_view which) const {
        if (frames.empty() || frames[0].fn->kind != F_GUEST) return false;
        if (frames.size() == 1) return S(i) == which;
        const Binding* x = bound(S(i));
        return x && x->token == which;
    }
    bool entry_name(int i) const { return body_name(i, "entry"); }
    Val eval(int b, int e) const {
        while (e - b >= 2 && P(b, '(') && M(b) == e - 1) ++b, --e;
        if (b >= e) return {};
        // Lowest precedence first: ?: || && == != < > <= >= + -
        int q = -1;
        for (int i = b; i < e; ++i) {
            if ((P(i, '(') || P(i, '[')) && M(i) > i) i = M(i);
            else if (P(i, '?')) {
                q = i;
                break;
            }
        }
        if (q >= 0) {
            int c = ternary_colon(q, e);
            if (c < 0) return {};
            Val cond = eval(b, q);
            if (!cond.known && !cond.nonzero) return {};
            bool truth = cond.nonzero || cond.v != 0;
            return truth ? eval(q + 1, c) : eval(c + 1, e);
        }
        static const char* const levels[][6] = {{"||"}, {"&&"}, {"==", "!="}, {"<", ">", "<=", ">="}, {"+", "-"}};
        for (auto& level : levels) {
            int at = -1;
            for (int i = b; i < e; ++i) {
                if ((P(i, '(') || P(i, '[')) && M(i) > i) {
                    i = M(i);
                    continue;
                }
                for (const char* op : level)
                    if (op && S(i) == op && i > b) at = i;  // the last one: left to right
            }
            if (at < 0) continue;
            Val l = eval(b, at), r = eval(at + 1, e);
            std::string_view op = S(at);
            auto truth = [](const Val& v, int* out) {
                if (v.nonzero) return *out = 1, true;
                if (v.known) return *out = v.v != 0, true;
                return false;
            };
            int lt, rt;
            if (op == "||") {
                if (truth(l, &lt) && lt) return {true, 1};
                if (truth(r, &rt) && rt) return {true, 1};
                if (truth(l, &lt) && truth(r, &rt)) return {true, 0};
                return {};
            }
            if (op == "&&") {
                if (truth(l, &lt) && !lt) return {true, 0};
                if (truth(r, &rt) && !rt) return {true, 0};
                if (truth(l, &lt) && truth(r, &rt)) return {true, 1};
                return {};
            }
            if ((op == "==" || op == "!=") && ((l.nonzero && r.known && r.v == 0) || (r.nonzero && l.known && l.v == 0)))
                return {true, op == "!="};
            if (!l.known || !r.known) return {};
            if (op == "==") return {true, l.v == r.v};
            if (op == "!=") return {true, l.v != r.v};
            if (op == "<") return {true, l.v < r.v};
            if (op == ">") return {true, l.v > r.v};
            if (op == "<=") return {true, l.v <= r.v};
            if (op == ">=") return {true, l.v >= r.v};
            if (op == "+") return {true, l.v + r.v};
            if (op == "-") return {true, l.v - r.v};
        }
        if (P(b, '!')) {
            Val v = eval(b + 1, e);
            if (v.nonzero) return {true, 0};
            if (v.known) return {true, v.v == 0};
            return {};
        }
        if (e == b + 1) {
            if (T(b).kind == T_NUMBER && literal_cls(S(b)) == C_INT) return {true, (long)parse_num(S(b))};
            if (S(b) == "true" || S(b) == "false") return {true, S(b) == "true"};
            // A constant of the file.
            if (T(b).kind == T_IDENT) {
                auto& consts = ck.constants[frames.back().fn->file];
                auto c = consts.find(S(b));
                if (c != consts.end() && !find_decl(S(b), b)) return {true, c->second};
            }
            // A helper's parameter bound to a constant at its call.
            if (const Binding* x = bound(S(b)); x && !x->token.empty()) {
                std::string_view v = x->token;
                if (v == "true" || v == "false") return {true, v == "true"};
                if (!v.empty() && isdigit((unsigned char)v[0]) && literal_cls(v) == C_INT) return {true, (long)parse_num(v)};
            }
            if (body_name(b, "self")) return {true, self_value()};
            // A local that holds a test of the entry: `const bool inner = entry == self + 0xA8;`.
            if (T(b).kind == T_IDENT && frames.size() == 1 && frames[0].fn->kind == F_GUEST && !entry_name(b)) {
                auto it = frames[0].fn->decls.find(S(b));
                if (it != frames[0].fn->decls.end() && it->second.size() == 1 && it->second[0].init_b >= 0 &&
                    mentions_entry(it->second[0].init_b, it->second[0].init_e))
                    return eval(it->second[0].init_b, it->second[0].init_e);
            }
            if (entry_name(b)) {
                if (inst->entry == 0) return {true, 0};
                if (inst->entry > 0) return {true, self_value() + inst->entry};
                Val v;
                v.nonzero = true;
                return v;
            }
        }
        return {};
    }
    // Whether a condition mentions `entry` (only then is it decided).
    bool mentions_entry(int b, int e, int guard = 0) const {
        for (int i = b; i < e; ++i) {
            if (entry_name(i)) return true;
            if (guard < 4 && T(i).kind == T_IDENT && frames.size() == 1 && frames[0].fn->kind == F_GUEST) {
                auto it = frames[0].fn->decls.find(S(i));
                if (it != frames[0].fn->decls.end() && it->second.size() == 1 && it->second[0].init_b >= 0 &&
                    it->second[0].pos < i && mentions_entry(it->second[0].init_b, it->second[0].init_e, guard + 1))
                    return true;
            }
        }
        return false;
    }
    bool mentions_constant(int b, int e) const {
        for (int i = b; i < e; ++i)
            if (T(i).kind == T_IDENT)
                if (const Binding* x = bound(S(i)); x && !x->token.empty() &&
                    (x->token == "true" || x->token == "false" || isdigit((unsigned char)x->token[0])))
                    return true;
        return false;
    }
    int decide(int b, int e) const {  // 1 true, 0 false, -1 not known
        if (!mentions_entry(b, e) && !mentions_constant(b, e)) return -1;
        Val v = eval(b, e);
        if (v.nonzero) return 1;
        if (v.known) return v.v != 0;
        return -1;
    }

    int ternary_colon(int q, int e) const { return ::ternary_colon(F(), q, e); }

    // ---- Types of expressions.
    const Decl* find_decl(std::string_view name, int pos) const {
        const Func* fn = frames.back().fn;
        auto it = fn->decls.find(name);
        if (it == fn->decls.end()) return nullptr;
        const Decl* best = nullptr;
        for (const Decl& d : it->second)
            if (d.pos < pos) best = &d;
        return best ? best : &it->second.front();
    }
    Cls name_cls(std::string_view name, int pos, int guard) const {
        if (const Decl* d = find_decl(name, pos)) {
            if (d->cls != C_UNKNOWN || d->init_b < 0 || guard > 8) return d->cls;
            if (d->range) return C_UNKNOWN;
            return cls(d->init_b, d->init_e, guard + 1);
        }
        return file_first(ck.file_vars, ck.vars, name);
    }
    // A name's class by the declarations of the function's own file, else by all the sources'.
    Cls file_first(const std::vector<std::unordered_map<std::string, Cls>>& per_file,
                   const std::unordered_map<std::string, Cls>& all, std::string_view name) const {
        std::string n(name);
        auto f = per_file[frames.back().fn->file].find(n);
        if (f != per_file[frames.back().fn->file].end() && f->second != C_UNKNOWN) return f->second;
        auto a = all.find(n);
        return a == all.end() ? C_UNKNOWN : a->second;
    }
    Cls return_cls(std::string_view name) const {
        static const std::unordered_map<std::string_view, Cls> builtin = {
            {"rel", C_INT},      {"is_jp", C_INT},   {"ld_f", C_FLOAT},  {"ret_f_of", C_FLOAT}, {"fadd", C_FLOAT},
            {"fsub", C_FLOAT},   {"fmul", C_FLOAT},  {"fdiv", C_FLOAT},  {"fmadd", C_FLOAT},    {"fmsub", C_FLOAT},
            {"fneg", C_FLOAT},   {"fabs_", C_FLOAT}, {"fsqrt", C_FLOAT}, {"cvt_s_w", C_FLOAT},  {"cvt_w_s", C_INT},
            {"reg", C_INT},      {"reg64", C_INT},   {"call", C_INT},    {"call_ptr", C_INT},   {"vcall", C_INT}, {"vcall_args", C_INT},
            {"call_at", C_INT},  {"ret64_of", C_INT}, {"sizeof", C_INT}, {"eu_data", C_INT},    {"mfc0", C_INT},
            {"u2f", C_FLOAT},    {"f2u", C_INT}};
        auto b = builtin.find(name);
        if (b != builtin.end()) return b->second;
        return file_first(ck.file_returns, ck.returns, name);
    }
    std::string scope_of(int b, int e) const {  // the namespace before the last name of b..e
        if (e - b < 3 || S(e - 2) != "::") return {};
        std::string_view ns = S(e - 3);
        auto& al = ck.aliases[frames.back().fn->file];
        auto a = al.find(ns);
        if (a != al.end()) ns = a->second;
        return std::string(ns);
    }
    Cls field_cls(int b, int e) const {  // b..e the field's qualified name
        std::string name(S(e - 1));
        std::string ns = scope_of(b, e);
        if (!ns.empty()) {
            auto q = ck.fields.find(ns + "::" + name);
            if (q != ck.fields.end()) return q->second;
        }
        auto f = ck.fields.find(name);
        return f == ck.fields.end() ? C_UNKNOWN : f->second;
    }
    // The end of the operand that starts at i: prefix operators, a primary, postfix parts.
    int operand_end(int i, int e) const {
        while (i < e && (P(i, '-') || P(i, '+') || P(i, '!') || P(i, '~') || P(i, '*') || P(i, '&') ||
                         S(i) == "++" || S(i) == "--"))
            ++i;
        if (i >= e) return e;
        if (P(i, '(') && M(i) > i) {
            int c = M(i);
            if (is_cast(i)) return operand_end(c + 1, e);
            i = c + 1;
        } else if (T(i).kind == T_IDENT) {
            ++i;
            while (i + 1 < e && S(i) == "::" && T(i + 1).kind == T_IDENT) i += 2;
            if (i < e && P(i, '<')) {
                int c = template_close(F(), i, e);
                if (c > 0) i = c + 1;
            }
        } else {
            ++i;
        }
        while (i < e) {
            if ((P(i, '(') || P(i, '[') || P(i, '{')) && M(i) > i) {
                i = M(i) + 1;
            } else if ((P(i, '.') || S(i) == "->") && i + 1 < e) {
                i += 2;
            } else if (S(i) == "++" || S(i) == "--") {
                ++i;
            } else {
                break;
            }
        }
        return i;
    }
    bool is_cast(int open) const {
        int close = M(open);
        if (close <= open + 1) return false;
        bool any = false;
        for (int k = open + 1; k < close; ++k) {
            if (T(k).kind == T_IDENT && (type_word(S(k)) != C_UNKNOWN || S(k) == "const" || S(k) == "signed")) any = true;
            else if (P(k, '*') || P(k, '&')) continue;
            else return false;
        }
        return any;
    }
    Cls operand_cls(int b, int e, int guard) const {
        int i = b;
        while (i < e && (P(i, '-') || P(i, '+') || P(i, '*') || P(i, '&') || S(i) == "++" || S(i) == "--")) ++i;
        if (i >= e) return C_UNKNOWN;
        if (P(i, '!') || P(i, '~')) return C_INT;
        const Tok& t = T(i);
        if (t.kind == T_NUMBER) return literal_cls(t.s);
        if (t.kind == T_STRING || t.kind == T_CHAR) return C_INT;
        if (P(i, '(') && M(i) > i) {
            if (is_cast(i)) {
                Cls c = C_UNKNOWN;
                for (int k = i + 1; k < M(i); ++k)
                    if (type_word(S(k)) != C_UNKNOWN) c = type_word(S(k));
                for (int k = i + 1; k < M(i); ++k)
                    if (P(k, '*')) c = C_INT;
                return c;
            }
            Cls c = cls(i + 1, M(i), guard + 1);
            int k = M(i) + 1;
            if (k < e && (P(k, '.') || S(k) == "->")) return member_cls(k, e);
            return c;
        }
        if (t.kind != T_IDENT) return C_UNKNOWN;
        std::string_view w = t.s;
        if (w == "true" || w == "false" || w == "nullptr" || w == "sizeof" || w == "alignof") return C_INT;
        int name_b = i;
        ++i;
        while (i + 1 < e && S(i) == "::" && T(i + 1).kind == T_IDENT) i += 2;
        int name_e = i;
        std::string_view name = S(name_e - 1);
        if (type_word(name) != C_UNKNOWN && i < e && (P(i, '(') || P(i, '{'))) return type_word(name);  // f32(x)
        if (i < e && P(i, '<')) {
            int c = template_close(F(), i, e);
            if (c > 0) {
                Cls targ = C_UNKNOWN;
                auto targs = split_commas(F(), i + 1, c);
                if (name == "arg") {
                    targ = C_INT;
                    if (targs.size() > 1)
                        for (int k = targs[1].first; k < targs[1].second; ++k)
                            if (type_word(S(k)) != C_UNKNOWN) targ = type_word(S(k));
                    return targ;
                }
                if (name == "arg_f") return C_FLOAT;
                if (name == "arg64") return C_INT;
                if (name == "ld" || name == "static_cast" || name == "bit_cast" || name == "reinterpret_cast" ||
                    name == "numeric_limits" || name == "max" || name == "min") {
                    if (!targs.empty()) {
                        Cls tc = C_UNKNOWN;
                        for (int k = targs[0].first; k < targs[0].second; ++k)
                            if (type_word(S(k)) != C_UNKNOWN) tc = type_word(S(k));
                        for (int k = targs[0].first; k < targs[0].second; ++k)
                            if (P(k, '*')) tc = C_INT;
                        if (tc != C_UNKNOWN) return tc;
                    }
                }
                Cls r = return_cls(name);
                if (r == C_UNKNOWN && targs.size() == 1 && targs[0].second == targs[0].first + 1)
                    r = type_word(S(targs[0].first));  // a typed load of the sources' own: eu_ld<f32>
                return r;
            }
        }
        if (i < e && P(i, '(')) {
            if (const Decl* d = find_decl(name, b))
                if (d->init_b >= 0 && P(d->init_b, '[')) return lambda_cls(*d, guard);
            if (name == "__builtin_bit_cast" && i + 1 < e) return type_word(S(i + 1));
            if (name == "rel") {  // the float form for floats
                auto args = split_commas(F(), i + 1, M(i));
                if (!args.empty() && cls(args[0].first, args[0].second, guard + 1) == C_FLOAT) return C_FLOAT;
                return C_INT;
            }
            if (name == "max" || name == "min" || name == "clamp" || name == "abs") {
                auto args = split_commas(F(), i + 1, M(i));
                Cls c = C_UNKNOWN;
                for (auto [a, z] : args) c = c == C_FLOAT ? c : cls(a, z, guard + 1);
                return c;
            }
            int k = M(i) + 1;
            if (k < e && (P(k, '.') || S(k) == "->")) return member_cls(k, e);
            return return_cls(name);
        }
        if (i + 2 < e && P(i, '.') && S(i + 1) == "get" && P(i + 2, '(')) {
            // A local Field value first, then the record's field.
            if (const Decl* d = find_decl(name, b)) {
                if (d->init_b >= 0) {
                    for (int k = d->init_b; k + 2 < d->init_e; ++k)
                        if (S(k) == "Field" && P(k + 1, '<')) return type_word(S(k + 2));
                }
            }
            return field_cls(name_b, name_e);
        }
        if (i < e && (P(i, '.') || S(i) == "->")) return member_cls(i, e, name_b, name_e);
        std::string ns = scope_of(name_b, name_e);
        if (!ns.empty() && ns != "std" && ns != "guest") {
            // A namespace's constant: by its qualified name alone.
            auto v = ck.vars.find(ns + "::" + std::string(name));
            return v == ck.vars.end() ? C_UNKNOWN : v->second;
        }
        if (i < e && P(i, '['))
            if (const Decl* d = find_decl(name, b))
                if (d->element != C_UNKNOWN) return d->element;
        return name_cls(name, b, guard);
    }
    // What a local lambda returns: its declared type, else its first return's expression.
    Cls lambda_cls(const Decl& d, int guard) const {
        int k = M(d.init_b) + 1;
        if (k < d.init_e && P(k, '(')) k = M(k) + 1;
        while (k < d.init_e && !P(k, '{') && S(k) != "->") ++k;
        if (k < d.init_e && S(k) == "->") {
            for (; k < d.init_e && !P(k, '{'); ++k)
                if (type_word(S(k)) != C_UNKNOWN) return type_word(S(k));
        }
        if (k >= d.init_e || !P(k, '{')) return C_UNKNOWN;
        for (int q = k + 1; q < M(k); ++q)
            if (S(q) == "return") {
                int z = statement_end(q, M(k));
                return cls(q + 1, z, guard + 1);
            }
        return C_UNKNOWN;
    }
    // The class of the last member of a member chain starting at the '.' or '->' at i; with
    // the object's name (ob..oe), through the record type it is declared with.
    const Record* record_named(std::string_view type) const {
        auto it = ck.records.find(type);
        if (it == ck.records.end()) return nullptr;
        for (const Record& r : it->second)
            if (r.file == frames.back().fn->file) return &r;
        for (const Record& r : it->second)
            if (ck.files[r.file].folder == F().folder) return &r;
        return it->second.size() == 1 ? &it->second.front() : nullptr;
    }
    Cls member_cls(int i, int e, int ob = -1, int oe = -1) const {
        std::string_view last;
        const Record* rec = nullptr;
        bool typed = false;
        if (ob >= 0 && oe == ob + 1) {
            if (const Decl* d = find_decl(S(ob), ob))
                if (!d->type_name.empty()) {
                    rec = record_named(d->type_name);
                    typed = rec != nullptr;
                }
        }
        Cls c = C_UNKNOWN;
        while (i + 1 < e && (P(i, '.') || S(i) == "->")) {
            last = S(i + 1);
            i += 2;
            if (i < e && (P(i, '(') || P(i, '[')) && M(i) > i) {
                if (P(i, '(') && last == "get") return C_UNKNOWN;
                i = M(i) + 1;
            }
            if (typed) {
                auto m = rec ? rec->members.find(last) : rec->members.end();
                if (!rec || m == rec->members.end()) {
                    typed = false;
                    c = C_UNKNOWN;
                } else {
                    c = m->second.first;
                    rec = m->second.second.empty() ? nullptr : record_named(m->second.second);
                    if (!rec && i + 1 < e && (P(i, '.') || S(i) == "->")) typed = false;
                }
            }
        }
        if (typed) return c;
        auto it = ck.members.find(std::string(last));
        return it == ck.members.end() ? C_UNKNOWN : it->second;
    }
    Cls cls(int b, int e, int guard = 0) const {
        if (guard > 16) return C_UNKNOWN;
        while (e - b >= 2 && P(b, '(') && M(b) == e - 1 && !is_cast(b)) ++b, --e;
        if (b >= e) return C_UNKNOWN;
        // A comma expression has its last operand's type.
        {
            auto parts = split_commas(F(), b, e);
            if (parts.size() > 1) return cls(parts.back().first, parts.back().second, guard + 1);
        }
        for (int i = b; i < e; ++i) {
            if ((P(i, '(') || P(i, '[') || P(i, '{')) && M(i) > i) {
                i = M(i);
                continue;
            }
            if (P(i, '?')) {
                int c = ternary_colon(i, e);
                if (c < 0) return C_UNKNOWN;
                Cls x = cls(i + 1, c, guard + 1), y = cls(c + 1, e, guard + 1);
                if (x == C_FLOAT || y == C_FLOAT) return C_FLOAT;
                return x == C_UNKNOWN ? y : x;
            }
        }
        for (int i = b; i < e; ++i) {
            if ((P(i, '(') || P(i, '[') || P(i, '{')) && M(i) > i) {
                i = M(i);
                continue;
            }
            if (P(i, '<')) {
                int c = template_close(F(), i, e);
                if (c > 0) {
                    i = c;
                    continue;
                }
            }
            std::string_view x = S(i);
            if (x == "==" || x == "!=" || x == "<" || x == ">" || x == "<=" || x == ">=" || x == "&&" || x == "||")
                return C_INT;
            if (x == "=" || x == "+=" || x == "-=" || x == "*=" || x == "/=") return cls(b, i, guard + 1);
        }
        // Operands joined by arithmetic: a float if any is one.
        Cls out = C_UNKNOWN;
        int i = b;
        while (i < e) {
            int z = operand_end(i, e);
            if (z <= i) z = i + 1;
            Cls c = operand_cls(i, z, guard);
            if (c == C_FLOAT) return C_FLOAT;
            if (c == C_INT) out = C_INT;
            i = z;
            // The operator between operands.
            while (i < e && T(i).kind == T_PUNCT && !P(i, '(') && !P(i, '[')) {
                if (S(i) == "<<" || S(i) == ">>" || P(i, '%') || P(i, '&') || P(i, '|') || P(i, '^')) out = C_INT;
                ++i;
                break;
            }
        }
        return out;
    }

    // ---- Events.
    bool marked(int tok_b, int tok_e, Mask r, bool use) {
        int l0 = T(tok_b).line, l1 = T(std::max(tok_b, tok_e)).line;
        int fi = frames.back().fn->file;
        Mask m = 0;
        for (int l = l0; l <= l1; ++l) {
            auto it = ck.marks.find({fi, l});
            if (it != ck.marks.end() && (it->second & r)) {
                m |= it->second;
                if (use && final_pass) ck.marks_used.insert({fi, l});
            }
        }
        return (m & r) == r;
    }
    void note_read(Mask r, State& s, int at) {
        if (!s.live) return;
        Frame& fr = frames.back();
        if (fr.port) {
            inst->sum.maybe |= (Mask)(r & s.un);
            return;
        }
        if (r & s.un) grow_reads((Mask)(r & s.un));
        Mask stale = (Mask)(r & s.clob & ~s.set);
        if (stale && final_pass && !marked(at, at, stale, true)) {
            Finding& f = ck.findings[{fr.fn->file, at}];
            f.regs |= stale;
            f.read = true;
            f.caller = caller_name();
            if (f.context.empty()) f.context = context();
        }
    }
    void grow_reads(Mask r) {
        if ((inst->sum.reads | r) != inst->sum.reads) {
            inst->sum.reads |= r;
            ck.changed = true;
        }
    }
    void grow_opaque(Mask r) {
        if ((inst->sum.opaque | r) != inst->sum.opaque) {
            inst->sum.opaque |= r;
            ck.changed = true;
        }
    }
    void grow_maybe(Mask r) {
        if ((inst->sum.maybe | r) != inst->sum.maybe) {
            inst->sum.maybe |= r;
            ck.changed = true;
        }
    }
    void note_write(Mask r, State& s) {
        s.un &= (Mask)~r;
        s.clob &= (Mask)~r;
        s.set |= r;
    }
    std::string context() const {
        std::string c;
        for (size_t k = frames.size(); k-- > 1;) c += frames[k].via;
        return c;
    }

    int instance(int func, long entry) {
        auto key = std::make_pair(func, entry);
        auto it = ck.instance_of.find(key);
        if (it != ck.instance_of.end()) return it->second;
        int id = (int)ck.instances.size();
        ck.instances.push_back({func, entry, {}});
        ck.instance_of[key] = id;
        ck.callers.emplace_back();
        ck.new_instances.push_back(id);
        ck.changed = true;
        return id;
    }

    // What the functions a site may call read: for certain, and possibly.
    void callee_reads(const Targets& tg, long entry, Mask* reads, Mask* maybe, Mask* opaque = nullptr) {
        Mask none = 0;
        if (!opaque) opaque = &none;
        *reads = *maybe = *opaque = 0;
        bool any = false;
        for (int fid : tg.funcs) {
            const Func& callee = ck.funcs[fid];
            // A body of the other release alone is not this call's: in this release the call
            // goes through the table, to what the check cannot see.
            if (!(callee.releases & ck.funcs[inst->func].releases)) continue;
            any = true;
            long key = entry;
            if (entry != 0 && entry != -1) {
                // An inner entry's address: its offset in the release it belongs to.
                long off = -1;
                for (int r = 0; r < 2; ++r)
                    if (callee.addr[r] && (uint32_t)entry > callee.addr[r] && (uint32_t)entry < callee.addr[r] + 0x100000)
                        off = (long)((uint32_t)entry - callee.addr[r]);
                key = off;
            }
            int id = instance(fid, key);
            if (current >= 0) ck.callers[id].insert(current);
            *reads |= ck.instances[id].sum.reads;
            *maybe |= ck.instances[id].sum.maybe;
            *opaque |= ck.instances[id].sum.opaque;
        }
        if (tg.unknown || !any) *opaque = k_all;
    }

    // A call site: what the callee reads that the site does not set.
    void apply_call(int at, int close, const Targets& tg, long entry, Mask setm, bool is_jump, State& s) {
        Frame& fr = frames.back();
        Site site{fr.fn->file, at};
        if (final_pass && !fr.port) {
            ck.sites_seen.insert(site);
            if (tg.funcs.empty()) ck.sites_computed.insert(site);
            else ck.sites_checked.insert(site);
        }
        Mask reads, maybe, opaque;
        callee_reads(tg, entry, &reads, &maybe, &opaque);
        if (list_reader) maybe |= opaque, opaque = 0;  // the kernel reads by the call's number
        if (!s.live) return;
        Mask need = (Mask)(reads & ~setm);
        Mask pass = (Mask)(need & s.un);
        Mask stale = (Mask)(need & s.clob & ~s.set);
        if (fr.port) {
            grow_maybe((Mask)((need | ((maybe | opaque) & ~setm)) & s.un));
        } else {
            if (pass) grow_reads(pass);
            grow_maybe((Mask)(maybe & ~setm & s.un));
            grow_opaque((Mask)(opaque & ~setm & s.un));
        }
        if (final_pass && !fr.port) {
            if (pass) ck.passthroughs[site] |= pass;
            if (stale && !marked(at, close, stale, true)) {
                Finding& f = ck.findings[site];
                f.regs |= stale;
                f.caller = caller_name();
                f.callee = target_names(tg);
                if (f.context.empty()) f.context = context();
            }
            if (!tg.funcs.empty() && !tg.unknown) {
                Mask extra = (Mask)(setm & ~(reads | maybe | opaque));
                if (extra && !is_jump) {
                    Over& o = ck.overs[{site, target_names(tg)}];
                    o.regs |= extra;
                    o.caller = caller_name();
                    o.callees = tg.funcs;
                }
            }
        }
        // A port hook's own calls leave the registers as the function it hooks expects them:
        // what the hook sets it sets on purpose, the rest it keeps.
        if (fr.port) return;
        // A call of an empty body (a lock stub) changes only what the call itself puts.
        bool empty = !tg.unknown && !tg.funcs.empty();
        for (int fid : tg.funcs) empty = empty && ck.funcs[fid].be == ck.funcs[fid].bb + 1;
        if (empty) {
            s.un &= (Mask)~setm;
            s.set &= (Mask)~setm;
            s.clob |= setm;
            return;
        }
        s.un = 0;
        s.set = 0;
        s.clob = k_all;
    }
    std::string target_names(const Targets& tg) const {
        std::string names;
        std::set<std::string> seen;
        for (int fid : tg.funcs)
            if (seen.insert(ck.funcs[fid].name).second) names += (names.empty() ? "" : " or ") + ck.funcs[fid].name;
        return names;
    }
    void computed_call(int at, Mask setm, State& s, bool kernel = false) {
        Targets none;
        none.unknown = true;
        list_reader = kernel;
        apply_call(at, at, none, 0, setm, false, s);
        list_reader = false;
    }

    // The functions a callee expression may name.
    Targets targets(int b, int e, int guard = 0) const {
        Targets out;
        while (e - b >= 2 && P(b, '(') && M(b) == e - 1) ++b, --e;
        if (e - b >= 3 && S(b) == "guest" && S(b + 1) == "::") b += 2;
        if (guard > 8 || b >= e) {
            out.unknown = true;
            return out;
        }
        for (int i = b; i < e; ++i) {
            if ((P(i, '(') || P(i, '[')) && M(i) > i) {
                i = M(i);
                continue;
            }
            if (P(i, '?')) {
                int c = ternary_colon(i, e);
                if (c < 0) break;
                Targets x = targets(i + 1, c, guard + 1), y = targets(c + 1, e, guard + 1);
                out.funcs = x.funcs;
                out.funcs.insert(out.funcs.end(), y.funcs.begin(), y.funcs.end());
                out.unknown = x.unknown || y.unknown;
                return out;
            }
        }
        if (e == b + 1 && T(b).kind == T_IDENT) {
            std::string_view n = S(b);
            if (const Binding* x = bound(n)) {
                if (!x->functions.empty() || x->unknown) {
                    out.funcs = x->functions;
                    out.unknown = x->unknown;
                    return out;
                }
            }
            if (const Decl* d = find_decl(n, b)) {
                if (d->function) {
                    if (d->init_b < 0) {
                        out.unknown = true;
                        return out;
                    }
                    return names_in(d->init_b, d->init_e, d->range, guard);
                }
            }
            auto g = ck.guest_by_name.find(n);
            if (g != ck.guest_by_name.end()) {
                out.funcs = g->second;
                return out;
            }
            out.unknown = true;
            return out;
        }
        out.unknown = true;
        return out;
    }
    // The guest functions named in an initializer (an array of them, a choice between them).
    Targets names_in(int b, int e, bool range, int guard) const {
        Targets out;
        if (range && e == b + 1) {
            if (const Decl* d = find_decl(S(b), b))
                if (d->init_b >= 0) return names_in(d->init_b, d->init_e, false, guard + 1);
            out.unknown = true;
            return out;
        }
        bool any_other = false;
        for (int i = b; i < e; ++i) {
            if (T(i).kind != T_IDENT) continue;
            auto g = ck.guest_by_name.find(S(i));
            if (g != ck.guest_by_name.end()) out.funcs.insert(out.funcs.end(), g->second.begin(), g->second.end());
            else if (S(i) != "GuestFunction" && S(i) != "const" && S(i) != "static" && !is_keyword(S(i))) any_other = true;
        }
        // Anything but names of functions (a load, a parameter): not all of them are known.
        if (any_other || out.funcs.empty()) out.unknown = true;
        return out;
    }

    // The registers a call's arguments fill.
    Mask arg_mask(const std::vector<std::pair<int, int>>& args, size_t first, bool object_first, int* ni, int* nf) {
        int i = 0, f = 0;
        Mask m = 0;
        if (object_first) m |= (Mask)(1u << i++);
        for (size_t k = first; k < args.size(); ++k) {
            std::vector<Cls> classes;
            auto [a, z] = args[k];
            const Binding* pk = z == a + 2 && S(a + 1) == "..." ? bound(S(a)) : nullptr;
            if (pk && pk->is_pack) classes = pk->pack;  // a pack expanded: the call's own arguments
            else classes.push_back(cls(a, z));
            for (Cls c : classes) {
                if (c == C_FLOAT) {
                    if (f < 8) m |= (Mask)(1u << (8 + f));
                    ++f;
                } else {
                    if (i < 8) m |= (Mask)(1u << i);
                    ++i;
                }
            }
        }
        *ni = i;
        *nf = f;
        return m;
    }

    // The register an argument that is only a register read reads (`arg<2>(ctx)`, `reg(ctx, A2)`).
    Mask pure_read(int b, int e) const {
        while (e - b >= 2 && P(b, '(') && M(b) == e - 1) ++b, --e;
        if (e > b + 2 && P(b, '(') && is_cast(b)) b = M(b) + 1;
        if (b >= e) return 0;
        std::string_view w = S(b);
        if ((w == "arg" || w == "arg64" || w == "arg_f") && b + 2 < e && P(b + 1, '<') && T(b + 2).kind == T_NUMBER) {
            int c = template_close(F(), b + 1, e);
            if (c < 0 || c + 1 >= e || !P(c + 1, '(') || M(c + 1) != e - 1) return 0;
            unsigned long n = parse_num(S(b + 2));
            return n < 8 ? (Mask)(1u << (w == "arg_f" ? 8 + n : n)) : 0;
        }
        if ((w == "reg" || w == "reg64") && b + 1 < e && P(b + 1, '(') && M(b + 1) == e - 1) {
            auto a = split_commas(F(), b + 2, e - 1);
            if (a.size() == 2) return int_reg_bit(reg_token(a[1].first, a[1].second));
        }
        return 0;
    }

    void call_form(int i, State& s) {
        std::string_view w = S(i);
        int open = i + 1, close = M(open);
        auto args = split_commas(F(), open + 1, close);
        // The arguments' own code runs first, in order. An argument that only reads a register
        // to hand it on reads it for certain only where the callee reads what it fills: a
        // register handed to a callee that may read it (a format's list) may be read.
        size_t first = w == "call" || w == "call_ptr"     ? 3
                       : w == "call_at"                    ? 4
                       : w == "vcall" || w == "vcall_args" ? 5
                                                           : args.size();
        Mask reads = k_all, maybe = 0;
        std::vector<Mask> dest(args.size(), 0);
        const Saves& sv = saves();
        if (w == "call_ptr" || w == "vcall" || w == "vcall_args") {
            // A computed call marked as handing on registers as they came, each in its own place
            // (a forwarder's): what it hands on so the target may read, not the forwarder.
            reads = 0;
            int ni = w == "vcall" ? 1 : 0, nf = 0;
            for (size_t k = first; k < args.size(); ++k) {
                bool f = cls(args[k].first, args[k].second) == C_FLOAT;
                Mask at = f ? (nf < 8 ? (Mask)(1u << (8 + nf)) : 0) : (ni < 8 ? (Mask)(1u << ni) : 0);
                ++(f ? nf : ni);
                Mask r = pure_read(args[k].first, args[k].second);
                auto fw = sv.forwards.find(args[k].first);
                if (fw != sv.forwards.end()) r = sv.reads.at(fw->second);
                if (r && r == at && marked(i, close, r, true)) {
                    dest[k] = at;
                } else {
                    reads |= at;  // read for certain
                    dest[k] = at;
                }
            }
        } else if (first < args.size()) {
            Targets tg = targets(args[1].first, args[1].second);
            if (!tg.funcs.empty() && !tg.unknown) {
                callee_reads(tg, 0, &reads, &maybe);
                int ni = 0, nf = 0;
                for (size_t k = first; k < args.size(); ++k) {
                    bool f = cls(args[k].first, args[k].second) == C_FLOAT;
                    dest[k] = f ? (nf < 8 ? (Mask)(1u << (8 + nf)) : 0) : (ni < 8 ? (Mask)(1u << ni) : 0);
                    ++(f ? nf : ni);
                }
            }
        }
        // The arguments' order is not C++'s to fix: a read beside a call in one list may come after
        // it. Both orders are walked.
        State s0 = s;
        auto one = [&](size_t k, State& st) {
            auto fw = k >= first ? sv.forwards.find(args[k].first) : sv.forwards.end();
            if (fw != sv.forwards.end()) {
                // A register kept aside, handed on here: read then, for certain where the
                // callee reads what it fills.
                auto kept = frames.back().kept.find(fw->second);
                Mask r = sv.reads.at(fw->second);
                if (kept != frames.back().kept.end() && st.live) {
                    bool certain = (dest[k] & reads) != 0 || reads == k_all;
                    if (kept->second.first) (certain ? grow_reads(r) : grow_maybe(r));
                    if (kept->second.second && certain) {
                        State then;
                        then.un = 0;
                        then.clob = r;
                        note_read(r, then, fw->second);
                    }
                }
                return;
            }
            Mask r = k >= first && dest[k] && !(dest[k] & reads) ? pure_read(args[k].first, args[k].second) : 0;
            if (r) {
                if (st.live) grow_maybe((Mask)(r & st.un));
                return;
            }
            expr(args[k].first, args[k].second, st);
        };
        for (size_t k = 1; k < args.size(); ++k) one(k, s);
        if (args.size() > 2) {
            for (size_t k = args.size(); k-- > 1;) one(k, s0);
            s = merge(s, s0);
        }
        int ni = 0, nf = 0;
        Site site{frames.back().fn->file, i};
        if (w == "call" && args.size() >= 3) {
            Mask m = arg_mask(args, 3, false, &ni, &nf);
            apply_call(i, close, targets(args[1].first, args[1].second), 0, m, false, s);
        } else if (w == "call_at" && args.size() >= 4) {
            Mask m = arg_mask(args, 4, false, &ni, &nf);
            long entry = -1;
            if (args[2].second == args[2].first + 1 && T(args[2].first).kind == T_NUMBER)
                entry = (long)parse_num(S(args[2].first));
            // `self + offset` into the caller's own body: that inner entry.
            Targets own = targets(args[1].first, args[1].second);
            Val at = eval(args[2].first, args[2].second);
            if (entry == -1 && at.known && at.v > self_value() && own.funcs.size() == 1 && own.funcs[0] == inst->func)
                entry = at.v;
            apply_call(i, close, targets(args[1].first, args[1].second), entry, m, false, s);
        } else if (w == "call_ptr" && args.size() >= 3) {
            Mask m = arg_mask(args, 3, false, &ni, &nf);
            computed_call(i, m, s);
        } else if ((w == "vcall" || w == "vcall_args") && args.size() >= 5) {
            Mask m = arg_mask(args, 5, w == "vcall", &ni, &nf);
            computed_call(i, m, s);
        } else if (w == "jump" && args.size() >= 2) {
            apply_call(i, close, targets(args[1].first, args[1].second), 0, 0, true, s);
        } else if (w == "jump_ptr" || w == "syscall") {
            computed_call(i, 0, s, w == "syscall");
        }
        if (final_pass && !frames.back().port) ck.site_counts[site] = {ni, nf};
    }

    // A register read or written through the context: arg<N>, reg(ctx, A0), ctx->gpr[A0] ...
    // A register kept aside to be put back before a call: `u64 a[2] = {reg64(ctx, A0), ...};` whose
    // only uses are `set_reg64(ctx, A0, a[0])`. Its read is no read and its putting back is no
    // write: the register still holds what it held (the caller's own argument, where untouched).
    const Saves& saves() const {
        const Func* fn = frames.back().fn;
        auto it = ck.saves.find(fn);
        if (it != ck.saves.end()) return it->second;
        Saves out;
        for (auto& [name, list] : fn->decls) {
            if (list.size() != 1 || list[0].init_b < 0) continue;
            const Decl& d = list[0];
            std::vector<std::pair<int, int>> parts;
            if (P(d.init_b, '{') && M(d.init_b) == d.init_e - 1) parts = split_commas(F(), d.init_b + 1, d.init_e - 1);
            else parts.push_back({d.init_b, d.init_e});
            std::vector<std::pair<int, Mask>> regs;
            for (auto [a, z] : parts) {
                Mask r = pure_read(a, z);
                if (!r || (r & k_floats)) break;
                regs.push_back({a, r});
            }
            if (regs.empty() || regs.size() != parts.size()) continue;
            bool array = P(d.init_b, '{');
            std::unordered_map<int, int> restores;
            bool only = true;
            std::unordered_map<int, int> forwards;
            for (int k = fn->bb; k < fn->be && only; ++k) {
                if (S(k) != name || k == d.pos) continue;
                size_t slot = 0;
                int end = k + 1;
                if (array) {
                    if (!P(k + 1, '[') || T(k + 2).kind != T_NUMBER) {
                        only = false;
                        break;
                    }
                    slot = parse_num(S(k + 2));
                    end = M(k + 1) + 1;
                }
                if (slot >= regs.size()) {
                    only = false;
                    break;
                }
                // set_reg[64] ( ctx , R , name [ N ] )
                int at = k - 6;
                if (at >= fn->bb && (S(at) == "set_reg" || S(at) == "set_reg64") && P(at + 1, '(') && P(k - 1, ',') &&
                    end == M(at + 1) && int_reg_bit(reg_token(k - 2, k - 1)) == regs[slot].second) {
                    restores[at] = regs[slot].first;
                    continue;
                }
                // An argument of a call by name: handed on as it was kept.
                int open = k - 1;
                for (int depth = 0; open > fn->bb; --open) {
                    if (P(open, ')') || P(open, ']') || P(open, '}')) ++depth;
                    else if (P(open, '(') || P(open, '[') || P(open, '{')) {
                        if (depth == 0) break;
                        --depth;
                    }
                }
                if (P(k - 1, ',') && (P(end, ',') || P(end, ')')) && P(open, '(') && open > 0 &&
                    T(open - 1).w >= W_CALL && T(open - 1).w <= W_VCALL_ARGS) {
                    // Only an argument the call passes on: not its target, nor its return address.
                    Word form = T(open - 1).w;
                    size_t first = form == W_CALL_AT ? 4 : form == W_VCALL || form == W_VCALL_ARGS ? 5 : 3;
                    auto call_args = split_commas(F(), open + 1, M(open));
                    size_t place = 0;
                    while (place < call_args.size() && call_args[place].first != k) ++place;
                    if (place < call_args.size() && place >= first && call_args[place].second == end) {
                        forwards[k] = regs[slot].first;
                        continue;
                    }
                }
                only = false;
            }
            if (!only || (restores.empty() && forwards.empty())) continue;
            for (auto [a, r] : regs) out.reads[a] = r;
            for (auto [at, a] : restores) out.restores[at] = a;
            for (auto [at, a] : forwards) out.forwards[at] = a;
        }
        return ck.saves[fn] = std::move(out);
    }

    // Whether a token is a read kept aside or a putting back of one.
    bool saves_touch(int i) const {
        const Saves& sv = saves();
        return !sv.reads.empty() && (sv.reads.count(i) || sv.restores.count(i));
    }
    bool register_access(int& i, int e, State& s) {
        std::string_view w = S(i);
        {
            const Saves& sv = saves();
            auto r = sv.reads.find(i);
            if (r != sv.reads.end()) {  // kept aside: what it holds now
                frames.back().kept[i] = {(s.un & r->second) != 0, (s.clob & ~s.set & r->second) != 0};
                ++i;
                while (i < e && !P(i, '(')) ++i;
                if (i < e) i = M(i) + 1;
                return true;
            }
            auto p = sv.restores.find(i);
            if (p != sv.restores.end()) {  // put back as it was kept
                Mask bit = sv.reads.at(p->second);
                auto k = frames.back().kept.find(p->second);
                if (k != frames.back().kept.end() && k->second.first && s.live) {
                    s.un |= bit;
                    s.set &= (Mask)~bit;
                    s.clob &= (Mask)~bit;
                } else {
                    note_write(bit, s);
                }
                i = M(i + 1) + 1;
                return true;
            }
        }
        if ((w == "arg" || w == "arg64" || w == "arg_f") && i + 1 < e && P(i + 1, '<')) {
            int c = template_close(F(), i + 1, e);
            if (c < 0 || T(i + 2).kind != T_NUMBER) return false;
            unsigned long n = parse_num(S(i + 2));
            if (n < 8) note_read((Mask)(1u << (w == "arg_f" ? 8 + n : n)), s, i);
            i = c + 1;
            if (i < e && P(i, '(')) i = M(i) + 1;
            return true;
        }
        if (w == "put_args" && i + 1 < e && P(i + 1, '(')) {  // the call's own setting of the arguments
            int close = M(i + 1);
            auto args = split_commas(F(), i + 2, close);
            for (size_t k = 1; k < args.size(); ++k) expr(args[k].first, args[k].second, s);
            int ni, nf;
            note_write(arg_mask(args, 1, false, &ni, &nf), s);
            i = close + 1;
            return true;
        }
        if ((w == "reg" || w == "reg64" || w == "set_reg" || w == "set_reg64") && i + 1 < e && P(i + 1, '(')) {
            int close = M(i + 1);
            auto args = split_commas(F(), i + 2, close);
            if (args.size() < 2) return false;
            if (w[0] == 's' && args.size() >= 3) expr(args[2].first, args[2].second, s);
            std::string_view r = reg_token(args[1].first, args[1].second);
            Mask bit = int_reg_bit(r);
            if (bit) {
                if (w[0] == 's') note_write(bit, s);
                else note_read(bit, s, i);
            } else if (!is_reg_name(r) && w[0] != 's') {
                grow_maybe((Mask)(k_ints & s.un));  // a register the source does not name
            }
            i = close + 1;
            return true;
        }
        if (S(i) == ctx_name() && i + 3 < e && S(i + 1) == "->" && (S(i + 2) == "gpr" || S(i + 2) == "fpr") &&
            P(i + 3, '[')) {
            bool gpr = S(i + 2) == "gpr";
            int open = i + 3, close = M(open);
            Mask bit = 0;
            bool dynamic = false;
            if (gpr) {
                std::string_view r = reg_token(open + 1, close);
                bit = int_reg_bit(r);
                dynamic = r.empty();
            } else {
                // $f12 + N, or a helper's parameter bound to a register's number
                std::string_view index = close == open + 2 ? S(open + 1) : std::string_view();
                if (close == open + 2 && T(open + 1).kind == T_IDENT)
                    if (const Binding* x = bound(index); x && !x->token.empty() && isdigit((unsigned char)x->token[0]))
                        index = x->token;
                if (!index.empty() && isdigit((unsigned char)index[0])) {
                    unsigned long n = parse_num(index);
                    if (n >= 12 && n < 20) bit = (Mask)(1u << (8 + n - 12));
                } else if (close == open + 4 && S(open + 1) == "12" && P(open + 2, '+') && T(open + 3).kind == T_NUMBER) {
                    unsigned long n = parse_num(S(open + 3));
                    if (n < 8) bit = (Mask)(1u << (8 + n));
                } else {
                    dynamic = true;
                }
                if (!dynamic) expr(open + 1, close, s);
            }
            int k = close + 1, n = (int)F().t.size();  // (an assignment's target is walked apart from its `=`)
            if (k + 1 < n && P(k, '.') && (S(k + 1) == "lo" || S(k + 1) == "hi")) k += 2;
            bool write = k < n && (P(k, '=') || S(k) == "+=" || S(k) == "-=" || S(k) == "|=" || S(k) == "&=");
            if (dynamic) {
                expr(open + 1, close, s);
                // All argument registers kept aside in a local array and put back from it, in a
                // loop over them: `a[i] = ctx->gpr[k_arg_regs[i]].lo` ... `ctx->gpr[k_arg_regs[i]].lo = a[i]`.
                Mask cls_mask = gpr ? k_ints : k_floats;
                bool all = gpr ? (close > open + 1 && S(open + 1) == "k_arg_regs")
                               : (close > open + 2 && S(open + 1) == "12" && P(open + 2, '+'));
                int base = i - 1;
                if (all && !write && base >= 3 && P(base, '=') && P(base - 1, ']') && M(base - 1) >= 1 &&
                    T(M(base - 1) - 1).kind == T_IDENT) {
                    auto& k2 = frames.back().kept_all[S(M(base - 1) - 1)];
                    k2[gpr ? 0 : 1] = {(Mask)(s.un & cls_mask), (Mask)(s.clob & ~s.set & cls_mask)};
                    grow_maybe((Mask)(cls_mask & s.un));  // (a list read, unless it is only put back)
                } else if (all && write && P(k, '=') && k + 2 < n && T(k + 1).kind == T_IDENT && P(k + 2, '[') &&
                           frames.back().kept_all.count(S(k + 1))) {
                    auto kept = frames.back().kept_all[S(k + 1)][gpr ? 0 : 1];
                    if (s.live) {
                        s.un = (Mask)((s.un & ~cls_mask) | kept.first);
                        s.clob = (Mask)((s.clob & ~cls_mask) | kept.second);
                        s.set = (Mask)((s.set & ~cls_mask) | (cls_mask & ~kept.first & ~kept.second));
                    }
                    i = M(k + 2) + 1;
                    return true;
                } else if (Mask range = write ? loop_range(gpr, open + 1, close) : 0) {
                    // Registers set by a counted loop over them: those it runs over. (A loop that
                    // reads them reads a list, a format's: those it may read.)
                    note_write(range, s);
                } else if (!write) {
                    grow_maybe((Mask)(cls_mask & s.un));
                }
            } else if (bit) {
                if (write && !P(k, '=')) note_read(bit, s, i);
                if (write) note_write(bit, s);
                else note_read(bit, s, i);
            }
            i = k;
            return true;
        }
        return false;
    }

    // The registers `k_arg_regs[v]` (integer) or `12 + v` (float) stand for where v is a counted
    // loop's variable; 0 otherwise.
    Mask loop_range(bool gpr, int b, int e) const {
        std::string_view v;
        if (gpr && e == b + 4 && S(b) == "k_arg_regs" && P(b + 1, '[') && T(b + 2).kind == T_IDENT) v = S(b + 2);
        if (!gpr && e == b + 3 && S(b) == "12" && P(b + 1, '+') && T(b + 2).kind == T_IDENT) v = S(b + 2);
        if (v.empty()) return 0;
        for (size_t k = counted_loops.size(); k-- > 0;) {
            if (counted_loops[k].var != v) continue;
            Mask m = 0;
            for (long r = counted_loops[k].from; r < counted_loops[k].to && r < 8; ++r)
                if (r >= 0) m |= (Mask)(1u << (gpr ? r : 8 + r));
            return m;
        }
        return 0;
    }

    // A call of a helper (a guest function that takes the context) or of a host function.
    const Func* helper(int i, int e) const {
        if (i + 1 >= e || !P(i + 1, '(')) return nullptr;
        // `Type name(args)` declares a variable: no call of `name`.
        if (i > 0 && T(i - 1).kind == T_IDENT && !is_keyword(S(i - 1))) return nullptr;
        if (i > 0 && (P(i - 1, '*') || P(i - 1, '&')) && i > 1 && T(i - 2).kind == T_IDENT &&
            (type_word(S(i - 2)) != C_UNKNOWN || ck.records.count(S(i - 2))))
            return nullptr;
        bool member = i > 0 && (P(i - 1, '.') || S(i - 1) == "->");
        if (i > 0 && S(i - 1) == "::" && i > 1 && S(i - 2) == "std") return nullptr;
        std::string_view name = S(i);
        if (const Binding* x = bound(name))  // a helper passed to this one as a function
            if (!x->token.empty()) name = x->token;
        auto it = ck.helper_by_name.find(name);
        if (it == ck.helper_by_name.end()) return nullptr;
        // A member call: of the record the object is declared with; a bare one inside a method:
        // of the method's own record.
        std::string_view owner;
        if (member && i >= 2 && T(i - 2).kind == T_IDENT) {
            if (const Decl* d = find_decl(S(i - 2), i - 2)) owner = d->type_name;
            if (owner.empty()) return nullptr;
        } else if (member) {
            return nullptr;
        }
        int close = M(i + 1);
        auto args = split_commas(F(), i + 2, close);
        // Same file first, then the same folder, then anywhere; by the number of arguments.
        const Func* best = nullptr;
        int best_rank = 99;
        int fi = frames.back().fn->file;
        for (int id : it->second) {
            const Func& h = ck.funcs[id];
            if (member && (!h.method || h.owner != owner)) continue;
            if (!member && h.method && frames.back().fn->owner != h.owner && h.name != h.owner) continue;
            if (h.params.size() != args.size() && !(h.params.size() > args.size())) continue;
            int rank = h.file == fi ? 0 : ck.files[h.file].folder == F().folder ? 1 : h.kind == F_HOST ? 2 : 3;
            if (h.params.size() != args.size()) rank += 4;
            if (rank < best_rank) {
                best = &h;
                best_rank = rank;
            }
        }
        return best;
    }
    const Func* constructor(std::string_view type, int open) const {
        auto it = ck.helper_by_name.find(type);
        if (it == ck.helper_by_name.end()) return nullptr;
        size_t n = split_commas(F(), open + 1, M(open)).size();
        const Func* best = nullptr;
        for (int id : it->second) {
            const Func& h = ck.funcs[id];
            if (!h.method) continue;
            if (h.params.size() == n) return &h;
            if (!best) best = &h;
        }
        return best;
    }
    void inline_helper(const Func& h, int open, State& s) {
        State t, f;
        inline_helper(h, open, s, &t, &f);
        s = merge(s, merge(t, f));
    }
    // The same, with the states at its true and its false results apart (s: the rest).
    void inline_helper(const Func& h, int open, State& s, State* when_true, State* when_false) {
        int i = open - 1, close = M(open);
        auto args = split_commas(F(), open + 1, close);
        unordered_args(args, s);
        bool recursive = false;
        for (const Frame& fr : frames) recursive |= fr.fn == &h;
        *when_true = *when_false = dead_state();
        if (recursive || frames.size() > 24) {
            computed_call(i, 0, s);
            return;
        }
        Frame fr;
        fr.fn = &h;
        fr.file = &ck.files[h.file];
        fr.port = frames.back().port || ck.files[h.file].port;
        fr.ret = dead_state();
        char buf[256];
        snprintf(buf, sizeof buf, " (in %s, from %s:%d)", h.name.c_str(), F().path.c_str(), T(i).line);
        fr.via = buf;
        for (size_t k = 0; k < args.size() && k < h.params.size(); ++k) {
            Binding b;
            auto [a, z] = args[k];
            if ((int)k == h.pack) {
                b.is_pack = true;
                for (size_t q = k; q < args.size(); ++q) {
                    auto [qa, qz] = args[q];
                    const Binding* pk = qz == qa + 2 && S(qa + 1) == "..." ? bound(S(qa)) : nullptr;
                    if (pk && pk->is_pack) b.pack.insert(b.pack.end(), pk->pack.begin(), pk->pack.end());
                    else b.pack.push_back(cls(qa, qz));
                }
                fr.bind[h.params[k]] = b;
                break;
            }
            if (z == a + 1) {
                b.token = S(a);
                if (const Binding* x = bound(S(a))) {
                    b.token = x->token;
                    b.lambda = x->lambda;
                    b.lambda_frame = x->lambda_frame;
                }
                if (S(a) == ctx_name()) b.token = "ctx";
            }
            if (P(a, '[') && lambda_body(a) >= 0 && M(lambda_body(a)) == z - 1) {
                b.lambda = a;
                b.lambda_frame = (int)frames.size() - 1;
            }
            if (h.param_is_function[k]) {
                Targets tg = targets(a, z);
                b.functions = tg.funcs;
                b.unknown = tg.unknown;
            }
            fr.bind[h.params[k]] = b;
        }
        if (final_pass) ck.walked.insert(&h);
        frames.push_back(std::move(fr));
        if (h.pe >= 0 && h.pe + 1 < h.bb && P(h.pe + 1, ':')) initializers(h.pe + 2, h.bb, s);
        block(h.bb, h.be, s);
        State exit = merge(s, frames.back().ret);
        *when_true = frames.back().ret_true;
        *when_false = frames.back().ret_false;
        frames.pop_back();
        s = exit;
    }

    // ---- Expressions and statements.
    void expr(int b, int e, State& s) {
        if (b >= e) return;
        // One pass over the top level finds the lowest operator: commas (a list's items, the
        // comma operator), then an assignment (a declaration's initializer), then ?:, then
        // && and ||; each arm of a choice sees the state before it.
        int comma = -1, assign = -1, question = -1;
        int cuts[64], ncuts = 0;
        bool too_many = false;
        for (int i = b; i < e; ++i) {
            const Tok& t = T(i);
            if (t.kind != T_PUNCT) continue;
            char c = t.s[0];
            if (t.s.size() == 1) {
                if ((c == '(' || c == '[' || c == '{') && M(i) > i) {
                    i = M(i);
                    continue;
                }
                if (c == '<') {
                    int z = template_close(F(), i, e);
                    if (z > 0) i = z;
                    continue;
                }
                if (c == ',') {
                    comma = i;
                    break;
                }
                if (c == '?' && question < 0) question = i;
                if (c == '=' && assign < 0 && question < 0) assign = i;
                continue;
            }
            std::string_view x = t.s;
            if ((x == "&&" || x == "||") && question < 0 && assign < 0) {
                if (ncuts < 64) cuts[ncuts++] = i;
                else too_many = true;
            } else if (assign < 0 && question < 0 &&
                       (x == "+=" || x == "-=" || x == "*=" || x == "/=" || x == "|=" || x == "&=" || x == "^=" ||
                        x == "<<=" || x == ">>=")) {
                assign = i;
            }
        }
        if (comma >= 0) {
            for (auto [a, z] : split_commas(F(), b, e)) expr(a, z, s);
            return;
        }
        if (assign >= 0) {
            expr(b, assign, s);
            expr(assign + 1, e, s);
            return;
        }
        if (question >= 0) {
            int c = ternary_colon(question, e);
            if (c >= 0) {
                expr(b, question, s);
                int d = decide(b, question);
                State a = s, z = s;
                if (d != 0) expr(question + 1, c, a);
                if (d != 1) expr(c + 1, e, z);
                s = d == 1 ? a : d == 0 ? z : merge(a, z);
                return;
            }
        }
        if (ncuts > 0 && !too_many) {
            int from = b;
            State all = dead_state();
            for (int k = 0; k < ncuts; ++k) {
                scan(from, cuts[k], s);
                all = merge(all, s);
                from = cuts[k] + 1;
            }
            scan(from, e, s);
            s = merge(all, s);
            return;
        }
        scan(b, e, s);
    }
    void scan(int b, int e, State& s) {
        for (int i = b; i < e;) {
            const Tok& t = T(i);
            if (t.kind == T_IDENT) {
                std::string_view w = t.s;
                bool member = i > 0 && (P(i - 1, '.') || T(i - 1).w == W_ARROW);
                if (!member && t.w >= W_CALL && t.w <= W_SYSCALL && i + 1 < e && P(i + 1, '(') && M(i + 1) > i) {
                    auto args = split_commas(F(), i + 2, M(i + 1));
                    if (!args.empty() && is_ctx(args[0].first, args[0].second)) {
                        call_form(i, s);
                        i = M(i + 1) + 1;
                        continue;
                    }
                }
                if (!member && (t.w >= W_ARG || S(i) == ctx_name() || saves_touch(i)) && register_access(i, e, s)) continue;
                if (lambda_call(i, e, s)) {
                    i = M(i + 1) + 1;
                    continue;
                }
                if (const Func* h = helper(i, e)) {
                    inline_helper(*h, i + 1, s);
                    i = M(i + 1) + 1;
                    continue;
                }
                // A record built with its constructor: `Type name(args)`.
                if (!member && i + 2 < e && T(i + 1).kind == T_IDENT && (P(i + 2, '(') || P(i + 2, '{')) &&
                    ck.records.count(w)) {
                    if (const Func* h = constructor(w, i + 2)) {
                        inline_helper(*h, i + 2, s);
                        i = M(i + 2) + 1;
                        continue;
                    }
                }
                if (!member) {
                    // A guest function called as a host function: with the registers as they are.
                    // (a function value called so: one a helper was handed, or a local one)
                    if (i + 2 < e && P(i + 1, '(') && is_ctx(i + 2, i + 3) && P(i + 3, ',') &&
                        (ck.guest_by_name.count(w) || bound(w) || (find_decl(w, i) && find_decl(w, i)->function))) {
                        int close = M(i + 1);
                        expr(i + 2, close, s);
                        Targets tg = targets(i, i + 1);
                        if (tg.unknown) computed_call(i, 0, s);
                        else apply_call(i, close, tg, 0, 0, true, s);
                        i = close + 1;
                        continue;
                    }
                }
                ++i;
                continue;
            }
            if (P(i, '[') && M(i) > i) {
                bool subscript = i > b && (T(i - 1).kind == T_IDENT || P(i - 1, ')') || P(i - 1, ']')) &&
                                 !is_keyword(S(i - 1));
                int body = subscript ? -1 : lambda_body(i);
                if (body >= 0) {
                    // A lambda kept in a local runs where it is called; any other where it stands
                    // (the counted loop's body), perhaps not at all.
                    bool kept = i >= 2 && P(i - 1, '=') && T(i - 2).kind == T_IDENT && i >= 3 && S(i - 3) == "auto";
                    if (!kept) walk_lambda(i, s, true);
                    i = M(body) + 1;
                    continue;
                }
                expr(i + 1, M(i), s);
                i = M(i) + 1;
                continue;
            }
            if ((P(i, '(') || P(i, '{')) && M(i) > i) {
                // A call's arguments come in any order; a parenthesis or a braced list in order.
                bool arguments = P(i, '(') && i > b && (T(i - 1).kind == T_IDENT || P(i - 1, '>')) &&
                                 !is_keyword(S(i - 1)) && type_word(S(i - 1)) == C_UNKNOWN;
                if (arguments) unordered_args(split_commas(F(), i + 1, M(i)), s);
                else expr(i + 1, M(i), s);
                i = M(i) + 1;
                continue;
            }
            ++i;
        }
    }

    // A constructor's member initializers, `name(args), name{args}`, in order: their arguments.
    void initializers(int b, int e, State& s) {
        for (auto [a, z] : split_commas(F(), b, e)) {
            int k = a;
            while (k < z && (T(k).kind == T_IDENT || T(k).w == W_SCOPE)) ++k;
            if (k < z && (P(k, '(') || P(k, '{')) && M(k) > k) unordered_args(split_commas(F(), k + 1, M(k)), s);
        }
    }

    // A function's arguments, in either order (C++ does not fix it); a lambda among them runs
    // when it is called, not here.
    void unordered_args(const std::vector<std::pair<int, int>>& args, State& s) {
        auto one = [&](std::pair<int, int> r, State& st) {
            auto [a, z] = r;
            if (P(a, '[') && lambda_body(a) >= 0 && M(lambda_body(a)) == z - 1) return;
            expr(a, z, st);
        };
        State back = s;
        for (auto r : args) one(r, s);
        if (args.size() < 2) return;
        for (size_t k = args.size(); k-- > 0;) one(args[k], back);
        s = merge(s, back);
    }

    // The '{' of the body of the lambda whose capture list opens at lb, or -1.
    int lambda_body(int lb) const {
        int e = (int)F().t.size();
        int k = M(lb) + 1;
        if (k < e && P(k, '(')) k = M(k) + 1;
        while (k < e && !P(k, '{') && T(k).kind == T_IDENT) ++k;
        if (k < e && S(k) == "->")
            while (k < e && !P(k, '{')) ++k;
        return k < e && P(k, '{') && M(k) > k ? k : -1;
    }
    // Runs a lambda's body in the current frame: its returns end the lambda, not the function.
    void walk_lambda(int lb, State& s, bool maybe_not) {
        int k = lambda_body(lb);
        if (k < 0) return;
        Frame& fr = frames.back();
        State saved_ret = fr.ret;
        auto saved_breaks = std::move(fr.breaks);
        auto saved_cont = std::move(fr.continues);
        fr.ret = dead_state();
        State before = s;
        block(k, M(k), s);
        s = merge(s, frames.back().ret);
        if (maybe_not) s = merge(s, before);
        frames.back().ret = saved_ret;
        frames.back().breaks = std::move(saved_breaks);
        frames.back().continues = std::move(saved_cont);
    }
    // A call of a lambda: one kept in a local, or one a helper was handed (run in its own frame).
    bool lambda_call(int i, int e, State& s) {
        if (i + 1 >= e || !P(i + 1, '(') || (i > 0 && (P(i - 1, '.') || S(i - 1) == "->"))) return false;
        int lb = -1, frame = -1;
        if (const Binding* x = bound(S(i)); x && x->lambda >= 0) {
            lb = x->lambda;
            frame = x->lambda_frame;
        } else if (const Decl* d = find_decl(S(i), i); d && d->init_b >= 0 && P(d->init_b, '[') && lambda_body(d->init_b) >= 0) {
            lb = d->init_b;
            frame = (int)frames.size() - 1;
        } else {
            return false;
        }
        int close = M(i + 1);
        auto args = split_commas(F(), i + 2, close);
        expr(i + 2, close, s);
        // The arguments that are one name (a register's, a function's) are bound to its parameters.
        std::vector<std::pair<std::string_view, std::string_view>> names;
        int pl = M(lb) + 1;
        if (P(pl, '(')) {
            auto params = split_commas(F(), pl + 1, M(pl));
            for (size_t k = 0; k < params.size() && k < args.size(); ++k) {
                std::string_view pname;
                for (int q = params[k].first; q < params[k].second; ++q)
                    if (T(q).kind == T_IDENT) pname = S(q);
                std::string_view tok = args[k].second == args[k].first + 1 ? S(args[k].first) : std::string_view();
                if (const Binding* x = tok.empty() ? nullptr : bound(tok)) tok = x->token.empty() ? tok : x->token;
                names.push_back({pname, tok});
            }
        }
        Frame copy = frames[frame];
        copy.ret = dead_state();
        copy.ret_true = copy.ret_false = dead_state();
        copy.breaks.clear();
        copy.continues.clear();
        for (auto [pname, tok] : names) {
            Binding b;
            b.token = tok;
            copy.bind[pname] = b;
        }
        frames.push_back(std::move(copy));
        walk_lambda(lb, s, false);
        frames.pop_back();
        return true;
    }

    // A condition's states where it holds and where it does not: `&&`, `||` and `!` followed, a
    // helper's `return true` and `return false` apart, a test of the entry decided.
    void condition(int b, int e, State& s, State* t, State* f) {
        while (e - b >= 2 && P(b, '(') && M(b) == e - 1) ++b, --e;
        int d = decide(b, e);
        if (d >= 0) {
            expr(b, e, s);
            *t = d ? s : dead_state();
            *f = d ? dead_state() : s;
            return;
        }
        // The lowest operator at the top level: || before &&.
        int at = -1;
        for (const char* op : {"||", "&&"}) {
            for (int i = b; i < e && at < 0; ++i) {
                if ((P(i, '(') || P(i, '[') || P(i, '{')) && M(i) > i) {
                    i = M(i);
                    continue;
                }
                if (P(i, '?')) break;  // a choice: evaluated whole
                if (S(i) == op) at = i;
            }
            if (at >= 0) break;
        }
        bool choice = false;
        for (int i = b; i < e; ++i) {
            if ((P(i, '(') || P(i, '[') || P(i, '{')) && M(i) > i) i = M(i);
            else if (P(i, '?') || P(i, '=') || P(i, ',')) choice = true;
        }
        if (at >= 0 && !choice) {
            State lt, lf, rt, rf;
            condition(b, at, s, &lt, &lf);
            if (S(at) == "&&") {
                condition(at + 1, e, lt, &rt, &rf);
                *t = rt;
                *f = merge(lf, rf);
            } else {
                condition(at + 1, e, lf, &rt, &rf);
                *t = merge(lt, rt);
                *f = rf;
            }
            return;
        }
        if (P(b, '!') && !choice && operand_end(b + 1, e) == e) {
            condition(b + 1, e, s, f, t);
            return;
        }
        if (T(b).kind == T_IDENT && !choice && b + 1 < e && P(b + 1, '(') && M(b + 1) == e - 1) {
            if (const Func* h = helper(b, e)) {
                State wt, wf;
                inline_helper(*h, b + 1, s, &wt, &wf);
                *t = merge(wt, s);
                *f = merge(wf, s);
                return;
            }
        }
        expr(b, e, s);
        *t = *f = s;
    }

    // The end of a simple statement starting at i: its ';'.
    int statement_end(int i, int e) const {
        for (; i < e; ++i) {
            if ((P(i, '(') || P(i, '[') || P(i, '{')) && M(i) > i) {
                i = M(i);
                continue;
            }
            if (P(i, ';')) return i;
        }
        return e;
    }
    // The statements inside the braces at b and e.
    void block(int b, int e, State& s) {
        for (int i = b + 1; i < e;) i = stmt(i, e, s);
    }
    int stmt(int i, int e, State& s) {
        if (i >= e) return e;
        std::string_view w = S(i);
        if (w == "{" && M(i) > i) {
            block(i, M(i), s);
            return M(i) + 1;
        }
        if (w == ";") return i + 1;
        if (w == "if" && i + 1 < e) {
            int c0 = i + 1;
            if (S(c0) == "constexpr") ++c0;
            if (!P(c0, '(')) return statement_end(i, e) + 1;
            int cb = c0 + 1, ce = M(c0);
            // if (init; cond)
            int semi = -1;
            for (int k = cb; k < ce; ++k) {
                if ((P(k, '(') || P(k, '[') || P(k, '{')) && M(k) > k) {
                    k = M(k);
                    continue;
                }
                if (P(k, ';')) semi = k;
            }
            if (semi >= 0) {
                expr(cb, semi, s);
                cb = semi + 1;
            }
            State then_s, else_s;
            condition(cb, ce, s, &then_s, &else_s);
            int k = ce + 1;
            k = stmt(k, e, then_s);
            if (k < e && S(k) == "else") k = stmt(k + 1, e, else_s);
            s = merge(then_s, else_s);
            return k;
        }
        if ((w == "for" || w == "while") && i + 1 < e && P(i + 1, '(')) {
            int cb = i + 2, ce = M(i + 1);
            int incr_b = ce, incr_e = ce;
            if (w == "for") {
                std::vector<int> semis;
                int colon = -1;
                for (int k = cb; k < ce; ++k) {
                    if ((P(k, '(') || P(k, '[') || P(k, '{')) && M(k) > k) {
                        k = M(k);
                        continue;
                    }
                    if (P(k, ';')) semis.push_back(k);
                    if (P(k, ':') && colon < 0) colon = k;
                }
                if (semis.size() == 2) {
                    expr(cb, semis[0], s);
                    expr(semis[0] + 1, semis[1], s);
                    incr_b = semis[1] + 1;
                } else if (colon >= 0) {
                    expr(colon + 1, ce, s);
                }
            } else {
                expr(cb, ce, s);
            }
            // for (u32 i = A; i < B; ++i) with constants: it runs at least once where B > A, and
            // registers indexed by i (k_arg_regs[i], 12 + i) are those from A to B - 1.
            bool once = false, counted = false;
            if (w == "for" && incr_b > cb) {
                int s1 = incr_b - 1, s0 = -1;
                for (int k = cb; k < s1; ++k)
                    if (P(k, ';')) s0 = k;
                if (s0 > cb + 2 && P(s0 - 2, '=') && T(s0 - 1).kind == T_NUMBER && s1 == s0 + 4 && S(s0 + 1) == S(s0 - 3) &&
                    P(s0 + 2, '<') && T(s0 + 3).kind == T_NUMBER) {
                    long a = (long)parse_num(S(s0 - 1)), z = (long)parse_num(S(s0 + 3));
                    once = z > a;
                    counted_loops.push_back({S(s0 - 3), a, z});
                    counted = true;
                }
            }
            int end = loop_body(ce + 1, e, s, incr_b, incr_e, cb, ce, w == "while", once);
            if (counted) counted_loops.pop_back();
            return end;
        }
        if (w == "do") {
            State before = s;
            Frame& fr0 = frames.back();
            auto saved_b = std::move(fr0.breaks);
            auto saved_c = std::move(fr0.continues);
            frames.back().breaks.clear();
            frames.back().continues.clear();
            int k = stmt(i + 1, e, s);
            State again = merge(before, s);
            for (const State& c : frames.back().continues) again = merge(again, c);
            frames.back().breaks.clear();
            frames.back().continues.clear();
            k = stmt(i + 1, e, again);
            for (const State& c : frames.back().continues) again = merge(again, c);
            State out = merge(s, again);
            for (const State& b : frames.back().breaks) out = merge(out, b);
            frames.back().breaks = std::move(saved_b);
            frames.back().continues = std::move(saved_c);
            if (k < e && S(k) == "while" && k + 1 < e && P(k + 1, '(')) {
                expr(k + 2, M(k + 1), out);
                k = M(k + 1) + 1;
            }
            s = out;
            return k < e && P(k, ';') ? k + 1 : k;
        }
        if (w == "switch" && i + 1 < e && P(i + 1, '(')) {
            int cb = i + 2, ce = M(i + 1);
            expr(cb, ce, s);
            int body = ce + 1;
            if (body >= e || !P(body, '{')) return stmt(body, e, s);
            Val v = mentions_entry(cb, ce) || mentions_constant(cb, ce) ? eval(cb, ce) : Val{};
            State head = s;
            State cur = dead_state();
            Frame& fr0 = frames.back();
            auto saved_b = std::move(fr0.breaks);
            frames.back().breaks.clear();
            bool has_default = false, taken = false;
            int be = M(body);
            for (int k = body + 1; k < be;) {
                if (S(k) == "case" || S(k) == "default") {
                    int colon = k + 1;
                    while (colon < be && !P(colon, ':')) ++colon;
                    bool live_label = true;
                    if (S(k) == "default") {
                        has_default = true;
                        if (v.known) live_label = !taken;
                    } else if (v.known) {
                        Val cv = eval(k + 1, colon);
                        live_label = cv.known && cv.v == v.v;
                        if (!cv.known) live_label = true;
                        taken |= live_label;
                    }
                    if (live_label) cur = merge(cur, head);
                    k = colon + 1;
                    continue;
                }
                k = stmt(k, be, cur);
            }
            State out = cur;
            for (const State& b : frames.back().breaks) out = merge(out, b);
            if (!has_default && !(v.known && taken)) out = merge(out, head);
            frames.back().breaks = std::move(saved_b);
            s = out;
            return be + 1;
        }
        if (w == "return") {
            int end = statement_end(i, e);
            expr(i + 1, end, s);
            // A helper's `return true;` and `return false;` apart: a test of its result follows them.
            Frame& fr = frames.back();
            if (end == i + 2 && S(i + 1) == "true") fr.ret_true = merge(fr.ret_true, s);
            else if (end == i + 2 && S(i + 1) == "false") fr.ret_false = merge(fr.ret_false, s);
            else fr.ret = merge(fr.ret, s);
            s = dead_state();
            return end + 1;
        }
        if (w == "break" || w == "continue") {
            if (w == "break") frames.back().breaks.push_back(s);
            else frames.back().continues.push_back(s);
            s = dead_state();
            return statement_end(i, e) + 1;
        }
        if (w == "goto") {
            s = dead_state();
            return statement_end(i, e) + 1;
        }
        if (w == "else") return stmt(i + 1, e, s);
        if ((w == "case" || w == "default")) {
            int colon = i + 1;
            while (colon < e && !P(colon, ':')) ++colon;
            return colon + 1;
        }
        if (T(i).kind == T_IDENT && i + 1 < e && P(i + 1, ':') && !is_keyword(w)) return i + 2;  // a label
        if ((w == "struct" || w == "class" || w == "union" || w == "enum") && T(i).kind == T_IDENT) {
            int end = statement_end(i, e);
            return end + 1;
        }
        int end = statement_end(i, e);
        expr(i, end, s);
        return end + 1;
    }
    int loop_body(int k, int e, State& s, int incr_b, int incr_e, int cb, int ce, bool is_while, bool once) {
        Frame& fr0 = frames.back();
        auto saved_b = std::move(fr0.breaks);
        auto saved_c = std::move(fr0.continues);
        State before = s;
        State body = s;
        frames.back().breaks.clear();
        frames.back().continues.clear();
        int end = stmt(k, e, body);
        for (const State& c : frames.back().continues) body = merge(body, c);
        expr(incr_b, incr_e, body);
        // The second turn starts where the first ended; what it finds is what a later turn finds.
        State again = body;
        if (is_while) expr(cb, ce, again);
        frames.back().continues.clear();
        stmt(k, e, again);
        for (const State& c : frames.back().continues) again = merge(again, c);
        expr(incr_b, incr_e, again);
        State out = merge(body, again);
        if (!once) out = merge(out, before);
        for (const State& b : frames.back().breaks) out = merge(out, b);
        frames.back().breaks = std::move(saved_b);
        frames.back().continues = std::move(saved_c);
        s = out;
        return end;
    }

    void run() {
        const Func& fn = ck.funcs[inst->func];
        Frame fr;
        fr.fn = &fn;
        fr.file = &ck.files[fn.file];
        fr.port = false;
        fr.ret = dead_state();
        frames.push_back(std::move(fr));
        State s;
        if (fn.pe >= 0 && fn.pe + 1 < fn.bb && P(fn.pe + 1, ':')) initializers(fn.pe + 2, fn.bb, s);
        block(fn.bb, fn.be, s);
        frames.clear();
    }
};

// ---- The whole check -------------------------------------------------------------------------
void load(Checker& ck) {
    std::vector<std::string> paths;
    for (const char* dir : {"guest", "devices", "port", "runtime"}) {
        fs::path p = fs::path(ck.root) / dir;
        if (!fs::is_directory(p)) continue;
        for (auto& entry : fs::recursive_directory_iterator(p)) {
            if (!entry.is_regular_file()) continue;
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::string rel = fs::relative(entry.path(), ck.root).string();
            // The runtime's own code: only its headers, for the types guest code uses.
            if (rel.rfind("runtime/", 0) == 0 && ext != ".h") continue;
            paths.push_back(rel);
        }
    }
    std::sort(paths.begin(), paths.end());
    ck.files.resize(paths.size());
    ck.file_vars.resize(paths.size());
    ck.file_returns.resize(paths.size());
    ck.aliases.resize(paths.size());
    ck.constants.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        Source& f = ck.files[i];
        f.path = paths[i];
        f.folder = fs::path(paths[i]).parent_path().string();
        f.guest = f.path.rfind("guest/", 0) == 0;
        f.port = f.path.rfind("port/", 0) == 0;
        if (!read_file(ck.root + "/" + f.path, &f.text)) {
            fprintf(stderr, "cannot read %s\n", f.path.c_str());
            ++ck.errors;
            continue;
        }
        tokenize(f);
    }
    // Records first (in any order of files), then each file's declarations.
    for (size_t i = 0; i < paths.size(); ++i) scan_records(ck, (int)i);
    for (size_t i = 0; i < paths.size(); ++i) {
        std::vector<std::string> ns;
        scan_scope(ck, (int)i, 0, (int)ck.files[i].t.size(), ns);
        if (ck.files[i].guest) read_marks(ck, (int)i);
    }
    for (Func& fn : ck.funcs) scan_decls(ck, fn);
}

void check(Checker& ck) {
    // Every guest function's first entry; inner entries join as call_at sites name them.
    for (size_t i = 0; i < ck.funcs.size(); ++i)
        if (ck.funcs[i].kind == F_GUEST) {
            auto key = std::make_pair((int)i, 0L);
            ck.instance_of[key] = (int)ck.instances.size();
            ck.instances.push_back({(int)i, 0, {}});
            ck.callers.emplace_back();
        }
    // To the fixed point: a body is walked again when what a callee of it reads has grown.
    // Callees first: the order of a walk over the functions each body (and each helper it calls)
    // names, so that most summaries are whole when their callers are walked.
    std::vector<int> work;
    {
        std::unordered_map<const Func*, std::vector<int>> names;  // the guest functions a body names
        std::function<std::vector<int>(const Func&)> named = [&](const Func& fn) -> std::vector<int> {
            auto it = names.find(&fn);
            if (it != names.end()) return it->second;
            names[&fn];  // (a helper that reaches itself stops here)
            std::vector<int> out;
            const Source& f = ck.files[fn.file];
            for (int i = fn.bb; i < fn.be; ++i) {
                if (f.t[i].kind != T_IDENT) continue;
                auto g = ck.guest_by_name.find(f.t[i].s);
                if (g != ck.guest_by_name.end()) out.insert(out.end(), g->second.begin(), g->second.end());
                auto h = ck.helper_by_name.find(f.t[i].s);
                if (h != ck.helper_by_name.end() && i + 1 < fn.be && tp(f.t[i + 1], '('))
                    for (int id : h->second) {
                        std::vector<int> more = named(ck.funcs[id]);
                        out.insert(out.end(), more.begin(), more.end());
                    }
            }
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
            return names[&fn] = out;
        };
        std::vector<char> seen(ck.funcs.size(), 0);
        std::vector<int> order;
        for (size_t k = 0; k < ck.instances.size(); ++k) {
            // Depth first, without recursion: post-order.
            std::vector<std::pair<int, size_t>> stack{{ck.instances[k].func, 0}};
            if (seen[ck.instances[k].func]) continue;
            seen[ck.instances[k].func] = 1;
            while (!stack.empty()) {
                auto& [fid, at] = stack.back();
                const std::vector<int> callees = named(ck.funcs[fid]);
                if (at < callees.size()) {
                    int next = callees[at++];
                    if (!seen[next] && ck.funcs[next].kind == F_GUEST) {
                        seen[next] = 1;
                        stack.push_back({next, 0});
                    }
                    continue;
                }
                order.push_back(fid);
                stack.pop_back();
            }
        }
        for (size_t k = order.size(); k-- > 0;) {
            auto it = ck.instance_of.find({order[k], 0L});
            if (it != ck.instance_of.end()) work.push_back(it->second);
        }
    }
    std::vector<char> queued(ck.instances.size(), 1);
    while (!work.empty()) {
        int k = work.back();
        work.pop_back();
        queued[k] = 0;
        Walker w{ck, nullptr, false, {}};
        Instance copy = ck.instances[k];
        w.inst = &copy;
        w.current = k;
        w.run();
        bool grew = copy.sum.reads != ck.instances[k].sum.reads || copy.sum.maybe != ck.instances[k].sum.maybe ||
                    copy.sum.opaque != ck.instances[k].sum.opaque;
        ck.instances[k].sum = copy.sum;
        queued.resize(ck.instances.size(), 0);
        for (size_t n = queued.size(); n < ck.instances.size(); ++n) queued.push_back(0);
        // New instances (inner entries a site named) are walked too.
        for (size_t n = 0; n < ck.new_instances.size(); ++n) {
            int id = ck.new_instances[n];
            if (!queued[id]) {
                queued[id] = 1;
                work.push_back(id);
            }
        }
        ck.new_instances.clear();
        if (!grew) continue;
        for (int caller : ck.callers[k])
            if (!queued[caller]) {
                queued[caller] = 1;
                work.push_back(caller);
            }
    }
    for (size_t k = 0; k < ck.instances.size(); ++k) {
        Walker w{ck, nullptr, true, {}};
        Instance copy = ck.instances[k];
        w.inst = &copy;
        w.run();
    }
    // A helper no guest function is seen to reach (a destructor, one reached through a pointer
    // the check does not follow) is walked alone: what it hands on has no known caller, but a
    // call after a call inside it is checked all the same.
    for (size_t i = 0; i < ck.funcs.size(); ++i) {
        const Func& fn = ck.funcs[i];
        if (fn.kind != F_HELPER || ck.walked.count(&fn)) continue;
        ++ck.standalone;
        Walker w{ck, nullptr, true, {}};
        Instance alone{(int)i, 0, {}};
        w.inst = &alone;
        w.run();
    }
}

// ---- The Japanese data check -----------------------------------------------------------------
// Code the Japanese program runs names no plain European data address (guest/README.md, "Two
// releases"). The ranges of k_data_shifts (guest/release_layout.h, read from there) move every
// European data address they cover; a literal address inside them is right in one release only,
// so code that both programs run gives it as a DataAddr, through rel(), through eu_data() (which
// ends the Japanese run where no description gives the address) or on a release's own path. A
// literal between the ranges (from the lowest to the highest, and on to k_european_data_end, the
// end of the European data) is a data address whose Japanese address no range gives: in code of
// both it is a DataAddr with both addresses, read through eu_data() or on one release's path. The
// rules:
//
//   - Each piece of code runs in the releases of its head (a European-only head's body in the
//     European program alone, a Japanese-only one's in the Japanese alone, every other in both);
//     a helper, and a constant or table outside the bodies, runs in every release whose code
//     names it (resolved by its namespaces and records, as the compiler would, over all of
//     guest/). A release's own path narrows it: the arms of a test of is_jp() (an `if`, its
//     `else`, the rest of a block after an arm that returns, a `?:`), the two arguments of rel(),
//     eu_data()'s argument, and the European and Japanese addresses of a DataAddr (a DataAddr
//     variable or constant, a member of a record initialised by its braces, a parameter of a
//     function called with it, a `DataAddr{...}`). A statement that reads through eu_data()
//     whatever happens (no control, choice or lambda in it) ends the Japanese run, so the rest of
//     its block is the European path; a switch's label starts its path afresh.
//   - A function's argument runs in the releases in whose paths the function reads the parameter
//     (its body probed as both releases run it, again until nothing changes, as a parameter handed
//     on takes its callee's): an address handed to a helper that reads it through eu_data(), or
//     to one release's arm, is that release's. A call names a function, not a constant of the
//     same name elsewhere.
//   - A literal inside the ranges or between them in code that runs in both releases is a
//     finding. One in code of one release is that release's address. A constant of one value that code of both releases
//     names is code of both: its literal is the finding, with the uses that give it each release.
//     So is a body's read of a DataAddr's `.eu` where both releases run (a table's rows for each
//     release name their addresses so, and are judged where the row is chosen).
//   - A number that is no data address though it lies in the ranges or between them says so on
//     its line: `// not a data address: why`; a Japanese address in code of both releases on a
//     path that only the Japanese program takes (a state only its flow enters) says so too:
//     `// Japanese address: why`. A mark on no such literal is refused.
struct DataRange {
    uint32_t first, last, distance;
};

enum : uint8_t { R_EU = 1, R_JP = 2, R_BOTH = 3 };

// What the check knows of a record's data members, for the braces that initialise one.
struct DataMember {
    std::string_view name, type;  // type: "DataAddr", a record's name, or empty
    bool array = false;
};
struct DataRecord {
    std::vector<DataMember> members;
};

// A name outside the bodies that code can use: a function (its body) or a variable or constant
// (its initialiser), with the releases whose code names it.
struct Entity {
    int file;
    std::string_view name;
    std::vector<std::string_view> scope;  // namespaces and records around it; "" an unnamed namespace
    bool function = false, internal = false;
    int b = -1, e = -1;    // the body's braces, or the initialiser's [b, e)
    int pb = -1, pe = -1;  // a function's parameters
    std::string_view type;  // "DataAddr", a record's name, or empty
    bool array = false;
    bool head = false;     // a guest function's body: its releases are its head's
    uint8_t mask = 0;
    Site use[2] = {{-1, -1}, {-1, -1}};  // the first use that gave it each release
    // A function's parameters, and the releases in whose paths its body reads each one (all
    // until the probes below have read the body).
    std::vector<std::string_view> params;
    std::vector<uint8_t> param_mask;
    bool variadic = false;
};

struct DataFinding {
    int file, tok, entity;
    uint32_t value;
    bool between = false;  // between the ranges: no range gives its Japanese address
};

struct DataCheck {
    Checker& ck;
    std::vector<DataRange> ranges;
    std::vector<Entity> ents;
    std::unordered_map<std::string_view, std::vector<int>> by_name;
    std::unordered_map<std::string_view, std::vector<DataRecord>> records;
    std::unordered_map<std::string_view, DataRecord> merged;
    std::unordered_map<std::string_view, std::vector<std::vector<bool>>> data_params;  // per function: DataAddr parameters
    std::vector<std::vector<std::vector<std::string_view>>> file_usings;                // using namespace X::Y, per file
    std::vector<int> work;
    std::vector<char> queued;
    bool final_pass = false;
    std::map<std::pair<int, int>, DataFinding> findings;  // by (file, token)
    std::set<std::pair<int, int>> marks, marks_used;       // (file, line)
    // Figures of the final pass.
    long literals = 0, in_jp_code = 0, one_release = 0, marked = 0;
    long between = 0, between_jp_code = 0, between_one_release = 0, between_marked = 0;
    std::set<std::pair<int, int>> counted;
    int errors = 0;                                      // marks written wrong
    uint32_t span_first = 0, span_last = 0;              // from the lowest range to the highest
    std::map<std::pair<int, int>, int> eu_reads;          // `.eu` read in code of both, by (file, token)
};

// The record a name gives: where records of one name differ, a member is a DataAddr only where it
// is one in each.
const DataRecord* data_record_for(DataCheck& d, std::string_view name) {
    auto it = d.records.find(name);
    if (it == d.records.end() || it->second.empty()) return nullptr;
    if (it->second.size() == 1) return &it->second.front();
    auto m = d.merged.find(name);
    if (m != d.merged.end()) return &m->second;
    DataRecord out = it->second.front();
    for (const DataRecord& r : it->second) {
        if (r.members.size() < out.members.size()) out.members.resize(r.members.size());
        for (size_t k = 0; k < out.members.size(); ++k)
            if (out.members[k].type != r.members[k].type) out.members[k].type = {};
    }
    return &(d.merged[name] = out);
}

bool data_in_ranges(const DataCheck& d, uint32_t v) {
    for (const DataRange& r : d.ranges)
        if (v >= r.first && v <= r.last) return true;
    return false;
}

// The ranges of k_data_shifts, as guest/release_layout.h gives them.
bool data_read_ranges(DataCheck& d) {
    for (const Source& f : d.ck.files) {
        if (f.path != "guest/release_layout.h") continue;
        for (size_t i = 0; i + 1 < f.t.size(); ++i) {
            if (f.t[i].s != "k_data_shifts") continue;
            size_t k = i;
            while (k < f.t.size() && !tp(f.t[k], '{')) ++k;
            if (k >= f.t.size() || f.match[k] < 0) break;
            for (int q = (int)k + 1; q < f.match[k]; ++q) {
                if (!tp(f.t[q], '{')) continue;
                std::vector<uint32_t> v;
                for (int z = q + 1; z < f.match[q]; ++z)
                    if (f.t[z].kind == T_NUMBER) v.push_back((uint32_t)parse_num(f.t[z].s));
                if (v.size() == 3) d.ranges.push_back({v[0], v[1], v[2]});
                q = f.match[q];
            }
            if (d.ranges.empty()) return false;
            d.span_first = d.ranges[0].first;
            d.span_last = d.ranges[0].last;
            for (const DataRange& r : d.ranges) {
                d.span_first = std::min(d.span_first, r.first);
                d.span_last = std::max(d.span_last, r.last);
            }
            // The European data go on above the last range, to the end of the zero-filled area.
            for (size_t z = 0; z + 2 < f.t.size(); ++z)
                if (f.t[z].s == "k_european_data_end" && tp(f.t[z + 1], '=') && f.t[z + 2].kind == T_NUMBER)
                    d.span_last = std::max(d.span_last, (uint32_t)parse_num(f.t[z + 2].s) - 1);
            return true;
        }
    }
    return false;
}

bool data_specifier(std::string_view w) {
    return w == "constexpr" || w == "inline" || w == "static" || w == "const" || w == "extern" || w == "thread_local" ||
           w == "volatile" || w == "consteval" || w == "constinit" || w == "KV_INLINE" || w == "mutable";
}

// The type of a declaration whose type tokens are [b, e): DataAddr, a record of the sources, or other.
std::string_view data_type_of(const DataCheck& d, const Source& f, int b, int e) {
    for (int k = b; k < e; ++k)
        if (f.t[k].s == "DataAddr") return "DataAddr";
    for (int k = e - 1; k >= b; --k)
        if (f.t[k].kind == T_IDENT && !data_specifier(f.t[k].s) && f.t[k].s != "struct") {
            if (d.records.count(f.t[k].s)) return f.t[k].s;
            return {};
        }
    return {};
}

// The declarators of the declaration [b, e) (no `;`): `[specifiers] type name [n] [= init | {init}], ...`.
struct Declarator {
    int name = -1, init_b = -1, init_e = -1, type_b = -1, type_e = -1;
    bool array = false;
};
std::vector<Declarator> data_declarators(const Source& f, int b, int e) {
    std::vector<Declarator> out;
    auto parts = split_commas(f, b, e);
    int type_b = -1, type_e = -1;
    for (size_t p = 0; p < parts.size(); ++p) {
        auto [s, z] = parts[p];
        // The end of the declarator's name part: its `=` or initialiser brace.
        int stop = z;
        for (int k = s; k < z; ++k) {
            if (tp(f.t[k], '=')) {
                stop = k;
                break;
            }
            if (tp(f.t[k], '{') && k > s) {
                stop = k;
                break;
            }
            if ((tp(f.t[k], '(') || tp(f.t[k], '[')) && f.match[k] > k) k = f.match[k];
        }
        Declarator dl;
        int k = stop - 1;
        while (k >= s && tp(f.t[k], ']') && f.match[k] >= s) {
            dl.array = true;
            k = f.match[k] - 1;
        }
        if (k < s || f.t[k].kind != T_IDENT || is_keyword(f.t[k].s)) return {};
        dl.name = k;
        if (p == 0) {
            type_b = s;
            type_e = k;
            while (type_b < type_e && f.t[type_b].kind == T_IDENT && data_specifier(f.t[type_b].s)) ++type_b;
            if (type_b >= type_e) return {};  // no type: no declaration
        }
        dl.type_b = type_b;
        dl.type_e = type_e;
        if (stop < z) {
            dl.init_b = tp(f.t[stop], '=') ? stop + 1 : stop;
            dl.init_e = z;
        }
        out.push_back(dl);
    }
    return out;
}

// A record's data members, in order, from its braces.
void data_scan_record(DataCheck& d, int fi, int b, int e, std::string_view name) {
    const Source& f = d.ck.files[fi];
    DataRecord rec;
    int stmt = b + 1;
    bool skip = false;
    for (int i = b + 1; i < e; ++i) {
        const Tok& t = f.t[i];
        if (tp(t, ':') && i > 0 && (f.t[i - 1].s == "public" || f.t[i - 1].s == "private" || f.t[i - 1].s == "protected")) {
            stmt = i + 1;
            continue;
        }
        if (tp(t, '(') && f.match[i] > i) skip = true;  // a member function or a constructor
        if (tp(t, '{') && f.match[i] > i) {
            bool init = i > stmt && (f.t[i - 1].kind == T_IDENT || tp(f.t[i - 1], '=') || tp(f.t[i - 1], ']'));
            if (!init || skip) {  // a body, or a nested record
                i = f.match[i];
                stmt = i + 1;
                skip = false;
                if (i + 1 < e && tp(f.t[i + 1], ';')) stmt = i + 2;
                continue;
            }
            i = f.match[i];
            continue;
        }
        if (tp(t, ';')) {
            bool member = !skip && i > stmt;
            for (int k = stmt; k < i && member; ++k) {
                std::string_view w = f.t[k].s;
                if (w == "static" || w == "using" || w == "typedef" || w == "friend" || w == "enum" || w == "struct" ||
                    w == "class" || w == "union" || w == "template" || w == "static_assert")
                    member = false;
            }
            if (member)
                for (const Declarator& dl : data_declarators(f, stmt, i)) {
                    DataMember m;
                    m.name = f.t[dl.name].s;
                    m.type = data_type_of(d, f, dl.type_b, dl.type_e);
                    m.array = dl.array;
                    rec.members.push_back(m);
                }
            stmt = i + 1;
            skip = false;
        }
    }
    if (!name.empty()) d.records[name].push_back(std::move(rec));
}

void data_records(DataCheck& d, int fi) {
    const Source& f = d.ck.files[fi];
    for (int i = 0; i + 2 < (int)f.t.size(); ++i) {
        std::string_view w = f.t[i].s;
        if (f.t[i].kind != T_IDENT || !(w == "struct" || w == "class" || w == "union")) continue;
        if (i > 0 && (f.t[i - 1].s == "enum" || tp(f.t[i - 1], '<') || tp(f.t[i - 1], ','))) continue;
        int k = i + 1;
        std::string_view name;
        while (k < (int)f.t.size() && !tp(f.t[k], '{') && !tp(f.t[k], ';') && !tp(f.t[k], '(') && !tp(f.t[k], '=') &&
               !tp(f.t[k], ')') && !tp(f.t[k], '>')) {
            if (f.t[k].kind == T_IDENT && name.empty() && f.t[k].s != "alignas") name = f.t[k].s;
            if (tp(f.t[k], ':')) break;
            ++k;
        }
        while (k < (int)f.t.size() && !tp(f.t[k], '{') && !tp(f.t[k], ';')) ++k;
        if (k < (int)f.t.size() && tp(f.t[k], '{') && f.match[k] > k) data_scan_record(d, fi, k, f.match[k], name);
    }
}

int data_add_entity(DataCheck& d, Entity&& x) {
    int id = (int)d.ents.size();
    d.by_name[x.name].push_back(id);
    d.ents.push_back(std::move(x));
    return id;
}

// Which of a function's parameters are DataAddr, for the calls that pass it a literal.
void data_params_of(DataCheck& d, const Source& f, int name_tok, int pb, int pe) {
    std::vector<bool> p;
    bool any = false;
    for (auto [a, z] : split_commas(f, pb + 1, pe)) {
        bool da = false;
        for (int k = a; k < z && !tp(f.t[k], '='); ++k) da |= f.t[k].s == "DataAddr";
        p.push_back(da);
        any |= da;
    }
    if (any) d.data_params[f.t[name_tok].s].push_back(p);
}

// The names a file declares outside the bodies (and inside its records), with their scopes.
void data_scope(DataCheck& d, int fi, int b, int e, std::vector<std::string_view>& scope) {
    Source& f = d.ck.files[fi];
    int stmt = b;
    auto named_scope = [&]() {
        std::vector<std::string_view> out;
        for (std::string_view s : scope)
            if (!s.empty()) out.push_back(s);
        return out;
    };
    auto internal_scope = [&]() {
        for (std::string_view s : scope)
            if (s.empty()) return true;
        return false;
    };
    for (int i = b; i < e;) {
        const Tok& t = f.t[i];
        if (t.kind == T_IDENT && i == stmt) {
            std::string_view w = t.s;
            if (w == "namespace") {
                int k = i + 1;
                std::vector<std::string_view> names;
                while (k < e && !tp(f.t[k], '{') && !tp(f.t[k], ';') && !tp(f.t[k], '=')) {
                    if (f.t[k].kind == T_IDENT && f.t[k].s != "inline") names.push_back(f.t[k].s);
                    ++k;
                }
                if (k < e && tp(f.t[k], '{')) {
                    size_t n = scope.size();
                    if (names.empty()) scope.push_back("");
                    for (std::string_view s : names) scope.push_back(s);
                    data_scope(d, fi, k + 1, f.match[k], scope);
                    scope.resize(n);
                    i = f.match[k] + 1;
                } else {
                    while (k < e && !tp(f.t[k], ';')) ++k;
                    i = k + 1;
                }
                stmt = i;
                continue;
            }
            if (w == "using" && i + 1 < e && f.t[i + 1].s == "namespace") {
                std::vector<std::string_view> path;
                int k = i + 2;
                for (; k < e && !tp(f.t[k], ';'); ++k)
                    if (f.t[k].kind == T_IDENT) path.push_back(f.t[k].s);
                d.file_usings[fi].push_back(path);
                i = k + 1;
                stmt = i;
                continue;
            }
            if (w == "extern" && i + 2 < e && f.t[i + 1].kind == T_STRING && tp(f.t[i + 2], '{')) {
                data_scope(d, fi, i + 3, f.match[i + 2], scope);
                i = f.match[i + 2] + 1;
                stmt = i;
                continue;
            }
            bool head = false;
            for (const char* h : k_heads)
                if (w == h) head = true;
            if (head && i + 1 < e && tp(f.t[i + 1], '(')) {
                int close = f.match[i + 1];
                i = close + 1;
                if (i < e && tp(f.t[i], '{')) i = f.match[i] + 1;
                stmt = i;
                continue;
            }
            if (w.rfind("GUEST_", 0) == 0 && i + 1 < e && tp(f.t[i + 1], '(')) {
                i = f.match[i + 1] + 1;
                if (i < e && tp(f.t[i], ';')) ++i;
                stmt = i;
                continue;
            }
            if (w == "template" && i + 1 < e && tp(f.t[i + 1], '<')) {
                int depth = 0, k = i + 1;
                for (; k < e; ++k) {
                    if (tp(f.t[k], '<')) ++depth;
                    if (tp(f.t[k], '>') && --depth == 0) break;
                }
                i = k + 1;
                stmt = i;
                continue;
            }
            if (w == "struct" || w == "class" || w == "union") {
                int k = i + 1;
                std::string_view name;
                while (k < e && !tp(f.t[k], '{') && !tp(f.t[k], ';') && !tp(f.t[k], '(') && !tp(f.t[k], '=')) {
                    if (f.t[k].kind == T_IDENT && name.empty() && f.t[k].s != "alignas") name = f.t[k].s;
                    if (tp(f.t[k], ':')) {
                        while (k < e && !tp(f.t[k], '{') && !tp(f.t[k], ';')) ++k;
                        break;
                    }
                    ++k;
                }
                if (k < e && tp(f.t[k], '{')) {
                    scope.push_back(name);
                    data_scope(d, fi, k + 1, f.match[k], scope);
                    scope.pop_back();
                    i = f.match[k] + 1;
                    // `struct X {...} x;` declares x too: left as the statement's rest.
                    if (i < e && tp(f.t[i], ';')) {
                        ++i;
                        stmt = i;
                    } else {
                        stmt = i;
                    }
                    continue;
                }
            }
            if (w == "enum") {
                int k = i + 1;
                while (k < e && !tp(f.t[k], '{') && !tp(f.t[k], ';')) ++k;
                if (k < e && tp(f.t[k], '{')) k = f.match[k] + 1;
                while (k < e && !tp(f.t[k], ';')) ++k;
                i = k + 1;
                stmt = i;
                continue;
            }
            if (w == "using" || w == "typedef" || w == "static_assert" || w == "friend") {
                while (i < e && !tp(f.t[i], ';')) {
                    if ((tp(f.t[i], '(') || tp(f.t[i], '{')) && f.match[i] > i) i = f.match[i];
                    ++i;
                }
                ++i;
                stmt = i;
                continue;
            }
            if ((w == "public" || w == "private" || w == "protected") && i + 1 < e && tp(f.t[i + 1], ':')) {
                i += 2;
                stmt = i;
                continue;
            }
        }
        if (tp(t, ';')) {
            // A declaration: variables and constants (a prototype names its DataAddr parameters).
            bool prototype = false;
            for (int k = stmt + 1; k < i; ++k) {
                if (tp(f.t[k], '=') || tp(f.t[k], '{')) break;
                if (tp(f.t[k], '(') && f.t[k - 1].kind == T_IDENT && !is_keyword(f.t[k - 1].s) && f.match[k] > k &&
                    f.t[k - 1].s != "alignas" && f.t[k - 1].s != "decltype") {
                    data_params_of(d, f, k - 1, k, f.match[k]);
                    prototype = true;
                    break;
                }
            }
            if (!prototype && i > stmt) {
                bool is_static = false;
                for (int k = stmt; k < i && f.t[k].kind == T_IDENT && data_specifier(f.t[k].s); ++k)
                    is_static |= f.t[k].s == "static";
                for (const Declarator& dl : data_declarators(f, stmt, i)) {
                    Entity x;
                    x.file = fi;
                    x.name = f.t[dl.name].s;
                    x.scope = named_scope();
                    x.internal = internal_scope() || (is_static && (scope.empty() || d.records.count(scope.back()) == 0));
                    x.b = dl.init_b;
                    x.e = dl.init_e;
                    x.type = data_type_of(d, f, dl.type_b, dl.type_e);
                    x.array = dl.array;
                    data_add_entity(d, std::move(x));
                }
            }
            ++i;
            stmt = i;
            continue;
        }
        if (tp(t, '(') && f.match[i] > i && i > stmt && f.t[i - 1].kind == T_IDENT && !is_keyword(f.t[i - 1].s)) {
            // A function definition: name(params) [qualifiers] [: initialisers] { body }.
            int close = f.match[i];
            int k = close + 1;
            while (k < e && !tp(f.t[k], '{') && !tp(f.t[k], ';') && !tp(f.t[k], '=') && !tp(f.t[k], ',') && !tp(f.t[k], ':')) {
                if (tp(f.t[k], '(') && f.match[k] > k) k = f.match[k];
                ++k;
            }
            if (k < e && tp(f.t[k], ':')) {
                ++k;
                while (k + 1 < e && f.t[k].kind == T_IDENT) {
                    while (k + 1 < e && (f.t[k].kind == T_IDENT || f.t[k].s == "::")) ++k;
                    if ((tp(f.t[k], '(') || tp(f.t[k], '{')) && f.match[k] > k) k = f.match[k] + 1;
                    if (!tp(f.t[k], ',')) break;
                    ++k;
                }
            }
            bool first_paren = true;
            for (int q = stmt; q < i; ++q)
                if (tp(f.t[q], '(') || tp(f.t[q], '=')) first_paren = false;
            if (k < e && tp(f.t[k], '{') && first_paren && !(!scope.empty() && f.t[i - 1].s == scope.back())) {
                data_params_of(d, f, i - 1, i, close);
                Entity x;
                x.file = fi;
                int name_tok = i - 1;
                x.name = f.t[name_tok].s;
                x.scope = named_scope();
                // Class::method: the record is part of its scope.
                int q = name_tok;
                if (q > 0 && tp(f.t[q - 1], '~')) --q;
                std::vector<std::string_view> quals;
                while (q >= 2 && f.t[q - 1].s == "::" && f.t[q - 2].kind == T_IDENT) {
                    quals.insert(quals.begin(), f.t[q - 2].s);
                    q -= 2;
                }
                for (std::string_view s : quals) x.scope.push_back(s);
                bool is_static = false;
                for (int z = stmt; z < name_tok; ++z) is_static |= f.t[z].s == "static";
                x.internal = internal_scope() || (is_static && quals.empty() && (scope.empty() || !d.records.count(scope.back())));
                x.function = true;
                x.pb = i;
                x.pe = close;
                x.b = k;
                x.e = f.match[k];
                data_add_entity(d, std::move(x));
                i = f.match[k] + 1;
                stmt = i;
                continue;
            }
            i = close + 1;
            continue;
        }
        if ((tp(t, '{') || tp(t, '[') || tp(t, '(')) && f.match[i] > i) {
            bool init = !tp(t, '{') || (i > stmt && (tp(f.t[i - 1], '=') || tp(f.t[i - 1], ',') || tp(f.t[i - 1], '(') ||
                                                    f.t[i - 1].kind == T_IDENT || tp(f.t[i - 1], ']')));
            i = f.match[i] + 1;
            if (!init) stmt = i;
            continue;
        }
        if (tp(t, '}')) {
            ++i;
            stmt = i;
            continue;
        }
        ++i;
    }
}

// `// not a data address: why`, `// Japanese address: why`.
void data_read_marks(DataCheck& d, int fi) {
    const Source& f = d.ck.files[fi];
    for (auto& [line, text] : f.comments) {
        size_t start = text.find_first_not_of(" \t");
        for (const char* words : {"not a data address", "Japanese address"}) {
            // A mark is the comment's first words.
            if (start == std::string::npos || text.compare(start, strlen(words), words) != 0) continue;
            size_t colon = start + strlen(words);
            if (colon >= text.size() || text[colon] != ':') continue;  // prose, not a mark
            bool reason = false;
            for (size_t z = colon + 1; z < text.size(); ++z) reason |= !isspace((unsigned char)text[z]);
            if (!reason) {
                fprintf(stderr, "%s:%d: a mark is `// %s: why`: the words, a colon, then the reason\n", f.path.c_str(),
                        line, words);
                ++d.errors;
                continue;
            }
            d.marks.insert({fi, line});
        }
    }
}

// The name a parameter declaration [b, e) gives: the one in its declarator's parentheses
// (`(&name)[4]`, `(*name)(...)`), else its last name before a default.
std::string_view data_parameter_name(const Source& f, int b, int e) {
    for (int k = b; k < e; ++k)
        if (tp(f.t[k], '(') && f.match[k] > k && k + 1 < e && (tp(f.t[k + 1], '&') || tp(f.t[k + 1], '*')))
            for (int z = k + 1; z < f.match[k]; ++z)
                if (f.t[z].kind == T_IDENT) return f.t[z].s;
    std::string_view name;
    for (int k = b; k < e && !tp(f.t[k], '='); ++k) {
        if ((tp(f.t[k], '[') || tp(f.t[k], '(') || tp(f.t[k], '<')) && f.match[k] > k) {
            k = f.match[k];
            continue;
        }
        if (f.t[k].kind == T_IDENT) name = f.t[k].s;
    }
    return name;
}

// ---- Walking the code
struct DataWalk {
    DataCheck& d;
    int entity;  // the piece of code walked
    const Source& f;
    int fi;
    std::unordered_set<std::string_view> locals;
    std::vector<std::vector<std::string_view>> usings;
    // A probe reads a function's body only for the releases in whose paths it reads each of its
    // parameters (into `reads`): it judges nothing and names nothing.
    bool probe = false;
    std::vector<uint8_t> reads;

    void use(int target, uint8_t m, int tok) {
        if (probe) return;
        Entity& x = d.ents[target];
        uint8_t grown = (uint8_t)(m & ~x.mask);
        if (!grown) return;
        for (int r = 0; r < 2; ++r)
            if (grown & (1 << r)) x.use[r] = {fi, tok};
        x.mask |= m;
        if (!d.queued[target]) {
            d.queued[target] = 1;
            d.work.push_back(target);
        }
    }

    // Whether the scope `s` is where a name used here may be found: around the use, or named by a
    // using directive.
    bool visible(const Entity& x) const {
        const Entity& here = d.ents[entity];
        if (x.internal && x.file != fi) return false;
        if (x.scope.size() <= here.scope.size() && std::equal(x.scope.begin(), x.scope.end(), here.scope.begin())) return true;
        auto ends_with = [&](const std::vector<std::string_view>& path) {
            if (path.size() > x.scope.size()) return false;
            return std::equal(path.begin(), path.end(), x.scope.end() - (long)path.size());
        };
        for (const auto& u : usings)
            if (ends_with(u)) return true;
        for (const auto& u : d.file_usings[fi])
            if (ends_with(u)) return true;
        return false;
    }

    // The entities a name at tok names: qualified (`A::B::name`, its qualifiers starting at q) or not.
    std::vector<int> resolve(int q, int tok) {
        std::vector<int> out;
        auto it = d.by_name.find(f.t[tok].s);
        if (it == d.by_name.end()) return out;
        std::vector<std::string_view> quals;
        for (int k = q; k < tok; k += 2) {
            std::string_view s = f.t[k].s;
            auto al = d.ck.aliases[fi].find(s);
            if (al != d.ck.aliases[fi].end()) s = al->second;
            quals.push_back(s);
        }
        for (int id : it->second) {
            const Entity& x = d.ents[id];
            if (id == entity && !x.function) continue;
            if (quals.empty()) {
                if (visible(x)) out.push_back(id);
                continue;
            }
            if (x.internal && x.file != fi) continue;
            if (quals.size() > x.scope.size()) continue;
            if (std::equal(quals.begin(), quals.end(), x.scope.end() - (long)quals.size())) out.push_back(id);
        }
        return out;
    }

    // The names the code [b, e) declares: they hide the names outside it.
    void collect_locals(int b, int e) {
        for (int i = b; i < e; ++i) {
            const Tok& t = f.t[i];
            if (t.kind == T_IDENT && t.s == "using" && i + 1 < e && f.t[i + 1].s == "namespace") {
                std::vector<std::string_view> path;
                int k = i + 2;
                for (; k < e && !tp(f.t[k], ';'); ++k)
                    if (f.t[k].kind == T_IDENT) path.push_back(f.t[k].s);
                usings.push_back(path);
                continue;
            }
            if (t.kind != T_IDENT || is_keyword(t.s) || i + 1 >= e || i == b) continue;
            const Tok& p = f.t[i - 1];
            const Tok& n = f.t[i + 1];
            bool after = tp(n, '=') || tp(n, '{') || tp(n, ';') || tp(n, ',') || tp(n, ')') || tp(n, '[') ||
                         (tp(n, ':') && !(i + 2 < e && tp(f.t[i + 2], ':')));
            if (!after) continue;
            auto type_word_at = [&](int k) {
                if (k < b) return false;
                const Tok& x = f.t[k];
                if (tp(x, '>') || tp(x, '*') || tp(x, '&')) return true;
                return x.kind == T_IDENT && (type_word(x.s) != C_UNKNOWN || d.records.count(x.s) || x.s == "auto" ||
                                             x.s == "void" || x.s == "const" || x.s == "GuestContext");
            };
            bool type_before = (p.kind == T_IDENT && (!is_keyword(p.s) || p.s == "auto" || p.s == "const")) ||
                               ((tp(p, '*') || tp(p, '&') || p.s == "&&" || tp(p, '>')) && type_word_at(i - 2));
            if (p.kind == T_IDENT && (p.s == "return" || p.s == "case" || p.s == "goto" || p.s == "delete" || p.s == "new"))
                type_before = false;
            if (i >= 2 && (f.t[i - 2].s == "." || f.t[i - 2].s == "->") && p.kind == T_IDENT) type_before = false;
            if (type_before) locals.insert(t.s);
            // Structured bindings: auto [a, b] = ...
        }
    }

    void literal(int i, uint8_t m) {
        const Tok& t = f.t[i];
        if (probe || !d.final_pass || literal_cls(t.s) != C_INT) return;
        uint32_t v = (uint32_t)parse_num(t.s);
        bool inside = data_in_ranges(d, v);
        if (!inside && !(v >= d.span_first && v <= d.span_last)) return;
        if (!d.counted.insert({fi, i}).second) return;
        ++(inside ? d.literals : d.between);
        if (m & R_JP) ++(inside ? d.in_jp_code : d.between_jp_code);
        if (m != R_BOTH) {
            if (m) ++(inside ? d.one_release : d.between_one_release);
            return;
        }
        if (d.marks.count({fi, t.line})) {
            d.marks_used.insert({fi, t.line});
            ++(inside ? d.marked : d.between_marked);
            return;
        }
        d.findings[{fi, i}] = {fi, i, entity, v, !inside};
    }

    // The end of the expression that starts at b: the first , ; ) ] } at its own depth, or e.
    int expression_end(int b, int e) const {
        int depth = 0;
        for (int k = b; k < e; ++k) {
            const Tok& t = f.t[k];
            if ((tp(t, '(') || tp(t, '[') || tp(t, '{')) && f.match[k] > k) {
                k = f.match[k];
                continue;
            }
            if (tp(t, '?')) ++depth;
            if (tp(t, ':') && depth > 0) {
                --depth;
                continue;
            }
            if (depth == 0 && (tp(t, ',') || tp(t, ';') || tp(t, ')') || tp(t, ']') || tp(t, '}') || tp(t, ':'))) return k;
        }
        return e;
    }

    // Whether the expression [b, e) is a value alone: no call, lambda or assignment in it, so that
    // evaluating it does nothing but give what its callee's parameter then receives.
    bool plain_value(int b, int e) const {
        for (int k = b; k < e; ++k) {
            const Tok& t = f.t[k];
            if (tp(t, '(') && k > b && (f.t[k - 1].kind == T_IDENT || tp(f.t[k - 1], '>') || tp(f.t[k - 1], ']') ||
                                        tp(f.t[k - 1], ')')))
                return false;
            if (tp(t, '{') && k > b && (tp(f.t[k - 1], ']') || tp(f.t[k - 1], ')'))) return false;
            std::string_view w = t.s;
            if (w == "=" || w == "++" || w == "--" || w == "+=" || w == "-=" || w == "*=" || w == "/=" || w == "|=" ||
                w == "&=" || w == "^=" || w == "<<=" || w == ">>=" || w == "%=")
                return false;
        }
        return true;
    }

    // A release test [b, e): 2 when it holds in the Japanese release only, 1 in the European, 0 else.
    // A conjunction holds only where each of its terms may.
    int release_test(int b, int e) const {
        while (b < e && tp(f.t[b], '(') && f.match[b] == e - 1) {
            ++b;
            --e;
        }
        int result = 0;
        int start = b;
        auto term = [&](int s, int z) {
            while (s < z && tp(f.t[s], '(') && f.match[s] == z - 1) {
                ++s;
                --z;
            }
            bool neg = false;
            if (s < z && tp(f.t[s], '!')) {
                neg = true;
                ++s;
            }
            if (z - s == 3 && f.t[s].s == "is_jp" && tp(f.t[s + 1], '(') && tp(f.t[s + 2], ')')) return neg ? 1 : 2;
            if (z - s == 3 && f.t[s].s == "g_release_index" && (f.t[s + 1].s == "==" || f.t[s + 1].s == "!=") &&
                f.t[s + 2].kind == T_NUMBER) {
                bool jp = (parse_num(f.t[s + 2].s) == 1) == (f.t[s + 1].s == "==");
                return (jp != neg) ? 2 : 1;
            }
            return 0;
        };
        for (int k = b; k <= e; ++k) {
            if (k < e && (tp(f.t[k], '(') || tp(f.t[k], '[')) && f.match[k] > k) {
                k = f.match[k];
                continue;
            }
            if (k < e && f.t[k].s == "||") return 0;
            if (k == e || f.t[k].s == "&&") {
                int r = term(start, k);
                if (r) {
                    if (result && result != r) return 0;
                    result = r;
                }
                start = k + 1;
            }
        }
        return result;
    }
    // Whether the test [b, e) is the release test alone (its else arm is the other release's).
    bool release_test_alone(int b, int e) const {
        while (b < e && tp(f.t[b], '(') && f.match[b] == e - 1) {
            ++b;
            --e;
        }
        for (int k = b; k < e; ++k) {
            if ((tp(f.t[k], '(')) && f.match[k] > k) {
                k = f.match[k];
                continue;
            }
            if (f.t[k].s == "&&" || f.t[k].s == "||") return false;
        }
        return true;
    }

    // The statement that starts at b: its end (one past).
    int statement_end(int b, int e) const {
        if (b >= e) return e;
        if (tp(f.t[b], '{') && f.match[b] > b) return f.match[b] + 1;
        std::string_view w = f.t[b].s;
        if ((w == "if" || w == "for" || w == "while" || w == "switch") && b + 1 < e && tp(f.t[b + 1], '(')) {
            int s = statement_end(f.match[b + 1] + 1, e);
            if (w == "if" && s < e && f.t[s].s == "else") s = statement_end(s + 1, e);
            return s;
        }
        for (int k = b; k < e; ++k) {
            if ((tp(f.t[k], '(') || tp(f.t[k], '[') || tp(f.t[k], '{')) && f.match[k] > k) {
                k = f.match[k];
                continue;
            }
            if (tp(f.t[k], ';')) return k + 1;
        }
        return e;
    }
    // Whether the statement [b, e) ends the path: a return, or a block whose last statement does.
    bool ends_path(int b, int e) const {
        if (b >= e) return false;
        if (tp(f.t[b], '{') && f.match[b] == e - 1) {
            int last = -1;
            for (int k = b + 1; k < e - 1; k = statement_end(k, e - 1)) last = k;
            return last >= 0 && ends_path(last, statement_end(last, e - 1));
        }
        std::string_view w = f.t[b].s;
        return w == "return" || w == "fatal" || w == "jump" || w == "jump_ptr";
    }

    // Braces initialising a record (or an array of them) of type `type`.
    void aggregate(int b, int e, std::string_view type, bool array, uint8_t m) {
        // b, e: the braces' inner tokens.
        if (array) {
            for (auto [s, z] : split_commas(f, b, e)) {
                if (s < z && tp(f.t[s], '{') && f.match[s] == z - 1) aggregate(s + 1, z - 1, type, false, m);
                else typed(s, z, type, m);
            }
            return;
        }
        const DataRecord* found = data_record_for(d, type);
        if (!found) {
            walk(b, e, m);
            return;
        }
        const DataRecord& rec = *found;
        size_t k = 0;
        for (auto [s, z] : split_commas(f, b, e)) {
            if (s + 2 < z && tp(f.t[s], '.') && f.t[s + 1].kind == T_IDENT && tp(f.t[s + 2], '=')) {
                for (size_t q = 0; q < rec.members.size(); ++q)
                    if (rec.members[q].name == f.t[s + 1].s) k = q;
                s += 3;
            }
            if (k >= rec.members.size()) {
                walk(s, z, m);
                continue;
            }
            const DataMember& mem = rec.members[k++];
            if (mem.array && s < z && tp(f.t[s], '{') && f.match[s] == z - 1) aggregate(s + 1, z - 1, mem.type, true, m);
            else typed(s, z, mem.type, m);
        }
    }
    // An initialiser [b, e) of a value of type `type`.
    void typed(int b, int e, std::string_view type, uint8_t m) {
        if (type == "DataAddr") {
            if (b < e && tp(f.t[b], '{') && f.match[b] == e - 1) {
                data_addr(b + 1, e - 1, m);
                return;
            }
            walk(b, e, m & R_EU);
            return;
        }
        if (!type.empty() && b < e && tp(f.t[b], '{') && f.match[b] == e - 1) {
            aggregate(b + 1, e - 1, type, false, m);
            return;
        }
        walk(b, e, m);
    }
    // A DataAddr's arguments [b, e): its European address, and its Japanese one where given.
    void data_addr(int b, int e, uint8_t m) {
        auto args = split_commas(f, b, e);
        if (args.size() == 2) {
            walk(args[0].first, args[0].second, m & R_EU);
            walk(args[1].first, args[1].second, m & R_JP);
        } else {
            walk(b, e, m & R_EU);
        }
    }

    // `test ? a : b` with the test [c, z) and its `?` at z: the arms on their releases' paths, and the
    // end of the expression; -1 where the test is no release test.
    int ternary(int c, int z, int e, uint8_t m) {
        int r = release_test(c, z);
        if (!r) return -1;
        uint8_t yes = (uint8_t)(r == 2 ? R_JP : R_EU), no = (uint8_t)(R_BOTH & ~yes);
        bool alone = release_test_alone(c, z);
        int colon = ::ternary_colon(f, z, e);
        if (colon < 0) return -1;
        walk(c, z, m);
        walk(z + 1, colon, m & yes);
        int be = expression_end(colon + 1, e);
        walk(colon + 1, be, alone ? (uint8_t)(m & no) : m);
        return be;
    }

    // Whether the statement [b, e) reads through eu_data() (or eu_ld()) whatever happens: it ends
    // the Japanese run there, so the rest of its block runs in the European release alone. A
    // statement of control, or one with a choice (?:, &&, ||) or a lambda in it, does not count.
    bool ends_japanese_path(int b, int e) const {
        std::string_view w = f.t[b].s;
        if (w == "if" || w == "for" || w == "while" || w == "switch" || w == "do" || w == "else" || w == "case" ||
            w == "default" || w == "return" || w == "break" || w == "continue" || w == "goto")
            return false;
        bool eu = false;
        for (int k = b; k < e; ++k) {
            const Tok& t = f.t[k];
            if (tp(t, '?') || tp(t, '{') || t.s == "&&" || t.s == "||") return false;
            if (t.kind == T_IDENT && (t.s == "eu_data" || t.s == "eu_ld") && k + 1 < e &&
                (tp(f.t[k + 1], '(') || tp(f.t[k + 1], '<')) && !(k > b && (tp(f.t[k - 1], '.') || f.t[k - 1].s == "->")))
                eu = true;
        }
        return eu;
    }

    void walk(int b, int e, uint8_t m) {
        const uint8_t entry_mask = m;
        int narrow_at = -1;  // where a statement that ends the Japanese run ends
        for (int i = b; i < e;) {
            if (narrow_at >= 0 && i >= narrow_at) {
                m &= R_EU;
                narrow_at = -1;
            }
            const Tok& t = f.t[i];
            // A label of a switch: what an earlier case's path narrowed does not hold here.
            if (t.kind == T_IDENT && (t.s == "case" || t.s == "default") && i + 1 < e && !tp(f.t[i + 1], ';')) {
                m = entry_mask;
                narrow_at = -1;
            }
            if (t.kind == T_IDENT && narrow_at < 0 &&
                (i == b || tp(f.t[i - 1], ';') || tp(f.t[i - 1], '{') || tp(f.t[i - 1], '}'))) {
                int se = statement_end(i, e);
                if (se <= e && ends_japanese_path(i, se)) narrow_at = se;
            }
            if (t.kind == T_NUMBER) {
                if (m) literal(i, m);
                ++i;
                continue;
            }
            if (tp(t, '{') && f.match[i] > i && f.match[i] < e) {
                walk(i + 1, f.match[i], m);  // a block: what an arm that returns narrows stays inside it
                i = f.match[i] + 1;
                continue;
            }
            if (tp(t, '(') && f.match[i] > i && f.match[i] + 1 < e && tp(f.t[f.match[i] + 1], '?')) {
                int end = ternary(i, f.match[i] + 1, e, m);
                if (end > 0) {
                    i = end;
                    continue;
                }
            }
            if (t.kind != T_IDENT) {
                ++i;
                continue;
            }
            std::string_view w = t.s;
            // if (release test) then [else other]; an arm that ends the path narrows the rest.
            if (w == "if" && i + 1 < e && tp(f.t[i + 1], '(') && f.match[i + 1] < e) {
                int cb = i + 2, ce = f.match[i + 1];
                int r = release_test(cb, ce);
                if (r) {
                    uint8_t yes = (uint8_t)(r == 2 ? R_JP : R_EU), no = (uint8_t)(R_BOTH & ~yes);
                    walk(cb, ce, m);
                    int sb = ce + 1, se = statement_end(sb, e);
                    walk(sb, se, m & yes);
                    bool alone = release_test_alone(cb, ce);
                    if (se < e && f.t[se].s == "else") {
                        int eb = se + 1, ee = statement_end(eb, e);
                        walk(eb, ee, alone ? (uint8_t)(m & no) : m);
                        i = ee;
                        continue;
                    }
                    if (alone && ends_path(sb, se)) m &= no;
                    i = se;
                    continue;
                }
            }
            // release test ? a : b
            if (w == "is_jp" || w == "g_release_index") {
                int c = i;
                if (c > b && tp(f.t[c - 1], '!')) --c;
                int z = i + 3;
                if (z < e && tp(f.t[z], '?')) {
                    int end = ternary(c, z, e, m);
                    if (end > 0) {
                        i = end;
                        continue;
                    }
                }
            }
            if (i > 0 && (tp(f.t[i - 1], '.') || f.t[i - 1].s == "->")) {
                // `x.eu`: a DataAddr's European address, read where both releases run.
                // (A table's rows for each release name their addresses so: only code is checked.)
                if (w == "eu" && m == R_BOTH && d.final_pass && d.ents[entity].function && !d.marks.count({fi, t.line}))
                    d.eu_reads[{fi, i}] = entity;
                ++i;
                continue;
            }
            // rel(european, japanese)
            if (w == "rel" && i + 1 < e && tp(f.t[i + 1], '(') && f.match[i + 1] < e) {
                auto args = split_commas(f, i + 2, f.match[i + 1]);
                if (args.size() == 2) {
                    walk(args[0].first, args[0].second, m & R_EU);
                    walk(args[1].first, args[1].second, m & R_JP);
                    i = f.match[i + 1] + 1;
                    continue;
                }
            }
            // eu_data(ctx, european, what), eu_ld<T>(...): read in the European release alone.
            if (w == "eu_data" || w == "eu_ld") {
                int k = i + 1;
                if (k < e && tp(f.t[k], '<')) {
                    int c = template_close(f, k, e);
                    if (c > 0) k = c + 1;
                }
                if (k < e && tp(f.t[k], '(') && f.match[k] < e) {
                    walk(k + 1, f.match[k], m & R_EU);
                    i = f.match[k] + 1;
                    continue;
                }
            }
            // DataAddr{...}, DataAddr(...), and DataAddr variables.
            if (w == "DataAddr") {
                int k = i + 1;
                if (k < e && (tp(f.t[k], '{') || tp(f.t[k], '(')) && f.match[k] < e) {
                    data_addr(k + 1, f.match[k], m);
                    i = f.match[k] + 1;
                    continue;
                }
                int stmt_e = k;
                while (stmt_e < e && !tp(f.t[stmt_e], ';') && !tp(f.t[stmt_e], ')')) {
                    if ((tp(f.t[stmt_e], '(') || tp(f.t[stmt_e], '{') || tp(f.t[stmt_e], '[')) && f.match[stmt_e] > stmt_e)
                        stmt_e = f.match[stmt_e];
                    ++stmt_e;
                }
                bool any = false;
                for (const Declarator& dl : data_declarators(f, i, stmt_e)) {
                    any = true;
                    locals.insert(f.t[dl.name].s);
                    if (dl.init_b >= 0) {
                        if (dl.array && tp(f.t[dl.init_b], '{')) {
                            for (auto [s, z] : split_commas(f, dl.init_b + 1, f.match[dl.init_b])) typed(s, z, "DataAddr", m);
                        } else {
                            typed(dl.init_b, dl.init_e, "DataAddr", m);
                        }
                    }
                }
                if (any) {
                    i = stmt_e;
                    continue;
                }
            }
            // A record's braces: Type{...}, Type name{...}, Type name = {...}, Type name[] = {...}.
            auto rec = d.records.find(w);
            if (rec != d.records.end()) {
                int k = i + 1;
                if (k < e && tp(f.t[k], '{') && f.match[k] < e) {
                    aggregate(k + 1, f.match[k], w, false, m);
                    i = f.match[k] + 1;
                    continue;
                }
                while (k < e && (tp(f.t[k], '&') || tp(f.t[k], '*') || f.t[k].s == "const")) ++k;
                if (k + 1 < e && f.t[k].kind == T_IDENT && !is_keyword(f.t[k].s)) {
                    int n = k + 1;
                    bool array = false;
                    while (n < e && tp(f.t[n], '[') && f.match[n] > n) {
                        array = true;
                        n = f.match[n] + 1;
                    }
                    if (n < e && tp(f.t[n], '=')) ++n;
                    if (n < e && tp(f.t[n], '{') && f.match[n] < e) {
                        locals.insert(f.t[k].s);
                        aggregate(n + 1, f.match[n], w, array, m);
                        i = f.match[n] + 1;
                        continue;
                    }
                }
            }
            // A name: a qualified one is read whole.
            int last = i;
            while (last + 2 < e && f.t[last + 1].s == "::" && f.t[last + 2].kind == T_IDENT) last += 2;
            bool qualified = last > i;
            if (probe && !qualified && !(i + 1 < e && f.t[i + 1].s == "=")) {
                const Entity& self_entity = d.ents[entity];
                for (size_t p = 0; p < self_entity.params.size(); ++p)
                    if (self_entity.params[p] == w) reads[p] |= m;
            }
            if (!qualified && (locals.count(w) || is_keyword(w))) {
                ++i;
                continue;
            }
            // `&name == ...`: the object's identity, not its value.
            bool identity = i >= 1 && tp(f.t[i - 1], '&') &&
                            ((i >= 2 && (f.t[i - 2].s == "==" || f.t[i - 2].s == "!=")) ||
                             (last + 1 < e && (f.t[last + 1].s == "==" || f.t[last + 1].s == "!=")));
            std::vector<int> targets = resolve(i, last);
            int next = last + 1;
            bool called = next < e && tp(f.t[next], '(') && f.match[next] < e;
            // A call names a function, not a constant of the same name elsewhere.
            if (called && std::any_of(targets.begin(), targets.end(), [&](int id) { return d.ents[id].function; }))
                targets.erase(std::remove_if(targets.begin(), targets.end(), [&](int id) { return !d.ents[id].function; }),
                              targets.end());
            if (!identity)
                for (int id : targets) use(id, m, last);
            if (called) {
                // Each argument that is a value alone runs in the releases in whose paths the callee
                // reads its parameter (both where no callee of its arity is known; an argument that
                // calls or assigns runs where the call is); one a DataAddr parameter takes is given
                // with its two addresses.
                auto args = split_commas(f, next + 1, f.match[next]);
                if (args.size() == 1 && args[0].first == args[0].second) args.clear();
                std::vector<uint8_t> reads_of(args.size(), 0);
                bool known = false;
                for (int id : targets) {
                    const Entity& x = d.ents[id];
                    if (!x.function || x.variadic || x.params.size() != args.size()) continue;
                    known = true;
                    for (size_t a = 0; a < args.size(); ++a) reads_of[a] |= x.param_mask[a] ? x.param_mask[a] : (uint8_t)R_BOTH;
                }
                auto dp = d.data_params.find(f.t[last].s);
                if (known || dp != d.data_params.end()) {
                    for (size_t a = 0; a < args.size(); ++a) {
                        bool da = false;
                        if (dp != d.data_params.end())
                            for (const auto& p : dp->second)
                                if (p.size() == args.size() && p[a]) da = true;
                        bool narrow = known && plain_value(args[a].first, args[a].second);
                        typed(args[a].first, args[a].second, da ? "DataAddr" : std::string_view(),
                              narrow ? (uint8_t)(m & reads_of[a]) : m);
                    }
                    i = f.match[next] + 1;
                    continue;
                }
            }
            i = next;
        }
    }
};

// A function's parameters, each read in every release until a probe has read the body.
void data_parameters(DataCheck& d, Entity& x) {
    if (!x.function || x.pb < 0) return;
    const Source& f = d.ck.files[x.file];
    for (auto [a, z] : split_commas(f, x.pb + 1, x.pe)) {
        if (z - a == 1 && f.t[a].s == "void") continue;
        if (a < z && f.t[z - 1].s == "...") x.variadic = true;
        x.params.push_back(data_parameter_name(f, a, z));
    }
    x.param_mask.assign(x.params.size(), R_BOTH);
}

// Reads a function's body as both releases would run it, for the releases in whose paths each
// parameter is read; returns whether that changed.
bool data_probe(DataCheck& d, int id) {
    Entity& x = d.ents[id];
    if (!x.function || x.params.empty() || x.b < 0) return false;
    const Source& f = d.ck.files[x.file];
    DataWalk w{d, id, f, x.file, {}, {}};
    w.probe = true;
    w.reads.assign(x.params.size(), 0);
    w.collect_locals(x.pb, x.pe + 1);
    w.collect_locals(x.b, x.e);
    w.walk(x.b + 1, x.e, R_BOTH);
    if (w.reads == d.ents[id].param_mask) return false;
    d.ents[id].param_mask = w.reads;
    return true;
}

void data_walk_entity(DataCheck& d, int id) {
    const Entity& x = d.ents[id];
    if (x.b < 0) return;
    const Source& f = d.ck.files[x.file];
    DataWalk w{d, id, f, x.file, {}, {}};
    uint8_t m = x.mask;
    if (x.function) {
        if (x.pb >= 0) w.collect_locals(x.pb, x.pe + 1);
        w.collect_locals(x.b, x.e);
        w.walk(x.b + 1, x.e, m);
        return;
    }
    if (x.type == "DataAddr") {
        if (x.array && tp(f.t[x.b], '{') && f.match[x.b] == x.e - 1) {
            for (auto [s, z] : split_commas(f, x.b + 1, x.e - 1)) w.typed(s, z, "DataAddr", m);
        } else {
            w.typed(x.b, x.e, "DataAddr", m);
        }
        return;
    }
    if (!x.type.empty() && tp(f.t[x.b], '{') && f.match[x.b] == x.e - 1) {
        w.aggregate(x.b + 1, x.e - 1, x.type, x.array, m);
        return;
    }
    if (tp(f.t[x.b], '{') || tp(f.t[x.b], '[')) w.collect_locals(x.b, x.e);  // a lambda's parameters
    w.walk(x.b, x.e, m);
}

// Returns the number of findings, after printing them (and, with `list`, the figures).
int data_check(Checker& ck, bool report) {
    DataCheck d{ck};
    bool layout = false;
    for (const Source& f : ck.files) layout |= f.path == "guest/release_layout.h";
    if (!layout) return 0;  // a tree without the release layout has no Japanese data to check
    if (!data_read_ranges(d)) {
        fprintf(stderr, "guest/release_layout.h: no ranges read from k_data_shifts\n");
        return 1;
    }
    d.file_usings.resize(ck.files.size());
    for (size_t i = 0; i < ck.files.size(); ++i)
        if (ck.files[i].guest) data_records(d, (int)i);
    for (size_t i = 0; i < ck.files.size(); ++i) {
        if (!ck.files[i].guest) continue;
        std::vector<std::string_view> scope;
        data_scope(d, (int)i, 0, (int)ck.files[i].t.size(), scope);
        data_read_marks(d, (int)i);
    }
    // The guest functions' bodies, each in the releases of its head, in the scope around its head.
    for (const Func& fn : ck.funcs) {
        if (fn.kind != F_GUEST) continue;
        const Source& f = ck.files[fn.file];
        Entity x;
        x.file = fn.file;
        x.name = f.t[fn.name_tok].s;
        x.head = true;
        x.function = true;
        x.b = fn.bb;
        x.e = fn.be;
        x.mask = fn.releases;
        // Its scope: the namespaces open at its head (an unnamed one is no part of a name).
        std::vector<std::string_view> scope;
        for (int k = 0; k < fn.bb; ++k) {
            if (!tp(f.t[k], '{') || f.match[k] < k) continue;
            if (f.match[k] < fn.bb) {
                k = f.match[k];
                continue;
            }
            // A brace open around the head: a namespace's.
            if (k >= 1 && f.t[k - 1].s == "namespace") {
                x.internal = true;
            } else if (k >= 2 && f.t[k - 2].s == "namespace") {
                scope.push_back(f.t[k - 1].s);
            }
        }
        x.scope = scope;
        d.ents.push_back(std::move(x));  // not found by name: a guest function is called through its head
    }
    // The releases in whose paths each function reads its parameters: read again until nothing
    // changes (a parameter handed to another's takes that one's releases).
    for (Entity& x : d.ents) data_parameters(d, x);
    for (int round = 0; round < 16; ++round) {
        bool changed = false;
        for (size_t i = 0; i < d.ents.size(); ++i) changed |= data_probe(d, (int)i);
        if (!changed) break;
    }
    d.queued.assign(d.ents.size(), 0);
    for (size_t i = 0; i < d.ents.size(); ++i)
        if (d.ents[i].head) {
            d.queued[i] = 1;
            d.work.push_back((int)i);
        }
    while (!d.work.empty()) {
        int id = d.work.back();
        d.work.pop_back();
        d.queued[id] = 0;
        data_walk_entity(d, id);
    }
    d.final_pass = true;
    for (size_t i = 0; i < d.ents.size(); ++i)
        if (d.ents[i].mask) data_walk_entity(d, (int)i);

    auto where = [&](const Site& s) {
        if (s.file < 0) return std::string("?");
        return ck.files[s.file].path + ":" + std::to_string(ck.files[s.file].t[s.tok].line);
    };
    for (auto& [key, fnd] : d.findings) {
        const Source& f = ck.files[fnd.file];
        const Entity& x = d.ents[fnd.entity];
        const DataRange* range = nullptr;
        for (const DataRange& r : d.ranges)
            if (fnd.value >= r.first && fnd.value <= r.last) range = &r;
        std::string what = (x.function ? "" : "the value of ") + std::string(x.name);
        std::string in = x.head ? std::string(x.name) + ", which both releases run"
                         : x.use[0].file == x.use[1].file && x.use[0].tok == x.use[1].tok
                             ? what + ", named at " + where(x.use[0]) + " by code of both releases"
                             : what + ", named by the European program at " + where(x.use[0]) + " and by the Japanese at " +
                                   where(x.use[1]);
        if (fnd.between)
            fprintf(stderr,
                    "%s:%d: 0x%08X is a European data address that no data range covers (none gives its Japanese "
                    "address) in %s: give it as a DataAddr with the Japanese address a description gives, read it "
                    "through eu_data(), or on the European release's own path\n",
                    f.path.c_str(), f.t[fnd.tok].line, fnd.value, in.c_str());
        else
            fprintf(stderr,
                    "%s:%d: 0x%08X is a European data address (moved by 0x%X in the Japanese release) in %s: give it as a "
                    "DataAddr, through rel() or eu_data(), or on the European release's own path\n",
                    f.path.c_str(), f.t[fnd.tok].line, fnd.value, range ? range->distance : 0, in.c_str());
    }
    for (auto& [key, id] : d.eu_reads) {
        const Source& f = ck.files[key.first];
        fprintf(stderr, "%s:%d: .eu, the European address of a DataAddr, in %s, which both releases run\n", f.path.c_str(),
                f.t[key.second].line, std::string(d.ents[id].name).c_str());
    }
    int failures = (int)d.findings.size() + d.errors + (int)d.eu_reads.size();
    for (const auto& m : d.marks) {
        if (d.marks_used.count(m)) continue;
        fprintf(stderr, "%s:%d: the mark is on no literal of the data ranges' span in code of both releases\n",
                ck.files[m.first].path.c_str(), m.second);
        ++failures;
    }
    if (report || failures) {
        long entities = 0, reached = 0, heads = 0, own = 0;
        for (const Entity& x : d.ents) {
            if (x.head) {
                heads += (x.mask & R_JP) != 0;
                own += x.mask == R_JP;
                continue;
            }
            ++entities;
            if (x.mask & R_JP) ++reached;
        }
        fprintf(failures ? stderr : stdout,
                "guest data: the Japanese program runs %ld heads (%ld its own) and %ld of %ld helpers, constants and "
                "tables; %ld literals inside the data ranges in code that runs, %ld of them in code it runs, %ld on one "
                "release's path, %ld marked; %ld between them or above to the data's end, %ld of them in code it "
                "runs, %ld on one release's path, %ld marked; %d findings\n",
                heads, own, reached, entities, d.literals, d.in_jp_code, d.one_release, d.marked, d.between,
                d.between_jp_code, d.between_one_release, d.between_marked, failures);
    }
    return failures;
}

int count_call_tokens(const Checker& ck) {
    int n = 0;
    for (const Source& f : ck.files) {
        if (!f.guest) continue;
        for (size_t i = 0; i + 1 < f.t.size(); ++i) {
            std::string_view w = f.t[i].s;
            if ((w == "call" || w == "call_at" || w == "call_ptr" || w == "vcall" || w == "vcall_args" || w == "jump" ||
                 w == "jump_ptr") &&
                tp(f.t[i + 1], '(') && !(i > 0 && (tp(f.t[i - 1], '.') || f.t[i - 1].s == "->")))
                ++n;
        }
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    Checker ck;
    bool over = false, sites = false, quiet = false, data = false;
    std::vector<std::string> show;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--over") over = true;
        else if (a == "--reads" && i + 1 < argc) show.push_back(argv[++i]);
        else if (a == "--sites") sites = true;
        else if (a == "--quiet") quiet = true;
        else if (a == "--data") data = true;
        else if (ck.root.empty()) ck.root = a;
        else {
            fprintf(stderr, "usage: %s <project root> [--over] [--sites] [--quiet] [--data]\n", argv[0]);
            return 2;
        }
    }
    if (ck.root.empty()) {
        fprintf(stderr, "usage: %s <project root> [--over] [--sites] [--quiet] [--data]\n", argv[0]);
        return 2;
    }
    load(ck);
    if (ck.errors) return 1;
    if (data) return data_check(ck, true) ? 1 : 0;
    check(ck);

    for (const std::string& name : show) {
        for (const Instance& in : ck.instances)
            if (ck.funcs[in.func].name == name)
                printf("%s (entry %ld, %s): reads %s; may read %s\n", name.c_str(), in.entry, ck.files[ck.funcs[in.func].file].path.c_str(),
                       reg_list(in.sum.reads).c_str(), reg_list(in.sum.maybe).c_str());
    }
    if (!show.empty()) return 0;
    if (sites) {
        for (auto& [site, c] : ck.site_counts) {
            const Source& f = ck.files[site.file];
            size_t off = (size_t)(f.t[site.tok].s.data() - f.text.data());
            size_t nl = f.text.rfind('\n', off);
            int col = (int)(off - (nl == std::string::npos ? 0 : nl + 1)) + 1;
            printf("%s:%d:%d %s %d %d\n", f.path.c_str(), f.t[site.tok].line, col, std::string(f.t[site.tok].s).c_str(),
                   c.first, c.second);
        }
        return 0;
    }
    if (over) {
        std::map<std::string, std::vector<std::pair<Site, Mask>>> by_callee;
        for (auto& [key, o] : ck.overs) {
            const Site& site = key.first;
            std::string names;
            std::set<std::string> seen;
            for (int fid : o.callees)
                if (seen.insert(ck.funcs[fid].name).second) names += (names.empty() ? "" : " or ") + ck.funcs[fid].name;
            by_callee[names].push_back({site, o.regs});
        }
        for (auto& [callee, list] : by_callee) {
            auto g = ck.guest_by_name.find(std::string_view(callee).substr(0, callee.find(' ')));
            const Func& fn = ck.funcs[g->second.front()];
            printf("%s (%s:%d), %zu sites\n", callee.c_str(), ck.files[fn.file].path.c_str(), ck.files[fn.file].t[fn.bb].line,
                   list.size());
            for (auto& [site, regs] : list) {
                const Source& f = ck.files[site.file];
                printf("    %s:%d: passes %s\n", f.path.c_str(), f.t[site.tok].line, reg_list(regs).c_str());
            }
        }
        printf("%zu sites pass a register their callee does not read, to %zu callees\n", ck.overs.size(), by_callee.size());
        return 0;
    }

    int failures = 0;
    for (auto& [site, fnd] : ck.findings) {
        const Source& f = ck.files[site.file];
        if (fnd.read) {
            fprintf(stderr, "%s:%d: %s reads %s after a call has changed it%s\n", f.path.c_str(), f.t[site.tok].line,
                    fnd.caller.c_str(), reg_list(fnd.regs).c_str(), fnd.context.c_str());
        } else {
            fprintf(stderr, "%s:%d: %s calls %s, which reads %s, without setting it: an earlier call has changed it%s\n",
                    f.path.c_str(), f.t[site.tok].line, fnd.caller.c_str(), fnd.callee.c_str(), reg_list(fnd.regs).c_str(),
                    fnd.context.c_str());
        }
        ++failures;
    }
    for (auto& [key, m] : ck.marks) {
        if (ck.marks_used.count(key)) continue;
        fprintf(stderr, "%s:%d: the mark `hands on %s` is on no site that hands a changed register on\n",
                ck.files[key.first].path.c_str(), key.second, reg_list(m).c_str());
        ++failures;
    }
    int data_failures = data_check(ck, !quiet);
    int pass_regs = 0;
    for (auto& [site, m] : ck.passthroughs) pass_regs += __builtin_popcount(m);
    if (!quiet || failures)
        fprintf(failures ? stderr : stdout,
                "guest calls: %zu sites (%d call forms in the sources), %zu by name checked, %zu computed; %zu "
                "pass-through sites (%d registers), %zu marked sites; %d findings\n",
                ck.sites_seen.size(), count_call_tokens(ck), ck.sites_checked.size(), ck.sites_computed.size(),
                ck.passthroughs.size(), pass_regs, ck.marks_used.size(), failures);
    return failures || data_failures ? 1 : 0;
}
