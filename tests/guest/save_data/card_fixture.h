// A fake memory-card client with a small card behind it (directories, files, room), one request
// outstanding at a time as the SDK client keeps it, results injected per request, and the
// caption, window and heap fakes the card flows need; the flows are driven through the task's
// run step, one call a frame.
#pragma once
#include <set>
#include <string>

#include "tests/guest/save_data/save_flow_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002D98E0);
}  // namespace guest

namespace save_data_test {

struct FakeMemcard {
    s32 type = 2, formatted = 1, free_clusters = 8000;
    std::set<std::string> dirs;
    std::map<std::string, std::vector<u8>> files;
    std::map<u32, std::deque<u32>> inject;  // request number -> results used in turn
    int refuse = 0;                         // requests refused as if another were outstanding
    bool info_on_failure = false;           // a failing card information still reports the card
    // The outstanding request.
    u32 number = 0;
    u32 args[6] = {};
    std::string path;
    std::string cwd;        // the card's current directory, without its leading slash
    std::vector<u32> sent;  // request numbers accepted, in order
};
inline FakeMemcard g_mc;

inline std::string guest_text(GuestContext* ctx, u32 at) {
    std::string s;
    for (u8 c; (c = ld<u8>(ctx, at + (u32)s.size())) != 0;) s.push_back((char)c);
    return s;
}

template <u32 Number, bool HasPath>
void mc_request(GuestContext* ctx, u32) {
    if (g_mc.number != 0 || g_mc.refuse > 0) {
        if (g_mc.number == 0) --g_mc.refuse;
        ret(ctx, (s32)0x81010010);
        return;
    }
    g_mc.number = Number;
    for (u32 i = 0; i < 6; ++i) g_mc.args[i] = reg(ctx, (Reg)((i < 4 ? A0 : T0) + (i & 3)));
    g_mc.path = HasPath ? guest_text(ctx, arg<1>(ctx)) : "";
    // A bare name resolves in the current directory; the flows' file paths carry no slash in front.
    if (Number != 10 && Number != 11 && Number != 12 && HasPath && g_mc.path.find('/') == std::string::npos)
        g_mc.path = g_mc.cwd + "/" + g_mc.path;
    g_mc.sent.push_back(Number);
    ret(ctx, 0);
}

// A listing of a folder pattern: the folder's entry count in the size word, 0 when it is missing.
inline u32 mc_carry_out(GuestContext* ctx) {
    auto& inj = g_mc.inject[g_mc.number];
    const u32* a = g_mc.args;
    if (!inj.empty()) {
        u32 r = inj.front();
        inj.pop_front();
        if (g_mc.number == 2 && g_mc.info_on_failure) {
            st<s32>(ctx, a[1], g_mc.type);
            st<s32>(ctx, a[1] + 4, g_mc.formatted);
        }
        return r;
    }
    switch (g_mc.number) {
    case 2:
        st<s32>(ctx, a[1], g_mc.type);
        st<s32>(ctx, a[1] + 4, g_mc.formatted);
        st<s32>(ctx, a[1] + 8, g_mc.free_clusters);
        return 0;
    case 10: {
        bool there = g_mc.dirs.count(g_mc.path) != 0;
        if (there) st<u32>(ctx, a[4] + 16, 3);
        st<u32>(ctx, a[5], there ? 1 : 0);
        return 0;
    }
    case 14: {
        auto f = g_mc.files.find(g_mc.path);
        if (f == g_mc.files.end()) return 0x81010002;
        if (a[2] != 0) st<u32>(ctx, a[2] + 16, (u32)f->second.size());
        return 0;
    }
    case 5: {
        auto f = g_mc.files.find(g_mc.path);
        if (f == g_mc.files.end()) return 0x81010002;
        for (u32 i = 0; i < a[4] && a[3] + i < f->second.size(); ++i) st<u8>(ctx, a[2] + i, f->second[a[3] + i]);
        return 0;
    }
    case 6: {
        auto f = g_mc.files.find(g_mc.path);
        if (f == g_mc.files.end()) return 0x81010002;
        if (f->second.size() < a[3] + a[4]) f->second.resize(a[3] + a[4]);
        for (u32 i = 0; i < a[4]; ++i) f->second[a[3] + i] = ld<u8>(ctx, a[2] + i);
        return 0;
    }
    case 7:
        if (g_mc.files.count(g_mc.path) != 0) return 0x81010011;
        g_mc.files[g_mc.path];
        return 0;
    case 11:
        if (!g_mc.dirs.insert(g_mc.path).second) return 0x81010011;  // there already
        return 0;
    case 12:
        if (g_mc.dirs.count(g_mc.path) == 0) return 0x81010002;
        g_mc.cwd = g_mc.path.substr(1);
        return 0;
    case 3: g_mc.formatted = 1; g_mc.dirs.clear(); g_mc.files.clear(); return 0;
    default: return 0;
    }
}

inline void mc_done(GuestContext* ctx, u32) {
    if (g_mc.number == 0) {
        ret(ctx, -1);
        return;
    }
    u32 result = mc_carry_out(ctx);
    st<u32>(ctx, arg<0>(ctx), g_mc.number);
    st<u32>(ctx, arg<1>(ctx), result);
    g_mc.number = 0;
    ret(ctx, 1);
}

class CardFlowTest : public SaveFlowTest {
protected:
    static constexpr u32 kCaption = 0x00671000, kStrings = 0x00676000, kWindowTable = 0x004DC9F0;
    static constexpr u32 kDirPath = kStrings, kDirName = kStrings + 0x40, kBonusPath = kStrings + 0x80,
                         kIconName = kStrings + 0xC0, kDescName = kStrings + 0x100;

