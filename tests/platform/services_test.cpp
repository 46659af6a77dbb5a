// INI numbers, the random source, the calendar, URL checks, settings and the house ad service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <sstream>

#include "platform/services/ads.hpp"
#include "platform/services/audio.hpp"
#include "platform/services/browser.hpp"
#include "platform/services/calendar.hpp"
#include "platform/services/ini.hpp"
#include "platform/services/random.hpp"
#include "platform/services/settings.hpp"

namespace ht {
namespace {

// Checks the service classes one by one, without a runtime: INI parsing, random numbers and their
// clocks, URL rules, settings, sound channels, house ads and the call logs. Inputs that could vary
// are fixed, with a constant clock for seeds and recording versions of browser and audio, so
// results can be compared exactly. Many cases are tables of input and expected result run through
// one loop. Several check that a refused input leaves the earlier state or the default in place.
TEST(Ini, NumbersAreWholeDecimalNumbersOrTheDefault) {
    struct Case {
        const char* text;
        long long expected;
    };
    // Default -1 stands for "not a number".
    const Case cases[] = {
        {"12", 12},   {"012", 12}, {"12abc", -1},
        {"", -1},     {"-3", -3},  {" 7 ", 7},
        {"0x10", -1}, {"1.5", -1}, {"99999999999999999999", -1},
        {"+4", 4},    {"--4", -1},
    };
    // The whole value must be a number: blanks around it and a leading sign or zero are fine
    // ("012" is 12, not octal), while trailing letters, a fraction or a value too large for the
    // type give the default.
    for (const auto& c : cases) {
        IniDoc doc = IniDoc::parse(std::string("[s]\nk = ") + c.text + "\n");
        EXPECT_EQ(doc.get_number("s", "k", -1), c.expected) << '"' << c.text << '"';
    }
    // A missing key gives the default just as a malformed value does.
    EXPECT_EQ(IniDoc::parse("[s]\n").get_number("s", "k", 5), 5);
}

TEST(Ini, WrittenNumbersReadBackAndDamagedTextDoesNotThrow) {
    IniDoc doc;
    for (int k = 0; k < 10; ++k) {
        doc.set_number("past_scores", std::to_string(k), 550 - k);
    }
    const IniDoc back = IniDoc::parse(doc.to_string());
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(back.get_number("past_scores", std::to_string(k), 0), 550 - k);
    }
    // The length is passed explicitly because the text starts with a zero byte, which would
    // otherwise end the string at once. It also holds an unclosed section header and a key without
    // a value.
    const std::string junk("\x00\xff[[[\n=\n[past_scores\nk", 22);
    EXPECT_NO_THROW(IniDoc::parse(junk).get_number("past_scores", "0", 0));
}

class FixedClock final : public Clock {
  public:
    // Ignores the step, so seeding from this clock must match seeding with 42 directly.
    std::uint64_t seed_value(std::int64_t) override { return 42; }
};

TEST(Random, IrandomStaysInBoundsReachesEveryValueAndReplaysUnderASeed) {
    FixedClock clock;
    Random a(clock), b(clock);
    a.seed_from_clock(0);
    b.seed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.irandom(5);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 5);
        seen.insert(v);
        // Both generators advance once per round, so one extra draw on either side would put them
        // out of line for the rest of the loop.
        ASSERT_EQ(v, b.irandom(5));
    }
    // The bound is inclusive: irandom(5) has six possible values, 0 to 5, and 2000 draws are
    // plenty to meet them all.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(a.irandom(0), 0);
}

