// The asset-loading screens' test fixture: the front-end fixture's guest memory and recording
// fakes, a screen, and argument lists whose getters are fakes answering each node's value.
#pragma once
#include <string>
#include <vector>

#include "tests/guest/front_end/fe_fixture.h"

namespace fe_test {

// One value of a command's argument list.
struct Arg {
    int kind;  // 0 integer, 1 float, 2 name
    u32 i;
    f32 f;
    std::string name;
};
inline Arg I(s32 v) { return Arg{0, (u32)v, 0.0f, ""}; }
inline Arg F(f32 v) { return Arg{1, 0, v, ""}; }
inline Arg N(const std::string& s) { return Arg{2, 0, 0.0f, s}; }

// The nodes read, in order.
inline std::vector<u32> g_arg_reads;

class AssetScreenTest : public FrontEndTest {
protected:
    static constexpr u32 k_arg_vt = 0x00006F00, k_arg_slots = 0x00070000;
    void SetUp() override {
        FrontEndTest::SetUp();
        g_arg_reads.clear();
        table(k_arg_vt, k_arg_slots);
        // A node: +4 next, +8 vptr, +16 integer, +20 float, +24 name.
        on(k_arg_slots + 12, [](GuestContext* c) { return g_arg_reads.push_back(arg<0>(c)), ld<u32>(c, arg<0>(c) + 16); });
        on(k_arg_slots + 16, [](GuestContext* c) {
            g_arg_reads.push_back(arg<0>(c));
            ret_f(c, ld_f(c, arg<0>(c) + 20));
            return 0u;
        });
        on(k_arg_slots + 20, [](GuestContext* c) { return g_arg_reads.push_back(arg<0>(c)), ld<u32>(c, arg<0>(c) + 24); });
        screen_ = mem(2048);
    }
    u32 args(const std::vector<Arg>& values) {
        u32 head = 0, prev = 0;
        for (const Arg& v : values) {
            u32 n = mem(32);
            st<u32>(ctx(), n + 8, k_arg_vt);
            st<u32>(ctx(), n + 16, v.i);
            st_f(ctx(), n + 20, v.f);
            if (v.kind == 2) {
                u32 s = mem((u32)v.name.size() + 1);
                put_string(s, v.name);
                st<u32>(ctx(), n + 24, s);
            }
            if (prev) st<u32>(ctx(), prev + 4, n);
            else head = n;
            prev = n;
        }
        return head;
    }
    void put_string(u32 at, const std::string& s) {
        for (size_t i = 0; i <= s.size(); ++i) st<u8>(ctx(), at + (u32)i, i < s.size() ? (u8)s[i] : 0);
    }
    std::string read_string(u32 at) {
        std::string s;
        for (u8 c; (c = ld<u8>(ctx(), at + (u32)s.size())) != 0;) s.push_back((char)c);
        return s;
    }
    // The float arguments ($f12 upward) of every call to a fake, in call order.
    std::vector<std::vector<f32>>& floats_of(u32 address) {
        auto& out = floats_[address];
        on(address, [&out](GuestContext* c) {
            out.push_back({c->fpr[12], c->fpr[13], c->fpr[14], c->fpr[15], c->fpr[16], c->fpr[17]});
            return 0u;
        });
        return out;
    }
    u32 screen_ = 0;
    std::map<u32, std::vector<std::vector<f32>>> floats_;
};

}  // namespace fe_test