    void SetUp() override {
        SaveFlowTest::SetUp();
        g_mc = FakeMemcard{};
        h.add(0x001300E8, mc_request<2, false>, "card information");
        h.add(0x0012FFE8, mc_request<3, false>, "format");
        h.add(0x001302D0, mc_request<5, true>, "read");
        h.add(0x001303C8, mc_request<6, true>, "write");
        h.add(0x001304C0, mc_request<7, true>, "create file");
        h.add(0x00130660, mc_request<10, true>, "list");
        h.add(0x00130768, mc_request<11, true>, "create directory");
        h.add(0x00130838, mc_request<12, true>, "change directory");
        h.add(0x00130178, mc_request<14, true>, "look up");
        h.add(0x00130F18, mc_done, "completion check");
        MemcardWork::socket.set(ctx(), flow() + SaveFlow::work, 0);
        MemcardWork::state.set(ctx(), flow() + SaveFlow::work, MemcardWork::open);
        // The caption: its text is in place and it closes at once.
        SaveFlow::caption.set(ctx(), flow(), kCaption);
        st<u32>(ctx(), kCaption + 768, vtable<1, 364, 376>("caption"));
        g_default[slot(1, 364)] = 1;
        st<u8>(ctx(), kCaption + 504, 1);
        add_logged<0x00144A60>("show message");
        add_logged<0x00143100>("hold message");
        add_logged<0x001B5FF0>("sound");
        // The yes/no window: the widget calls are fakes, its table's slots answer from answers.
        for (u32 a : {0x002265B0u, 0x00223E40u, 0x0013BA20u, 0x0022A4B0u, 0x002284F0u, 0x00228570u})
            h.add(a, logged<0x002265B0>, "widget");
        st<u32>(ctx(), kWindowTable + 120, slot(2, 120));
        st<u32>(ctx(), kWindowTable + 44, slot(2, 44));
        st<u32>(ctx(), kWindowTable + 128, slot(2, 128));
        h.add(slot(2, 120), window_done, "window finished");
        h.add(slot(2, 44), logged<slot(2, 44)>, "window deleted");
        h.add(slot(2, 128), logged<slot(2, 128)>, "window placed");
        g_window_answers.clear();
        // The save-name table and the names of the save files.
        put(kDirPath, "/SAVE1");
        put(kDirName, "SAVE1");
        put(kBonusPath, "/BONUS");
        put(kIconName, "icon.sys");
        put(kDescName, "desc.sys");
        h.add(0x0023FC80, save_path_fake, "save path");
        h.add(0x0023FC50, save_name_fake, "save name");
        put(0x004B29C0, "%s/%s");
        st<u32>(ctx(), 0x004FFD30, kIconName);
        st<u32>(ctx(), 0x004FFD2C, kDescName);
        st<u32>(ctx(), 0x004FFDE0, 1);
        h.add(0x00156870, icon_size_fake, "entry size");
        st<u16>(ctx(), 0x004B2900, 3);     // the retry limit
        st<s32>(ctx(), 0x004B2928, 500);   // the room a new save needs
        for (u32 c = 0; c < 32; ++c) st<u16>(ctx(), 0x004B2930 + 2 * c, (u16)(1000 + c));
        for (u32 i = 0; i < 7; ++i) st<u16>(ctx(), 0x004FFDC4 + 4 * i, (u16)(50 + i));  // the step constants
        st_f(ctx(), 0x00523A10, 60.0f);  // a status message's wait lasts two frames
    }

