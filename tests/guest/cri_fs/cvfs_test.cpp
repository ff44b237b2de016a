// cvFs: the device table, the handle pool, the handle operations, path split and device
// resolution as tables of paths, the volume rewrite, the name operations, the volumes and the
// option-coded queries; with hostile names.
#include "tests/guest/cri_fs/cri_fixture.h"

namespace {

using namespace guest;
using namespace cri_test;

// A device of the test: its interface table and functions.
constexpr u32 GETTER = 0x00091000, OPEN = 0x00091010, SLOT = 0x00091020, OPTION = 0x00091030;
// device_slot serves these two as well, but under addresses of their own, so count_calls can tell
// them from the ordinary slots.
constexpr u32 ERROR_ENTRY = 0x00091040, SERVER = 0x00091050;
// Both tables get the same entries, so the device that was chosen shows only in the table address
// a handle carries. Each uses 104 bytes of its 256.
constexpr u32 TABLE_A = 0x00580000, TABLE_B = 0x00580100;
constexpr u32 NAMES = 0x00570000;  // the test's strings

// The getter answers with this during registration, so it has to be set before cvFsAddDev is
// called; add does both in that order.
u32 g_table = TABLE_A;
u32 g_open_result = 0x1234;
std::vector<std::string> g_opened;  // the file parts the device's open was given
std::map<u32, u32> g_option_answers;

void device_getter(GuestContext* ctx, u32) { ret(ctx, g_table); }
// Copies the text during the call, so g_opened does not depend on what later happens to the guest
// buffer. The result stands for the device's file object, and a g_open_result of 0 plays a failed
// open.
void device_open(GuestContext* ctx, u32 entry) {
    std::string s;
    for (u32 a = arg<0>(ctx); ld<u8>(ctx, a); ++a) s += (char)ld<u8>(ctx, a);
    g_opened.push_back(s);
    Call c{entry, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)}, {}};
    g_calls.push_back(c);
    ret(ctx, g_open_result);
}
// The answer 0x55 is checked by the tests as proof that an operation passes the device's result
// through.
void device_slot(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)}, {}});
    ret(ctx, 0x55);
}
// Answers by the option code in the second argument. A code without a scripted answer gets 0.
void device_option(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)}, {}});
    auto it = g_option_answers.find(arg<1>(ctx));
    ret(ctx, it == g_option_answers.end() ? 0 : it->second);
}

class CvFsTest : public CriTest {
protected:
    void SetUp() override {
        // Has to come first: it installs the harness that the fake calls below add to, and clears
        // the log and the guest state they build on.
        CriTest::SetUp();
        g_table = TABLE_A;
        g_open_result = 0x1234;
        g_opened.clear();
        g_option_answers.clear();
        fake(GETTER, device_getter, "getter");
        fake(OPEN, device_open, "open");
        fake(SLOT, device_slot, "slot");
        fake(OPTION, device_option, "option");
        fake(ERROR_ENTRY, device_slot, "error_entry");
        fake(SERVER, device_slot, "server");
        run(func_0025B940, 0x00090000u, 0x66u);  // cvFs's error call-back records the reports
        for (u32 t : {TABLE_A, TABLE_B}) {
            // Fills all 26 words before the four special entries are stored; in the other order
            // this loop would overwrite them.
            for (u32 slot = 0; slot < 104; slot += 4) st<u32>(ctx(), t + slot, SLOT);
            st<u32>(ctx(), t + CvFsDeviceInterface::open, OPEN);
            st<u32>(ctx(), t + CvFsDeviceInterface::option1, OPTION);
            st<u32>(ctx(), t + CvFsDeviceInterface::error_entry, ERROR_ENTRY);
            st<u32>(ctx(), t + CvFsDeviceInterface::server, SERVER);
        }
        // Gives each 8-byte step of the message range a text naming its own address, so a report
        // shows which message was used. The spacing works because such a text takes exactly 8
        // bytes.
        for (u32 m = 0x004ABAA0; m <= 0x004AC6F0; m += 8) put_message(m);
    }
    // Each string gets fresh guest memory with a gap after it, so earlier ones stay intact. Tests
    // depend on that because cvFsAddDev changes its argument in place.
    u32 name(const std::string& s) {
        put_string(NAMES + next_, s);
        u32 a = NAMES + next_;
        next_ += (u32)s.size() + 16;
        return a;
    }
    void add(const std::string& device, u32 table) {
        g_table = table;
        guest::call(ctx(), cvFsAddDev, 0, name(device), GETTER, 0u);
    }
    // Empties errors as it returns them, so each check covers only the reports since the previous
    // one, and a forgotten report turns up in the next check.
    std::vector<std::string> reports() {
        std::vector<std::string> r;
        for (const std::string& e : errors) r.push_back(e);
        errors.clear();
        return r;
    }
    // Opens a path; the device that got it and the file part it was given.
    std::pair<u32, std::string> open_path(const std::string& path) {
        g_opened.clear();
        u32 h = guest::call(ctx(), cvFsOpen, 0, name(path), 7u, 0u);
        // A refused path and one that never reached the device both come back as a zero table and
        // an empty file part, so a test for refusal needs to compare only first.
        if (h == 0 || g_opened.empty()) return {0, ""};
        // The handle's device word holds the interface table address, which is why callers compare
        // it with TABLE_A or TABLE_B.
        return {CvFsHandle::device.get(ctx(), h), g_opened[0]};
    }
    u32 next_ = 0;
};

