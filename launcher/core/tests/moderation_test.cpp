/*
 * Tests the moderation list through its C calls, each test pointing it at a fresh scratch folder
 * with moderation_load first so that later calls read and write that folder's moderation.ini.
 * moderation_set writes the file straight away, which is why a reload right after it sees the
 * change. The tests show kind 1 as ignored, kind 2 as blocked and 0 as not listed.
 */
#include <gtest/gtest.h>

#include <string>

#include "moderation.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

TEST(Moderation, ReadsSectionsAndSkipsBadLines) {
    ScratchDir dir;
    std::string id39(39, 'x'), id40(40, 'y');
    // The header with trailing spaces still opens the section. The 39-character id fits a 40-byte
    // buffer; the 40-character one does not and is dropped. "[Blocked]" is no known section, so
    // bob is dropped. The bare "carol" counts as an entry. That leaves three entries: alice, id39
    // and carol.
    dir.write_text("moderation.ini",
                   "# comment\n[blocked]   \n  alice = Alice  \n" + id39 + " = long\n" + id40 + " = too long\n"
                   "[Blocked]\nbob = Bob\n[ignored]\ncarol\n; note\n");
    moderation_load(dir.path().c_str());
    EXPECT_EQ(moderation_count(), 3);
    EXPECT_EQ(moderation_kind("alice"), 2);
    EXPECT_TRUE(moderation_is_blocked(id39.c_str()));
    EXPECT_EQ(moderation_kind(id40.c_str()), 0);
    EXPECT_EQ(moderation_kind("bob"), 0);   // section names are compared with their case
    EXPECT_EQ(moderation_kind("carol"), 1);
    char id[40], label[64];
    int kind = -1;
    // moderation_entry returns 1 for an index below the count and 0 past it, here index 3 of 3.
    ASSERT_EQ(moderation_entry(0, id, sizeof id, label, sizeof label, &kind), 1);
    EXPECT_STREQ(label, "Alice");
    EXPECT_EQ(moderation_entry(3, id, sizeof id, label, sizeof label, &kind), 0);
}

// A byte-order mark before the first header hides nothing.
TEST(Moderation, AByteOrderMarkIsNoPartOfTheFirstLine) {
    ScratchDir dir;
    dir.write_text("moderation.ini", "\xEF\xBB\xBF[blocked]\nalice = Alice\n");
    moderation_load(dir.path().c_str());
    EXPECT_EQ(moderation_count(), 1);
    EXPECT_EQ(moderation_kind("alice"), 2);
}

// Control characters go before the id is trimmed: a saved entry reads back
// with the id it was loaded with.
TEST(Moderation, ControlCharactersNeverChangeAnIdOnSave) {
    ScratchDir dir;
    // \x02, \x01 and \x7f are removed before trimming, so "acct-7 \x02" becomes "acct-7" and the
    // label becomes "Label".
    dir.write_text("moderation.ini", std::string("[blocked]\nacct-7 \x02\nacct-8\x01\t= La\x7f""bel \x03\n"));
    moderation_load(dir.path().c_str());
    ASSERT_EQ(moderation_count(), 2);
    EXPECT_TRUE(moderation_is_blocked("acct-7"));
    EXPECT_TRUE(moderation_is_blocked("acct-8"));
    ASSERT_EQ(moderation_save(), 0);
    moderation_load(dir.path().c_str());
    char id[40], label[64];
    int kind = 0;
    ASSERT_EQ(moderation_entry(1, id, sizeof id, label, sizeof label, &kind), 1);
    EXPECT_STREQ(id, "acct-8");
    EXPECT_STREQ(label, "Label");
    EXPECT_TRUE(moderation_is_blocked("acct-7"));
    // A label cut at its capacity loses the space the cut leaves at its end.
    std::string label62(62, 'n');
    // The 68-character label keeps 63 bytes, which are 62 n's and one space; the trimmed space
    // leaves label62. acct-9 is entry 0 because ignored entries are saved before blocked ones.
    moderation_set("acct-9", (label62 + "  tail").c_str(), 1);
    moderation_load(dir.path().c_str());
    ASSERT_EQ(moderation_entry(0, id, sizeof id, label, sizeof label, &kind), 1);
    EXPECT_STREQ(id, "acct-9");
    EXPECT_EQ(std::string(label), label62);
}