// Pinned numbers, as a physics engine pins its results: a change of engine, of the bounding or
// of the clock seed (a standard distribution in place of our own bounded integer, say) fails
// here on every standard library. If a change is meant, re-pin from the failure message.
TEST(Random, TheSeededSequenceIsPinnedToFixedNumbers) {
    FixedClock clock;
    Random r(clock);
    r.seed(1);
    std::vector<int> first;
    for (int i = 0; i < 12; ++i) {
        first.push_back(r.irandom(226));
    }
    EXPECT_EQ(first, (std::vector<int>{76, 213, 205, 35, 164, 197, 150, 50, 96, 8, 180, 72}));

    // Many bounds, the rejection path included (bounds that do not divide 2^64).
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the values
    for (int i = 0; i < 10'000; ++i) {
        // A bound n means n + 1 values. 0, 1 and 3 give powers of two, which divide 2^64 evenly;
        // the others do not and can need a redraw. The generator goes on from the twelve draws
        // above, so their number and the order of the bounds are part of the pinned result.
        for (const int n : {0, 1, 3, 5, 226, 100'000, 2'147'483'646}) {
            hash ^= static_cast<std::uint64_t>(r.irandom(n));
            // Unsigned overflow wraps by definition, so the hash is the same on every platform.
            hash *= 1099511628211ull;
        }
    }
    EXPECT_EQ(hash, 14670408930326595356ull);

    SeededClock seeded(7);
    const std::uint64_t a = seeded.seed_value(0);
    // The second call on the same clock: its value depends on the call count as well as on the
    // step, so swapping these two lines would change both numbers.
    const std::uint64_t b = seeded.seed_value(40);
    EXPECT_EQ(a, 8209762728775945723ull);
    EXPECT_EQ(b, 2391439021741333877ull);
}

TEST(Random, SeededClockReplaysForTheSameSeedStepsAndCalls) {
    SeededClock c1(7), c2(7);
    const auto first = c1.seed_value(0);
    EXPECT_EQ(first, c2.seed_value(0));
    EXPECT_NE(c1.seed_value(0), first);  // a second seeding in the same step differs
    // Brings the second clock to two calls, like the first; without it the comparison at step 1
    // would be between different call counts.
    c2.seed_value(0);
    EXPECT_EQ(c1.seed_value(1), c2.seed_value(1));
    // Fresh clocks, each on its first call, so the step is the only thing that differs.
    EXPECT_NE(SeededClock(7).seed_value(1), SeededClock(7).seed_value(2));
}

// A date the statistics could not store back (before 1970, past 9999) is never handed out.
TEST(Calendar, TodayIsTheSetDateOrTheLocalDateWhileItIsARealOne) {
    constexpr std::time_t kChristmasNoonUtc = 1798200000;  // 2026-12-25T12:00:00Z
    const Calendar local([] { return kChristmasNoonUtc; });
    const long long christmas = days_since_epoch(Date{2026, 12, 25});
    EXPECT_LE(std::abs(days_since_epoch(local.today()) - christmas), 1);  // any time zone
    const Calendar before_1970([] { return std::time_t{-3 * 365 * 86400}; });
    EXPECT_EQ(before_1970.today(), Date{});
    Calendar set;
    set.set_today(Date{2028, 2, 29});
    EXPECT_EQ(set.today(), (Date{2028, 2, 29}));
    set.set_today(Date{10000, 1, 1});
    EXPECT_EQ(set.today(), Date{});
}

TEST(Browser, OnlyHttpAndHttpsUrlsWithAHostAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/", true},
        {"http://example.com", true},
        {"HTTPS://example.com/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"ftp://example.com", false},
        {"example.com", false},
        {"https://example.com/\n", false},
        // Userinfo hides the host that really opens; characters a URL cannot hold.
        {"https://a.example@b.example/", false},
        {"https://user:pw@example.com/", false},
        {"https://example.com@/", false},
        {"https://example.com/a@b?c=d@e", true},
        {"https://example.com:8080/x", true},
        {"https://example.com:/x", false},
        {"https://example.com:80a/", false},
        {"http://[::1]:8000/", true},
        {"https://a.example\\@b.example/", false},
        {"https://example.com/<script>", false},
        {"https://example.com/{x}|^`", false},
        {"https://example.com/%41%7e", true},
        {"https://example.com/%4", false},
        {"https://example.com/%zz", false},
        {"https://ex\xc3\xa4mple.com/", false},
        {"https://exa_mple.com/", false},
    };
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(is_web_url(url), ok) << url;
    }
    std::vector<std::string> handed;
    RecordingBrowser browser([&](const std::string& u) { handed.push_back(u); });
    EXPECT_FALSE(browser.open("file:///etc/passwd"));
    EXPECT_TRUE(browser.open("https://example.com/"));
    EXPECT_EQ(handed, std::vector<std::string>{"https://example.com/"});
    EXPECT_EQ(browser.opened(), handed);
}