TEST_F(CvFsTest, DevicesRegisterByNameAndThe33rdIsRefused) {
    // The trailing X keeps any name from being a prefix of another, as D1 is of D10. The lookup
    // accepts prefixes, so such names could be taken for one device.
    for (int i = 0; i < 32; ++i) add("D" + std::to_string(i) + "X", TABLE_A);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(count_calls(ERROR_ENTRY), 32u);
    EXPECT_EQ(calls_to(ERROR_ENTRY)[0].a[0], 0x0025A090u);
    add("LAST", TABLE_A);
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004ABAF0)});
    EXPECT_EQ(count_calls(ERROR_ENTRY), 32u);  // a failed registration has no error entry

    // A null name and a null getter are each refused with a message of their own.
    guest::call(ctx(), cvFsAddDev, 0, 0u, GETTER, 0u);
    guest::call(ctx(), cvFsAddDev, 0, name("X"), 0u, 0u);
    EXPECT_EQ(reports(), (std::vector<std::string>{msg_text(0x004ABAA0), msg_text(0x004ABAC8)}));
}

TEST_F(CvFsTest, ARegisteredNameKeepsItsFirstInterfaceAndDeletionIsCaseSensitive) {
    // The address is kept because the same string is read back below to show the change made in
    // place.
    u32 dvd = name("dvd");
    g_table = TABLE_A;
    guest::call(ctx(), cvFsAddDev, 0, dvd, GETTER, 0u);
    EXPECT_EQ(get_string(dvd), "DVD");  // the caller's string upper-cased in place
    // Upper-cased, this is the name already registered, so the lookup below must still give
    // TABLE_A although the getter now answers TABLE_B.
    add("dvd", TABLE_B);
    EXPECT_EQ(run(func_0025A420, name("DVD")), TABLE_A);
    EXPECT_EQ(count_calls(ERROR_ENTRY), 2u);  // the new interface's entry is still called
    EXPECT_EQ(run(func_0025A420, name("DV")), TABLE_A);  // a prefix finds the device
    EXPECT_EQ(run(func_0025A420, name("")), TABLE_A);    // and the empty name entry 0

    // Deletion does not upper-case its argument, so the lower-case name removes nothing and the
    // device is still found on the next line.
    guest::call(ctx(), cvFsDelDev, 0, name("dvd"));
    EXPECT_EQ(run(func_0025A420, name("DVD")), TABLE_A);
    guest::call(ctx(), cvFsDelDev, 0, name("DVD"));
    EXPECT_EQ(run(func_0025A420, name("DVD")), 0u);
    // A freed entry keeps its interface word: still served, and its handles name no device.
    g_calls.clear();
    run(func_0025ADB0);
    EXPECT_EQ(count_calls(SERVER), 1u);
    // Builds a handle by hand in the first pool entry, the device word followed by the file word.
    // The freed device entry still holds TABLE_A, but its name has been cleared, so the result is
    // an empty string.
    st<u32>(ctx(), k_cvfs_handles, TABLE_A);
    st<u32>(ctx(), k_cvfs_handles + 4, 1);
    EXPECT_EQ(get_string(guest::call(ctx(), cvFsGetDevName, 0, k_cvfs_handles)), "");
}