TEST(Moderation, SetSavesAndRoundTrips) {
    ScratchDir dir;
    moderation_load(dir.path().c_str());
    // Kind 0 for an id not in the list changes nothing, so no file is created.
    moderation_set("nobody", "x", 0);   // not listed: nothing written
    EXPECT_EQ(dir.read_text("moderation.ini"), "<missing>");
    moderation_set("u1", "One", 1);
    moderation_set("u2", "Two", 2);
    std::string id40(40, 'z');
    // Unlike a loaded line, a 40-character id passed to set is kept, cut to 39 characters, as the
    // saved text below shows.
    moderation_set(id40.c_str(), "", 2);
    std::string text = dir.read_text("moderation.ini");
    EXPECT_EQ(text.rfind("# Players you have chosen not to hear from, or not to meet.\n", 0), 0u);
    EXPECT_NE(text.find("\n\n[ignored]\nu1 = One\n\n[blocked]\nu2 = Two\n" + std::string(39, 'z') + " = \n"),
              std::string::npos)
        << text;
    moderation_load(dir.path().c_str());
    EXPECT_EQ(moderation_count(), 3);
    EXPECT_EQ(moderation_kind("u2"), 2);
    // A null label with kind 0 removes the entry.
    moderation_set("u1", nullptr, 0);
    EXPECT_EQ(moderation_kind("u1"), 0);
    EXPECT_EQ(moderation_count(), 2);
}

TEST(Moderation, NamesCannotInjectLines) {
    ScratchDir dir;
    moderation_load(dir.path().c_str());
    // After a reload only one entry exists, so the newlines in the id and label made no new lines
    // or sections.
    moderation_set("evil\n[blocked]\nvictim", "Name\r\n[blocked]\nother = x", 1);
    moderation_load(dir.path().c_str());
    EXPECT_EQ(moderation_count(), 1);
    EXPECT_EQ(moderation_kind("victim"), 0);
    EXPECT_EQ(moderation_kind("other"), 0);
    char id[40], label[64];
    int kind = 0;
    moderation_entry(0, id, sizeof id, label, sizeof label, &kind);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(std::string(id).find('\n'), std::string::npos);
}

TEST(Moderation, BlockedIdsJoinAndLimit) {
    ScratchDir dir;
    moderation_load(dir.path().c_str());
    EXPECT_EQ(moderation_blocked_ids(nullptr, 0), 0);
    moderation_set("a", "", 2);
    moderation_set("i", "", 1);
    moderation_set("bb", "", 2);
    moderation_set("ccc", "", 2);
    char buf[32];
    // The return is the full joined length of the blocked ids, 8, whatever the buffer size; "i" is
    // ignored, so it is left out.
    EXPECT_EQ(moderation_blocked_ids(buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "a;bb;ccc");
    char small[5];
    EXPECT_EQ(moderation_blocked_ids(small, sizeof small), 8);
    EXPECT_STREQ(small, "a;bb");
    EXPECT_EQ(moderation_blocked_ids(nullptr, 0), 8);
}

TEST(Moderation, ListIsCappedAt512) {
    ScratchDir dir;
    moderation_load(dir.path().c_str());
    // The 513th set, id512, is refused once 512 entries are held.
    for (int i = 0; i < 513; ++i) moderation_set(("id" + std::to_string(i)).c_str(), "", 1);
    EXPECT_EQ(moderation_count(), 512);
    EXPECT_EQ(moderation_kind("id512"), 0);
}

TEST(Moderation, SaveReportsAnUnwritableFile) {
    // The folder does not exist, so the save cannot write and returns -1.
    moderation_load("/nonexistent/dir");
    EXPECT_EQ(moderation_save(), -1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