TEST(Browser, BesidesHttpItOpensOnlyTheShippedAboutPageExactly) {
    const std::string about = "file:///usr/share/horror-trivia/assets/about.html";
    const std::pair<std::string, bool> cases[] = {
        {about, true},
        {"https://example.com/", true},
        {"file:///usr/share/horror-trivia/assets/other.html", false},
        {about + "?x=1", false},
        {about + "#top", false},
        {about + "/", false},
        {"FILE:///usr/share/horror-trivia/assets/about.html", false},
        {"file:///usr/share/horror-trivia/assets/../assets/about.html", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    // The local page is matched as an exact string, not as a path: a query, a fragment, a capital
    // scheme or a detour through ".." is refused even where it would lead to the same file.
    for (const auto& [url, ok] : cases) {
        RecordingBrowser browser({}, about);
        EXPECT_EQ(browser.open(url), ok) << url;
    }
    // With no page of its own (a copy without one), nothing local opens, not even an empty URL.
    RecordingBrowser none;
    EXPECT_FALSE(none.open(""));
    EXPECT_FALSE(none.open(about));
}

TEST(Browser, AFileUrlEncodesEveryByteThatCouldChangeTheAddress) {
    // Slashes stay as separators. A raw "#" would start a fragment, "?" a query and "%" an escape,
    // each cutting or changing the path.
    EXPECT_EQ(file_url("/opt/Horror Trivia/a#b?c%d&e/about.html"),
              "file:///opt/Horror%20Trivia/a%23b%3Fc%25d%26e/about.html");
    // Bytes outside ASCII are encoded one by one, so a two-byte UTF-8 letter becomes two escapes.
    EXPECT_EQ(file_url("/home/j\xc3\xb6rg/about.html"), "file:///home/j%C3%B6rg/about.html");
    EXPECT_EQ(file_url("/x/\nnew line"), "file:///x/%0Anew%20line");
}

TEST(Settings, IniValuesApplyAndABadWebsiteIsRefusedKeepingTheDefault) {
    Settings s;
    // Copied before the INI text is applied, to have something to compare with after the refusal.
    const std::string default_url = s.website_url;
    std::ostringstream err;
    s.apply_ini("[settings]\nad_unit_id = unit-7\nwebsite_url = javascript:alert(1)\n", err);
    // One bad value does not hold back the others in the same text.
    EXPECT_EQ(s.ad_unit_id, "unit-7");
    EXPECT_EQ(s.website_url, default_url);
    EXPECT_NE(err.str().find("website_url"), std::string::npos);
    s.apply_ini("[settings]\nwebsite_url = https://example.org/horror\n", err);
    EXPECT_EQ(s.website_url, "https://example.org/horror");
}

TEST(Settings, ASwitchRewriteChangesOnlyItsOwnLines) {
    using namespace std::string_literals;
    struct Case {
        std::string before;
        bool music, effects;
        std::string after;
    };
    const Case cases[] = {
        // Every other line stays byte for byte: comments, a line the reader skips, other
        // sections, CR LF ends; of a duplicated key the last one (the one read) changes.
        {"; mine\r\n[settings]\r\nmusic=1\r\n  a continuation\r\nMusic = 1\r\n"
         "website_url = https://a.example/\r\neffects=1\r\n[other]\r\nmusic=1\r\n",
         false, true,
         "; mine\r\n[settings]\r\nmusic=1\r\n  a continuation\r\nMusic = 0\r\n"
         "website_url = https://a.example/\r\neffects=1\r\n[other]\r\nmusic=1\r\n"},
        // Missing keys join the end of the [settings] section, with the file's line ends.
        {"[settings]\r\nad_unit_id = x\r\n\r\n[other]\r\nk = v", true, false,
         "[settings]\r\nad_unit_id = x\r\nmusic = 1\r\neffects = 0\r\n\r\n[other]\r\nk = v"},
        {"[ Settings ]\nmusic =\tloud", false, false, "[ Settings ]\nmusic =\t0\neffects = 0\n"},
        {"", true, true, "[settings]\nmusic = 1\neffects = 1\n"},
        {"[other]\nmusic = 1\n# end", false, true,
         "[other]\nmusic = 1\n# end\n[settings]\nmusic = 0\neffects = 1\n"},
        // The reader stops at a NUL: the keys go before it, the rest stays.
        {"[settings]\nmusic = 1\n\0junk\n"s, false, false,
         "[settings]\nmusic = 0\neffects = 0\n\0junk\n"s},
        // A lone '[' makes the reader swallow the next line: written in the reader's own form.
        {"[\n", false, true, "[settings]\nmusic = 0\neffects = 1\n"},
    };
    for (const Case& c : cases) {
        const std::string after = with_sound_switches(c.before, c.music, c.effects);
        EXPECT_EQ(after, c.after) << c.before;
        // What the rewrite says is what the reader reads back.
        Settings read;
        std::ostringstream err;
        read.apply_ini(after, err);
        EXPECT_EQ(read.music, c.music) << after;
        EXPECT_EQ(read.effects, c.effects) << after;
    }
}

TEST(Audio, ANewSoundTakesAFreeChannelOrOutranksTheLowest) {
    struct Case {
        std::vector<bool> busy;
        std::vector<int> priorities;
        int priority;
        std::optional<std::size_t> channel;
    };
    const Case cases[] = {
        {{true, false, true}, {10, 0, 5}, 1, 1},            // a free channel first
        {{true, true, true}, {10, 3, 5}, 4, 1},             // the lowest, outranked
        {{true, true, true}, {10, 3, 5}, 3, std::nullopt},  // a tie does not outrank
        {{true, true}, {10, 10}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // A vector of bool packs its bits and has no array of bool to point at, so the flags are
        // copied into a plain array that a span can view.
        const std::unique_ptr<bool[]> busy(new bool[c.busy.size()]);
        std::copy(c.busy.begin(), c.busy.end(), busy.get());
        // The result is a channel index. When all are busy the newcomer must rank strictly above
        // the lowest: 4 displaces the 3 at index 1, but another 3 gets nothing.
        EXPECT_EQ(pick_channel({busy.get(), c.busy.size()}, c.priorities, c.priority), c.channel);
    }
}

TEST(HouseAds, RecordsCallsAndReportsTheBannerSize) {
    RecordingBrowser browser;
    Settings settings;
    HouseAds ads(browser, settings);
    EXPECT_EQ(ads.banner_width(), 0);
    ads.setup("unit");
    ads.add_banner("unit", 2, 0, 0);
    EXPECT_EQ(ads.banner_width(), 320);
    EXPECT_EQ(ads.banner_height(), 50);
    // The 320 by 50 banner now covers x from 240 and y from 215, so (250, 220) is inside and x =
    // 239 is one unit too far left.
    ads.move_banner(240, 215);
    EXPECT_TRUE(ads.hit(250, 220));
    EXPECT_FALSE(ads.hit(239, 220));
    ads.remove_banner();
    EXPECT_FALSE(ads.banner().shown);
    // Setup, add, move and remove; asking for the size or for a hit is not recorded.
    EXPECT_EQ(ads.calls().size(), 4u);
    EXPECT_EQ(ads.calls()[1]["op"], "add_banner");
    EXPECT_EQ(ads.calls()[1]["kind"], 2);
    ads.add_banner("unit", 99, 0, 0);
    // An unknown size kind leaves no banner showing instead of falling back to some other size.
    EXPECT_FALSE(ads.banner().shown);
}

// A tip asked for shows on the next banner only, and leaves the turn of the others as it was.
TEST(HouseAds, ATipAskedForShowsOnceAndTheTurnGoesOn) {
    RecordingBrowser browser;
    Settings settings;
    HouseAds ads(browser, settings);
    std::vector<std::string> shown;
    const auto add = [&] {
        ads.add_banner("unit", 2, 0, 0);
        shown.push_back(ads.banner().image);
    };
    add();
    ads.prefer_tip(HouseTip::daily_round);
    add();
    add();
    ads.prefer_tip(HouseTip::awards);
    ads.add_banner("unit", 99, 0, 0);  // refused: the wish goes with it
    add();
    EXPECT_EQ(shown, (std::vector<std::string>{"banner_320x50.png", "banner_320x50_3.png",
                                               "banner_320x50_1.png", "banner_320x50_2.png"}));
}

TEST(HouseAds, EachNewBannerShowsTheNextDesignAtTheSameSizeAndPlace) {
    RecordingBrowser browser;
    Settings settings;
    HouseAds ads(browser, settings);
    std::vector<std::string> shown;
    // One round more than there are designs, so the last banner proves that the sequence starts
    // again from the first.
    for (int i = 0; i < kBannerDesigns + 1; ++i) {
        ads.add_banner("unit", 2, 0, 0);
        ads.move_banner(240, 215);
        shown.push_back(ads.banner().image);
        EXPECT_EQ(ads.banner_width(), 320);
        EXPECT_EQ(ads.banner_height(), 50);
        ads.remove_banner();
        // A size the service refuses shows nothing and skips no design.
        ads.add_banner("unit", 99, 0, 0);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"banner_320x50.png", "banner_320x50_1.png",
                                               "banner_320x50_2.png", "banner_320x50.png"}));
}

TEST(HouseAds, TheBannerIsDrawnOnTopAndATapOnItOpensTheWebsite) {
    RecordingBrowser browser;
    Settings settings;
    settings.website_url = "https://example.org/game";
    HouseAds ads(browser, settings);
    DrawList list;
    ads.draw_overlay(list);
    EXPECT_TRUE(list.cmds.empty());
    // False tells the caller that the banner did not use the tap, so it can go on to whatever lies
    // below.
    EXPECT_FALSE(ads.take_tap(300, 230));

    ads.add_banner("unit", 2, 0, 0);
    ads.move_banner(240, 215);
    ads.draw_overlay(list);
    ASSERT_EQ(list.cmds.size(), 1u);
    const auto& banner = std::get<BannerCmd>(list.cmds[0]);
    EXPECT_EQ(banner.x, 240);
    EXPECT_EQ(banner.w, 320);
    EXPECT_FALSE(ads.take_tap(100, 100));
    EXPECT_TRUE(browser.opened().empty());
    // The banner reaches from (240, 215) to (560, 265), which holds this point. The address opened
    // is the website from the settings.
    EXPECT_TRUE(ads.take_tap(300, 230));
    EXPECT_EQ(browser.opened(), std::vector<std::string>{"https://example.org/game"});
}

// A run records for as long as it plays, and a window never reads its logs.
TEST(CallLogs, KeepOnlyTheLatestEntriesAndTheSoundsSinceTheLastRead) {
    RecordingBrowser browser;
    Settings settings;
    HouseAds ads(browser, settings);
    RecordingAudio audio;
    constexpr int kCalls = 10'000;
    // Far more calls than the logs can hold, so both have to drop their oldest entries along the
    // way.
    for (int i = 0; i < kCalls; ++i) {
        ads.move_banner(i, 0);
        audio.play("lose" + std::to_string(i), 10);
    }
    EXPECT_EQ(ads.calls().size(), RecentLog<nlohmann::json>::kDefaultCapacity);
    EXPECT_EQ(ads.calls().back()["x"], kCalls - 1);
    // With room for 256 entries, calls 9744 to 9999 remain: 10,000 - 256 = 9744 is the oldest.
    EXPECT_EQ(ads.calls().front()["x"], kCalls - 256);
    // Taking hands over the sounds and empties the log, so the loop started below is alone in the
    // next take, and the one after that finds nothing.
    const auto played = audio.take();
    ASSERT_EQ(played.size(), RecentLog<nlohmann::json>::kDefaultCapacity);
    EXPECT_EQ(played.back().name, "lose" + std::to_string(kCalls - 1));
    audio.play_loop("intro");
    ASSERT_EQ(audio.take().size(), 1u);
    EXPECT_TRUE(audio.take().empty());
}

}  // namespace
}  // namespace ht