TEST_F(CvFsTest, LongDeviceNamesAreCutToTheirFields) {
    add("ABCDEFGHIJKLMN", TABLE_A);
    // An entry is 16 bytes, an interface word and a 12-byte name field. That leaves room for 11
    // characters and the terminator, so the name is cut after K.
    EXPECT_EQ(get_string(k_cvfs_devices + 4), "ABCDEFGHIJK");
    EXPECT_EQ(ld<u32>(ctx(), k_cvfs_devices + 16), 0u);  // the next entry is untouched
    guest::call(ctx(), cvFsSetDefDev, 0, name("abcdefghij"));
    // The ten letters are accepted because, upper-cased, they are a prefix of the stored name. The
    // default name keeps only eight of them, with its terminator at byte 8.
    EXPECT_EQ(get_string(k_cvfs_default_name), "ABCDEFGH");
    EXPECT_EQ(ld<u8>(ctx(), k_cvfs_default_name + 8), 0);
    EXPECT_TRUE(reports().empty());

    guest::call(ctx(), cvFsSetDefDev, 0, name("nothere"));
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004ABB68)});
    EXPECT_EQ(get_string(k_cvfs_default_name), "ABCDEFGH");
    guest::call(ctx(), cvFsSetDefDev, 0, 0u);
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004ABB40)});
    // An empty name is no error: it clears the default, whereas the unknown and null names above
    // left the old one in place.
    guest::call(ctx(), cvFsSetDefDev, 0, name(""));
    EXPECT_EQ(get_string(k_cvfs_default_name), "");
}

TEST_F(CvFsTest, PathsSplitIntoADevicePartAndAFilePart) {
    // The one-letter prefix x: stays in the file part, while longer prefixes become an upper-cased
    // device part. At most 297 characters of a path are taken: dvd: uses 4 of them, which leaves
    // 293 of the 400 f's. Without a colon, 297 characters still come out as the file part, but
    // with 298 the first 297 land in the device part and the file part is empty.
    struct Case {
        std::string path, device, file;
    } cases[] = {
        {"file", "", "file"},
        {":file", "", "file"},
        {"x:/dir/file", "", "x:/dir/file"},
        {"dvd:file", "DVD", "file"},
        {"host0:Dir\\File", "HOST0", "Dir\\File"},
        {"", "", ""},
        {std::string(297, 'p'), "", std::string(297, 'p')},
        {std::string(298, 'p'), std::string(297, 'P'), ""},
        {"dvd:" + std::string(400, 'f'), "DVD", std::string(293, 'f')},
    };
    // The buffers lie 512 bytes apart, enough for the longest part of 297 characters and its
    // terminator.
    const u32 device = 0x00560000, file = 0x00560200;
    for (const Case& c : cases) {
        run(func_0025A990, device, file, name(c.path));
        EXPECT_EQ(get_string(device), c.device) << c.path.substr(0, 20);
        EXPECT_EQ(get_string(file), c.file) << c.path.substr(0, 20);
    }
}

TEST_F(CvFsTest, OpenResolvesTheNamedDeviceElseTheDefault) {
    add("DVD", TABLE_A);
    add("MEM", TABLE_B);
    guest::call(ctx(), cvFsSetDefDev, 0, name("DVD"));
    // A registered device name is matched whatever its case and removed from the path. host0: and
    // x: match no device, so the default device receives the whole path with the prefix still on
    // it.
    struct Case {
        std::string path;
        u32 table;
        std::string file;
    } cases[] = {
        {"file", TABLE_A, "file"},
        {":file", TABLE_A, "file"},
        {"mem:00500000.00002000", TABLE_B, "00500000.00002000"},
        {"Mem:a", TABLE_B, "a"},
        {"host0:file", TABLE_A, "host0:file"},
        {"x:/dir/file", TABLE_A, "x:/dir/file"},
    };
    for (const Case& c : cases) {
        auto r = open_path(c.path);
        EXPECT_EQ(r.first, c.table) << c.path;
        EXPECT_EQ(r.second, c.file) << c.path;
    }
    EXPECT_EQ(calls_to(OPEN)[0].a[1], 7u);  // the caller's second argument passed on
    EXPECT_TRUE(reports().empty());

    // From here on the device's own open fails, which has a message of its own. The null path and
    // the path with nothing after dvd: share another.
    g_open_result = 0;
    EXPECT_EQ(guest::call(ctx(), cvFsOpen, 0, name("file"), 0u, 0u), 0u);
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004ABC30)});
    EXPECT_EQ(guest::call(ctx(), cvFsOpen, 0, 0u, 0u, 0u), 0u);
    EXPECT_EQ(guest::call(ctx(), cvFsOpen, 0, name("dvd:"), 0u, 0u), 0u);
    EXPECT_EQ(reports(), (std::vector<std::string>{msg_text(0x004ABB90), msg_text(0x004ABB90)}));
}

