#include "tests/guest/factory_dtors_a/factory_fixture.h"

#include <cstring>

extern const GuestTableSet FACTORY_GUEST_TABLES;

namespace factory_test {

using namespace guest;

const std::vector<u32> k_callees = {
    0x001004B0, 0x00102360, 0x002409D0, 0x002A2540, 0x0013B950, 0x00170C10, 0x001849F0, 0x00185000, 0x001B3180,
    0x00185270, 0x00185200, 0x00150E60, 0x00183290, 0x00150190, 0x001B3370, 0x001ED9E0, 0x00189A30, 0x001EA8D0,
    0x001EDBE0, 0x001B1080, 0x001DC1B0, 0x001DC640, 0x001DC750, 0x001DC570, 0x001DC2C0, 0x001C8FD0, 0x001843C0,
    0x0014A2A0, 0x001DBC40, 0x001DC930, 0x0017F030, 0x002B0E10, 0x002B1020, 0x002B13D0, 0x002A76F0, 0x00182C90,
    0x001DBE00, 0x001DC840, 0x001DCF40, 0x001DD040, 0x001DD140, 0x00185CA0, 0x00185BD0, 0x00186260, 0x001C9670,
    0x001CA1E0, 0x001C9F10, 0x001C9B60, 0x001DD240, 0x00240AE0, 0x00141AA0, 0x001B3F50, 0x00152580, 0x00155990, 0x001B3F30,
    0x001B3EF0, 0x001B3AD0, 0x0013E630, 0x00183610, 0x00149480, 0x001B38B0, 0x001023D0, 0x001B4EB0, 0x0038AA40, 0x0038A680,
    0x00393A90, 0x00394970, 0x00394AA0, 0x00303ED0, 0x002B1080, 0x002B1430, 0x002B7B40, 0x002A2950, 0x002B2810, 0x001E9FD0,
    0x0029F940, 0x00303970, 0x00183640, 0x001918C0, 0x002A7760, 0x002B0E70, 0x00303FC0, 0x00303880, 0x00183140, 0x0014A310, 0x001B36C0, 0x001538E0, 0x002A25B0, 0x001B3D00, 0x00150D60, 0x001B56D0, 0x003A7390, 0x001B5750, 0x001EAC90, 0x001ED2A0, 0x001B50F0, 0x00190900, 0x0018ECE0, 0x00194460, 0x001DFA10, 0x001DFB00, 0x002A1E20, 0x002AC130, 0x002B8730,
};

// Node, RootObject, CommonObjectBase and its Ext form, identity matrix, point, RenderStateObject,
// TrackCursor, MatrixTrack, four-float store, FactoryObject and CommonPart destructors, the heap's
// release, the composite element constructor.
const std::vector<u32> k_japanese_callees = {
    0x00243A30, 0x00141C80, 0x001B4F00, 0x001B4CE0, 0x00184550, 0x00149680, 0x001B5380, 0x001B5360, 0x00102360, 0x001023D0,
    0x001B5320, 0x0013E810, 0x00171830, 0x001EF820, 0x001004B0, 0x001530D0,
    // the other callees the Japanese release names: 2D elements, node drawables and particle
    // elements, the common object base's members and part-list operations, the CommonPart resets,
    // the engine's members and render-state packets, the drawable bases
    0x001518B0, 0x00154430, 0x00184080, 0x00184580, 0x0018FC20, 0x00191840, 0x00192800, 0x001B5130,
    0x001B62E0, 0x001B6520, 0x001B6B80, 0x001ECAD0, 0x001EF0E0, 0x002A5500, 0x002A58A0, 0x002AF080,
    0x002B3FD0, 0x002B4380, 0x002B5760, 0x002BAA90, 0x00308740, 0x00308830, 0x00308D90,
};

FactoryTest* FactoryTest::current_ = nullptr;

void FactoryTest::recorder(GuestContext* ctx, u32 entry) {
    FactoryTest* t = current_;
    Call c{entry, arg<0>(ctx), arg64<1>(ctx), arg<2>(ctx), arg<3>(ctx), 0, 0, 0, 0, ctx->fpr[12], ctx->fpr[13], {}, reg(ctx, RA)};
    const u32 a1 = arg<1>(ctx);
    if (a1 >= 0x1000 && a1 < 0x01FFFFF0)
        for (u32 i = 0; i < 4; ++i) c.at_a1[i] = ld<u32>(ctx, a1 + 4 * i);
    if (c.a0 >= 0x1000 && c.a0 < 0x01F00000) {
        c.w8 = ld<u32>(ctx, c.a0 + 8);
        c.w12 = ld<u32>(ctx, c.a0 + 12);
        c.w144 = ld<u32>(ctx, c.a0 + 144);
        c.w172 = ld<u32>(ctx, c.a0 + 172);
    }
    t->calls.push_back(c);
    auto r = t->results_.find(entry);
    ret(ctx, r != t->results_.end() ? r->second : 0x5A5A5A5A);  // by default a result nothing may use
}

void FactoryTest::SetUp() {
    current_ = this;
    memset(g_ram, 0xFF, 0x01F00000);
    install_release(0, k_callees);
}

void FactoryTest::japanese() { install_release(1, k_japanese_callees); }

void FactoryTest::european_bodies() {
    std::vector<u32> fakes;
    for (u32 a : k_callees)
        if (a < 0x0038AA40 || a > 0x003B3690) fakes.push_back(a);
    install_release(0, fakes);
}

// A release's table with recording fakes at `fakes` in place of its records there.
void FactoryTest::install_release(s32 release, const std::vector<u32>& fakes) {
    g_release_index = release;
    const GuestTableSet& t = FACTORY_GUEST_TABLES;
    std::vector<GuestFunctionRecord> records;
    for (s32 i = 0; i < t.count[release]; ++i) {
        bool faked = false;
        for (u32 a : fakes) faked |= a == t.table[release][i].address;
        if (!faked) records.push_back(t.table[release][i]);
    }
    // A fake stands only where the release's program has a function: elsewhere the copies call
    // into nothing, and a test of that call expects the stop there.
    for (u32 a : fakes)
        if (release == 0 || testing_support::program_has(release, a)) records.push_back({a, 4, recorder, "fake"});
    h.install(records);
    h.reset_context();
}

void FactoryTest::TearDown() {
    current_ = nullptr;
}

void FactoryTest::fake(u32 address) { h.add(address, recorder, "fake"); }

u32 FactoryTest::slot(u32 table, u32 offset) {
    u32 stub = next_stub_;
    next_stub_ += 4;
    st<u32>(ctx(), table + offset, stub);
    fake(stub);
    return stub;
}

u32 FactoryTest::object(u32 bytes) {
    u32 at = next_object_;
    next_object_ += (bytes + 0xFF) & ~0xFFu;
    return at;
}

void FactoryTest::common_part(u32 p, u32 root_at) { st<u32>(ctx(), p + 448, p + root_at); }

void FactoryTest::element_part(u32 p, u32 root_at, u32 list_at, u32 stream_at) {
    st<u32>(ctx(), p + 176, p + list_at);
    st<u32>(ctx(), p + 180, p + stream_at);
    st<u32>(ctx(), p + list_at + 256, p + root_at);
}

std::vector<u32> FactoryTest::fns() const {
    std::vector<u32> out;
    for (const Call& c : calls) out.push_back(c.fn);
    return out;
}

std::vector<Call> FactoryTest::calls_to(u32 fn) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.fn == fn) out.push_back(c);
    return out;
}

u32 run(GuestContext* ctx, GuestFunction fn, u32 object, u64 flags) {
    return call(ctx, fn, 0x00100008u, object, flags);
}
u32 run_at(GuestContext* ctx, GuestFunction fn, u32 entry, u32 object, u64 flags) {
    return call_at(ctx, fn, entry, 0x00100008u, object, flags);
}

}  // namespace factory_test