    void put(u32 at, const char* s) { std::memcpy(g_ram + at, s, std::strlen(s) + 1); }
    static void save_path_fake(GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx) == 1 ? kDirPath : kBonusPath); }
    static void save_name_fake(GuestContext* ctx, u32) { ret(ctx, kDirName); }
    static void icon_size_fake(GuestContext* ctx, u32) { ret(ctx, 1234); }
    static inline std::deque<s16> g_window_answers;
    static void window_done(GuestContext* ctx, u32) {
        if (g_window_answers.empty()) {
            ret(ctx, 0);
            return;
        }
        st<s16>(ctx, arg<0>(ctx) + 184, g_window_answers.front());
        g_window_answers.pop_front();
        ret(ctx, 1);
    }

    // An intact save in the directory of record 1.
    void intact_save() {
        g_mc.dirs.insert("/SAVE1");
        g_mc.files["SAVE1/SAVE1"].resize(SaveData::size());
        g_mc.files["SAVE1/icon.sys"].resize(1234);
        g_mc.files["SAVE1/desc.sys"].resize(964);
    }

    void start(u16 mode, u16 op, u16 state = 0) {
        SaveFlow::step.set(ctx(), flow(), 1);
        SaveFlow::mode.set(ctx(), flow(), mode);
        SaveFlow::operation.set(ctx(), flow(), op);
        SaveFlow::flow_state.set(ctx(), flow(), state);
        SaveFlow::status.set(ctx(), flow(), 0xFFFF);
    }
    // Runs frames until the flow hands over, the task finishes, the flow starts over at state 0
    // or the frames run out; returns the flow states seen, in order, without repeats.
    std::vector<u16> run(u16 mode, int frames = 200, bool stop_at_start_over = true) {
        std::vector<u16> seen;
        for (int i = 0; i < frames; ++i) {
            u16 s = SaveFlow::flow_state.get(ctx(), flow());
            if (seen.empty() || seen.back() != s) seen.push_back(s);
            if (SaveFlow::mode.get(ctx(), flow()) != mode || SaveFlow::step.get(ctx(), flow()) == 2) break;
            if (stop_at_start_over && seen.size() > 1 && s == 0) break;
            call(ctx(), func_002D98E0, 0u, flow());
        }
        return seen;
    }
    // The state that followed the first visit of state s (0xFFFF when none did).
    static u16 after(const std::vector<u16>& seen, u16 s) {
        for (size_t i = 0; i + 1 < seen.size(); ++i)
            if (seen[i] == s) return seen[i + 1];
        return 0xFFFF;
    }
    u16 mode() { return SaveFlow::mode.get(ctx(), flow()); }
    size_t sent(u32 number) { return (size_t)std::count(g_mc.sent.begin(), g_mc.sent.end(), number); }
    u16 status() { return SaveFlow::status.get(ctx(), flow()); }
    u16 state() { return SaveFlow::flow_state.get(ctx(), flow()); }
    std::vector<u32> messages() {
        std::vector<u32> out;
        for (const auto& c : calls_to(0x00144A60)) out.push_back(c.a[1] - 1000);
        return out;
    }
};

}  // namespace save_data_test