TEST_F(CvFsTest, HandlesComeFromAPoolOfForty) {
    add("DVD", TABLE_A);
    std::vector<u32> handles;
    // Makes one open more than the pool holds; the last must return 0 and report.
    for (int i = 0; i < 41; ++i) handles.push_back(guest::call(ctx(), cvFsOpen, 0, name("dvd:f"), 0u, 0u));
    EXPECT_EQ(handles[0], k_cvfs_handles);
    // Handles are 8 bytes each, so the fortieth lies 39 * 8 = 312 bytes after the first.
    EXPECT_EQ(handles[39], k_cvfs_handles + 39 * 8);
    EXPECT_EQ(handles[40], 0u);
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004ABBB0)});
    // With the pool full, the closed entry is the only free one, so the next open has to return
    // the same address.
    guest::call(ctx(), cvFsClose, 0, handles[5]);
    EXPECT_EQ(guest::call(ctx(), cvFsOpen, 0, name("dvd:f"), 0u, 0u), handles[5]);
}

TEST_F(CvFsTest, HandleOperationsForwardOrReportAndFail) {
    add("DVD", TABLE_A);
    u32 h = guest::call(ctx(), cvFsOpen, 0, name("dvd:f"), 0u, 0u);
    // slot is the byte offset of the operation's function in the interface table, and failure is
    // the value expected when that function cannot be called. result is false for the operations
    // whose return value is not checked.
    struct Case {
        GuestFunction fn;
        u32 slot, failure, null_message, missing_message;
        bool result;
    } cases[] = {
        {cvFsTell, 28, 0, 0x004ABC80, 0x004ABCA0, true},          {cvFsSeek, 24, 0, 0x004ABCB8, 0x004ABCD8, true},
        {cvFsReqRd, 32, 0, 0x004ABCF0, 0x004ABD10, true},         {cvFsReqWr, 36, 0, 0x004ABD28, 0x004ABD48, true},
        {cvFsStopTr, 40, 0, 0x004ABD60, 0x004ABD80, false},       {cvFsGetStat, 44, 3, 0x004ABDA0, 0x004ABDC0, true},
        {cvFsGetSctLen, 48, 0, 0x004ABF90, 0x004ABFB0, true},     {cvFsSetSctLen, 52, 0, 0x004ABFD0, 0x004ABFF0, false},
        {cvFsGetNumTr, 56, 0, 0x004AC010, 0x004AC030, true},      {cvFsGetMaxByteRate, 76, 0, 0x004AC180, 0x004AC1A8, true},
        {cvFsOptFn2, 100, 0, 0x004AC3F0, 0x004AC410, true},
    };
    for (const Case& c : cases) {
        // Each case makes three calls: one forwarded to the device, one with a null handle and one
        // with the function missing. Clearing the log first lets the count below see this case
        // alone.
        g_calls.clear();
        u32 r = guest::call(ctx(), c.fn, 0, h, 11u, 22u, 33u);
        ASSERT_EQ(count_calls(SLOT), 1u) << c.slot;
        // The handle is replaced by the file object from device_open, while the remaining
        // arguments keep their places.
        EXPECT_EQ(calls_to(SLOT)[0].a[0], 0x1234u);
        EXPECT_EQ(calls_to(SLOT)[0].a[1], 11u);
        EXPECT_EQ(calls_to(SLOT)[0].a[3], 33u);
        if (c.result) {
            EXPECT_EQ(r, 0x55u) << c.slot;
        }
        r = guest::call(ctx(), c.fn, 0, 0u, 0u, 0u, 0u);
        if (c.result) {
            EXPECT_EQ(r, c.failure) << c.slot;
        }
        // Takes the function out of the table for one call. It is put back before the next case,
        // which shares the table.
        st<u32>(ctx(), TABLE_A + c.slot, 0);
        r = guest::call(ctx(), c.fn, 0, h, 0u, 0u, 0u);
        if (c.result) {
            EXPECT_EQ(r, c.failure) << c.slot;
        }
        st<u32>(ctx(), TABLE_A + c.slot, SLOT);
        // The order matters: first the null handle's message, then the missing function's. Exactly
        // two reports also shows that the forwarded call reported nothing.
        EXPECT_EQ(reports(), (std::vector<std::string>{msg_text(c.null_message), msg_text(c.missing_message)})) << c.slot;
    }
    // Close without a close function keeps the handle; with one it frees it.
    st<u32>(ctx(), TABLE_A + 20, 0);
    guest::call(ctx(), cvFsClose, 0, h);
    EXPECT_EQ(CvFsHandle::file.get(ctx(), h), 0x1234u);
    st<u32>(ctx(), TABLE_A + 20, SLOT);
    guest::call(ctx(), cvFsClose, 0, h);
    EXPECT_EQ(CvFsHandle::file.get(ctx(), h), 0u);
}

TEST_F(CvFsTest, TheVolumeRewriteFormatsTheFilePartAndMustFitItsBuffer) {
    add("DV", TABLE_A);
    add("EF", TABLE_B);
    guest::call(ctx(), cvFsSetDefDev, 0, name("EF"));
    // Replaces the marker text that SetUp stored here, which has no %s, with a format that takes
    // the device name first and the file part second.
    put_string(0x004AC6C8, "%s-volume-%s");
    // With option code 100 answering 1 the file part is rewritten through the format; the answer 2
    // used further down leaves it as it was.
    g_option_answers[100] = 1;
    EXPECT_EQ(open_path("dv:abc").second, "DV-volume-abc");
    // The prefix DV-volume- is 10 characters, so 293 more make 303, and the terminator fills the
    // 304-byte buffer exactly.
    EXPECT_EQ(open_path("dv:" + std::string(293, 'a')).second, "DV-volume-" + std::string(293, 'a'));
    EXPECT_EQ(open_path("dv:" + std::string(294, 'a')).first, 0u);  // 304 characters do not fit 304 bytes
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004ABBF8)});
    g_option_answers[100] = 2;
    EXPECT_EQ(open_path("dv:abc").second, "abc");

    // An unregistered device part sends the whole path to the default, when it fits.
    EXPECT_EQ(open_path("zz:" + std::string(200, 'q')).second, "zz:" + std::string(200, 'q'));
    // The path is 403 characters long and cannot fit, so it is refused with the same message as a
    // rewrite that is too long. The 203 characters above do fit.
    EXPECT_EQ(open_path("zz:" + std::string(400, 'q')).first, 0u);
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004ABBF8)});
}

TEST_F(CvFsTest, NameOperationsTakeTheFilePartAndRefuseHostilePaths) {
    add("DVD", TABLE_A);
    guest::call(ctx(), cvFsSetDefDev, 0, name("DVD"));
    EXPECT_EQ(guest::call(ctx(), cvFsGetFileSize, 0, name("dvd:bgm.adx")), 0x55u);
    EXPECT_EQ(guest::call(ctx(), cvFsGetFileSizeEx, 0, name("bgm.adx"), 9u), 0x55u);
    // Index 1 is the second logged call, the one from cvFsGetFileSizeEx; its extra argument
    // reaches the device function unchanged.
    EXPECT_EQ(calls_to(SLOT)[1].a[1], 9u);
    // The failure values differ: a null path gives -1 from cvFsChangeDir but 0 from func_0025B390.
    EXPECT_EQ((s32)guest::call(ctx(), cvFsChangeDir, 0, 0u), -1);
    EXPECT_EQ(run(func_0025B390, 0u), 0u);  // refused rather than split from address 0
    EXPECT_EQ(reports(), (std::vector<std::string>{msg_text(0x004AC050), msg_text(0x004AC0E8)}));

    // The directory operations hold each part in 48 bytes.
    g_calls.clear();
    // With dvd: in front the path is 47 characters, 48 with its terminator. One more character is
    // refused before the device is called, which is why the slot count stays at 1.
    EXPECT_EQ(guest::call(ctx(), cvFsMakeDir, 0, name("dvd:" + std::string(43, 'd'))), 0x55u);
    EXPECT_EQ((s32)guest::call(ctx(), cvFsMakeDir, 0, name("dvd:" + std::string(44, 'd'))), -1);
    EXPECT_EQ(count_calls(SLOT), 1u);
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004AC1D0)});

    // No device: the default's absence is reported and nothing is called.
    st<u8>(ctx(), k_cvfs_default_name, 0);
    // Clears the name and the interface word of the only device by hand. cvFsDelDev would leave
    // the interface word behind, and this case needs an entry with nothing in it.
    st<u8>(ctx(), k_cvfs_devices + 4, 0);
    st<u32>(ctx(), k_cvfs_devices, 0);
    g_calls.clear();
    EXPECT_EQ(guest::call(ctx(), cvFsGetFileSize, 0, name("zz:f")), 0u);
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004ABE30)});
    EXPECT_EQ(count_calls(SLOT), 0u);
    EXPECT_EQ(guest::call(ctx(), cvFsGetFreeSize, 0, 0u), 0u);
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004ABF48)});
}

TEST_F(CvFsTest, VolumesAndOptionCodesGoThroughOptionFunctionOne) {
    add("DVD", TABLE_A);
    // With all three values zero the volume is refused with -1 and a report.
    EXPECT_EQ((s32)guest::call(ctx(), cvFsAddVolumeEx, 0, name("DVD"), 0u, 0u, 0u), -1);
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004AC4D8)});
    g_calls.clear();
    guest::call(ctx(), cvFsAddVolumeEx, 0, name("DVD"), 0x11u, 0x22u, 0x33u);
    ASSERT_EQ(count_calls(OPTION), 1u);
    Call c = calls_to(OPTION)[0];
    // Option code 2 takes the address of a three-word block as its first argument. The block is
    // read from guest memory right after the call, and its first two words hold the caller's
    // values in swapped order.
    EXPECT_EQ(c.a[1], 2u);
    EXPECT_EQ(ld<u32>(ctx(), c.a[0]), 0x22u);  // crosswise
    EXPECT_EQ(ld<u32>(ctx(), c.a[0] + 4), 0x11u);
    EXPECT_EQ(ld<u32>(ctx(), c.a[0] + 8), 0x33u);
    EXPECT_EQ((s32)guest::call(ctx(), cvFsSetCurVolume, 0, name("dvd"), 1u), -1);  // no upper-casing here
    EXPECT_EQ(reports(), std::vector<std::string>{msg_text(0x004AC488)});

    u32 h = guest::call(ctx(), cvFsOpen, 0, name("dvd:f"), 0u, 0u);
    // Codes 200 and 201 supply the high and the low word of the count, so 1 and 0xFFFFFFFF make
    // 0x1FFFFFFFF. The result is read with ret64_of because guest::call hands back only 32 bits.
    g_option_answers[200] = 1;
    g_option_answers[201] = 0xFFFFFFFF;
    guest::call(ctx(), cvFsGetNumTr64, 0, h);
    EXPECT_EQ(ret64_of(ctx()), 0x1FFFFFFFFull);
    g_option_answers[300] = 5000;
    EXPECT_EQ(guest::call(ctx(), cvFsGetFileSizeByHndl, 0, h), 5000u);
    // Without the option function the size falls back to 0x7FFFFFFF, cvFsDelVolume to -1 and the
    // 64-bit count to 0. None of them reports, as the last line checks.
    st<u32>(ctx(), TABLE_A + CvFsDeviceInterface::option1, 0);
    EXPECT_EQ(guest::call(ctx(), cvFsGetFileSizeByHndl, 0, h), 0x7FFFFFFFu);
    EXPECT_EQ((s32)guest::call(ctx(), cvFsDelVolume, 0, name("DVD"), 1u), -1);
    guest::call(ctx(), cvFsGetNumTr64, 0, h);
    EXPECT_EQ(ret64_of(ctx()), 0u);
    EXPECT_TRUE(reports().empty());
}

TEST_F(CvFsTest, InitialiseAndFinaliseCountAndCloseOnTheLast) {
    // Registers and opens before the first initialisation, so that the failed lookup after it
    // shows the tables were cleared.
    add("DVD", TABLE_A);
    guest::call(ctx(), cvFsOpen, 0, name("dvd:f"), 0u, 0u);
    run(func_0025A0E8);  // the first initialisation clears the tables
    EXPECT_EQ(run(func_0025A420, name("DVD")), 0u);
    add("DVD", TABLE_A);
    u32 h = guest::call(ctx(), cvFsOpen, 0, name("dvd:f"), 0u, 0u);
    // The second initialisation only raises the count and leaves the device and its open handle
    // alone. It therefore takes two calls of func_0025A1B0 to finalise, and the first of them
    // closes nothing.
    run(func_0025A0E8);
    g_calls.clear();
    run(func_0025A1B0);
    EXPECT_EQ(count_calls(SLOT), 0u);
    run(func_0025A1B0);
    // Two files were opened but only one close is expected, because the first handle went when the
    // initialisation cleared the tables.
    ASSERT_EQ(count_calls(SLOT), 1u);  // the close function of the open handle
    EXPECT_EQ(calls_to(SLOT)[0].a[0], 0x1234u);
    EXPECT_EQ(CvFsHandle::device.get(ctx(), h), 0u);
    EXPECT_EQ(run(func_0025A420, name("DVD")), 0u);
}

}  // namespace

namespace {

using namespace guest;
using namespace cri_test;

// Derives from CriTest directly and adds no test devices, since its calls stop before they would
// reach one.
class CvFsJapaneseTest : public CriTest {};

// The area's only Japanese record is cvFsOpen: its other functions end the Japanese program rather
// than work on the European program's data addresses there, and cvFsOpen, which reports on the
// Japanese program's texts, ends it at the first of them it calls.
TEST_F(CvFsJapaneseTest, OnlyTheOpenIsBuiltForTheJapaneseProgram) {
    put_string(0x00570000, "DVD");
    // The index is still 1 when this test ends; the next SetUp sets it back to 0.
    g_release_index = 1;
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. Both
    // the exit code 1 and the text on standard error have to match.
    EXPECT_EXIT(guest::call(ctx(), cvFsAddDev, 0, 0x00570000u, 0x0025E518u, 0u), ::testing::ExitedWithCode(1),
                "cvFsAddDev, which is not built for the Japanese release");
    EXPECT_EXIT(guest::call(ctx(), cvFsOpen, 0, 0x00570000u, 0u, 0u), ::testing::ExitedWithCode(1),
                "call to func_0025A990, which is not built for the Japanese release");
    // A null path is reported with the Japanese text (0x4ABB90 + 0x6840).
    EXPECT_EXIT(guest::call(ctx(), cvFsOpen, 0, 0u, 0u, 0u), ::testing::ExitedWithCode(1),
                "call to func_0025A0C0, which is not built for the Japanese release.*a0=00000000004B23D0");
    EXPECT_EXIT(guest::call(ctx(), PS2RNA, 0), ::testing::ExitedWithCode(1), "PS2RNA, which is not built");
}

// The words the Japanese open would reach past its stops (the default device name, the volume
// rewrite's work buffer and its format) lie where their ranges move them: the zero-filled words by
// 0x6E80, the library's texts by 0x6840.
TEST_F(CvFsJapaneseTest, TheWordsPastTheStopsLieAtTheirJapaneseAddresses) {
    g_release_index = 1;
    // The cast resolves the constant for the current release index: 0x00525478 + 0x6E80 =
    // 0x0052C2F8.
    EXPECT_EQ((u32)k_cvfs_default_name, 0x0052C2F8u);
    EXPECT_EQ((u32)k_cvfs_work, 0x0052C308u);
    EXPECT_EQ((u32)k_path_volume_format, 0x004B2F08u);
    // Switching back within the same test shows that the constants are resolved at each use and
    // not fixed once.
    g_release_index = 0;
    EXPECT_EQ((u32)k_cvfs_default_name, 0x00525478u);
    EXPECT_EQ((u32)k_cvfs_work, 0x00525488u);
    EXPECT_EQ((u32)k_path_volume_format, 0x004AC6C8u);
}

}  // namespace
